// Implode and explode of the compression library's format.
//
// A compressed stream is two header bytes, then a bit stream read from the lowest bit of each
// byte upwards:
//   byte 0  literal mode: 0 binary (literals are 8 plain bits), 1 ASCII (literals have a fixed
//           prefix code that favours text);
//   byte 1  dictionary bits: 4, 5 or 6 for a dictionary of 1024, 2048 or 4096 bytes;
//   then symbols, each led by one flag bit: 0 a literal, 1 a copy of an earlier run of
//   2 to 518 bytes. A copy of length 519 is the end of the stream; the last byte is padded
//   with zero bits. The fixed codes are in codes.h.
// Nothing else surrounds the stream (no size, no checksum).
//
// Both directions stream through two callbacks, so that neither the source nor the result is
// ever held whole. Every failure of a callback and every fault of the compressed data is
// reported; nothing is written past the end code or past the caller's output limit.
//
// One Workspace serves both directions; calls with the same Workspace must not overlap.
#pragma once

#include <cstdint>
#include <memory>

namespace dcl {

// Results. 0 to 3 are the library's own numbers; 4 (the library's "abort") is never produced
// here, so that the callers' own 4 ("cannot open") stays unambiguous.
enum Result : int {
    kOk = 0,
    kInvalidDictSize = 1,  // dictionary not 1024, 2048 or 4096 (header byte not 4, 5 or 6)
    kInvalidMode = 2,      // literal mode not 0 or 1
    kBadData = 3,          // a copy reaches before the start of the data
    kReadError = 5,        // the read callback reported an error
    kWriteError = 6,       // the write callback reported an error
    kUnexpectedEnd = 7,    // the compressed data ended before its end code
    kOutputLimit = 8,      // the data expands to more than the caller allowed
    kNoMemory = 9,         // no Workspace could be had (the callers' result; never the codec's)
};

enum LiteralMode : uint32_t { kBinary = 0, kAscii = 1 };

// A short English description of a result, for tools and logs ("unexpected end of data").
const char* ResultText(int result);

// Copies up to `size` bytes into `buffer` and returns how many it copied: 0 at the end of the
// data, a negative value on a read error. It may return fewer than `size` before the end.
using ReadFn = int32_t (*)(uint8_t* buffer, uint32_t size, void* param);
// Stores all `size` bytes of `buffer`; returns 1 when they were all stored, 0 on failure.
using WriteFn = int (*)(const uint8_t* buffer, uint32_t size, void* param);

struct WorkspaceData;

// The working memory of both directions (about half a megabyte), allocated once.
class Workspace {
public:
    // Null when the memory cannot be had.
    static std::unique_ptr<Workspace> Create();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    WorkspaceData& data() { return *data_; }

private:
    explicit Workspace(WorkspaceData* data) : data_(data) {}
    WorkspaceData* data_;
};

// Compresses everything the read callback delivers until it returns 0. `mode` is kBinary or
// kAscii, `dictSize` 1024, 2048 or 4096. Returns kOk, kInvalidMode, kInvalidDictSize,
// kReadError or kWriteError. Empty input gives the header and the end code (4 bytes).
int Implode(ReadFn read, WriteFn write, void* param, Workspace& work, uint32_t mode,
            uint32_t dictSize);

// Expands one compressed stream. Reads ahead: bytes after the end code may have been taken from
// the read callback. At most `outputLimit` bytes are written; a stream that expands to more
// gives kOutputLimit after exactly `outputLimit` bytes. Returns kOk or any error above.
int Explode(ReadFn read, WriteFn write, void* param, Workspace& work,
            uint64_t outputLimit = UINT64_MAX);

}  // namespace dcl
