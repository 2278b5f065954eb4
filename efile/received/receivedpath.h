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

#include <string>
#include <string_view>

constexpr const char* DOWNLOAD_DIR_VARIABLE = "SENDORA_DOWNLOAD_DIR";
constexpr const char* DEFAULT_DOWNLOAD_DIR = "download";

void SetDownloadDirectory(std::string_view dir);
void ResetDownloadDirectory();
std::string GetDownloadDirectory();

// 1 when path passes the rules above, else 0 (nothing reported).
int IsInDownloadFolder(const char* path);
