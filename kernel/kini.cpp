#include "kernel/kini.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"
#include "kernel/kfileidentity.h"
#include "kernel/kprofile.h"
#include "kernel/kreplacefile.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

std::optional<std::string>& UserIniOverride() {
    static std::optional<std::string> name;
    return name;
}

// The line as TrimIniLine leaves it (up to a NUL it holds), without a copy.
std::string_view Trimmed(const std::string& line) {
    std::string_view t(line.c_str());
    if (const size_t semi = t.find(';'); semi != std::string_view::npos)
        t = t.substr(0, semi);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// A header line as both the reader and the writer see it.
bool IsHeader(const std::string& line, const KString& header) {
    return !line.empty() && line[0] == '[' &&
           charset::EqualNoCase(Trimmed(line), static_cast<const char*>(header));
}

struct CachedFile {
    KFileIdentity identity;
    std::vector<std::string> lines;
    uint64_t step = 0;  // the step in which the identity was last found or written (0: none)
};

// The files read while a KIniReadCache lives, by the name they were read under.
struct ReadCache {
    int scopes = 0;
    uint64_t step = 0;  // the current step; 0 while there are none
    std::map<std::string, CachedFile, std::less<>> files;
};

ReadCache& Cache() {
    static ReadCache cache;
    return cache;
}

// The identity of the file under its name as written, when that is a regular file. A name
// found only under another case is not held: it is read as it always was.
std::optional<KFileIdentity> IdentityOf(const char* file) {
    struct stat st;
    if (stat(dos::AsWrittenHostPath(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return KFileIdentity(st);
}

// Every line of a text file, whole; a last piece without a line end is a line. Null when the
// file cannot be opened or read. The lines are those held for the file when it is still the
// one they were read from, else read into storage (and held, while a cache lives).
// A rewrite always looks (rewrite true): it must never write over a change made meanwhile.
const std::vector<std::string>* ReadLines(const char* file, std::vector<std::string>& storage,
                                          bool* exists, bool rewrite) {
    ReadCache& cache = Cache();
    if (cache.scopes == 0)
        return ReadTextLines(file, &storage, exists) ? &storage : nullptr;
    auto at = cache.files.find(std::string_view(file));
    if (!rewrite && cache.step != 0 && at != cache.files.end() && at->second.step == cache.step) {
        *exists = true;
        return &at->second.lines;
    }
    // The stat comes before the read: a change made between them leaves the lines newer than
    // the identity held, so the next read reads again.
    const std::optional<KFileIdentity> identity = IdentityOf(file);
    if (identity && at != cache.files.end() && at->second.identity.SameContents(*identity)) {
        at->second.step = cache.step;
        *exists = true;
        return &at->second.lines;
    }
    if (at != cache.files.end())
        cache.files.erase(at);
    if (!ReadTextLines(file, &storage, exists))
        return nullptr;
    if (identity)
        cache.files.insert_or_assign(file, CachedFile{*identity, storage, cache.step});
    return &storage;
}

// The value of key on a trimmed line of its section, as the reader takes it.
bool ValueOf(std::string_view line, const KString& key, std::string* value) {
    if (line.empty() || key.Length() == 0 || line[0] != key[0])
        return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || line.substr(0, eq) != static_cast<const char*>(key))
        return false;
    size_t start = eq;
    while (start < line.size() && line[start] == '=')
        ++start;
    const size_t end = line.find('=', start);
    *value =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

// Writes lines over the file through a new file beside it. 1 on success; on any failure the
// file is untouched. While a cache lives, the lines written are held for the new file, as a
// read of it would give them (each line ends at a NUL it holds: the write stops there).
int ReplaceFile(const char* file, std::vector<std::string> lines) {
    std::optional<KFileIdentity> written;
    const bool held = Cache().scopes > 0;
    if (auto at = Cache().files.find(std::string_view(file)); at != Cache().files.end())
        Cache().files.erase(at);
    const int replaced = KReplaceFile(file, [&lines, &written, held](FILE* c) {
        KTextFile out(c, 0);
        for (const auto& line : lines) {
            if (!out.WriteLine(line.c_str(), '\n'))
                break;
        }
        out.Flush();
        struct stat st;
        // Taken once every byte is out: the sync and the rename that follow leave the inode,
        // length and modification time as they are.
        if (held && out.good() && fstat(fileno(c), &st) == 0)
            written.emplace(st);
        return out.good() != 0;
    });
    if (replaced && written) {
        for (auto& line : lines)
            line.resize(std::strlen(line.c_str()));
        Cache().files.insert_or_assign(file, CachedFile{*written, std::move(lines), Cache().step});
    }
    return replaced;
}

}  // namespace

void TrimIniLine(char* line) {
    if (char* semi = std::strchr(line, ';'))
        *semi = '\0';
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == ' ' || line[n - 1] == '\t'))
        line[--n] = '\0';
}

int IniKeyMatches(const char* line, const char* key) {
    const char* eq = std::strchr(line, '=');
    if (!eq)
        return 0;
    return charset::EqualNoCase(std::string_view(line, static_cast<size_t>(eq - line)), key) ? 1
                                                                                             : 0;
}

void SetUserIniName(const char* name) {
    UserIniOverride() = name ? name : "Q7K_USR.ini";
}

const char* GetUserIniName() {
    if (UserIniOverride())
        return UserIniOverride()->c_str();
    return IsTessaro() ? "Q7K_USR.ini" : "..\\Q7K_USR.ini";
}

const char* GetSystemIniName() {
    return IsTessaro() ? "Q7K_SYS.ini" : "..\\Q7K_SYS.ini";
}

void ResetIniNames() {
    UserIniOverride().reset();
}

KIniReadCache::KIniReadCache() {
    ++Cache().scopes;
}

KIniReadCache::~KIniReadCache() {
    if (--Cache().scopes == 0) {
        Cache().files.clear();
        Cache().step = 0;
    }
}

void KIniReadCache::NextStep() {
    if (Cache().scopes > 0)
        ++Cache().step;
}

int ReadIniKey(int section, int keyId, KString& out, const char* file) {
    KString header, key;
    GetIniSectionName(header, section);
    GetIniKeyName(key, keyId);
    if (header.Length() == 0 || key.Length() == 0 || !file)
        return 0;
    std::vector<std::string> storage;
    bool exists;
    const std::vector<std::string>* read = ReadLines(file, storage, &exists, false);
    if (!read)
        return 0;
    const std::vector<std::string>& lines = *read;
    size_t i = 0;
    while (i < lines.size() && !IsHeader(lines[i], header))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (!line.empty() && line[0] == '[')
            return 0;
        std::string value;
        if (ValueOf(line, key, &value)) {
            out.Assign(value.c_str());
            return 1;
        }
    }
    return 0;
}

namespace {

// The lines of the file with one key's line replaced, added or (value null) deleted.
std::vector<std::string> WithKey(const std::vector<std::string>& old, const KString& header,
                                 const KString& key, const char* value) {
    const std::string keyLine = value ? std::string(key) + "=" + value : std::string();
    std::vector<std::string> lines;
    bool inSection = false, found = false, done = false;
    for (const auto& line : old) {
        if (!done) {
            if (!line.empty() && line[0] == '[') {
                if (inSection) {
                    done = true;
                    if (value)
                        lines.push_back(keyLine);
                } else if (IsHeader(line, header)) {
                    inSection = found = true;
                }
            } else if (inSection && line[0] != ';' && IniKeyMatches(line.c_str(), key)) {
                done = true;
                if (value)
                    lines.push_back(keyLine);
                continue;  // the old line goes (a null value deletes the key)
            }
        }
        lines.push_back(line);
    }
    if (value && !found) {
        lines.emplace_back();
        lines.emplace_back(header);
    }
    if (value && !done)
        lines.push_back(keyLine);
    return lines;
}

}  // namespace

int WriteIniKey(int section, int keyId, const char* value, const char* file) {
    const std::pair<int, const char*> one[] = {{keyId, value}};
    return WriteIniKeys(section, one, file);
}

int WriteIniKeys(int section, std::span<const std::pair<int, const char*>> values,
                 const char* file) {
    KString header;
    GetIniSectionName(header, section);
    if (header.Length() == 0 || !file)
        return 0;
    std::vector<std::pair<KString, const char*>> keys;
    for (const auto& [keyId, value] : values) {
        KString key;
        GetIniKeyName(key, keyId);
        if (key.Length() == 0 || (value && std::strpbrk(value, "\r\n")))
            return 0;
        keys.emplace_back(key, value);
    }

    std::vector<std::string> storage;
    bool exists;
    const std::vector<std::string>* read = ReadLines(file, storage, &exists, true);
    if (!read && exists)
        return 0;
    if (!exists && dos::Exists(file))
        return 0;  // there but unreadable: never replaced blindly
    std::vector<std::string> lines;
    if (exists)
        lines = *read;
    else
        lines.emplace_back(header);  // a new file begins with its section
    for (const auto& [key, value] : keys)
        lines = WithKey(lines, header, key, value);
    return ReplaceFile(file, std::move(lines));
}

int ReadIniString(int section, int keyId, KString& out, const char* file) {
    if (file)
        return ReadIniKey(section, keyId, out, file);
    return ReadIniKey(section, keyId, out, GetUserIniName()) ||
           ReadIniKey(section, keyId, out, GetSystemIniName());
}

int WriteIniString(int section, int keyId, const char* value, const char* file) {
    return WriteIniKey(section, keyId, value, file ? file : GetUserIniName());
}

int ReadIniInt(int section, int keyId, int16_t* out, const char* file) {
    KString value;
    if (!ReadIniString(section, keyId, value, file))
        return 0;
    *out = static_cast<int16_t>(std::strtol(value, nullptr, 10));
    return 1;
}

int WriteIniInt(int section, int keyId, int value, const char* file) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int16_t>(value));
    return WriteIniString(section, keyId, buf, file);
}

int ReadIniHex(int section, int keyId, int32_t* out, const char* file) {
    KString value;
    if (!ReadIniString(section, keyId, value, file))
        return 0;
    const char* text = value;
    if (text[0] == '0' && text[1] == 'x') {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(text + 2, &end, 16);
        if (end != text + 2)
            *out = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    return 1;  // found, whether or not the text parsed
}

int WriteIniHex(int section, int keyId, int32_t value, const char* file) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08" PRIX32, static_cast<uint32_t>(value));
    return WriteIniString(section, keyId, buf, file);
}
