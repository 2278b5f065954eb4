#include "main/docfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/dospath.h"

namespace {

// Cleared once the system refuses to leave a document's access time alone (a file of another
// owner): the opens after it do not ask again.
std::atomic<bool> gAskNoAccessTime{true};

int OpenWith(const std::string& host, int flags) {
    int fd;
    do
        fd = ::open(host.c_str(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reading a document does not change its access time: on a file system that keeps it, that
// would be one more write of the file's inode for each document a batch reads.
int OpenExisting(const std::string& host, bool forUpdate) {
    const int flags = forUpdate ? O_RDWR : O_RDONLY;
    if (gAskNoAccessTime.load(std::memory_order_relaxed)) {
        const int fd = OpenWith(host, flags | O_NOATIME);
        if (fd >= 0 || errno != EPERM)
            return fd;
        gAskNoAccessTime.store(false, std::memory_order_relaxed);
    }
    return OpenWith(host, flags);
}

}  // namespace

KDocFile::~KDocFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool KDocFile::Open(const char* path, bool forUpdate) {
    if (fd_ >= 0 && !Close())
        return false;
    if (path == nullptr)
        return false;
    // A file that exists as written is opened without the case-blind walk.
    fd_ = OpenExisting(dos::AsWrittenHostPath(path), forUpdate);
    if (fd_ < 0)
        fd_ = OpenExisting(dos::ToHostPath(path), forUpdate);
    return fd_ >= 0;
}

int64_t KDocFile::ReadAt(void* buf, size_t atLeast, size_t upTo, int64_t offset) {
    auto* p = static_cast<uint8_t*>(buf);
    size_t got = 0;
    while (got < atLeast && got < upTo) {
        const ssize_t n = ::pread(fd_, p + got, upTo - got, offset + static_cast<int64_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

int64_t KDocFile::ReadAll(std::unique_ptr<uint8_t[]>& room, size_t& capacity, size_t limit) {
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            if (capacity >= limit + 1)
                return -2;
            // One byte more than the limit tells a file of the limit's size from a larger one.
            const size_t larger = std::min(capacity == 0 ? size_t{8192} : capacity * 2, limit + 1);
            auto grown = std::make_unique_for_overwrite<uint8_t[]>(larger);
            if (got > 0)
                std::memcpy(grown.get(), room.get(), got);
            room = std::move(grown);
            capacity = larger;
        }
        const ssize_t n = ::read(fd_, room.get() + got, capacity - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return got > limit ? -2 : static_cast<int64_t>(got);
        got += static_cast<size_t>(n);
    }
}

bool KDocFile::WriteAt(const void* buf, size_t n, int64_t offset) {
    const auto* p = static_cast<const uint8_t*>(buf);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd_, p + done, n - done, offset + static_cast<int64_t>(done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

bool KDocFile::Close() {
    if (fd_ < 0)
        return true;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
}
