#include "kernel/kreplacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"

namespace {

// The user's mask, read once: the programs never change it.
mode_t UserMask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// The permissions of the file written: those of the one it replaces (kKeep), or 0666 less the
// user's mask for a new one.
mode_t NewFileMode(const std::string& host, KReplaceMode mode, bool replace) {
    if (mode == KReplaceMode::kOwnerOnly)
        return 0600;
    struct stat st;
    if (replace && ::stat(host.c_str(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~UserMask();
}

// Creates "<host>.XXXXXX" (six letters or digits) exclusively with the given permissions (set
// again when the user's mask would take some away); the descriptor, or -1 with errno.
int CreateWorkFile(const std::string& host, mode_t mode, std::string& temp) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random(std::random_device{}() ^ static_cast<uint64_t>(::getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = host + ".";
        uint64_t bits = random();
        for (int i = 0; i < 6; ++i, bits /= 62)
            temp += kLetters[bits % 62];
        const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if ((mode & (UserMask() | 07000)) != 0 && ::fchmod(fd, mode) != 0) {
            const int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

int Failed(KReplaceFailure step, KReplaceFailure* failure) {
    if (failure)
        *failure = step;
    return 0;
}

// Removes the temporary file and reports the step, keeping the errno of the failure.
int Abandon(const std::string& temp, KReplaceFailure step, KReplaceFailure* failure) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return Failed(step, failure);
}

// Gives the whole temporary file the target's name: over what is there, or only when nothing
// is (renameat2 where the file system has it, else a second link and the removal of the first,
// which also never replaces).
// The folder index of the DOS path layer (dos::FolderIndex) is told of every name made.
// mapped: host was given by the mapping just before, with nothing written meanwhile, so that
// looking again would answer the same.
KReplaceFailure Commit(const std::string& temp, const std::string& host, bool replace,
                       bool mapped = false) {
    if (replace)
        return KRenameHostFile(temp, host) ? KReplaceFailure::kNone : KReplaceFailure::kRename;
    // One that appeared meanwhile under another case (under its own, the rename refuses).
    if (!mapped && dos::ToHostPath(host) != host) {
        errno = EEXIST;
        return KReplaceFailure::kExists;
    }
    bool made = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, host.c_str(), RENAME_NOREPLACE) == 0;
    if (!made && (errno == EINVAL || errno == ENOSYS)) {
        made = ::link(temp.c_str(), host.c_str()) == 0;
        if (made)
            ::unlink(temp.c_str());
    }
    if (made) {
        dos::NoteHostName(temp, false);
        dos::NoteHostName(host, true);
        return KReplaceFailure::kNone;
    }
    return errno == EEXIST ? KReplaceFailure::kExists : KReplaceFailure::kRename;
}

int WriteBeside(const char* path, const KFileFiller& fill, KReplaceMode mode,
                KReplaceFailure* failure, bool replace) {
    if (failure)
        *failure = KReplaceFailure::kNone;
    if (path == nullptr || *path == '\0') {
        errno = EINVAL;
        return Failed(KReplaceFailure::kCreate, failure);
    }
    const std::string host = dos::ToHostPath(path);
    std::string temp;
    const int fd = CreateWorkFile(host, NewFileMode(host, mode, replace), temp);
    if (fd < 0)
        return Failed(KReplaceFailure::kCreate, failure);
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return Abandon(temp, KReplaceFailure::kCreate, failure);
    }
    // A buffer of its own, so that the run time does not look at the file to size one.
    char buffer[8192];
    std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
    bool ok = fill(file);
    int saved = errno;
    if (ok) {
        ok = std::fflush(file) == 0 && ::fsync(fd) == 0;
        saved = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    errno = saved;
    if (!ok)
        return Abandon(temp, KReplaceFailure::kWrite, failure);
    const KReplaceFailure committed = Commit(temp, host, replace);
    if (committed != KReplaceFailure::kNone)
        return Abandon(temp, committed, failure);
    return 1;
}

}  // namespace

int KReplaceFile(const char* path, const KFileFiller& fill, KReplaceMode mode,
                 KReplaceFailure* failure) {
    return WriteBeside(path, fill, mode, failure, true);
}

int KCreateNewFile(const char* path, const KFileFiller& fill, KReplaceMode mode,
                   KReplaceFailure* failure) {
    return WriteBeside(path, fill, mode, failure, false);
}

namespace {

// A rename onto the name (over what is there, or only when nothing is); across file systems a
// copy written through WriteBeside, and the source removed once the copy is whole.
int MoveFile(const char* from, const char* to, bool replace, KReplaceFailure* failure) {
    if (failure)
        *failure = KReplaceFailure::kNone;
    if (from == nullptr || to == nullptr)
        return Failed(KReplaceFailure::kCreate, failure);
    // The source is nearly always where it was written: the layer's search of its name without
    // case only once the rename did not find it.
    std::string src = dos::AsWrittenHostPath(from);
    const std::string dst = dos::ToHostPath(to);
    KReplaceFailure moved = Commit(src, dst, replace, true);
    if (moved == KReplaceFailure::kRename && errno == ENOENT) {
        if (std::string found = dos::ToHostPath(from); found != src) {
            src = std::move(found);
            moved = Commit(src, dst, replace);
        }
    }
    if (moved == KReplaceFailure::kNone)
        return 1;
    if (moved == KReplaceFailure::kExists || errno != EXDEV)
        return Failed(moved, failure);
    FILE* in = std::fopen(src.c_str(), "rb");
    if (in == nullptr)
        return Failed(KReplaceFailure::kCreate, failure);
    const int copied = WriteBeside(
        dst.c_str(),
        [in](FILE* out) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
                if (std::fwrite(buf, 1, n, out) != n)
                    return false;
            }
            return std::ferror(in) == 0;
        },
        KReplaceMode::kKeep, failure, replace);
    std::fclose(in);
    // The copy is whole under its name; a source that cannot be removed leaves two copies but
    // loses nothing.
    if (copied)
        ::unlink(src.c_str());
    return copied;
}

}  // namespace

int KMoveFileNoReplace(const char* from, const char* to, KReplaceFailure* failure) {
    return MoveFile(from, to, false, failure);
}

int KMoveFileReplacing(const char* from, const char* to, KReplaceFailure* failure) {
    return MoveFile(from, to, true, failure);
}

int RemoveWorkFiles(const char* dir, const std::function<bool(std::string_view name)>& ours) {
    constexpr size_t kSuffix = 6;
    int removed = 0;
    const std::string folder = dir != nullptr && *dir != '\0' ? dir : ".";
    for (const dos::DirEntry& e : dos::ListDirectory(folder)) {
        const std::string_view name = e.name;
        if (e.isDirectory || name.size() < kSuffix + 2 || name[name.size() - kSuffix - 1] != '.')
            continue;
        bool suffix = true;
        for (const char c : name.substr(name.size() - kSuffix))
            suffix = suffix && std::isalnum(static_cast<unsigned char>(c));
        if (suffix && ours(name.substr(0, name.size() - kSuffix - 1)) &&
            dos::RemoveFile(dos::Join(folder, e.name)))
            ++removed;
    }
    return removed;
}

int KReplaceFileBytes(const char* path, std::string_view bytes, KReplaceMode mode,
                      KReplaceFailure* failure) {
    return KReplaceFile(
        path,
        [bytes](FILE* file) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        },
        mode, failure);
}
