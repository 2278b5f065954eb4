#include "efile/received/receivedpath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/dos/dospath.h"

namespace {

std::optional<std::string>& SetDirectory() {
    static std::optional<std::string> dir;
    return dir;
}

bool HasDotComponent(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !dos::IsSeparator(path[end]))
            ++end;
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void SetDownloadDirectory(std::string_view dir) {
    SetDirectory() = std::string(dir);
}

void ResetDownloadDirectory() {
    SetDirectory().reset();
}

std::string GetDownloadDirectory() {
    if (SetDirectory())
        return *SetDirectory();
    const char* env = std::getenv(DOWNLOAD_DIR_VARIABLE);
    if (env != nullptr && *env != '\0')
        return env;
    return DEFAULT_DOWNLOAD_DIR;
}

int IsInDownloadFolder(const char* path) {
    if (path == nullptr || *path == '\0' || HasDotComponent(path))
        return 0;
    const std::string host = dos::ToHostPath(path);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    const size_t slash = host.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : host.substr(0, slash);
    // The same folder, with every link followed: one device and inode.
    struct stat here, folder;
    return stat(parent.c_str(), &here) == 0 &&
                   stat(dos::ToHostPath(GetDownloadDirectory()).c_str(), &folder) == 0 &&
                   S_ISDIR(folder.st_mode) && here.st_dev == folder.st_dev &&
                   here.st_ino == folder.st_ino
               ? 1
               : 0;
}
