// Record searches on an open bookkeeping table (efile/tables/dbftable.h).
//
// With fromTop a search starts at record 1, otherwise at the current record. Deleted records
// are passed over. A text field matches when it equals the text without regard to case, the
// blanks that pad a field written by another program left out; a number field matches when
// its value equals the number. A field that cannot be read matches nothing.
//
// FindRecordBy...: positions on the first match at or after the start; 1, or 0 with the table
// at its end when there is none.
// FindLastRecordBy...: scans to the end and positions on the last match; 1, or 0 (at the end)
// when there is none.
// Every search also stops with 0 when the table cannot move on (a changed record that cannot
// be written back).
#pragma once

#include <cstdint>
#include <string_view>

class DbfTable;

int FindRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop);
int FindRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop);
int FindLastRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop);
int FindLastRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop);

// The text comparison of the searches: equal without regard to case, trailing blanks of the
// stored value left out.
bool TableTextEquals(std::string_view stored, std::string_view text);
