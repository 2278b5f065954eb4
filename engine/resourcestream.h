// ResourceStream: a read-only stream over one resource of an open library.
//
// Positions are those of the resource: Tell and Seek count from its start. Seek applies no
// bound, but Read only ever returns bytes of [start, end): a position before the start or at
// or after the end reads nothing, so no read reaches a neighbouring resource. The stream
// borrows the library's stream and is valid while the library stays open; Write, Close and
// Truncate do nothing.
#pragma once

#include <cstdint>

#include "engine/filestream.h"

namespace engine {

class ResourceStream : public FileStream {
public:
    ResourceStream() = default;
    ~ResourceStream() override = default;

    int32_t Tell() override;
    int32_t Seek(int32_t offset, int origin) override;
    int32_t SeekToBegin() override { return Seek(0, kSeekBegin); }
    int32_t SeekToEnd() override { return Seek(0, kSeekEnd); }
    uint32_t Read(void* buffer, uint32_t n) override;
    void Write(const void*, uint32_t) override {}
    int Close() override { return 0; }
    void Truncate(int32_t) override {}

    // Looks the resource up and places the position at its start: non-zero when found.
    virtual int OpenResource(const char* name, const char* type, int reserved = 0);

    // The resource's size in bytes (0 when none is open).
    uint32_t Size() const { return mEnd - mStart; }
    const FileStream* LibraryStream() const { return mpLibrary; }

private:
    FileStream* mpLibrary = nullptr;
    uint32_t mStart = 0;
    int64_t mPosition = 0;
    uint32_t mEnd = 0;
};

}  // namespace engine
