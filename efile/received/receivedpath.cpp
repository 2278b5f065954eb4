/*
 * Decides whether a listed path may be handled by comparing the device and inode of its parent
 * folder with those of the download folder. A plain path goes through LookAtListedPath, which
 * supplies the host path and lstat result that the second Passes overload checks. A
 * DownloadFolderCheck keeps its lookups for its lifetime, so a later SetDownloadDirectory does not
 * reach one that has already looked up the folder.
 */
#include "efile/received/receivedpath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/dos/dospath.h"

namespace {

std::optional<std::string>& SetDirectory() {
    static std::optional<std::string> dir;
    return dir;
}

bool HasDotComponent(std::string_view path) {
    size_t start = 0;
    // The <= admits the empty part after a trailing separator. "a/../b" gives "a", then ".." and
    // stops, while "a..b" is a single part and is accepted.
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
    return DownloadFolderCheck().Passes(path);
}

bool LookAtListedPath(std::string_view path, std::string& host, struct stat& st) {
    host = dos::AsWrittenHostPath(path);
    // lstat does not follow a link in the last component, so a link shows as a link and later
    // fails the S_ISREG test.
    if (lstat(host.c_str(), &st) == 0)
        return true;
    std::string found = dos::ToHostPath(path);
    if (found == host)
        return false;
    host = std::move(found);
    return lstat(host.c_str(), &st) == 0;
}

int DownloadFolderCheck::Passes(const char* path) {
    std::string host;
    struct stat st;
    if (path == nullptr || *path == '\0' || !LookAtListedPath(path, host, st))
        return 0;
    return Passes(path, host, st);
}

int DownloadFolderCheck::Passes(std::string_view path, const std::string& host,
                                const struct stat& st) {
    if (path.empty() || HasDotComponent(path) || !S_ISREG(st.st_mode))
        return 0;
    const size_t slash = host.find_last_of('/');
    // "file" gives ".", "/file" gives "/" and "/a/file" gives "/a".
    const std::string parent = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : host.substr(0, slash);
    // The same folder, with every link followed: one device and inode.
    if (!download_) {
        struct stat folder;
        const std::string dir = dos::ToHostPath(GetDownloadDirectory());
        // The outer optional records that the lookup was made, the inner one whether it found a
        // folder. A failed lookup is therefore kept too, and later paths fail without another
        // stat.
        download_.emplace();
        if (stat(dir.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
            *download_ = Identity{folder.st_dev, folder.st_ino};
    }
    const std::optional<Identity> here = Folder(parent);
    return *download_ && here && **download_ == *here ? 1 : 0;
}

std::optional<DownloadFolderCheck::Identity> DownloadFolderCheck::Folder(const std::string& dir) {
    auto [at, added] = folders_.try_emplace(dir);
    // Only a new key is looked up; a folder that cannot be read stays stored as empty.
    if (added) {
        struct stat st;
        if (stat(dir.c_str(), &st) == 0)
            at->second = Identity{st.st_dev, st.st_ino};
    }
    return at->second;
}
