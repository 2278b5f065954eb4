// The communication program's download folder, and the confinement of the paths it lists.
//
// FILERECV.INI comes from another program, and every file it lists is opened, moved into the
// Received directory or deleted. A listed path is taken only when it names a regular file that
// lies directly in the download folder:
//   - no component of the path as written is "." or "..";
//   - the file exists and is not a symbolic link (nor a directory, device or pipe);
//   - its directory, with every link in it resolved, is the download folder itself, resolved
//     the same way (so neither a subfolder nor a link out of the folder passes).
// Paths are DOS or host paths and go through the DOS path layer (platform/dos/dospath.h).
//
// The folder: the one set by SetDownloadDirectory; else the environment variable
// SENDORA_DOWNLOAD_DIR; else "download" in the working directory, where the communication
// program (started in the working directory) leaves what it fetched.
#pragma once

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

constexpr const char* DOWNLOAD_DIR_VARIABLE = "SENDORA_DOWNLOAD_DIR";
constexpr const char* DEFAULT_DOWNLOAD_DIR = "download";

void SetDownloadDirectory(std::string_view dir);
void ResetDownloadDirectory();
std::string GetDownloadDirectory();

// 1 when path passes the rules above, else 0 (nothing reported).
int IsInDownloadFolder(const char* path);

// The same test for the paths of one list, made one after another: the download folder and
// each folder the paths name are looked at once, and a path with one look at it.
class DownloadFolderCheck {
public:
    int Passes(const char* path);
    // For a path whose host path (dos::ToHostPath) and lstat the caller has.
    int Passes(std::string_view path, const std::string& host, const struct stat& st);

private:
    using Identity = std::pair<dev_t, ino_t>;
    std::optional<Identity> Folder(const std::string& dir);

    std::map<std::string, std::optional<Identity>> folders_;
    std::optional<std::optional<Identity>> download_;
};

// The host path of a listed path and its lstat: the path as written when it is there, else the
// DOS path layer's answer. False when nothing is under the name.
bool LookAtListedPath(std::string_view path, std::string& host, struct stat& st);
