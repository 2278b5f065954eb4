// DbfRecordSet: the field layout of a dBASE III table and the walk over its records in a
// stream, shared by the table cursor of a client file (dbfcursor.h) and the read-only reader
// over a resource (dbfreader.h).
//
// The layout (header and 32-byte descriptors) is decoded with the kernel's dBASE code
// (kernel/dbfformat.h). A record is a deletion flag byte (a blank, or "*" when deleted) and the
// fields one after the other; the record buffer holds a record without its flag byte, and each
// field's offset counts from the buffer's start. A layout is refused when its record length is
// below 2, when it has no field, or when its fields do not fit the record.
//
// Records count from 1; 0 means no current record. Where record n lies in the stream is the
// derived class's (RecordPosition). A walk reads a candidate's flag byte and then the rest of
// it into the buffer: a missing byte, the end-of-file byte 0x1A or a candidate past the record
// count ends the table. Deleted records are passed over unless they are shown, and so are the
// records that AcceptCandidate refuses.
//
// Result codes: 0 found / moved, 1 end of the table or a read error, 2 before the first record,
// 3 Skip(0), 13 GotoRecord of a deleted record, 17 a field index outside the layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/filestream.h"
#include "kernel/dbfformat.h"

namespace engine {

enum DbfResult : int {
    kDbfOk = 0,
    kDbfEnd = 1,
    kDbfBeforeFirst = 2,
    kDbfNoMove = 3,
    kDbfNoMemory = 6,
    kDbfDeleted = 13,
    kDbfNoResource = 14,
    kDbfCannotOpen = 15,
    kDbfNoSource = 16,
    kDbfBadField = 17,
};

inline constexpr uint8_t kDbfEndOfFile = 0x1A;
inline constexpr char kDbfDeletedMark = '*';

class DbfRecordSet {
public:
    DbfRecordSet() = default;
    virtual ~DbfRecordSet() = default;
    DbfRecordSet(const DbfRecordSet&) = delete;
    DbfRecordSet& operator=(const DbfRecordSet&) = delete;

    // The walk (results above). Only the sign of n counts.
    int First();
    int Last();
    int Skip(int32_t n);
    int GotoRecord(int32_t n);
    // Blanks the record buffer, then zeroes its first 10 bytes; no record is current.
    void ClearRecord();

    // No record is current; the buffer keeps what it holds.
    void ClearCurrent() { current_ = 0; }

    uint32_t GetRecordCount() const { return count_; }
    int32_t GetCurrent() const { return current_; }
    void SetShowDeleted(int show) { showDeleted_ = show ? 1 : 0; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // The first field whose name equals `name` in its first 11 characters without regard to
    // case, -1 when none.
    int FieldIndex(const char* name) const;
    // Null / 0 outside the layout.
    const DbfDescriptor* Field(int i) const;
    uint16_t HeaderLength() const { return headerLength_; }
    uint16_t RecordLength() const { return recordLength_; }
    // The record buffer (record length - 1 bytes).
    uint8_t* Buffer() { return buffer_.data(); }
    const uint8_t* Buffer() const { return buffer_.data(); }
    size_t BufferSize() const { return buffer_.size(); }

    // The field's characters as stored (trailing blanks kept): 0, or 17 outside the layout.
    int RawFieldText(int i, std::string& out) const;
    // The field's characters (with `trim`, trailing blanks cut) into the buffer, at most
    // size - 1: 0, or 17 outside the layout (the buffer is then empty).
    int CopyFieldText(int i, char* buffer, int size, bool trim) const;
    // The text padded with blanks to the field's length (and cut to it) into the buffer:
    // 0, or 17 outside the layout.
    int PutFieldText(int i, const char* text);

protected:
    // Takes the counts of a 32-byte header and the field layout, and makes the buffer: 1, or 0
    // when the layout is refused (the set is then empty).
    int TakeLayout(const uint8_t* header, const std::vector<DbfDescriptor>& fields);
    // No layout, no records, no current record.
    void ClearLayout();
    void SetRecordCount(uint32_t count) { count_ = count; }
    void SetCurrent(int32_t n) { current_ = n; }
    bool ShowsDeleted() const { return showDeleted_ != 0; }
    // Where record n (from 1) begins in the stream.
    virtual uint32_t RecordPosition(uint32_t n) const = 0;
    // Whether the candidate now in the buffer is kept by the walk.
    virtual bool AcceptCandidate() { return true; }
    // Reads record n's flag byte and the rest of it into the buffer: 0, 13 (deleted) or 1.
    int ReadRecord(uint32_t n);

    FileStream* stream_ = nullptr;

private:
    uint16_t headerLength_ = 0;
    uint32_t count_ = 0;
    uint16_t recordLength_ = 0;
    int32_t current_ = 0;
    int16_t showDeleted_ = 0;
    std::vector<DbfDescriptor> fields_;
    std::vector<uint16_t> offsets_;
    std::vector<uint8_t> buffer_;
};

// Reads the layout that begins a dBASE III image in `stream` at its current position: the
// 32-byte header and the descriptors up to the 0x0D byte (at most (header length - 33) / 32).
// 1, or 0 when the stream ends first.
int ReadDbfLayout(FileStream& stream, uint8_t header[DBF_HEADER_SIZE],
                  std::vector<DbfDescriptor>& fields);

}  // namespace engine
