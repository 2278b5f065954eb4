#include "engine/formtokens.h"

#include <cstdio>
#include <new>

#include "engine/edition.h"
#include "engine/enginedims.h"
#include "engine/enginestring.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {

namespace {

constexpr uint16_t kNone = 0xFFFF;

int ReadWord(FileStream& stream, uint16_t& word) {
    uint8_t b[2];
    if (stream.Read(b, 2) != 2)
        return 0;
    word = GetLE16(b);
    return 1;
}

// The next u16 of a table resource; none past its end.
uint16_t NextEntry(ResourceStream& table) {
    uint16_t word = kNone;
    return ReadWord(table, word) ? word : kNone;
}

// Entry k of a table resource; none outside it.
uint16_t EntryAt(ResourceStream& table, uint32_t k) {
    if (2 * k + 2 > table.Size())
        return kNone;
    table.Seek(static_cast<int32_t>(2 * k), kSeekBegin);
    return NextEntry(table);
}

void WriteWord(FileStream& stream, uint16_t word) {
    uint8_t b[2];
    PutLE16(b, word);
    stream.Write(b, 2);
}

}  // namespace

int TokenArray::Init() {
    try {
        mWords.assign(kFormCount, kTokensCreated);
    } catch (const std::bad_alloc&) {
        mWords.clear();
        return 0;
    }
    return 1;
}

int TokenMap::Allocate() {
    try {
        words_.assign(kFormCount, 0);
    } catch (const std::bad_alloc&) {
        words_.clear();
        return 0;
    }
    return 1;
}

void TokenArray::Reset() {
    mWords.assign(mWords.size(), kTokensDefaults);
}

void TokenArray::ResetForTransfer() {
    mWords.assign(mWords.size(), kTokensTransfer);
}

void TokenArray::SetWord(int i, uint16_t word) {
    if (i >= 0 && i < Count())
        mWords[static_cast<size_t>(i)] = word;
}

void TokenArray::SetBits(int i, uint16_t value, uint16_t mask) {
    if (i >= 0 && i < Count())
        SetWord(i, static_cast<uint16_t>((Word(i) & ~mask) | (value & mask)));
}

int32_t TokenArray::GetBits(int i, uint16_t mask) const {
    return i >= 0 && i < Count() ? Word(i) & mask : -1;
}

void TokenArray::SetLowBits(int i, uint16_t v) {
    SetBits(i, v, 0x0003);
}

int32_t TokenArray::GetLowBits(int i) const {
    return GetBits(i, 0x0003);
}

void TokenArray::SetMidBits(int i, uint16_t v) {
    SetBits(i, static_cast<uint16_t>(v << 2), 0x00FC);
}

int32_t TokenArray::GetMidBits(int i) const {
    return i >= 0 && i < Count() ? (Word(i) & 0xFF) >> 2 : -1;
}

void TokenArray::SetHighByte(int i, uint16_t v) {
    SetBits(i, static_cast<uint16_t>(v << 8), 0xFF00);
}

int32_t TokenArray::GetHighByte(int i) const {
    return i >= 0 && i < Count() ? Word(i) >> 8 : -1;
}

int ConvertFormTokens(FileStream& stream, int dataVersion, int quebecPresent,
                      const SectionEntry& section, TokenArray& tokens) {
    char current[5];
    VersionType(current);
    ResourceStream toIndex;
    if (!toIndex.OpenResource("tkn2fm", current))
        return 0;
    ResourceStream toNumber;
    if (section.extra != kTokenNumberOrder) {
        char type[16];
        std::snprintf(type, sizeof type, "%03d ", dataVersion);
        EngineString edition;
        GetStringResource(kStringEditionCode, edition);
        edition.MakeUpper();
        const char* name = edition == EngineString("QB") && !quebecPresent ? "t1fm2tkn" : "fm2tkn";
        if (!toNumber.OpenResource(name, type))
            return 0;
        toNumber.SeekToBegin();
    }
    toIndex.SeekToBegin();
    stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
    for (uint32_t k = 0; k < section.length; ++k) {
        uint16_t word = 0;
        if (!ReadWord(stream, word))
            return 0;
        uint16_t index = kNone;
        if (section.extra == kTokenNumberOrder) {
            index = NextEntry(toIndex);
        } else {
            const uint16_t number = NextEntry(toNumber);
            if (number != kNone)
                index = EntryAt(toIndex, number);
        }
        if (index != kNone)
            tokens.SetWord(index, word);
    }
    return 1;
}

int WriteFormTokens(FileStream& stream, SectionEntry& section, const TokenArray& tokens) {
    char type[5];
    VersionType(type);
    ResourceStream toIndex;
    if (!toIndex.OpenResource("tkn2fm", type))
        return 0;
    toIndex.SeekToBegin();
    const uint32_t n = toIndex.Size() / 2;
    section.position = static_cast<uint32_t>(stream.Tell());
    section.length = static_cast<uint16_t>(n);
    section.extra = kTokenNumberOrder;
    for (uint32_t k = 0; k < n; ++k) {
        const uint16_t index = NextEntry(toIndex);
        const bool held = index != kNone && index < tokens.Count();
        WriteWord(stream, held ? tokens.Word(index) : kTokensDefaults);
    }
    return 1;
}

void TransferFormTokens(FileStream& stream, int version, int reading, TokenArray& tokens) {
    int32_t p = stream.Tell();
    char type[5];
    VersionType(type);
    ResourceStream list;
    if (!list.OpenResource("fmtoken", type))
        return;
    list.SeekToBegin();
    uint16_t n = 0;
    ReadWord(list, n);
    uint16_t count = n;
    if (reading) {
        tokens.ResetForTransfer();
        if (!ReadWord(stream, count))
            return;
    } else {
        WriteWord(stream, n);
        for (uint16_t k = 0; k < n; ++k)
            WriteWord(stream, 0);
    }
    if (version >= 400)
        p += 2;
    for (int i = 0; i < n && i < tokens.Count(); ++i) {
        const uint16_t e = NextEntry(list);
        if (e == kNone || e == 0 || e >= count)
            continue;
        stream.Seek(p + 2 * (static_cast<int32_t>(e) - 1), kSeekBegin);
        if (reading) {
            uint16_t word = 0;
            if (ReadWord(stream, word))
                tokens.SetWord(i, word);
        } else {
            WriteWord(stream, tokens.Word(i));
        }
    }
}

}  // namespace engine
