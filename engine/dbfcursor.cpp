#include "engine/dbfcursor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/datevalue.h"
#include "engine/enginehooks.h"
#include "engine/resourcestream.h"
#include "engine/tempcells.h"

namespace engine {
namespace {

// dBASE dates of the tables inside client files are written day before month.
constexpr int kTableDateMask = 99;
constexpr int kFieldTextSize = 256;

char TypeOf(const DbfDescriptor* field) {
    return field ? static_cast<char>(field->type & ~0x20) : '\0';  // upper case
}

}  // namespace

int DbfCursor::Attach(CellStore* client) {
    owner_ = client;
    if (!CreateTempStream(0))
        return 0;
    stream_ = mpStream.get();
    return 1;
}

uint32_t DbfCursor::RecordPosition(uint32_t n) const {
    return DBF_HEADER_SIZE + (n - 1) * uint32_t{RecordLength()};
}

int DbfCursor::TakeHeader(const uint8_t* header, const std::vector<DbfDescriptor>& fields) {
    return TakeLayout(header, fields);
}

void DbfCursor::WriteCount() {
    uint8_t count[4];
    const uint32_t n = GetRecordCount();
    for (int i = 0; i < 4; ++i)
        count[i] = static_cast<uint8_t>(n >> (8 * i));
    mpStream->Seek(4, kSeekBegin);
    mpStream->Write(count, 4);
}

int DbfCursor::LoadResourceTable(const char* name, bool records, uint8_t header[DBF_HEADER_SIZE],
                                 std::vector<DbfDescriptor>& fields) {
    ClearLayout();
    ResourceStream resource;
    if (!mpStream || !resource.OpenResource(name, kTableLayoutType))
        return 0;
    if (!ReadDbfLayout(resource, header, fields))
        return 0;
    if (!records)
        return 1;
    if (!TakeHeader(header, fields))
        return 0;
    // The default records, as many as the resource really holds.
    const uint32_t room = resource.Size() > HeaderLength() ? resource.Size() - HeaderLength() : 0;
    SetRecordCount(std::min(GetRecordCount(), room / RecordLength()));
    uint8_t image[DBF_HEADER_SIZE];
    std::memcpy(image, header, sizeof image);
    DbfSetRecordCount(image, GetRecordCount());
    mpStream->SeekToBegin();
    mpStream->Write(image, sizeof image);
    resource.Seek(HeaderLength(), kSeekBegin);
    if (!CopyStreamBytes(resource, *mpStream, GetRecordCount() * uint32_t{RecordLength()})) {
        ClearLayout();
        return 0;
    }
    const uint8_t end = kDbfEndOfFile;
    mpStream->Write(&end, 1);
    return mpStream->HasWriteError() ? 0 : 1;
}

int DbfCursor::LoadFromResource(const char* name) {
    uint8_t header[DBF_HEADER_SIZE];
    std::vector<DbfDescriptor> fields;
    return LoadResourceTable(name, true, header, fields);
}

int DbfCursor::LoadFromClient(FileStream* stream, const SectionEntry& section, const char* name) {
    uint8_t layout[DBF_HEADER_SIZE];
    std::vector<DbfDescriptor> fields;
    if (!stream || section.position == 0)
        return LoadResourceTable(name, true, layout, fields);
    if (!LoadResourceTable(name, false, layout, fields))
        return 0;
    if (section.length < DBF_HEADER_SIZE)
        return 0;
    uint8_t stored[DBF_HEADER_SIZE];
    stream->Seek(static_cast<int32_t>(section.position), kSeekBegin);
    if (stream->Read(stored, sizeof stored) != sizeof stored)
        return 0;
    if (stored[0] != kDbfVersion)
        return 1;  // another version: the table stays empty
    // The stored header keeps its count and date; the lengths are the layout's.
    uint8_t header[DBF_HEADER_SIZE];
    std::memcpy(header, stored, sizeof header);
    DbfSetHeaderLength(header, DbfGetHeaderLength(layout));
    DbfSetRecordLength(header, DbfGetRecordLength(layout));
    if (!TakeHeader(header, fields))
        return 0;
    mpStream->SeekToBegin();
    mpStream->Write(header, sizeof header);
    const SectionEntry records{section.position + DBF_HEADER_SIZE,
                               static_cast<uint16_t>(section.length - DBF_HEADER_SIZE), 0};
    const uint16_t storedLength = DbfGetRecordLength(stored);
    const int unpacked = storedLength == RecordLength()
                             ? UnpackSection(*stream, records, nullptr)
                             : CopyResizeRecords(*stream, records, storedLength, RecordLength());
    if (!unpacked) {
        ClearLayout();
        return 0;
    }
    // The count may not pass the records the section really holds.
    const int32_t end = mpStream->Tell();
    const uint32_t whole = end > DBF_HEADER_SIZE ? (end - DBF_HEADER_SIZE) / RecordLength() : 0;
    if (whole < GetRecordCount()) {
        SetRecordCount(whole);
        WriteCount();
    }
    mpStream->Seek(static_cast<int32_t>(RecordPosition(GetRecordCount() + 1)), kSeekBegin);
    const uint8_t eof = kDbfEndOfFile;
    mpStream->Write(&eof, 1);
    return mpStream->HasWriteError() ? 0 : 1;
}

int DbfCursor::GetFieldTextByIndex(char* buffer, int size, int i) const {
    return CopyFieldText(i, buffer, size, true);
}

int DbfCursor::GetFieldText(char* buffer, int size, const char* name) const {
    return GetFieldTextByIndex(buffer, size, FieldIndex(name));
}

int DbfCursor::SetFieldText(const char* text, int i) {
    return PutFieldText(i, text);
}

int DbfCursor::SetFieldText(const char* text, const char* name) {
    return PutFieldText(FieldIndex(name), text);
}

int DbfCursor::SetCellFromField(int field, uint32_t cell, uint8_t flag, CellStore* client) {
    char text[kFieldTextSize];
    if (GetFieldTextByIndex(text, sizeof text, field) != kDbfOk)
        return kDbfBadField;
    CellStore* store = client ? client : owner_;
    if (!store)
        return kDbfOk;
    if (TypeOf(Field(field)) == 'D') {
        DateValue date;
        std::snprintf(text, sizeof text, "%ld",
                      static_cast<long>(date.Parse(text, kTableDateMask)));
    }
    store->SetText(cell, text, 0);
    store->SetFlags(cell, flag);
    return kDbfOk;
}

int DbfCursor::SetFieldFromCell(uint32_t cell, int field, CellStore* client) {
    const DbfDescriptor* f = Field(field);
    if (!f)
        return kDbfBadField;
    CellStore* store = client ? client : owner_;
    char text[kFieldFromCellLimit + 1] = {};
    if (store)
        store->GetText(cell, text, sizeof text);
    std::string value = text;
    if (TypeOf(f) == 'D') {
        DateValue date;
        date.SetDayNumber(static_cast<int32_t>(std::strtol(text, nullptr, 10)));
        date.Format(value, kTableDateMask, 0);
    } else if (TypeOf(f) == 'N') {
        value.erase(std::remove(value.begin(), value.end(), ','), value.end());
    }
    return PutFieldText(field, value.c_str());
}

int DbfCursor::WriteAt(uint32_t n) {
    if (!mpStream || BufferSize() == 0)
        return 1;
    mpStream->Seek(static_cast<int32_t>(RecordPosition(n)), kSeekBegin);
    const uint8_t live = ' ';
    mpStream->Write(&live, 1);
    mpStream->Write(Buffer(), static_cast<uint32_t>(BufferSize()));
    return mpStream->HasWriteError() ? 1 : 0;
}

int DbfCursor::AppendRecord() {
    if (!mpStream || BufferSize() == 0)
        return 1;
    const uint32_t n = GetRecordCount() + 1;
    SetCurrent(static_cast<int32_t>(n));
    WriteAt(n);
    const uint8_t eof = kDbfEndOfFile;
    mpStream->Write(&eof, 1);
    SetRecordCount(n);
    WriteCount();
    return mpStream->HasWriteError() ? 1 : 0;
}

int DbfCursor::WriteRecord() {
    if (GetCurrent() == 0)
        return AppendRecord();
    return WriteAt(static_cast<uint32_t>(GetCurrent()));
}

int DbfCursor::ToggleDeleted() {
    if (!mpStream || GetCurrent() <= 0)
        return kDbfBeforeFirst;
    const uint32_t at = RecordPosition(static_cast<uint32_t>(GetCurrent()));
    mpStream->Seek(static_cast<int32_t>(at), kSeekBegin);
    uint8_t flag = ' ';
    if (mpStream->Read(&flag, 1) != 1)
        return kDbfBeforeFirst;
    flag = flag == ' ' ? static_cast<uint8_t>(kDbfDeletedMark) : static_cast<uint8_t>(' ');
    mpStream->Seek(static_cast<int32_t>(at), kSeekBegin);
    mpStream->Write(&flag, 1);
    if (flag != kDbfDeletedMark || ShowsDeleted())
        return kDbfOk;
    int result = Skip(1);
    if (result == kDbfEnd)
        result = Skip(-1);
    return result == kDbfOk ? kDbfOk : kDbfBeforeFirst;
}

void DbfCursor::BlankRecord() {
    std::fill(Buffer(), Buffer() + BufferSize(), ' ');
    SetCurrent(0);
}

void DbfCursor::NextNumberText(char out[12]) const {
    std::snprintf(out, 12, "%04d", static_cast<int>(GetRecordCount() + 1));
}

bool DbfCursor::FirstFieldIsName() {
    char text[kFieldTextSize];
    GetFieldTextByIndex(text, sizeof text, 0);
    return name_ == text;
}

int DbfCursor::FirstByName() {
    byName_ = true;
    const int result = First();
    byName_ = false;
    return result;
}

int DbfCursor::SkipByName(int32_t n) {
    byName_ = true;
    const int result = Skip(n);
    byName_ = false;
    return result;
}

bool DbfCursor::AcceptCandidate() {
    if (byName_ && !FirstFieldIsName())
        return false;
    return AcceptRecord(filterRule_) != 0;
}

int DbfCursor::AcceptRecord(int16_t rule) {
    if (!HasRecordFilter())
        return 1;
    const int keep = RunRecordFilter(NewIntArg(rule), this);
    ResetTemps();
    return keep;
}

}  // namespace engine
