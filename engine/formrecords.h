// FormRecordTable: one 16-byte record per form, and the moves of a form between the client
// file's data holder and the arena.
//
// Form record (resource "local" of the version type, and older "local" resources and the
// older-local-data section of last year's file), record i - 1 for form i:
//   0  u16 n            the form's cells as the arena numbers them (cells 1 to n, n <= 499)
//   2  u16              int6 cells
//   4  u16              text bytes
//   6  u16              DecimalCell cells
//   8  u32              offset of the form's definition in resource "locstr"
//   12 u32              position of the form's stored data in the data holder; 0 = none
// Definition in "locstr": the kinds of cells 0 to n (n / 4 + 1 bytes, packed as in the kind
// table; none when n is 0), n u16 descriptors (cells 1 to n), then the form's default texts
// (the record's text bytes: text entries with their capacities).
// Stored data in the holder at the record's position: the int6 cells (6 bytes each), the text
// bytes, the DecimalCell cells (7 bytes each).
//
// The arena is the last part of each cell storage (481 int6 cells, 3934 text bytes, 375
// DecimalCells); a record whose counts do not fit it, or whose n is above 499, is refused:
// Create fails on such a record in "local", and older records that do not fit are not
// converted. Definitions are checked to lie inside "locstr"; a short read from the holder
// leaves zeros, never the previous form's values; a stored position past the holder's end is
// read as missing data and stored anew at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/amount.h"
#include "engine/dataholder.h"
#include "engine/filestream.h"
#include "engine/streamholder.h"

namespace engine {

struct FormRecord {
    uint16_t cells = 0;
    uint16_t ints = 0;
    uint16_t textBytes = 0;
    uint16_t decimals = 0;
    uint32_t definition = 0;
    uint32_t position = 0;
};
inline constexpr int kFormRecordSize = 16;
FormRecord ReadFormRecord(const uint8_t* bytes);
void WriteFormRecord(uint8_t* bytes, const FormRecord& record);
// Whether a record's counts fit the arena.
bool FitsArena(const FormRecord& record);

// Results of loading a form.
enum FormLoadResult : int {
    kFormDefaults = 0,       // no stored data: zero amounts and the default texts
    kFormLoaded = 1,         // the stored data was loaded
    kFormEmpty = 3,          // the form's three counts are 0
    kFormNoDefinition = -4,  // "locstr" is missing, or the definition is not inside it
};

// Bytes before the header map's records in resource "header" / "t1header".
inline constexpr uint32_t kHeaderPresetSize = 572;
inline constexpr uint32_t kHeaderMapRecordSize = 22;

// Memory of a caller's own that takes a form's cells in place of the arena: room for the
// form's int6 cells, text bytes and DecimalCells.
struct FormMemory {
    int6* ints = nullptr;
    uint8_t* text = nullptr;
    DecimalCell* decimals = nullptr;
};

class FormRecordTable {
public:
    // Form number of a full form name ("TORCBA"), 0 or less when there is none: the forms
    // directory's look-up.
    using FormLookup = std::function<int(const char* name)>;

    FormRecordTable() = default;
    FormRecordTable(const FormRecordTable&) = delete;
    FormRecordTable& operator=(const FormRecordTable&) = delete;

    // Reads "local" (its size / 16 records): 1, or 0 when it is missing, short, or holds a
    // record that does not fit the arena.
    int Create();
    // Where the arena begins in each storage (CellStore::GetFirstCells); each base must reach
    // the arena's full size.
    void SetArenaBases(int6* ints, uint8_t* text, DecimalCell* decimals);

    // The data positions section: (length / 4) u32 positions in record order; the records
    // beyond them get 0. 1.
    int ReadPositions(FileStream& stream, const SectionEntry& section);
    // The header map section: positions of forms named by resource "header" or "t1header"
    // of the data version's type: 1, or 0 when the resource is missing.
    int MapHeaderForms(FileStream& stream, int dataVersion, int quebecPresent,
                       const SectionEntry& section, const FormLookup& lookup);
    // Moves forms stored with fewer cells than this year's to a widened place at the holder's
    // end: 1, or 0 when "locstr" or the older "local" is missing.
    int ConvertLocalData(FileStream& stream, int dataVersion, const SectionEntry& section,
                         DataHolder& holder);

    // A FormLoadResult.
    int LoadForm(DataHolder& holder, const FormRecord& record);
    // Kinds, descriptors and default texts only: 1, 3 or -4.
    int LoadFormTexts(const FormRecord& record);
    // Writes the arena back (appended when the form has no place yet): 1, or 0 on a write
    // error.
    int StoreForm(DataHolder& holder, FormRecord& record);

    // Per form number (records from 1; a number outside 1 to Count() gives 0).
    // Stores the current form first when `storePrevious` is set, then makes the number
    // current and loads it.
    int MakeCurrent(DataHolder& holder, int number, int storePrevious);
    int LoadFormNumber(DataHolder& holder, int number);
    int LoadTextsNumber(int number);
    int StoreNumber(DataHolder& holder, int number);
    // Loads the form into `memory` instead of the arena, the cell index and the arena left to
    // the current form: a FormLoadResult (0 also for a number without a record).
    int LoadFormMemory(DataHolder& holder, int number, const FormMemory& memory);
    // Stores `memory` as the form's data (appended when the form has no place yet); for the
    // current form the arena takes the memory first. 1, or 0 on a write error or a number
    // without a record.
    int StoreFormMemory(DataHolder& holder, int number, const FormMemory& memory);
    int HasStoredData(int number) const;
    void GetCounts(int number, uint16_t& ints, uint16_t& textBytes, uint16_t& decimals) const;

    int Count() const { return static_cast<int>(mRecords.size()); }
    // The current form number, -1 when none.
    int CurrentForm() const { return mCurrent; }
    FormRecord* Record(int number);

private:
    // Reads a record's definition from "locstr": with `kinds` its kinds and descriptors into
    // the index, with `texts` its default texts there: a FormLoadResult (1 when read).
    int ReadDefinition(const FormRecord& record, bool kinds, uint8_t* texts);
    // Puts `bases` in the arena's place; the arena's bases before go out.
    FormMemory SwapBases(const FormMemory& bases);
    // Reads the stored data of `record` at `position`, sized by `record`'s counts, into the
    // arena, zero-filled where the holder ends.
    void ReadStored(DataHolder& holder, uint32_t position, const FormRecord& record);
    void ClearArena(const FormRecord& record);

    std::vector<FormRecord> mRecords;
    int mCurrent = -1;  // none
    int6* mpInts = nullptr;
    uint8_t* mpText = nullptr;
    DecimalCell* mpDecimals = nullptr;
};

}  // namespace engine
