// KDocFile: a client document opened by its descriptor, for the reader and the header rewrite,
// which take a document in one read and put a header back in one write: no stream, no buffer.
//
// Open finds the file as KFile does (the name as written, then through the DOS path mapping) and
// only opens an existing file, for reading or for update, leaving its access time as it is
// where the system allows it (the file's owner). ReadAt reads from an offset until it
// has at least `atLeast` bytes, up to `upTo`, or the file ends: the count (below `atLeast` only
// at the end of the file), -1 when a read fails. ReadAll reads from the start until the end of
// the file, growing its room up to `limit` bytes: the count, -1 when a read fails, -2 when the
// file holds more than `limit`. WriteAt writes all its bytes at an offset. Close answers whether
// the file closed cleanly; the destructor closes a file still open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class KDocFile {
public:
    KDocFile() = default;
    ~KDocFile();
    KDocFile(const KDocFile&) = delete;
    KDocFile& operator=(const KDocFile&) = delete;

    [[nodiscard]] bool Open(const char* path, bool forUpdate);
    int64_t ReadAt(void* buf, size_t atLeast, size_t upTo, int64_t offset);
    int64_t ReadAll(std::unique_ptr<uint8_t[]>& room, size_t& capacity, size_t limit);
    [[nodiscard]] bool WriteAt(const void* buf, size_t n, int64_t offset);
    [[nodiscard]] bool Close();

private:
    int fd_ = -1;
};
