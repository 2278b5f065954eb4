// DOS paths on a Linux host.
//
// The program builds, stores and compares paths the DOS way ("C:\TAX\CLIENTS\SMITH.T95",
// "..\Q7K_USR.ini") because the files it keeps hold them. This module is the one place where
// such a path becomes a host path, at the moment a file is opened, listed, moved or removed:
//   - '\' and '/' are both separators;
//   - a drive letter maps to a host directory named by the DOS_DRIVES environment variable
//     ("C=/srv/tax;D=/mnt/d"); a letter that is not named maps to "/";
//   - each component is matched without regard to case when the exact name does not exist,
//     so "Batch.dbf" opens "batch.dbf";
//   - host-native absolute paths ("/home/...") are taken as they stand;
//   - relative paths are relative to the process's working directory.
// Nothing is ever upper- or lower-cased for use. Names that do not exist yet keep the case
// they were given, so a new file is created under the name the program wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Replaces the drive map (same syntax as DOS_DRIVES). An empty map text means every letter -> "/".
void SetDriveMap(std::string_view desc);
// Goes back to the map read from the environment.
void ResetDriveMap();
// Host directory of a drive letter (either case).
std::string DriveRoot(char letter);

inline bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
// "\x", "/x" or "X:..." (a drive letter followed by ':').
bool IsAbsolute(std::string_view path);
bool HasDrive(std::string_view path);

// The host path for a DOS or host path. Existing components are found without case;
// the first component that does not exist and everything after it are kept as written.
std::string ToHostPath(std::string_view path);
// What ToHostPath gives when every component exists under its exact name (the drive mapped,
// '/' between components, "." left out), made without looking at the disk: a caller that
// opens an existing file can try it first and go through ToHostPath only when that fails.
std::string AsWrittenHostPath(std::string_view path);

// FolderIndex: while one lives, a name looked up without case in its directory (the search
// ToHostPath makes when a name does not exist as written, and so every open, test and move of a
// new name there) is found in a listing read once, not by reading the directory again. For a
// run that makes many new files in one folder (the received files stored one by one), which
// would otherwise read the whole folder for each. The directory is known by its identity
// (device and inode), however a path spells it. The listing is kept in step with what this
// layer renames or removes there and with the names the owner notes (NoteNewName); a name
// another program makes meanwhile under another case than the one looked up is not seen.
class FolderIndex {
public:
    explicit FolderIndex(std::string_view dir);  // nothing is indexed when it is no directory
    ~FolderIndex();
    FolderIndex(const FolderIndex&) = delete;
    FolderIndex& operator=(const FolderIndex&) = delete;
};

// Tells the index of the path's directory, when one lives, of a file just made under that name.
void NoteNewName(std::string_view path);
// The same for a host path (as ToHostPath gives it) of a file just made (made true) or just
// removed or renamed away (made false), without a look at the disk.
void NoteHostName(const std::string& host, bool made);

bool Exists(std::string_view path);
bool IsDirectory(std::string_view path);
bool IsRegularFile(std::string_view path);

// DOS wildcard match without case: '*' any run, '?' one character. "*.*" also matches a
// name without a dot, as on DOS.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct DirEntry {
    std::string name;  // the name as it is on disk
    bool isDirectory = false;
    uint64_t size = 0;
    int64_t mtime = 0;  // seconds since the epoch
};

// Entries of a directory whose names match a DOS pattern, sorted by name without case.
// "." and ".." are not listed. An unreadable or missing directory gives an empty list.
std::vector<DirEntry> ListDirectory(std::string_view dir, std::string_view pattern = "*");

// Thin wrappers that go through ToHostPath. All return true on success.
bool RemoveFile(std::string_view path);
[[nodiscard]] bool RenameFile(std::string_view from,
                              std::string_view to);  // replaces an existing target
bool MakeDirectory(std::string_view path);

// The last component of a path (after the last '\', '/' or drive colon).
std::string_view FileNamePart(std::string_view path);
// Everything before the last component, with its trailing separator ("C:\TAX\" for
// "C:\TAX\A.T95"); empty when the path has no directory.
std::string_view DirectoryPart(std::string_view path);
// Joins a directory and a name with '\' unless the directory already ends in a separator
// or a drive colon, or is empty.
std::string Join(std::string_view dir, std::string_view name);

}  // namespace dos
