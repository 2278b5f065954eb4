#include "kernel/kini.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"
#include "kernel/kprofile.h"
#include "kernel/kreplacefile.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

std::optional<std::string>& UserIniOverride() {
    static std::optional<std::string> name;
    return name;
}

std::string Trimmed(const std::string& line) {
    std::string t(line);
    TrimIniLine(t.data());
    t.resize(std::strlen(t.c_str()));
    return t;
}

// A header line as both the reader and the writer see it.
bool IsHeader(const std::string& line, const KString& header) {
    return !line.empty() && line[0] == '[' &&
           charset::EqualNoCase(Trimmed(line), static_cast<const char*>(header));
}

// Every line of a text file, whole; a last piece without a line end is a line. False when the
// file cannot be opened or read.
bool ReadLines(const char* file, std::vector<std::string>* lines, bool* exists) {
    return ReadTextLines(file, lines, exists) != 0;
}

// The value of key on a trimmed line of its section, as the reader takes it.
bool ValueOf(const std::string& line, const KString& key, std::string* value) {
    if (line.empty() || key.Length() == 0 || line[0] != key[0])
        return false;
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line.compare(0, eq, key) != 0)
        return false;
    size_t start = eq;
    while (start < line.size() && line[start] == '=')
        ++start;
    const size_t end = line.find('=', start);
    *value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Writes lines over the file through a new file beside it. 1 on success; on any failure the
// file is untouched.
int ReplaceFile(const char* file, const std::vector<std::string>& lines) {
    return KReplaceFile(file, [&lines](FILE* c) {
        KTextFile out(c, 0);
        for (const auto& line : lines) {
            if (!out.WriteLine(line.c_str(), '\n'))
                break;
        }
        out.Flush();
        return out.good() != 0;
    });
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

int ReadIniKey(int section, int keyId, KString& out, const char* file) {
    KString header, key;
    GetIniSectionName(header, section);
    GetIniKeyName(key, keyId);
    if (header.Length() == 0 || key.Length() == 0 || !file)
        return 0;
    std::vector<std::string> lines;
    bool exists;
    if (!ReadLines(file, &lines, &exists))
        return 0;
    size_t i = 0;
    while (i < lines.size() && !IsHeader(lines[i], header))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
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

    std::vector<std::string> lines;
    bool exists;
    if (!ReadLines(file, &lines, &exists) && exists)
        return 0;
    if (!exists && dos::Exists(file))
        return 0;  // there but unreadable: never replaced blindly
    if (!exists)
        lines.emplace_back(header);  // a new file begins with its section
    for (const auto& [key, value] : keys)
        lines = WithKey(lines, header, key, value);
    return ReplaceFile(file, lines);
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
