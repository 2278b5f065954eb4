#include "platform/user/resfile.h"

#include <map>

#include "platform/charset/charset.h"
#include "platform/user/lebytes.h"

namespace user {
namespace {

using le::Put16;
using le::Put32;
using le::U16;
using le::U32;

void Pad4(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0)
        out.push_back(0);
}

bool Fail(std::string* error, const char* text) {
    if (error != nullptr)
        *error = text;
    return false;
}

// Reads a type or name at data[*pos] without passing `end`.
bool ReadName(const uint8_t* data, size_t* pos, size_t end, ResName* out) {
    if (*pos + 2 > end)
        return false;
    if (U16(data + *pos) == 0xFFFF) {
        if (*pos + 4 > end)
            return false;
        out->ordinal = U16(data + *pos + 2);
        *pos += 4;
        return true;
    }
    for (;;) {
        if (*pos + 2 > end)
            return false;
        uint16_t c = U16(data + *pos);
        *pos += 2;
        if (c == 0)
            break;
        out->text.push_back(static_cast<char16_t>(c));
    }
    return !out->text.empty();
}

void WriteName(std::vector<uint8_t>& out, const ResName& n) {
    if (n.text.empty()) {
        Put16(out, 0xFFFF);
        Put16(out, n.ordinal);
        return;
    }
    for (char16_t c : n.text)
        Put16(out, static_cast<uint16_t>(c));
    Put16(out, 0);
}

void WriteEntry(std::vector<uint8_t>& out, const ResEntry& e) {
    size_t start = out.size();
    Put32(out, static_cast<uint32_t>(e.data.size()));
    Put32(out, 0);  // header size, filled in below
    WriteName(out, e.type);
    WriteName(out, e.name);
    Pad4(out);
    Put32(out, 0);  // data version
    Put16(out, e.memoryFlags);
    Put16(out, e.language);
    Put32(out, 0);  // version
    Put32(out, 0);  // characteristics
    uint32_t headerSize = static_cast<uint32_t>(out.size() - start);
    for (int i = 0; i < 4; ++i)
        out[start + 4 + i] = static_cast<uint8_t>(headerSize >> (8 * i));
    out.insert(out.end(), e.data.begin(), e.data.end());
    Pad4(out);
}

}  // namespace

bool ParseResFile(const uint8_t* data, size_t size, std::vector<ResEntry>* out,
                  std::string* error) {
    std::vector<ResEntry> entries;
    size_t pos = 0;
    while (pos < size) {
        if (size - pos < 8) {
            // Padding at the very end is tolerated; anything else is a cut entry.
            for (size_t i = pos; i < size; ++i) {
                if (data[i] != 0)
                    return Fail(error, "a resource entry is cut short");
            }
            break;
        }
        uint64_t dataSize = U32(data + pos);
        uint64_t headerSize = U32(data + pos + 4);
        if (headerSize < 32)
            return Fail(error, "a resource header is too short");
        if (headerSize > size - pos || dataSize > size - pos - headerSize) {
            return Fail(error, "a resource entry runs past the end of the file");
        }
        size_t headerEnd = pos + static_cast<size_t>(headerSize);
        ResEntry e;
        size_t p = pos + 8;
        if (!ReadName(data, &p, headerEnd, &e.type) || !ReadName(data, &p, headerEnd, &e.name)) {
            return Fail(error, "a resource name runs past its header");
        }
        p = (p + 3) & ~static_cast<size_t>(3);
        if (p + 16 > headerEnd)
            return Fail(error, "a resource header is too short");
        e.memoryFlags = U16(data + p + 4);
        e.language = U16(data + p + 6);
        e.data.assign(data + headerEnd, data + headerEnd + dataSize);
        bool marker = e.type.text.empty() && e.type.ordinal == 0;
        if (!marker)
            entries.push_back(std::move(e));
        uint64_t next = headerEnd + dataSize;
        pos = static_cast<size_t>((next + 3) & ~static_cast<uint64_t>(3));
    }
    *out = std::move(entries);
    return true;
}

std::vector<uint8_t> BuildResFile(const std::vector<ResEntry>& entries) {
    std::vector<uint8_t> out;
    ResEntry marker;
    marker.memoryFlags = 0;
    marker.language = 0;
    WriteEntry(out, marker);
    for (const ResEntry& e : entries)
        WriteEntry(out, e);
    return out;
}

ResEntry MakeResEntry(uint16_t type, uint16_t name, std::vector<uint8_t> data) {
    ResEntry e;
    e.type.ordinal = type;
    e.name.ordinal = name;
    e.data = std::move(data);
    return e;
}

std::vector<ResEntry> MakeStringTable(
    const std::vector<std::pair<uint16_t, std::string>>& strings) {
    std::map<uint16_t, std::map<uint16_t, std::u16string>> blocks;
    for (const auto& [id, text] : strings)
        blocks[static_cast<uint16_t>(id / 16 + 1)][id % 16] = AnsiToUtf16(text);
    std::vector<ResEntry> out;
    for (const auto& [block, texts] : blocks) {
        std::vector<uint8_t> data;
        for (uint16_t i = 0; i < 16; ++i) {
            auto it = texts.find(i);
            std::u16string t = it == texts.end() ? std::u16string() : it->second;
            Put16(data, static_cast<uint16_t>(t.size()));
            for (char16_t c : t)
                Put16(data, static_cast<uint16_t>(c));
        }
        out.push_back(MakeResEntry(6, block, std::move(data)));
    }
    return out;
}

std::u16string AnsiToUtf16(const std::string& ansi) {
    std::u16string out;
    for (char c : ansi) {
        out.push_back(static_cast<char16_t>(charset::AnsiToUnicode(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string Utf16ToAnsi(const std::u16string& text) {
    static const std::map<char32_t, char> reverse = [] {
        std::map<char32_t, char> m;
        for (int b = 0; b < 256; ++b) {
            m.emplace(charset::AnsiToUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        }
        return m;
    }();
    std::string out;
    for (char16_t c : text) {
        auto it = reverse.find(static_cast<char32_t>(c));
        out.push_back(it == reverse.end() ? '?' : it->second);
    }
    return out;
}

}  // namespace user
