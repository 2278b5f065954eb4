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

// While one lives, the searches find their records through an index of the values of each
// table and field searched, made by one walk of the table at its first search and extended at
// each search by the rows appended since, however they were appended; the index only proposes
// records: each is read from the table and tested as the walk tests it (deleted rows passed
// over), so the tables on disk stay the truth and a search answers and positions as the walk
// does. What it cannot see is a searched field of an existing row changed while it lives: the
// processing of received files, which makes one for its run, appends rows and changes marks
// and status, never a number or a name it searches by. One lives inside another: the inner
// one is the one used.
class TableSearchIndex {
public:
    TableSearchIndex();
    ~TableSearchIndex();
    TableSearchIndex(const TableSearchIndex&) = delete;
    TableSearchIndex& operator=(const TableSearchIndex&) = delete;
};

int FindRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop);
int FindRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop);
int FindLastRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop);
int FindLastRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop);

// The text comparison of the searches: equal without regard to case, trailing blanks of the
// stored value left out.
bool TableTextEquals(std::string_view stored, std::string_view text);
