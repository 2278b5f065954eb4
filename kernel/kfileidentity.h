// A file as a stat of it shows it. Another writer either puts another file under the name
// (another device or inode) or changes the one there: its length, or its modification or change
// time, which the file system keeps to the nanosecond.
#pragma once

#include <sys/stat.h>

#include <cstdint>

struct KFileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds

    KFileIdentity() = default;
    explicit KFileIdentity(const struct stat& st)
        : device(static_cast<uint64_t>(st.st_dev)),
          inode(static_cast<uint64_t>(st.st_ino)),
          size(st.st_size),
          modified(Nanoseconds(st.st_mtim)),
          changed(Nanoseconds(st.st_ctim)) {}

    // The same file under the name, whatever was written to it since.
    bool SameFile(const KFileIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    // The same file, of the same length and modification time. Its change time, which a rename
    // of the file moves, is not looked at.
    bool SameContents(const KFileIdentity& other) const {
        return SameFile(other) && size == other.size && modified == other.modified;
    }
    bool operator==(const KFileIdentity&) const = default;

private:
    static int64_t Nanoseconds(const struct timespec& t) {
        return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
};
