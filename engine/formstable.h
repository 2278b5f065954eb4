// The forms table: resource "FORMS" of type "DBF ", a read-only dBASE III table with one record
// per token index (record k + 1 describes token index k), and FormsRow, a view of one record.
//
// The table is one process-wide DbfReader. It reads through the resource libraries, so it is
// valid only while they are open: OpenFormsTable opens it anew (closing what it held), and the
// client file closes it together with its libraries. The code reads field 0 (a kind letter;
// "A" and "I" are tested), field 3 (a letter; "A" is tested), field 12 (two leading digits)
// and field 16 (a decimal cell number).
#pragma once

#include <cstdint>

#include "engine/dbfreader.h"

namespace engine {

inline constexpr char kFormsTableName[] = "FORMS";
inline constexpr char kFormsTableType[] = "DBF ";

// 0 opened (and positioned on the first record, or 1 / 2 for a table without records), else
// the reader's code (14: no "FORMS").
int OpenFormsTable();
void CloseFormsTable();
// The table, or null while it is closed.
DbfReader* GetFormsTable();

class FormsRow {
public:
    FormsRow() = default;
    ~FormsRow() = default;

    // Remembers the token index and reads the first characters of fields 0 and 3 of record
    // index + 1 (blanks when the table has no such record).
    void Select(int index);
    int Index() const { return index_; }
    // The field's text of record index + 1 (trailing blanks kept): 0, 1 no such record or no
    // table, 17 no such field. The buffer is empty unless the result is 0.
    int GetField(char* buffer, int size, int field) const;
    // The field's text read as a decimal number (0 when it holds none).
    int32_t GetFieldInt(int field) const;
    // The first two characters of field 12 minus "0" each.
    void GetDigitPair(int& first, int& second) const;
    char GetKind() const { return kind_; }
    bool IsKind(char c) const { return kind_ == c; }
    // Field 0 begins with "A" or "I", or field 3 with "A".
    bool IsKindAOrI() const { return kind_ == 'A' || kind_ == 'I' || letter_ == 'A'; }

private:
    int index_ = 0;
    char kind_ = ' ';
    char letter_ = ' ';
};

}  // namespace engine
