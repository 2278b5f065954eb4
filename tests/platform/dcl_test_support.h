// Helpers of the codec tests: memory sources and sinks for the callbacks, sample inputs, and
// the oracle (Debian's libstorm, loaded at run time so that only these tests depend on it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dcl/dcl.h"

namespace dcltest {

using Bytes = std::vector<uint8_t>;

// A source over a byte vector that hands out at most `chunk` bytes per call and can fail
// after `failAfter` bytes; a sink that gathers everything and can fail after `failAfter` bytes.
struct MemoryIo {
    const Bytes* in = nullptr;
    size_t inPos = 0;
    size_t chunk = SIZE_MAX;
    size_t readFailAfter = SIZE_MAX;
    Bytes out;
    size_t writeFailAfter = SIZE_MAX;
    size_t reads = 0;

    static int32_t Read(uint8_t* buffer, uint32_t size, void* param);
    static int Write(const uint8_t* buffer, uint32_t size, void* param);
};

// Our codec over memory. `result` receives the codec's result.
Bytes Implode(const Bytes& in, uint32_t mode, uint32_t dictSize, int* result = nullptr);
Bytes Explode(const Bytes& in, int* result = nullptr, uint64_t limit = UINT64_MAX);

// Deterministic sample data.
Bytes Text(size_t size, uint32_t seed);    // words, spaces, punctuation and line ends
Bytes Random(size_t size, uint32_t seed);  // incompressible
Bytes Repeat(size_t size, uint8_t byte);

// The oracle: libstorm's implode and explode. Available() is false (with the reason in
// Error()) when the library cannot be loaded.
class Oracle {
public:
    static Oracle& Get();
    bool Available() const { return implode_ != nullptr && explode_ != nullptr; }
    const std::string& Error() const { return error_; }
    // Result codes are the library's.
    Bytes Implode(const Bytes& in, uint32_t mode, uint32_t dictSize, unsigned* result);
    Bytes Explode(const Bytes& in, unsigned* result);

private:
    Oracle();
    using ReadBuf = unsigned (*)(char*, unsigned*, void*);
    using WriteBuf = void (*)(char*, unsigned*, void*);
    unsigned (*implode_)(ReadBuf, WriteBuf, char*, void*, unsigned*, unsigned*) = nullptr;
    unsigned (*explode_)(ReadBuf, WriteBuf, char*, void*) = nullptr;
    std::string error_;
    // The library's work buffer, allocated once as a program allocates it.
    std::vector<char> work_;
};

}  // namespace dcltest
