// DbfCursor: one table of a client file (asset, cca, tslips, or a table read from a library),
// held in a temporary file of its own, and its current record.
//
// The field layout never comes from the client file: it is the resource named after the table,
// of type "dbf ", a complete dBASE III file whose records (if any) are the table's default
// records. A table section of last year's file is the table's own 32-byte header followed by
// its records (without descriptors and without the 0x0D byte) in chunked packed form
// (packed.h). The cursor's stream holds the 32-byte header and then the records: record n
// begins at 32 + (n - 1) x record length, and the byte 0x1A follows the last one.
//
// Loading from a section: a stored header whose version byte is not 3 loads an empty table
// (result 1). Stored records of another length than the layout's are widened with blanks, or
// cut to the layout when the layout is the shorter one, so no field is read past its record.
// The stored header gives the record count; the layout, header length and record length are
// always the resource's. A layout whose record length is below 2 or whose fields do not fit
// its record refuses the table (result 0).
//
// The cursor reaches its client file through the client's cell store (the only part of it the
// cursor uses): cells are read and set with CellStore::GetText and SetText. Date fields ("D")
// hold dates in mask 99 (YYYYDDMM, datevalue.h) and go into cells as day numbers.
//
// The walk passes each candidate through the record filter (AcceptRecord, enginehooks.h): the
// compiled table rules decide by the filter rule number, 0 keeping every record.
#pragma once

#include <cstdint>

#include "engine/cellstore.h"
#include "engine/dbfrecordset.h"
#include "engine/enginestring.h"
#include "engine/streamholder.h"

namespace engine {

// The resource type of a table's layout.
inline constexpr char kTableLayoutType[] = "dbf ";
inline constexpr uint8_t kDbfVersion = 3;
// Characters of a cell's text put into a field.
inline constexpr int kFieldFromCellLimit = 79;

class DbfCursor : public StreamHolder, public DbfRecordSet {
public:
    DbfCursor() = default;
    ~DbfCursor() override = default;

    // Keeps the owning client file (its cell store) and creates the cursor's own temporary
    // stream: 1 / 0.
    int Attach(CellStore* client);
    CellStore* Owner() const { return owner_; }

    // Takes header length, record count and record length from a 32-byte header and the
    // fields, and makes the record buffer: 1, or 0 when the layout is refused.
    int TakeHeader(const uint8_t* header, const std::vector<DbfDescriptor>& fields);

    // From the section of a client file (position 0: the file holds no such table, the
    // resource's default records are taken): 1 / 0 (0 also when the resource is missing).
    int LoadFromClient(FileStream* stream, const SectionEntry& section, const char* name);
    // The layout and default records of the resource alone: 1 / 0.
    int LoadFromResource(const char* name);

    void SetFilterRule(int16_t rule) { filterRule_ = rule; }
    int16_t GetFilterRule() const { return filterRule_; }

    // The field's characters with trailing blanks cut (at most size - 1): 0, or 17 for an
    // index outside the layout (the buffer is then empty).
    int GetFieldTextByIndex(char* buffer, int size, int i) const;
    int GetFieldText(char* buffer, int size, const char* name) const;
    // The text padded with blanks to the field's length and cut to it: 0 / 17.
    int SetFieldText(const char* text, int i);
    int SetFieldText(const char* text, const char* name);

    // The field's text into a cell of `client` (the owner when null), whose flag byte then
    // becomes `flag`; a "D" field goes in as its day number: 0 / 17.
    int SetCellFromField(int field, uint32_t cell, uint8_t flag, CellStore* client = nullptr);
    // The cell's text (at most 79 characters) into the field; a "D" field receives the date of
    // the day number, an "N" field the text without its ",": 0 / 17.
    int SetFieldFromCell(uint32_t cell, int field, CellStore* client = nullptr);

    // Writes the buffer as record count + 1 (over the old 0x1A), then 0x1A after it, and
    // counts the record: 0, or 1 on a write error.
    int AppendRecord();
    // Writes a blank flag and the buffer at the current record, or appends when none is
    // current: 0, or 1 on a write error.
    int WriteRecord();
    // Swaps the current record's mark between blank and "*"; a record now deleted and not
    // shown moves the cursor on (or back): 0, or 2 when no accepted record is left (or none
    // was current).
    int ToggleDeleted();
    // Fills the buffer with blanks; no record is current.
    void BlankRecord();
    // The record count + 1 as "%04d" (`out` holds 12 bytes).
    void NextNumberText(char out[12]) const;

    // The walk by name: only records whose first field (trailing blanks cut) equals the name.
    void SetName(const char* text) { name_ = text; }
    int FirstByName();
    int SkipByName(int32_t n);

    // The record filter: 1 keep the candidate, 0 pass it over.
    int AcceptRecord(int16_t rule);

protected:
    uint32_t RecordPosition(uint32_t n) const override;
    bool AcceptCandidate() override;

private:
    // Loads the resource's layout; with `records`, its default records into the stream.
    int LoadResourceTable(const char* name, bool records, uint8_t header[DBF_HEADER_SIZE],
                          std::vector<DbfDescriptor>& fields);
    int WriteAt(uint32_t n);
    // Writes the record count into the stream's header.
    void WriteCount();
    bool FirstFieldIsName();

    int16_t filterRule_ = 0;
    CellStore* owner_ = nullptr;
    EngineString name_;
    bool byName_ = false;
};

}  // namespace engine
