/*
 * Builds the paths of batch and received files and tells a file's kind from its name. Two rule
 * tables serve both directions: the Make functions look up a kind to get its letter and extension,
 * and GetFileTypeFromName looks up letter and extension to get the kind. A row added to a table
 * therefore changes both what is written and what is recognised. Directories are read from
 * efile.ini on each call, so a changed setting counts from the next name on.
 */
#include "efile/core/efilenames.h"

#include <cstring>
#include <span>

#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"

namespace {

struct NameRule {
    uint16_t kind;
    char letter;
    const char* extension;
};

// The batch names by kind (F...997 is the answer to send).
constexpr NameRule kBatchNames[] = {
    {FILE_FEDERAL_X12, 'F', "EDI"}, {FILE_FEDERAL_FIXED, 'F', "PRO"}, {FILE_QUEBEC_X12, 'Q', "EDI"},
    {FILE_SEND_X12, 'S', "EDI"},    {FILE_SEND_FIXED, 'S', "PRO"},    {FILE_OTHER, 'O', "OTR"},
    {FILE_X12_997, 'F', "997"},     {FILE_ESP, 'O', "ESP"},
};

// The stored received names by kind.
constexpr NameRule kReceivedNames[] = {
    {FILE_ACKNOWLEDGMENT, 'R', "ACK"}, {FILE_X12_151, 'R', "151"},
    {FILE_X12_997, 'R', "997"},        {FILE_ENCRYPTION_ERROR, 'R', "EER"},
    {FILE_NETWORK_STATUS, 'R', "E_M"}, {FILE_NEWS, 'R', "NEW"},
    {FILE_STATISTICS, 'R', "STA"},     {FILE_TRANSMISSION_STATUS, 'R', "TSR"},
    {FILE_RETURN_STATUS, 'R', "T_I"},  {FILE_UNKNOWN, 'R', "UNK"},
};

void GetDirectory(int keyId, KString& dir) {
    KString value;
    if (!ReadIniString(INI_SECTION_PATH, keyId, value, EFILE_INI)) {
        dir.Assign("");
        return;
    }
    const int n = value.Length();
    const char last = n > 0 ? value[n - 1] : '\0';
    // An empty value stays empty; a backslash added to it would point at the root instead of the
    // working directory. A value such as C:\OUT becomes C:\OUT\.
    if (n > 0 && last != '\\' && last != '/')
        value.Assign((value + "\\"));
    dir.Assign(value);
}

// dir + letter + seven digits + "." + extension (no extension when null).
int MakeName(int keyId, char letter, const char* extension, KString& path, uint32_t number) {
    path.Assign("");
    if (number > EFILE_MAX_NAME_NUMBER) {
        KReportError(MSG_COUNTER_TOO_LARGE, {number});
        return 0;
    }
    // The letter, the number in seven digits (it has no more), then the extension.
    char name[16];
    name[0] = letter;
    // Digits are filled from the right, and the places left over become zeros: 42 puts '2' at
    // index 7, '4' at index 6 and '0' at 5 down to 1, so with F and EDI the name is F0000042.EDI.
    for (int i = 7; i >= 1; --i, number /= 10)
        name[i] = static_cast<char>('0' + number % 10);
    size_t n = 8;
    if (extension) {
        name[n++] = '.';
        // The bound keeps the last byte of name for the NUL; a three-character extension ends at
        // index 12, well inside it.
        for (const char* e = extension; *e && n < sizeof name - 1; ++e)
            name[n++] = *e;
    }
    name[n] = '\0';
    KString dir;
    GetDirectory(keyId, dir);
    dir += name;
    path.Assign(dir);
    return 1;
}

}  // namespace

void GetBatchDirectory(KString& dir) {
    GetDirectory(INI_KEY_BATCH, dir);
}

void GetReceivedDirectory(KString& dir) {
    GetDirectory(INI_KEY_RECEIVED, dir);
}

int MakeBatchFileName(uint16_t kind, KString& path, uint32_t number) {
    for (const NameRule& r : kBatchNames) {
        if (r.kind == kind)
            return MakeName(INI_KEY_BATCH, r.letter, r.extension, path, number);
    }
    path.Assign("");
    return 0;
}

int MakeReceivedFileName(uint16_t kind, KString& path, uint32_t number) {
    for (const NameRule& r : kReceivedNames) {
        if (r.kind == kind)
            return MakeName(INI_KEY_RECEIVED, r.letter, r.extension, path, number);
    }
    // Unlike a batch name, a received name is made for an unlisted kind too; GetFileTypeFromName
    // then gives FILE_UNKNOWN for it, as its 8 characters fail the length test.
    return MakeName(INI_KEY_RECEIVED, 'R', nullptr, path, number);
}

void GetReceivedFilePath(KString& name) {
    KString dir;
    GetReceivedDirectory(dir);
    // The name is put after the directory at each call, so call this once, with a bare name.
    name.Assign(dir + name);
}

void GetBatchFilePath(KString& name) {
    KString dir;
    GetBatchDirectory(dir);
    name.Assign(dir + name);
}

const char* GetFileNamePart(const char* path) {
    if (path == nullptr)
        return "";
    const char* sep = nullptr;
    const char* colon = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            sep = p;
        else if (*p == ':')
            colon = p;
    }
    // A separator wins over a colon wherever the two stand: C:\A\B.EDI gives B.EDI, and a/b:c
    // gives b:c.
    if (sep)
        return sep + 1;
    if (colon)
        return colon + 1;
    return path;
}

uint16_t GetFileTypeFromName(const char* path) {
    const char* name = GetFileNamePart(path);
    // This test must come before the reads of name[9] to name[11] below. A null path arrives here
    // as an empty name and is unknown as well.
    if (std::strlen(name) != EFILE_NAME_LENGTH)
        return FILE_UNKNOWN;
    const char letter = charset::UpperAscii(name[0]);
    const char extension[4] = {charset::UpperAscii(name[9]), charset::UpperAscii(name[10]),
                               charset::UpperAscii(name[11]), '\0'};
    // The names the program makes are the names it knows (R...UNK is kind 24 anyway).
    for (std::span<const NameRule> table :
         {std::span<const NameRule>(kBatchNames), std::span<const NameRule>(kReceivedNames)}) {
        // No pair of letter and extension occurs twice in the two tables, so their order does not
        // affect the answer. Keep it so when adding a row, or the later one would never be found.
        for (const NameRule& r : table) {
            if (r.letter == letter && std::strcmp(r.extension, extension) == 0)
                return r.kind;
        }
    }
    return FILE_UNKNOWN;
}
