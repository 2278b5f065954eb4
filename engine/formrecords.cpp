#include "engine/formrecords.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/cellindex.h"
#include "engine/edition.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

constexpr char kDefinitions[] = "locstr";
constexpr char kRecords[] = "local";

uint32_t KindBytes(const FormRecord& r) {
    return r.cells ? r.cells / 4u + 1u : 0u;
}

uint32_t StoredSize(const FormRecord& r) {
    return r.ints * uint32_t{sizeof(int6)} + r.textBytes +
           r.decimals * uint32_t{sizeof(DecimalCell)};
}

// The resource type of a data version ("%03d ").
bool DataVersionType(int dataVersion, char out[5]) {
    if (dataVersion < 0 || dataVersion > 999)
        return false;
    std::snprintf(out, 5, "%03d ", dataVersion);
    return true;
}

// Reads whole records from a stream, stopping at a short one.
std::vector<FormRecord> ReadRecords(FileStream& stream, uint32_t count) {
    std::vector<FormRecord> records;
    uint8_t raw[kFormRecordSize];
    for (uint32_t i = 0; i < count && stream.Read(raw, sizeof raw) == sizeof raw; ++i)
        records.push_back(ReadFormRecord(raw));
    return records;
}

}  // namespace

FormRecord ReadFormRecord(const uint8_t* b) {
    FormRecord r;
    r.cells = GetLE16(b);
    r.ints = GetLE16(b + 2);
    r.textBytes = GetLE16(b + 4);
    r.decimals = GetLE16(b + 6);
    r.definition = GetLE32(b + 8);
    r.position = GetLE32(b + 12);
    return r;
}

void WriteFormRecord(uint8_t* b, const FormRecord& r) {
    PutLE16(b, r.cells);
    PutLE16(b + 2, r.ints);
    PutLE16(b + 4, r.textBytes);
    PutLE16(b + 6, r.decimals);
    PutLE32(b + 8, r.definition);
    PutLE32(b + 12, r.position);
}

bool FitsArena(const FormRecord& r) {
    return r.cells <= kArenaCellLimit && r.ints <= kArenaCounts.sixByte &&
           r.textBytes <= kArenaCounts.textBytes && r.decimals <= kArenaCounts.sevenByte;
}

int FormRecordTable::Create() {
    char type[5];
    VersionType(type);
    ResourceStream local;
    if (!local.OpenResource(kRecords, type))
        return 0;
    const uint32_t count = local.Size() / kFormRecordSize;
    std::vector<FormRecord> records;
    try {
        records = ReadRecords(local, count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (records.size() != count)
        return 0;
    for (const FormRecord& r : records) {
        if (!FitsArena(r))
            return 0;
    }
    mRecords = std::move(records);
    mCurrent = -1;
    return 1;
}

void FormRecordTable::SetArenaBases(int6* ints, uint8_t* text, DecimalCell* decimals) {
    mpInts = ints;
    mpText = text;
    mpDecimals = decimals;
}

FormRecord* FormRecordTable::Record(int number) {
    if (number < 1 || number > Count())
        return nullptr;
    return &mRecords[static_cast<size_t>(number - 1)];
}

int FormRecordTable::ReadPositions(FileStream& stream, const SectionEntry& section) {
    stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
    const uint32_t count = section.length / 4u;
    size_t i = 0;
    uint8_t raw[4];
    for (; i < mRecords.size() && i < count && stream.Read(raw, 4) == 4; ++i)
        mRecords[i].position = GetLE32(raw);
    for (; i < mRecords.size(); ++i)
        mRecords[i].position = 0;
    return 1;
}

int FormRecordTable::MapHeaderForms(FileStream& stream, int dataVersion, int quebecPresent,
                                    const SectionEntry& section, const FormLookup& lookup) {
    char type[5];
    if (!DataVersionType(dataVersion, type))
        return 0;
    EngineString code;
    GetStringResource(kStringEditionCode, code);
    code.MakeUpper();
    const char* name = (code == "QB" && !quebecPresent) ? "t1header" : "header";
    ResourceStream map;
    if (!map.OpenResource(name, type))
        return 0;
    map.Seek(kHeaderPresetSize, kSeekBegin);
    stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
    char prefix[3];
    GetFormPrefix(prefix);
    for (uint32_t i = 0; i < section.length / 4u; ++i) {
        uint8_t record[kHeaderMapRecordSize];
        uint8_t raw[4];
        // The map ends with the shorter of the resource and the section.
        if (map.Read(record, sizeof record) != sizeof record || stream.Read(raw, 4) != 4)
            break;
        const uint32_t position = GetLE32(raw);
        if (position == 0 || !lookup)
            continue;
        char formName[7] = {prefix[0], prefix[1], 0, 0, 0, 0, 0};
        for (int k = 0; k < 4 && record[k]; ++k)
            formName[2 + k] = static_cast<char>(record[k]);
        const int number = lookup(formName);
        if (FormRecord* r = number >= 1 ? Record(number) : nullptr)
            r->position = position;
    }
    return 1;
}

int FormRecordTable::ReadDefinition(const FormRecord& r, bool kinds, uint8_t* texts) {
    CellIndex* index = GetCellIndex();
    if (!index || !index->IsLoaded() || !FitsArena(r))
        return kFormNoDefinition;
    char type[5];
    VersionType(type);
    ResourceStream definitions;
    if (!definitions.OpenResource(kDefinitions, type))
        return kFormNoDefinition;
    const uint64_t end = uint64_t{r.definition} + KindBytes(r) + 2u * r.cells + r.textBytes;
    if (end > definitions.Size())
        return kFormNoDefinition;
    definitions.Seek(static_cast<int32_t>(r.definition), kSeekBegin);
    if (r.cells && kinds) {
        // The kind bytes of cells 0 to n go to the start of the kind table.
        if (definitions.Read(index->Kinds(), KindBytes(r)) != KindBytes(r))
            return kFormNoDefinition;
        uint8_t raw[2 * kArenaCellLimit];
        if (definitions.Read(raw, 2u * r.cells) != 2u * r.cells)
            return kFormNoDefinition;
        for (uint32_t k = 0; k < r.cells; ++k)
            index->SetDescriptor(k + 1, GetLE16(raw + 2 * k));
    } else {
        definitions.Seek(static_cast<int32_t>(KindBytes(r) + 2u * r.cells), kSeekCurrent);
    }
    if (texts && definitions.Read(texts, r.textBytes) != r.textBytes)
        return kFormNoDefinition;
    return kFormLoaded;
}

void FormRecordTable::ClearArena(const FormRecord& r) {
    if (mpInts)
        std::memset(mpInts[0].bytes, 0, r.ints * sizeof(int6));
    if (mpDecimals)
        std::memset(mpDecimals[0].bytes, 0, r.decimals * sizeof(DecimalCell));
}

void FormRecordTable::ReadStored(DataHolder& holder, uint32_t position, const FormRecord& r) {
    std::vector<uint8_t> data(StoredSize(r), 0);
    if (data.empty())  // an old record without cells (from the file's older local data)
        return;
    FileStream* stream = holder.GetStream();
    if (stream && position < holder.Length()) {
        stream->Seek(static_cast<int32_t>(position), kSeekBegin);
        stream->Read(data.data(), static_cast<uint32_t>(data.size()));
    }
    const uint8_t* at = data.data();
    if (mpInts)
        std::memcpy(mpInts[0].bytes, at, r.ints * sizeof(int6));
    at += r.ints * sizeof(int6);
    if (mpText)
        std::memcpy(mpText, at, r.textBytes);
    at += r.textBytes;
    if (mpDecimals)
        std::memcpy(mpDecimals[0].bytes, at, r.decimals * sizeof(DecimalCell));
}

int FormRecordTable::LoadForm(DataHolder& holder, const FormRecord& r) {
    if (r.ints == 0 && r.textBytes == 0 && r.decimals == 0)
        return kFormEmpty;
    if (!mpInts || !mpText || !mpDecimals)
        return kFormNoDefinition;
    const bool stored = r.position > 0;
    const int result = ReadDefinition(r, true, stored ? nullptr : mpText);
    if (result != kFormLoaded)
        return result;
    if (!stored) {
        ClearArena(r);
        return kFormDefaults;
    }
    ReadStored(holder, r.position, r);
    return kFormLoaded;
}

int FormRecordTable::LoadFormTexts(const FormRecord& r) {
    if (r.ints == 0 && r.textBytes == 0 && r.decimals == 0)
        return kFormEmpty;
    return mpText ? ReadDefinition(r, true, mpText) : kFormNoDefinition;
}

int FormRecordTable::StoreForm(DataHolder& holder, FormRecord& r) {
    if (r.ints == 0 && r.textBytes == 0 && r.decimals == 0)
        return 1;
    FileStream* stream = holder.GetStream();
    if (!stream || !mpInts || !mpText || !mpDecimals || !FitsArena(r))
        return 0;
    const uint32_t length = holder.Length();
    if (r.position == 0 || uint64_t{r.position} + StoredSize(r) > length)
        r.position = length;
    stream->Seek(static_cast<int32_t>(r.position), kSeekBegin);
    stream->Write(mpInts[0].bytes, r.ints * uint32_t{sizeof(int6)});
    stream->Write(mpText, r.textBytes);
    stream->Write(mpDecimals[0].bytes, r.decimals * uint32_t{sizeof(DecimalCell)});
    return stream->HasWriteError() ? 0 : 1;
}

int FormRecordTable::ConvertLocalData(FileStream& stream, int dataVersion,
                                      const SectionEntry& section, DataHolder& holder) {
    char type[5];
    VersionType(type);
    {
        ResourceStream definitions;
        if (!definitions.OpenResource(kDefinitions, type))
            return 0;
    }
    std::vector<FormRecord> old;
    if (dataVersion < kEngineVersion) {
        char oldType[5];
        ResourceStream local;
        if (!DataVersionType(dataVersion, oldType) || !local.OpenResource(kRecords, oldType))
            return 0;
        old = ReadRecords(local, local.Size() / kFormRecordSize);
    } else {
        stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
        old = ReadRecords(stream, section.length / uint32_t{kFormRecordSize});
    }
    FileStream* data = holder.GetStream();
    if (!data)
        return 0;
    // Only as many records as both tables have.
    for (size_t i = 0; i < old.size() && i < mRecords.size(); ++i) {
        const FormRecord& from = old[i];
        FormRecord& to = mRecords[i];
        const bool wider =
            to.ints > from.ints || to.textBytes > from.textBytes || to.decimals > from.decimals;
        if (!wider || to.position == 0 || !FitsArena(from) || !FitsArena(to))
            continue;
        if (ReadDefinition(to, true, mpText) != kFormLoaded)
            continue;
        ClearArena(to);
        // The old cells over the start of each part of the arena.
        ReadStored(holder, to.position, from);
        const uint32_t oldPlace = to.position;
        to.position = 0;
        if (!StoreForm(holder, to))
            return 0;
        const std::vector<uint8_t> zeros(StoredSize(from), 0);
        if (oldPlace < holder.Length()) {
            data->Seek(static_cast<int32_t>(oldPlace), kSeekBegin);
            data->Write(zeros.data(), static_cast<uint32_t>(zeros.size()));
        }
    }
    return data->HasWriteError() ? 0 : 1;
}

int FormRecordTable::MakeCurrent(DataHolder& holder, int number, int storePrevious) {
    if (storePrevious && mCurrent > 0)
        StoreNumber(holder, mCurrent);
    mCurrent = number;
    return LoadFormNumber(holder, number);
}

int FormRecordTable::LoadFormNumber(DataHolder& holder, int number) {
    const FormRecord* r = Record(number);
    return r ? LoadForm(holder, *r) : 0;
}

int FormRecordTable::LoadTextsNumber(int number) {
    const FormRecord* r = Record(number);
    return r ? LoadFormTexts(*r) : 0;
}

int FormRecordTable::StoreNumber(DataHolder& holder, int number) {
    FormRecord* r = Record(number);
    return r ? StoreForm(holder, *r) : 0;
}

int FormRecordTable::LoadFormMemory(DataHolder& holder, int number, const FormMemory& memory) {
    const FormRecord* r = Record(number);
    if (!r)
        return 0;
    if (r->ints == 0 && r->textBytes == 0 && r->decimals == 0)
        return kFormEmpty;
    if (!memory.ints || !memory.text || !memory.decimals)
        return kFormNoDefinition;
    const FormMemory arena = SwapBases(memory);
    int result = kFormLoaded;
    if (r->position > 0) {
        ReadStored(holder, r->position, *r);
    } else {
        // The form's default texts, its kinds and descriptors left to the current form.
        result = ReadDefinition(*r, false, mpText);
        if (result == kFormLoaded) {
            ClearArena(*r);
            result = kFormDefaults;
        }
    }
    SwapBases(arena);
    return result;
}

int FormRecordTable::StoreFormMemory(DataHolder& holder, int number, const FormMemory& memory) {
    FormRecord* r = Record(number);
    if (!r || !memory.ints || !memory.text || !memory.decimals)
        return 0;
    if (number == mCurrent) {
        // The arena is the current form's only copy: it takes the memory first, so that the
        // next store of the current form writes the same values.
        if (!mpInts || !mpText || !mpDecimals || !FitsArena(*r))
            return 0;
        std::memmove(mpInts[0].bytes, memory.ints[0].bytes, r->ints * sizeof(int6));
        std::memmove(mpText, memory.text, r->textBytes);
        std::memmove(mpDecimals[0].bytes, memory.decimals[0].bytes,
                     r->decimals * sizeof(DecimalCell));
        return StoreForm(holder, *r);
    }
    const FormMemory arena = SwapBases(memory);
    const int result = StoreForm(holder, *r);
    SwapBases(arena);
    return result;
}

FormMemory FormRecordTable::SwapBases(const FormMemory& bases) {
    const FormMemory before{mpInts, mpText, mpDecimals};
    mpInts = bases.ints;
    mpText = bases.text;
    mpDecimals = bases.decimals;
    return before;
}

int FormRecordTable::HasStoredData(int number) const {
    if (number < 1 || number > Count())
        return 0;
    return mRecords[static_cast<size_t>(number - 1)].position > 0 ? 1 : 0;
}

void FormRecordTable::GetCounts(int number, uint16_t& ints, uint16_t& textBytes,
                                uint16_t& decimals) const {
    ints = textBytes = decimals = 0;
    if (number < 1 || number > Count())
        return;
    const FormRecord& r = mRecords[static_cast<size_t>(number - 1)];
    ints = r.ints;
    textBytes = r.textBytes;
    decimals = r.decimals;
}

}  // namespace engine
