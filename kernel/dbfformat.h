// The dBASE III table layout: the 32-byte file header and the 32-byte field descriptors.
//
// Both table readers of the suite (the e-filing program's bookkeeping tables and the engine's
// tables inside client files) use these helpers for the bytes they share; each keeps its own
// conventions for records and field offsets.
//
// Header (all numbers little-endian):
//   0      version byte (3 for the tables this suite creates)
//   1..3   date of the last change: year - 1900, month 1-12, day 1-31, one binary byte each
//   4..7   record count (unsigned 32-bit)
//   8..9   header length = offset of the first record
//   10..11 record length, the deletion byte included
//   12..31 reserved; kept as read
// Descriptors follow at offset 32, one per field, and end with the byte 0x0D. Writers differ in
// what follows it: the standard form has a header length of 32n + 33, our own tables carry
// 0x0D 0x00 (32n + 34). Readers therefore take descriptors up to the 0x0D byte and never more
// than (header length - 33) / 32 of them, which reads both forms whole.
//
// Descriptor: bytes 0-10 the field name (NUL-padded; byte 10 is always treated as NUL),
// byte 11 the type letter, byte 16 the length, byte 17 the decimal count; other bytes are zero
// in a descriptor we write and ignored on reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int DBF_HEADER_SIZE = 32;
constexpr int DBF_DESCRIPTOR_SIZE = 32;
constexpr int DBF_MAX_FIELDS = 255;
constexpr int DBF_NAME_SIZE = 11;  // 10 characters and a NUL
constexpr uint8_t DBF_TERMINATOR = 0x0D;

// Header fields, read from and written into a 32-byte header image.
uint32_t DbfGetRecordCount(const uint8_t* header);
uint16_t DbfGetHeaderLength(const uint8_t* header);
uint16_t DbfGetRecordLength(const uint8_t* header);
void DbfSetRecordCount(uint8_t* header, uint32_t count);
void DbfSetHeaderLength(uint8_t* header, uint16_t length);
void DbfSetRecordLength(uint8_t* header, uint16_t length);
// Stores the date bytes 1-3 (year as the full year, e.g. 1995; month 1-12; day 1-31).
void DbfSetDate(uint8_t* header, int year, int month, int day);

struct DbfDescriptor {
    char name[DBF_NAME_SIZE] = {};  // always NUL-terminated
    char type = 0;
    uint8_t length = 0;
    uint8_t decimals = 0;
};

// Decodes one 32-byte descriptor; the name is cut at byte 10 whatever the bytes say.
DbfDescriptor DbfParseDescriptor(const uint8_t* bytes);
// Encodes a descriptor into 32 bytes (name NUL-padded, the unused bytes zero).
void DbfFormatDescriptor(const DbfDescriptor& descriptor, uint8_t* bytes);

// The most descriptors a header of this length can hold: (length - 33) / 32, 0 below 33.
int DbfMaxFieldCount(uint32_t headerLength);

// Reads the descriptors of the area that follows the 32-byte header (areaLength bytes, i.e. the
// header length - 32): up to the 0x0D byte and at most DbfMaxFieldCount(areaLength + 32).
// Returns the number read, or -1 when more than DBF_MAX_FIELDS descriptors come before the end.
int DbfParseDescriptors(const uint8_t* area, size_t areaLength, std::vector<DbfDescriptor>& out);

enum DbfLayoutStatus {
    DBF_LAYOUT_OK = 0,
    DBF_LAYOUT_HEADER_LENGTH,  // the header length is below 33 or past the end of the file
    DBF_LAYOUT_FIELD_COUNT,    // no field, or more than DBF_MAX_FIELDS
    DBF_LAYOUT_RECORD_LENGTH,  // the record length is not 1 + the sum of the field lengths
    DBF_LAYOUT_RECORD_COUNT,   // the records the header counts do not fit in the file
};

// Checks a header and its descriptors against the size of the file: header length within the
// file, 1 to DBF_MAX_FIELDS fields, record length = 1 + the sum of the field lengths (so every
// field lies inside the record), and header length + count x record length within the file and
// below 2^31 (so every record offset is a 32-bit file position).
DbfLayoutStatus DbfCheckLayout(const uint8_t* header, const std::vector<DbfDescriptor>& fields,
                               uint64_t fileSize);
