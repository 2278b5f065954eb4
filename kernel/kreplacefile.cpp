#include "kernel/kreplacefile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"

namespace {

mode_t NewFileMode(const std::string& host, KReplaceMode mode) {
    if (mode == KReplaceMode::kOwnerOnly)
        return 0600;
    struct stat st;
    if (::stat(host.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

}  // namespace

int KReplaceFile(const char* path, const KFileFiller& fill, KReplaceMode mode,
                 KReplaceFailure* failure) {
    if (failure)
        *failure = KReplaceFailure::kNone;
    if (path == nullptr || *path == '\0') {
        errno = EINVAL;
        return Failed(KReplaceFailure::kCreate, failure);
    }
    const std::string host = dos::ToHostPath(path);
    std::string temp = host + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return Failed(KReplaceFailure::kCreate, failure);
    FILE* file = ::fchmod(fd, NewFileMode(host, mode)) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return Abandon(temp, KReplaceFailure::kCreate, failure);
    }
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
    if (!KRenameFile(temp.c_str(), host.c_str()))
        return Abandon(temp, KReplaceFailure::kRename, failure);
    return 1;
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
