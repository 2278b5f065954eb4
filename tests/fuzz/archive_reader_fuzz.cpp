// libFuzzer target: the archive reader over any bytes. It must end with a result, never crash
// or hang, and never hand a member name that leaves the target folder to the sink.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "efile/core/archive.h"
#include "efile/core/compress.h"

namespace {

class DiscardSink : public ArchiveSink {
public:
    FILE* Create(const std::string& name) override {
        if (!IsSafeMemberName(name) || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos) {
            __builtin_trap();
        }
        return std::fopen("/dev/null", "wb");
    }
    bool Close(FILE* file) override { return std::fclose(file) == 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int allocated = AllocCompressBuffer();
    if (allocated != 1 || size == 0)
        return 0;
    FILE* archive = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (archive == nullptr)
        return 0;
    DiscardSink sink;
    ReadArchive(archive, sink);
    std::fclose(archive);
    return 0;
}
