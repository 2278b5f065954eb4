#include "platform/dos/dospath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/charset/asciicase.h"

namespace dos {
namespace {

using charset::EqualNoCase;
using charset::LessNoCase;
using charset::LowerAscii;
using charset::LowerCopy;

struct DriveMap {
    std::array<std::string, 26> roots;
};

DriveMap ParseDriveMap(std::string_view desc) {
    DriveMap map;
    map.roots.fill("/");
    size_t pos = 0;
    while (pos <= desc.size()) {
        size_t end = desc.find(';', pos);
        if (end == std::string_view::npos)
            end = desc.size();
        std::string_view item = desc.substr(pos, end - pos);
        if (item.size() >= 3 && item[1] == '=') {
            const char letter = LowerAscii(item[0]);
            if (letter >= 'a' && letter <= 'z') {
                std::string root(item.substr(2));
                while (root.size() > 1 && root.back() == '/')
                    root.pop_back();
                map.roots[letter - 'a'] = root;
            }
        }
        pos = end + 1;
    }
    return map;
}

std::optional<DriveMap>& CurrentMap() {
    static std::optional<DriveMap> map;
    return map;
}

const DriveMap& Map() {
    auto& map = CurrentMap();
    if (!map) {
        const char* env = std::getenv("DOS_DRIVES");
        map = ParseDriveMap(env ? env : "");
    }
    return *map;
}

bool LExists(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

// The listings of the live FolderIndex objects, by the identity of their directory.
struct Listing {
    dev_t dev;
    ino_t ino;
    std::unordered_multimap<std::string, std::string> names;  // folded -> as on disk
};

std::vector<Listing>& Listings() {
    static std::vector<Listing> listings;
    return listings;
}

// Which live listing, if any, each folder spelling seen names (an index into Listings(), -1
// for none): one stat per spelling while the same indexes live, not one per look-up. The
// program keeps its working directory and its folders while a run's indexes live.
std::map<std::string, int, std::less<>>& FolderSpellings() {
    static std::map<std::string, int, std::less<>> spellings;
    return spellings;
}

Listing* ListingOf(std::string_view dir) {
    if (Listings().empty())
        return nullptr;
    if (dir.empty())
        dir = ".";
    auto at = FolderSpellings().find(dir);
    if (at == FolderSpellings().end()) {
        int which = -1;
        struct stat st;
        if (stat(std::string(dir).c_str(), &st) == 0) {
            for (size_t i = 0; i < Listings().size(); ++i) {
                if (Listings()[i].dev == st.st_dev && Listings()[i].ino == st.st_ino)
                    which = static_cast<int>(i);
            }
        }
        at = FolderSpellings().emplace(std::string(dir), which).first;
    }
    return at->second < 0 ? nullptr : &Listings()[static_cast<size_t>(at->second)];
}

// The directory part and the name of a host path.
std::pair<std::string, std::string> SplitHost(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos)
        return {".", host};
    return {slash == 0 ? "/" : host.substr(0, slash), host.substr(slash + 1)};
}

void NoteHost(const std::string& host, bool added) {
    if (Listings().empty())
        return;
    const auto [dir, name] = SplitHost(host);
    Listing* l = ListingOf(dir);
    if (l == nullptr)
        return;
    const std::string key = LowerCopy(name);
    auto [first, last] = l->names.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second == name) {
            if (!added)
                l->names.erase(it);
            return;
        }
    }
    if (added)
        l->names.emplace(key, name);
}

// The name in directory `dir`, whose listing l is, that equals `name` without case, if any.
std::optional<std::string> FindInListing(const Listing& l, const std::string& dir,
                                         std::string_view name) {
    std::optional<std::string> found;
    auto [first, last] = l.names.equal_range(LowerCopy(name));
    for (auto it = first; it != last; ++it) {
        if ((!found || LessNoCase(it->second, *found)) &&
            LExists((dir.empty() ? std::string(".") : dir) + "/" + it->second))
            found = it->second;
    }
    return found;
}

// The name in directory `dir` that equals `name` without case, if any.
std::optional<std::string> FindNoCase(const std::string& dir, std::string_view name) {
    if (Listing* l = ListingOf(dir))
        return FindInListing(*l, dir, name);
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(d)) {
        std::string_view candidate(e->d_name);
        if (EqualNoCase(candidate, name) &&
            (!found || LessNoCase(std::string(candidate), *found))) {
            found = std::string(candidate);
        }
    }
    closedir(d);
    return found;
}

bool StatHost(std::string_view path, struct stat& st) {
    return stat(ToHostPath(path).c_str(), &st) == 0;
}

}  // namespace

void SetDriveMap(std::string_view desc) {
    CurrentMap() = ParseDriveMap(desc);
}

void ResetDriveMap() {
    CurrentMap().reset();
}

std::string DriveRoot(char letter) {
    const char l = LowerAscii(letter);
    if (l < 'a' || l > 'z')
        return "/";
    return Map().roots[l - 'a'];
}

bool HasDrive(std::string_view path) {
    if (path.size() < 2 || path[1] != ':')
        return false;
    const char l = LowerAscii(path[0]);
    return l >= 'a' && l <= 'z';
}

bool IsAbsolute(std::string_view path) {
    return (!path.empty() && IsSeparator(path[0])) || HasDrive(path);
}

namespace {

// Calls fn(component) for each component of a path, separators of either kind and "." left out.
template <class Fn>
void ForEachComponent(std::string_view rest, Fn fn) {
    size_t pos = 0;
    while (pos < rest.size()) {
        while (pos < rest.size() && IsSeparator(rest[pos]))
            ++pos;
        size_t end = pos;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        if (end == pos)
            break;
        const std::string_view comp = rest.substr(pos, end - pos);
        pos = end;
        if (comp != ".")
            fn(comp);
    }
}

// The end of a host path: "." for nothing, the trailing separator the DOS path had.
std::string Finished(std::string host, bool trailing) {
    if (host.empty())
        host = ".";
    if (trailing && host.back() != '/')
        host += '/';
    return host;
}

}  // namespace

namespace {

// Where the path starts on the host (the drive's directory, "/" or nothing) and the rest.
std::string_view SplitRoot(std::string_view path, std::string& host) {
    if (HasDrive(path)) {
        host = DriveRoot(path[0]);
        return path.substr(2);
    }
    if (!path.empty() && IsSeparator(path[0]))
        host = "/";
    return path;
}

}  // namespace

namespace {

// A path already in the host's form: no drive, no '\\', no empty or "." component (a
// trailing '/' aside). AsWrittenHostPath gives it back as it stands.
bool InHostForm(std::string_view path) {
    if (HasDrive(path) || path == "/")
        return path == "/";
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\')
            return false;
        const bool starts = i == 0 || path[i - 1] == '/';
        if (starts && i > 0 && c == '/')
            return false;  // an empty component
        if (starts && c == '.' && (i + 1 == path.size() || path[i + 1] == '/'))
            return false;  // a "." component
    }
    return true;
}

}  // namespace

std::string AsWrittenHostPath(std::string_view path) {
    if (path.empty())
        return std::string();
    if (InHostForm(path))
        return std::string(path);
    std::string host;
    ForEachComponent(SplitRoot(path, host), [&](std::string_view comp) {
        if (!host.empty() && host.back() != '/')
            host += '/';
        host += comp;
    });
    return Finished(std::move(host), IsSeparator(path.back()));
}

namespace {

// What the walk of ToHostPath gives for a host path as written (whole) whose last component
// does not exist as written, when its directory exists as written and an index lists it: the
// walk would keep every directory component as written and look the name up in that listing.
// Nothing when that is not so.
std::optional<std::string> InIndexedFolder(const std::string& whole) {
    const size_t slash = whole.find_last_of('/');
    const std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    const std::string prefix =
        slash == std::string::npos ? std::string() : whole.substr(0, slash + 1);
    const std::string dir =
        slash == 0 ? std::string("/") : whole.substr(0, slash == std::string::npos ? 0 : slash);
    Listing* l = ListingOf(dir);
    if (l == nullptr)
        return std::nullopt;
    // A name under its own case wins over the others, as in the walk; a name that is not
    // listed under any case is new, and is kept as written without a look at the disk.
    if (auto found = FindInListing(*l, dir, name)) {
        if (*found == name || !LExists(whole))
            return prefix + *found;
    }
    return whole;
}

}  // namespace

std::string ToHostPath(std::string_view path) {
    if (path.empty())
        return std::string();
    // A path whose last component exists as written has every component before it existing
    // too (the system walked them), so one look at the whole path answers for all.
    std::string whole = AsWrittenHostPath(path);
    // A name in an indexed folder is answered from its listing: a new name without any look at
    // the disk, one that is there with one look at it.
    if (!Listings().empty() && !IsSeparator(path.back())) {
        if (auto found = InIndexedFolder(whole))
            return *found;
    }
    if (LExists(whole))
        return whole;

    std::string host;
    const std::string_view rest = SplitRoot(path, host);
    const bool trailing = IsSeparator(path.back());
    bool missing = false;  // once a component does not exist, the rest is kept as written
    ForEachComponent(rest, [&](std::string_view comp) {
        std::string base = host;
        if (!base.empty() && base.back() != '/')
            base += '/';
        std::string exact = base + std::string(comp);
        if (!missing && comp != ".." && !LExists(exact)) {
            if (auto name = FindNoCase(host, comp)) {
                exact = base + *name;
            } else {
                missing = true;
            }
        }
        host = std::move(exact);
    });
    return Finished(std::move(host), trailing);
}

bool Exists(std::string_view path) {
    struct stat st;
    return StatHost(path, st);
}

bool IsDirectory(std::string_view path) {
    struct stat st;
    return StatHost(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
    struct stat st;
    return StatHost(path, st) && S_ISREG(st.st_mode);
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // On DOS "NAME.*" also matches "NAME" without an extension, and "*.*" matches everything.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    // Iterative glob with one backtrack point: linear in practice, never exponential.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<DirEntry> ListDirectory(std::string_view dir, std::string_view pattern) {
    std::vector<DirEntry> out;
    std::string host = dir.empty() ? std::string(".") : ToHostPath(dir);
    DIR* d = opendir(host.c_str());
    if (!d)
        return out;
    if (host.back() != '/')
        host += '/';
    while (dirent* e = readdir(d)) {
        std::string_view name(e->d_name);
        if (name == "." || name == "..")
            continue;
        if (!WildcardMatch(pattern, name))
            continue;
        struct stat st;
        if (stat((host + e->d_name).c_str(), &st) != 0)
            continue;  // a dangling link
        DirEntry entry;
        entry.name = std::string(name);
        entry.isDirectory = S_ISDIR(st.st_mode);
        entry.size = static_cast<uint64_t>(st.st_size);
        entry.mtime = static_cast<int64_t>(st.st_mtime);
        out.push_back(std::move(entry));
    }
    closedir(d);
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return LessNoCase(a.name, b.name); });
    return out;
}

FolderIndex::FolderIndex(std::string_view dir) {
    const std::string host = dir.empty() ? std::string(".") : ToHostPath(dir);
    struct stat st {};
    DIR* d = stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? opendir(host.c_str()) : nullptr;
    Listing listing{st.st_dev, st.st_ino, {}};
    if (d != nullptr) {
        while (dirent* e = readdir(d))
            listing.names.emplace(LowerCopy(e->d_name), e->d_name);
        closedir(d);
    } else {
        listing.dev = 0;
        listing.ino = 0;  // no directory has inode 0: this index answers for none
    }
    Listings().push_back(std::move(listing));
    FolderSpellings().clear();
}

FolderIndex::~FolderIndex() {
    Listings().pop_back();  // indexes live and end in a nest
    FolderSpellings().clear();
}

void NoteNewName(std::string_view path) {
    if (!Listings().empty())
        NoteHost(ToHostPath(path), true);
}

void NoteHostName(const std::string& host, bool made) {
    NoteHost(host, made);
}

bool RemoveFile(std::string_view path) {
    const std::string host = ToHostPath(path);
    if (unlink(host.c_str()) != 0)
        return false;
    NoteHost(host, false);
    return true;
}

bool RenameFile(std::string_view from, std::string_view to) {
    const std::string source = ToHostPath(from);
    const std::string target = ToHostPath(to);
    if (rename(source.c_str(), target.c_str()) != 0)
        return false;
    NoteHost(source, false);
    NoteHost(target, true);
    return true;
}

bool MakeDirectory(std::string_view path) {
    return mkdir(ToHostPath(path).c_str(), 0777) == 0;
}

std::string_view FileNamePart(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view DirectoryPart(std::string_view path) {
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

std::string Join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && !IsSeparator(out.back()) && out.back() != ':')
        out += '\\';
    out += name;
    return out;
}

}  // namespace dos
