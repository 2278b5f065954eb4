// libtaxuser.so is made of the layer's static libraries, taken whole; this file only gives
// the shared object a source of its own.
namespace user {
int SharedLayerMark() {
    return 1;
}
}  // namespace user
