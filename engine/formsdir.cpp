#include "engine/formsdir.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/edition.h"
#include "engine/formbasetable.h"
#include "engine/formhash.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {

namespace {

struct SharedTables {
    bool loaded = false;
    std::vector<FormDirEntry> entries;
    std::vector<int16_t> heads;
    std::vector<int16_t> numberIndex;  // kFormNumberSlots slots, 0 = none (entry 0 is never used)
    int highest = -1;
    std::vector<WksRange> ranges;
};

SharedTables& Tables() {
    static SharedTables tables;
    return tables;
}

int16_t I16At(const uint8_t* p) {
    return static_cast<int16_t>(GetLE16(p));
}

// Reads a u16; 0 when the resource ends first.
int ReadU16(ResourceStream& r, uint16_t& value) {
    uint8_t b[2];
    if (r.Read(b, 2) != 2)
        return 0;
    value = GetLE16(b);
    return 1;
}

// Reads up to `want` bytes; the bytes really read.
std::vector<uint8_t> ReadBytes(ResourceStream& r, uint32_t want) {
    const int32_t at = r.Tell();
    const uint32_t left =
        at >= 0 && static_cast<uint32_t>(at) < r.Size() ? r.Size() - static_cast<uint32_t>(at) : 0;
    std::vector<uint8_t> bytes(want < left ? want : left);
    bytes.resize(r.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

FormDirectory::FormDirectory() {
    SharedTables& t = Tables();
    if (!t.loaded) {
        char prefix[3];
        GetFormPrefix(prefix);
        const std::string name = std::string("$") + prefix;
        char type[5];
        VersionType(type);
        ResourceStream r;
        if (!r.OpenResource(name.c_str(), type))
            return;
        r.SeekToBegin();
        uint16_t size = 0;
        ReadU16(r, size);
        const std::vector<uint8_t> block = ReadBytes(r, size / 12u * 12u);
        t.entries.resize(block.size() / 12);
        for (size_t i = 0; i < t.entries.size(); ++i) {
            const uint8_t* p = block.data() + 12 * i;
            FormDirEntry& e = t.entries[i];
            std::memcpy(e.name, p, 4);
            e.next = I16At(p + 4);
            e.token = I16At(p + 6);
            e.number = I16At(p + 8);
            e.kind = p[10];
            e.spare = p[11];
        }
        uint16_t headBytes = 0;
        ReadU16(r, headBytes);
        mHeadCount = static_cast<int16_t>(headBytes);
        const std::vector<uint8_t> heads = ReadBytes(r, headBytes / 2u * 2u);
        t.heads.resize(heads.size() / 2);
        for (size_t i = 0; i < t.heads.size(); ++i)
            t.heads[i] = I16At(heads.data() + 2 * i);
        t.numberIndex.assign(kFormNumberSlots, 0);
        t.highest = -1;
        for (size_t i = 1; i < t.entries.size(); ++i) {
            const FormDirEntry& e = t.entries[i];
            if (e.kind != 1 || e.number < 0 || e.number >= kFormNumberSlots)
                continue;
            t.numberIndex[static_cast<size_t>(e.number)] = static_cast<int16_t>(i);
            if (e.number > t.highest)
                t.highest = e.number;
        }
        ResourceStream w;
        if (w.OpenResource("wks", type)) {
            w.SeekToBegin();
            const std::vector<uint8_t> bytes = ReadBytes(w, w.Size() / 6u * 6u);
            t.ranges.resize(bytes.size() / 6);
            for (size_t i = 0; i < t.ranges.size(); ++i) {
                const uint8_t* p = bytes.data() + 6 * i;
                t.ranges[i] = {I16At(p), I16At(p + 2), I16At(p + 4)};
            }
        }
        t.loaded = true;
    }
    mFound.number = -1;
}

int16_t FormDirectory::HashName(const char* name) {
    // The name is copied into an 80-byte buffer: at most 79 characters count.
    return FormNameHash(name, 79);
}

int16_t FormDirectory::Lookup(const char* name, uint8_t kind) {
    if (!name || !*name)
        return -1;
    const size_t length = std::strlen(name);
    if (length > 11)
        return -1;
    char buffer[12] = {};
    std::memcpy(buffer, name, length);
    int used = static_cast<int>(length);
    while (used > 0 && buffer[used - 1] == ' ')
        buffer[--used] = '\0';
    // The rest after the prefix is compared with the entry's four characters; a longer rest
    // can match no entry.
    const int rest = used > 2 ? used - 2 : 0;
    if (rest > 4)
        return -1;
    const SharedTables& t = Tables();
    const int16_t h = HashName(buffer);
    if (h < 0 || static_cast<size_t>(h) >= t.heads.size())
        return -1;
    const int count = static_cast<int>(t.entries.size());
    int e = t.heads[static_cast<size_t>(h)];
    for (int steps = 0; e > 0 && e < count && steps < count; ++steps) {
        const FormDirEntry& entry = t.entries[static_cast<size_t>(e)];
        bool same = true;
        for (int i = 0; i < rest && same; ++i)
            same = FoldAscii(buffer[2 + i]) == FoldAscii(entry.name[i]);
        if (same && (kind == kAnyFormKind || kind == entry.kind)) {
            mFound = entry;
            return entry.number;
        }
        e = entry.next;
    }
    return -1;
}

int16_t FormDirectory::BaseCell() const {
    return mFound.number < 0 ? 0 : BaseCellOfForm(mFound.number);
}

void FormDirectory::NameOf(int number, char out[7]) const {
    const SharedTables& t = Tables();
    int16_t slot = 0;
    if (number >= 0 && number <= t.highest && static_cast<size_t>(number) < t.numberIndex.size())
        slot = t.numberIndex[static_cast<size_t>(number)];
    if (slot <= 0 || static_cast<size_t>(slot) >= t.entries.size()) {
        std::memcpy(out, "failed", 7);
        return;
    }
    GetFormPrefix(out);
    std::memcpy(out + 2, t.entries[static_cast<size_t>(slot)].name, 4);
    out[6] = '\0';
}

int FormDirectory::FindWksRange(int cell, int16_t& outRange, int16_t& outOffset) const {
    const std::vector<WksRange>& ranges = Tables().ranges;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const int32_t start = ranges[i].start;
        const int32_t length = ranges[i].length;
        if (cell > start && cell <= start + length) {
            outRange = static_cast<int16_t>(i);
            outOffset = static_cast<int16_t>(cell - start);
            return 1;
        }
    }
    return 0;
}

void FormDirectory::FreeTables() {
    Tables() = SharedTables();
}

int16_t FormIndexByName(const char* name) {
    FormDirectory directory;
    return directory.Lookup(name, 1);
}

int16_t FormNumberByName(const char* name, int16_t* outToken) {
    FormDirectory directory;
    const int16_t number = directory.Lookup(name, 1);
    if (outToken && number >= 0)
        *outToken = directory.Found().token;
    return number;
}

int16_t BaseCellByName(const char* name) {
    FormDirectory directory;
    directory.Lookup(name, 1);
    return directory.BaseCell();
}

void FormNameByIndex(char out[7], int number) {
    FormDirectory directory;
    directory.NameOf(number, out);
}

void FormNameOfNumber(int number, char out[7]) {
    FormNameByIndex(out, number);
}

}  // namespace engine
