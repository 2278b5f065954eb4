// enc: the stand-in for the encryption step "enc.pif" (and "enc93b.pif", the same program under
// the name enc93b).
//
//   enc BATCH ENCFILE
//
// Writes ENCFILE as the marked wrapper of BATCH (wrapper.h): NOT ENCRYPTION, only a mark that
// the far side can undo. The type in the mark is 133 when the program runs as enc93b, else 132.
// ENCFILE is written under a work name in its folder and renamed into place once whole, so a
// half-written file never stands under its name. BATCH is never changed.
//
// Fault switch for tests, the environment variable ENC_FAULT:
//   none    writes nothing at all
//   empty   writes an empty ENCFILE
//
// Exit codes: 0 done (or a fault switched on), 1 the batch cannot be read or the output
// cannot be written, 2 usage.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/enc/wrapper.h"
#include "tools/ravot/standinio.h"

namespace {

int TypeOf(const char* argv0) {
    std::string name(argv0);
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    return name == "enc93b" ? 133 : 132;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: enc BATCH ENCFILE\n");
        return 2;
    }
    const char* fault = std::getenv("ENC_FAULT");
    const std::string mode = fault ? fault : "";
    if (mode == "none")
        return 0;
    std::string batch;
    if (!standin::ReadWhole(argv[1], batch)) {
        std::fprintf(stderr, "enc: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string out =
        mode == "empty" ? std::string() : standin::WrapperLine(TypeOf(argv[0])) + batch;
    if (!standin::WriteWhole(argv[2], out)) {
        std::fprintf(stderr, "enc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
