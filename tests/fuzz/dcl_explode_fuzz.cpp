// libFuzzer target: explode of any bytes. It must end with a result, never crash, hang or
// write past the output limit. Any data, the input itself and what it explodes to, must
// implode and explode back to itself.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dcl/dcl.h"

namespace {

constexpr uint64_t kLimit = 1 << 20;

struct Io {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    size_t chunk;
    std::vector<uint8_t> out;
};

int32_t Read(uint8_t* buffer, uint32_t size, void* param) {
    auto* io = static_cast<Io*>(param);
    size_t n = io->size - io->pos;
    if (n > size)
        n = size;
    if (n > io->chunk)
        n = io->chunk;
    if (n > 0)
        std::memcpy(buffer, io->data + io->pos, n);
    io->pos += n;
    return static_cast<int32_t>(n);
}

int Write(const uint8_t* buffer, uint32_t size, void* param) {
    auto* io = static_cast<Io*>(param);
    io->out.insert(io->out.end(), buffer, buffer + size);
    return 1;
}

// Implodes `data` and explodes the result; traps unless that gives `data` back.
void RoundTrip(dcl::Workspace& work, const uint8_t* data, size_t size, uint32_t mode,
               uint32_t dict) {
    Io in{data, size, 0, SIZE_MAX, {}};
    if (dcl::Implode(Read, Write, &in, work, mode, dict) != dcl::kOk)
        __builtin_trap();
    Io back{in.out.data(), in.out.size(), 0, SIZE_MAX, {}};
    if (dcl::Explode(Read, Write, &back, work) != dcl::kOk || back.out.size() != size ||
        (size > 0 && std::memcmp(back.out.data(), data, size) != 0)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<dcl::Workspace> work = dcl::Workspace::Create();
    const uint8_t selector = size > 0 ? data[size - 1] : 0;
    const uint32_t mode = selector & 1;
    const uint32_t dict = 1024u << ((selector >> 1) % 3);
    RoundTrip(*work, data, size, mode, dict);

    // Small reads at times, so that the refill paths are taken too.
    Io io{data, size, 0, (selector & 8) != 0 ? size_t{1} + (selector >> 4) : SIZE_MAX, {}};
    const int result = dcl::Explode(Read, Write, &io, *work, kLimit);
    if (io.out.size() > kLimit)
        __builtin_trap();
    if (result == dcl::kOk)
        RoundTrip(*work, io.out.data(), io.out.size(), mode ^ 1, dict);
    return 0;
}
