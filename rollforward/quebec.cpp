// The Quebec routines: built and tried, not among the driver's steps.
//
// Each list of cells is a table below; what is not a plain copy (sums, differences, the
// comparison marks, the walk over the slips table) is code beside its table. Tables whose
// rows feed a computation rather than a copy read their cells as the computation does
// (Amount, WholeNumber) and name the element the result goes into, so that the model check
// sees every cell a routine reads.

#include "rollforward/quebec.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>

#include "engine/clientfile.h"
#include "engine/dbfcursor.h"
#include "engine/scriptcontext.h"
#include "kernel/kflagtype.h"
#include "rollforward/amountsums.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"

namespace {

// kCopy, kPostal and kPhone stand in rows given to ApplyCellRolls. kAmount and kWhole stand in
// rows whose cells are read by a computation, which then stores one result itself.
constexpr CellReading kCopy = CellReading::Copy;
constexpr CellReading kPostal = CellReading::PostalCode;
constexpr CellReading kPhone = CellReading::Telephone;
constexpr CellReading kAmount = CellReading::Amount;
constexpr CellReading kWhole = CellReading::WholeNumber;

// The element a stored element is compared with; form 0: none.
struct MarkSource {
    // A default-constructed entry, written {} in the lists below, keeps a list of sources in step
    // with its rows where a row has nothing to be compared with.
    uint16_t form = 0;
    uint16_t element = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading and comparing.

// "%lf" of a field text; 0 when it holds no number.
double AmountOfText(const char* text) {
    double value = 0;
    // sscanf skips leading blanks and stops at the first character that does not belong to the
    // number, so " 12.50 CR" gives 12.5. An empty text makes it return EOF, which also ends in 0.
    if (std::sscanf(text, "%lf", &value) != 1)
        return 0;
    return value;
}

// The amount an element holds; none when the copy or the element is missing or the element
// holds no amount (then nothing is compared).
std::optional<double> NewAmountIfAny(RollContext& context, uint16_t form, uint16_t element) {
    const KFlagType* value = NewElement(context, form, element);
    // The type test must come before the cast below, since reading any other kind of element as a
    // KReal would be undefined behaviour.
    if (value == nullptr || value->GetType() != KFlagType::isReal)
        return std::nullopt;
    return static_cast<const KReal*>(value)->GetValue();
}

// The comparison mark: the element is marked when its amount differs from the other's.
void MarkWhenDiffers(RollContext& context, uint16_t form, uint16_t element, MarkSource other) {
    // Leaves before any lookup when there is no source, so a row with {} can never be marked here.
    if (other.form == 0)
        return;
    // The element's own amount is read back from the form, so callers must store it before asking
    // for the comparison.
    const std::optional<double> mine = NewAmountIfAny(context, form, element);
    const std::optional<double> theirs = NewAmountIfAny(context, other.form, other.element);
    // The comparison is exact, with no tolerance for rounding, and equal amounts leave an existing
    // mark as it is.
    if (mine && theirs && *mine != *theirs)
        MarkNewElement(context, form, element);
}

// The element is marked when the value it was compared with differs from `value`.
void MarkWhenDiffersFrom(RollContext& context, uint16_t form, uint16_t element, double value,
                         MarkSource other) {
    // Only the other element is looked up; the caller's value stands in for the stored one.
    // RollForm276 uses this with the sum it has just computed, so the outcome does not depend on
    // reading that sum back.
    const std::optional<double> theirs = NewAmountIfAny(context, other.form, other.element);
    if (theirs && *theirs != value)
        MarkNewElement(context, form, element);
}

// Each row copied, then compared with its own source of the parallel list.
void CopyAndMark(RollContext& context, std::span<const CellRoll> rows,
                 std::span<const MarkSource> marks) {
    // Rows go through one at a time, so row i is stored before it is compared. Rows past the end
    // of `marks` are copied without a comparison: kForm300 has three rows and one source, so its
    // last two are never marked here.
    for (size_t i = 0; i < rows.size(); ++i) {
        ApplyCellRolls(context, rows.subspan(i, 1));
        if (i < marks.size())
            MarkWhenDiffers(context, rows[i].form, rows[i].element, marks[i]);
    }
}

double Amount(RollContext& context, uint32_t cell) {
    return ReadOldAmount(context, cell);
}

// ---------------------------------------------------------------------------------------------
// toaqoc and toaqod: the same old cells into forms 73 and 74.

// An old cell and the elements of form 73 and form 74 it goes into (0: not into that form).
struct QuebecPair {
    uint16_t oldCell;
    uint16_t toaqoc;
    uint16_t toaqod;
};

// The sums: consecutive terms with the same elements add up into them.
constexpr QuebecPair kAqSumTerms[] = {
    {15055, 2, 83},    {15110, 2, 83},    {15056, 2, 83},    {15057, 2, 83},    {15065, 26, 91},
    {15066, 26, 91},   {15073, 44, 97},   {15074, 44, 97},   {15075, 47, 98},   {15077, 47, 98},
    {15078, 47, 98},   {15079, 47, 98},   {15080, 47, 98},   {15102, 74, 107},  {15114, 74, 107},
    {15193, 74, 107},  {15237, 98, 115},  {15268, 98, 115},  {15269, 98, 115},  {15270, 98, 115},
    {15099, 336, 101}, {15101, 336, 101}, {15215, 164, 136}, {15219, 164, 136}, {15135, 342, 119},
    {15136, 342, 119}, {15242, 203, 152}, {15243, 203, 152}, {15260, 230, 162},
};

// Cell 15223 is listed twice, because it feeds both 139 and 142 of form 74 but only 173 of form
// 73. The 0 in its second row drops it from form 73, which gives kAqocCopies 72 rows and
// kAqodCopies 73.
constexpr QuebecPair kAqCopies[] = {
    {15059, 8, 85},    {15060, 11, 86},   {15061, 14, 87},   {15062, 17, 88},   {15063, 20, 89},
    {15064, 23, 90},   {15070, 35, 94},   {15071, 38, 95},   {15072, 41, 96},   {15088, 50, 99},
    {15104, 62, 103},  {15107, 65, 104},  {15109, 68, 105},  {15112, 242, 154}, {15113, 71, 106},
    {15115, 77, 108},  {15116, 348, 434}, {15117, 83, 110},  {15118, 86, 111},  {15122, 89, 112},
    {15123, 119, 122}, {15124, 227, 161}, {15125, 92, 113},  {15126, 95, 114},  {15130, 101, 116},
    {15132, 104, 117}, {15133, 107, 118}, {15137, 113, 120}, {15140, 116, 121}, {15142, 122, 123},
    {15143, 125, 124}, {15150, 128, 125}, {15152, 131, 126}, {15177, 347, 431}, {15196, 200, 151},
    {15199, 134, 127}, {15200, 137, 128}, {15201, 140, 129}, {15206, 245, 100}, {15207, 143, 130},
    {15210, 146, 131}, {15211, 149, 132}, {15212, 152, 133}, {15213, 155, 134}, {15214, 158, 135},
    {15220, 167, 137}, {15221, 170, 138}, {15223, 173, 139}, {15223, 0, 142},   {15225, 176, 140},
    {15230, 185, 144}, {15231, 188, 145}, {15235, 191, 146}, {15241, 194, 147}, {15244, 206, 153},
    {15248, 209, 155}, {15249, 212, 156}, {15250, 215, 157}, {15251, 218, 158}, {15252, 221, 159},
    {15253, 224, 160}, {15260, 233, 163}, {15263, 236, 164}, {15320, 32, 93},   {15321, 248, 84},
    {15325, 53, 102},  {15402, 251, 427}, {15404, 250, 426}, {16635, 179, 141}, {16639, 182, 143},
    {16644, 161, 148}, {16646, 197, 149}, {16648, 239, 150},
};
// Seventy-two old cells, one of them into two elements of form 74.
static_assert(std::size(kAqCopies) == 73);

// Gives RowsInto its array size at compile time. Both must use the same test for 0: a smaller
// count would overrun the array, a larger one would leave zeroed rows at its end.
template <size_t N>
constexpr size_t CountInto(const QuebecPair (&pairs)[N], bool toaqod) {
    size_t n = 0;
    for (const QuebecPair& pair : pairs)
        if ((toaqod ? pair.toaqod : pair.toaqoc) != 0)
            ++n;
    return n;
}

// The rows of one of the two forms.
template <size_t Count, size_t N>
constexpr std::array<CellRoll, Count> RowsInto(const QuebecPair (&pairs)[N], bool toaqod,
                                               CellReading reading) {
    // Rows keep the order of the pairs, which StoreSums relies on to find the terms of one sum
    // side by side. The pair {15055, 2, 83} becomes cell 15055 into 73.2 for the first form and
    // into 74.83 for the second.
    std::array<CellRoll, Count> rows{};
    size_t n = 0;
    for (const QuebecPair& pair : pairs) {
        const uint16_t element = toaqod ? pair.toaqod : pair.toaqoc;
        if (element != 0)
            rows[n++] =
                CellRoll{pair.oldCell, toaqod ? uint16_t{74} : uint16_t{73}, element, reading};
    }
    return rows;
}

// No sum term has a 0 in either column, so both forms get the full 29 rows and the same grouping.
constexpr auto kAqocSums = RowsInto<CountInto(kAqSumTerms, false)>(kAqSumTerms, false, kWhole);
constexpr auto kAqodSums = RowsInto<CountInto(kAqSumTerms, true)>(kAqSumTerms, true, kWhole);
constexpr auto kAqocCopies = RowsInto<CountInto(kAqCopies, false)>(kAqCopies, false, kCopy);
constexpr auto kAqodCopies = RowsInto<CountInto(kAqCopies, true)>(kAqCopies, true, kCopy);

// toaqoc's own cells 252 to 334 but 278 into the elements of the same numbers, and 344.
constexpr auto kAqocOwnCells = [] {
    // Cells 252 to 334 are 83 numbers; leaving out 278 makes 82, and the row for 344 brings the
    // count back to 83. A change to the range or to the exception has to be matched in this size.
    std::array<CellRoll, 83> rows{};
    size_t n = 0;
    for (uint16_t cell = 252; cell <= 334; ++cell)
        if (cell != 278)
            rows[n++] = CellRoll{cell, 73, cell};
    rows[n++] = CellRoll{344, 73, 344};
    return rows;
}();

constexpr bool IsOneOf(uint16_t cell, std::span<const uint16_t> list) {
    for (uint16_t c : list)
        if (c == cell)
            return true;
    return false;
}

// toaqod's own cells: three blocks of 82, each into the element 82 higher, the highest block
// first, then five cells elsewhere.
constexpr auto kAqodOwnCells = [] {
    // The skipped numbers must stay in step with the array size below, since each one takes a row
    // away from its block.
    constexpr uint16_t kFirstSkipped[] = {256, 266};
    constexpr uint16_t kSecondSkipped[] = {174, 184};
    // Cells 84, 100, 101, 102 and 119 are left out here because the rows after the loop send them
    // to elements outside the usual distance. Cell 92 appears in neither place, so this table does
    // not copy it.
    constexpr uint16_t kThirdSkipped[] = {84, 92, 100, 101, 102, 119};
    struct Block {
        uint16_t first, last;
        std::span<const uint16_t> skipped;
    };
    // With the distance of 82, cells 247 to 328 fill elements 329 to 410, cells 165 to 246 fill
    // 247 to 328, and cells 83 to 164 fill 165 to 246. The targets of the three blocks therefore
    // never overlap.
    const Block blocks[] = {
        {247, 328, kFirstSkipped}, {165, 246, kSecondSkipped}, {83, 164, kThirdSkipped}};
    // The blocks give 80, 80 and 76 rows after their exceptions, and the five single rows make
    // 241.
    std::array<CellRoll, 241> rows{};
    size_t n = 0;
    for (const Block& block : blocks)
        for (uint16_t cell = block.first; cell <= block.last; ++cell)
            if (!IsOneOf(cell, block.skipped))
                rows[n++] = CellRoll{cell, 74, static_cast<uint16_t>(cell + 82)};
    // Within the block, cell 84 would have gone to 166; this row and the next four use elements
    // from 428 to 433 instead.
    rows[n++] = CellRoll{84, 74, 433};
    rows[n++] = CellRoll{101, 74, 428};
    rows[n++] = CellRoll{102, 74, 432};
    rows[n++] = CellRoll{100, 74, 429};
    rows[n++] = CellRoll{119, 74, 430};
    return rows;
}();

// Consecutive rows into the same element are the terms of one sum: each term "%lu", added as
// 32-bit values into the element's whole number.
void StoreSums(RollContext& context, std::span<const CellRoll> terms) {
    // An empty list stores nothing. Otherwise each pass handles one run of rows and always moves
    // on by at least one, because the first row matches itself.
    for (size_t i = 0; i < terms.size();) {
        uint32_t sum = 0;
        size_t k = i;
        // Only the element is compared, not the form, so a list must hold rows of a single form.
        // If an element came back after another one, it would start a new sum and overwrite the
        // first.
        for (; k < terms.size() && terms[k].element == terms[i].element; ++k)
            sum += ReadOldUnsigned(context, terms[k].oldCell);
        // The unsigned sum wraps at 2 to the power 32, and the cast keeps its bits: a total of
        // 3000000000 is stored as -1294967296.
        SetNewLong(context, terms[i].form, terms[i].element, static_cast<int32_t>(sum));
        i = k;
    }
}

// ---------------------------------------------------------------------------------------------
// Forms 313 to 331.

constexpr CellRoll kForms313To331[] = {
    {16739, 314, 10, kCopy, 1}, {16740, 314, 11, kCopy, 1}, {16741, 314, 12, kCopy, 1},
    {16762, 320, 9, kCopy, 1},  {16774, 317, 11, kCopy, 1}, {16775, 317, 12, kCopy, 1},
    {16796, 321, 13, kCopy, 1}, {16793, 321, 10},           {16836, 319, 38, kCopy, 1},
    {16837, 319, 39, kCopy, 1}, {16838, 319, 40, kCopy, 1}, {16839, 319, 41, kCopy, 1},
    {16840, 319, 42, kCopy, 1}, {18005, 331, 13, kCopy, 1}, {18006, 331, 14, kCopy, 1},
    {18007, 331, 15, kCopy, 1}, {18008, 331, 16, kCopy, 1}, {18010, 331, 18, kCopy, 1},
    {18012, 331, 20, kCopy, 1}, {16866, 313, 22, kCopy, 1}, {16867, 313, 23, kCopy, 1},
    {16868, 313, 24, kCopy, 1}, {16889, 318, 12, kCopy, 1}, {16890, 318, 13, kCopy, 1},
    {17028, 323, 21},           {17029, 323, 22},           {17030, 323, 23},
    {17031, 323, 24},           {17032, 323, 25},           {17033, 323, 26},
    {17034, 323, 27},           {17035, 323, 28},           {17036, 323, 29},
    {17037, 323, 30},           {17038, 323, 31},           {17039, 323, 32},
    {17040, 323, 33},           {17041, 323, 34},
};

// Form 274: element c from old cell c + 15880.
constexpr CellRoll kForm274[] = {
    {15922, 274, 42, kCopy, 1}, {15923, 274, 43, kCopy, 1}, {15924, 274, 44, kCopy, 1},
    {15926, 274, 46, kCopy, 1}, {15927, 274, 47, kCopy, 1}, {15928, 274, 48, kCopy, 1},
    {15929, 274, 49, kCopy, 1}, {15931, 274, 51, kCopy, 1}, {15932, 274, 52, kCopy, 1},
    {15933, 274, 53, kCopy, 1}, {15935, 274, 55, kCopy, 1}, {15936, 274, 56, kCopy, 1},
    {15937, 274, 57, kCopy, 1}, {15938, 274, 58, kCopy, 1}, {15939, 274, 59, kCopy, 1},
    {15940, 274, 60, kCopy, 1},
};

// Forms 283, 284 and 285: the same seven elements from blocks of old cells.
constexpr auto kForms283To285 = [] {
    // `cell` is a distance from the form's base, while `element` is the final number; they agree
    // except for 44, which goes into element 36.
    struct Offset {
        uint16_t cell, element;
        uint8_t copyOverride;
    };
    constexpr Offset kOffsets[] = {{3, 3, 1},   {5, 5, 0},   {42, 42, 1}, {44, 36, 0},
                                   {33, 33, 1}, {50, 50, 0}, {93, 93, 0}};
    // The bases lie 93 apart, one for each form. For form 284, distance 44 reads cell 16440 + 44 =
    // 16484 and writes 284.36 without the override.
    constexpr uint16_t kBases[] = {16347, 16440, 16533};
    // Three forms with seven rows each.
    std::array<CellRoll, 21> rows{};
    size_t n = 0;
    for (size_t f = 0; f < 3; ++f)
        for (const Offset& offset : kOffsets)
            rows[n++] = CellRoll{static_cast<uint16_t>(kBases[f] + offset.cell),
                                 static_cast<uint16_t>(283 + f), offset.element, kCopy,
                                 offset.copyOverride};
    return rows;
}();

// ---------------------------------------------------------------------------------------------
// Form 289.

// 289.107 from old 17153 when that amount is below 0, else from old 17154.
constexpr CellRoll kForm289Choice[] = {{17153, 289, 107}, {17154, 289, 107}};

// Elements 209 to 213 are named here and again in kForm289Marked with other old cells. RollForm289
// applies this table first, so the order of those two calls matters.
constexpr CellRoll kForm289Copies[] = {
    {17062, 289, 20, kCopy, 1},  {17162, 289, 120, kCopy, 1}, {17163, 289, 121, kCopy, 1},
    {17164, 289, 122, kCopy, 1}, {17166, 289, 124, kCopy, 1}, {17167, 289, 125, kCopy, 1},
    {17169, 289, 127, kCopy, 1}, {17171, 289, 129, kCopy, 1}, {17172, 289, 130, kCopy, 1},
    {17173, 289, 131, kCopy, 1}, {17175, 289, 133, kCopy, 1}, {17176, 289, 134, kCopy, 1},
    {17178, 289, 136, kCopy, 1}, {17180, 289, 138, kCopy, 1}, {17181, 289, 139, kCopy, 1},
    {17182, 289, 140, kCopy, 1}, {17184, 289, 142, kCopy, 1}, {17185, 289, 143, kCopy, 1},
    {17099, 289, 57, kCopy, 1},  {17100, 289, 58, kCopy, 1},  {17187, 289, 145, kCopy, 1},
    {17189, 289, 147, kCopy, 1}, {17190, 289, 148, kCopy, 1}, {17191, 289, 149, kCopy, 1},
    {17193, 289, 151, kCopy, 1}, {17194, 289, 152, kCopy, 1}, {17196, 289, 154, kCopy, 1},
    {17198, 289, 156, kCopy, 1}, {17199, 289, 157, kCopy, 1}, {17200, 289, 158, kCopy, 1},
    {17202, 289, 160, kCopy, 1}, {17203, 289, 161, kCopy, 1}, {17205, 289, 163, kCopy, 1},
    {17211, 289, 169, kCopy, 1}, {17212, 289, 170, kCopy, 1}, {17213, 289, 171, kCopy, 1},
    {17214, 289, 172, kCopy, 1}, {17215, 289, 173, kCopy, 1}, {17150, 289, 108, kCopy, 1},
    {17244, 289, 209, kCopy, 1}, {17245, 289, 210, kCopy, 1}, {17246, 289, 211, kCopy, 1},
    {17247, 289, 212, kCopy, 1}, {17248, 289, 213, kCopy, 1},
};

// 291.12 and 289.11 = amount(15142) - amount(17084) - amount(17102).
constexpr CellRoll kForm291Balance[] = {
    {15142, 291, 12, kAmount}, {17084, 291, 12, kAmount}, {17102, 291, 12, kAmount}};

constexpr CellRoll kForm289Marked[] = {
    {17251, 289, 209},           {17252, 289, 210}, {17253, 289, 211},
    {17254, 289, 212},           {17255, 289, 213}, {17208, 289, 166, kCopy, 1},
    {17209, 289, 167, kCopy, 1}, {17047, 289, 2},   {15126, 289, 180},
};
// The two empty entries belong to 289.166 and 289.167, which are copied without a comparison.
constexpr MarkSource kForm289MarkedFrom[] = {
    {194, 116}, {194, 117}, {194, 118}, {194, 119}, {194, 120}, {}, {}, {194, 189}, {194, 190},
};
// Rows and sources are matched by position alone. This catches a missing entry but not a changed
// order, so a row that moves has to take its source along.
static_assert(std::size(kForm289Marked) == std::size(kForm289MarkedFrom));

// 289.10 = amount(15147) + amount(15103).
constexpr CellRoll kForm289Total[] = {{15147, 289, 10, kAmount}, {15103, 289, 10, kAmount}};
constexpr CellRoll kForm289Line12[] = {{15142, 289, 12}};
// Holds the same three cells as kForm291Balance, since the one difference goes into elements of
// two forms and each row names a single target.
constexpr CellRoll kForm289Balance[] = {
    {15142, 289, 11, kAmount}, {17084, 289, 11, kAmount}, {17102, 289, 11, kAmount}};

// ---------------------------------------------------------------------------------------------
// The old forms toaqft, toaqfm and toaqff: their own cells.

constexpr CellRoll kToaqft[] = {
    {7, 57, 7, kCopy, 1},
    {8, 57, 8, kCopy, 1},
    {87, 57, 87},
    {88, 57, 88},
    {89, 57, 89},
    {90, 57, 90},
    {91, 57, 91},
    {92, 57, 92},
    {93, 57, 93},
    {94, 57, 94},
    {95, 57, 95},
    {96, 57, 96},
    {107, 57, 107, kPhone, 1},
    {111, 57, 111},
    {112, 57, 112},
    {113, 57, 113},
    {114, 57, 114},
    {115, 57, 115},
    {116, 57, 116},
    {117, 57, 117},
    {118, 57, 118},
    {119, 57, 119},
    {120, 57, 120},
    {124, 57, 124},
    {125, 57, 125},
    {126, 57, 126, kPostal},
};

constexpr CellRoll kToaqfm[] = {{51, 55, 56, kCopy, 1}};

constexpr CellRoll kToaqff[] = {{49, 54, 1}, {32, 54, 2}};

// ---------------------------------------------------------------------------------------------
// Forms 291, 288 and 328.

constexpr CellRoll kForm291[] = {
    {18614, 291, 25, kCopy, 1},
    {18624, 291, 29, kCopy, 1},
    {18628, 291, 33, kCopy, 1},
    {18632, 291, 37, kCopy, 1},
};
constexpr MarkSource kForm291From[] = {{246, 1}, {246, 5}, {246, 10}, {246, 16}};
static_assert(std::size(kForm291) == std::size(kForm291From));

// 291.41 = amount(18638) - amount(16099) when amount(16099) is below 0, else amount(18638).
constexpr CellRoll kForm291Line41[] = {{18638, 291, 41, kAmount}, {16099, 291, 41, kAmount}};

// Cell 17450 is copied into 288.146 here and is also a term of 288.62, which RollForm288 may
// compute afterwards.
constexpr CellRoll kForm288[] = {
    {17441, 288, 140, kCopy, 1}, {17442, 288, 141, kCopy, 1}, {17443, 288, 142, kCopy, 1},
    {17444, 288, 143, kCopy, 1}, {17445, 288, 144, kCopy, 1}, {17446, 288, 145, kCopy, 1},
    {17450, 288, 146, kCopy, 1},
};
constexpr MarkSource kForm288From[] = {{251, 162}, {251, 163}, {251, 164}, {251, 165},
                                       {251, 166}, {251, 167}, {251, 191}};
static_assert(std::size(kForm288) == std::size(kForm288From));

// 288.62 = amount(17344) + amount(17450) when 288.64 differs from 288.168.
constexpr CellRoll kForm288Line62[] = {{17344, 288, 62, kAmount}, {17450, 288, 62, kAmount}};

// Each cell is its element plus 19111.
constexpr CellRoll kTowqvd[] = {{19115, 328, 4}, {19145, 328, 34}, {19146, 328, 35}};

// ---------------------------------------------------------------------------------------------
// Forms 337, 294 and 296.

constexpr CellRoll kForm337[] = {
    {17482, 337, 21, kCopy, 1},  {17570, 337, 83, kCopy, 1},  {17517, 337, 31, kCopy, 1},
    {17518, 337, 32, kCopy, 1},  {17519, 337, 33, kCopy, 1},  {17520, 337, 34, kCopy, 1},
    {17521, 337, 35, kCopy, 1},  {17522, 337, 36, kCopy, 1},  {17523, 337, 37, kCopy, 1},
    {17524, 337, 38, kCopy, 1},  {17525, 337, 39, kCopy, 1},  {17560, 337, 74, kCopy, 1},
    {17561, 337, 75, kCopy, 1},  {17562, 337, 76, kCopy, 1},  {17563, 337, 77, kCopy, 1},
    {17564, 337, 78, kCopy, 1},  {17565, 337, 79, kCopy, 1},  {17566, 337, 80, kCopy, 1},
    {17567, 337, 81, kCopy, 1},  {17568, 337, 82, kCopy, 1},  {17606, 337, 123, kCopy, 1},
    {17599, 337, 117, kCopy, 1}, {17600, 337, 118, kCopy, 1}, {17601, 337, 119, kCopy, 1},
    {17602, 337, 120, kCopy, 1}, {17603, 337, 121, kCopy, 1}, {17604, 337, 122, kCopy, 1},
    {17649, 337, 161, kCopy, 1}, {17637, 337, 155, kCopy, 1}, {17638, 337, 156, kCopy, 1},
    {17639, 337, 157, kCopy, 1}, {17640, 337, 158, kCopy, 1}, {17641, 337, 159, kCopy, 1},
    {17642, 337, 160, kCopy, 1},
};
constexpr MarkSource kForm337From[] = {
    {245, 37},  {245, 30},  {245, 44},  {245, 45},  {245, 46},  {245, 47},  {245, 48},
    {245, 49},  {245, 50},  {245, 51},  {245, 52},  {245, 93},  {245, 94},  {245, 95},
    {245, 96},  {245, 97},  {245, 98},  {245, 99},  {245, 100}, {245, 101}, {245, 148},
    {245, 142}, {245, 143}, {245, 144}, {245, 145}, {245, 146}, {245, 147}, {245, 148},
    {245, 191}, {245, 192}, {245, 193}, {245, 194}, {245, 195}, {245, 196},
};
static_assert(std::size(kForm337) == std::size(kForm337From));

constexpr CellRoll kForm294[] = {{17736, 294, 3, kCopy, 1}, {17748, 294, 15, kCopy, 1}};
constexpr MarkSource kForm294From[] = {{219, 145}, {219, 151}};

constexpr CellRoll kForm296[] = {{18155, 296, 23}, {18156, 296, 24}, {18182, 296, 8, kCopy, 1}};
// Elements 23 and 24 are plain copies; only 296.8 has a counterpart, in 350.8.
constexpr MarkSource kForm296From[] = {{}, {}, {350, 8}};
// 296.14 = amount(18159) + amount(18169).
constexpr CellRoll kForm296Line14[] = {{18159, 296, 14, kAmount}, {18169, 296, 14, kAmount}};

// ---------------------------------------------------------------------------------------------
// Forms 332, 338, 300, 327, 297 and 276.

// 332.22 = amount(17944) - amount(17949), or 0.00 when below 0.
constexpr CellRoll kForm332[] = {{17944, 332, 22, kAmount}, {17949, 332, 22, kAmount}};

constexpr CellRoll kForm338[] = {
    {18034, 338, 1},
    {18067, 338, 31, kCopy, 1},
    {18078, 338, 40, kCopy, 1},
    {18088, 338, 51, kCopy, 1},
    {18108, 338, 74, kCopy, 1},
    {18120, 338, 88, kCopy, 1},
    {18115, 338, 81, kCopy, 1},
};
// The compared elements of form 353 are ones that RollForm353 writes: 338.31, for example, is
// compared with 353.61, which comes from old cell 9435. A comparison therefore sees whatever form
// 353 holds when RollForm338 runs.
constexpr MarkSource kForm338From[] = {{},         {353, 61},  {353, 70}, {353, 81},
                                       {353, 104}, {353, 118}, {353, 111}};
static_assert(std::size(kForm338) == std::size(kForm338From));

constexpr CellRoll kForm300[] = {{18584, 300, 41}, {18578, 300, 15}, {18563, 300, 18}};
// Covers only the first row, 300.41; the list may be shorter than its rows because CopyAndMark
// stops comparing when it runs out.
constexpr MarkSource kForm300From[] = {{238, 41}};

// Each cell in this table is its element plus 19184, which gives a quick check for a new row:
// element 103 needs cell 19287.
constexpr CellRoll kForm327First[] = {
    {19209, 327, 25},           {19221, 327, 37},           {19222, 327, 38},
    {19223, 327, 39},           {19224, 327, 40},           {19225, 327, 41},
    {19226, 327, 42},           {19227, 327, 43},           {19228, 327, 44},
    {19229, 327, 45},           {19252, 327, 68, kCopy, 1}, {19254, 327, 70, kCopy, 1},
    {19268, 327, 84},           {19272, 327, 88},           {19274, 327, 90},
    {19275, 327, 91},           {19276, 327, 92},           {19278, 327, 94},
    {19279, 327, 95, kCopy, 1}, {19282, 327, 98},           {19287, 327, 103, kPostal, 1},
};
// 327.10 = amount(15240) - amount(15241), or 0.00 when below 0.
constexpr CellRoll kForm327Line10[] = {{15240, 327, 10, kAmount}, {15241, 327, 10, kAmount}};
// These cells have no common distance to their elements, so each pair has to be checked by itself:
// 15957 goes into 52, but 15981 into 53.
constexpr CellRoll kForm327Second[] = {
    {15954, 327, 47}, {15957, 327, 52}, {15981, 327, 53},
    {15964, 327, 54}, {15988, 327, 55}, {15970, 327, 63},
};
// 327.57 = amount(15951) - amount(15992), or 0.00 when below 0.
constexpr CellRoll kForm327Line57[] = {{15951, 327, 57, kAmount}, {15992, 327, 57, kAmount}};

// 297.160 = 2200.00 when old 15214 holds an amount other than 0.
constexpr CellRoll kForm297[] = {{15214, 297, 160, kAmount}};

// 276.43 = the sum of the first four, 276.66 and 276.67 of two each.
constexpr CellRoll kForm276Line43[] = {{16058, 276, 43, kAmount},
                                       {16086, 276, 43, kAmount},
                                       {16065, 276, 43, kAmount},
                                       {16125, 276, 43, kAmount}};
constexpr CellRoll kForm276Line66[] = {{19727, 276, 66, kAmount}, {19736, 276, 66, kAmount}};
constexpr CellRoll kForm276Line67[] = {{19728, 276, 67, kAmount}, {19737, 276, 67, kAmount}};

// ---------------------------------------------------------------------------------------------
// Form 422: the slips of the year, and two cells of the old form towssq.

constexpr CellRoll kTowssq[] = {{20426, 422, 71}, {20464, 422, 73}};

// Distance between the first elements of two neighbouring rows in both parts of form 422; a row
// fills just some of those seven elements.
constexpr int kRowWidth = 7;
// Ten rows begin at elements 1, 8 and so on up to 64, and the last one writes no higher than 68.
// That keeps them below 71 and 73, which kTowssq fills.
constexpr int kFirstPartRows = 10;
constexpr int kSecondPartRows = 20;
// Twenty rows from here begin at 91, 98 and so on up to 224, and the highest element written is
// 227.
constexpr uint16_t kSecondPartFirst = 91;
constexpr int kFieldSize = 256;

// A field's text (trailing blanks cut) and its amount.
struct SlipFields {
    // A reference, so each read sees the record the cursor stands on at that moment. This type
    // never moves the cursor; WalkSlips does.
    engine::DbfCursor& cursor;

    // Taking the buffer as an array of exactly kFieldSize characters makes the size passed on
    // match the storage.
    void Text(const char* name, char (&buffer)[kFieldSize]) const {
        cursor.GetFieldText(buffer, kFieldSize, name);
    }
    double Amount(const char* name) const {
        char buffer[kFieldSize];
        Text(name, buffer);
        return AmountOfText(buffer);
    }
    // The record's issuer is not empty and its type code, from the second character on, is
    // `code` exactly.
    bool Is(const char* code, char (&issuer)[kFieldSize]) const {
        // The issuer stays in the caller's buffer, and the row that is written afterwards takes
        // its text from there. The buffer is overwritten even when the record is refused.
        Text("issuer", issuer);
        if (issuer[0] == '\0')
            return false;
        char type[kFieldSize];
        Text("type", type);
        // The test for an empty type keeps type + 1 from pointing past the terminator. "TORTHE"
        // matches "ORTHE" whatever its first letter, while "ORTHE" itself does not, because "RTHE"
        // is what gets compared.
        return type[0] != '\0' && std::strcmp(type + 1, code) == 0;
    }
};

// Walks the table from its first record while `more` holds, giving each record to `take`.
template <typename More, typename Take>
void WalkSlips(engine::DbfCursor& cursor, More more, Take take) {
    // Each walk starts again at the first record, so several walks can share one cursor. When
    // there is no first record, `take` is never called.
    if (cursor.First() != engine::kDbfOk)
        return;
    do {
        // Asked before every record, so a full set of rows ends the walk at once and leaves the
        // cursor where it stands.
        if (!more())
            return;
        take();
    } while (cursor.Skip(1) == engine::kDbfOk);
}

// Describes which cells each routine reads and where they go, but drives nothing: the routines use
// the arrays directly. A table added to a routine has to be added here as well, or QuebecTables
// will not report its cells.
constexpr CellRollTable kTables[] = {
    {"RollToaqoc", "toaqoc", OldCellSource::SelectedForm, kAqocOwnCells},
    {"RollToaqoc", nullptr, OldCellSource::Fixed, kAqocSums},
    {"RollToaqoc", nullptr, OldCellSource::Fixed, kAqocCopies},
    {"RollToaqod", "toaqod", OldCellSource::SelectedForm, kAqodOwnCells},
    {"RollToaqod", nullptr, OldCellSource::Fixed, kAqodSums},
    {"RollToaqod", nullptr, OldCellSource::Fixed, kAqodCopies},
    {"RollForms313To331", nullptr, OldCellSource::Fixed, kForms313To331},
    {"RollForm274", nullptr, OldCellSource::Fixed, kForm274},
    {"RollForms283To285", nullptr, OldCellSource::Fixed, kForms283To285},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Choice},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Copies},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm291Balance},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Marked},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Total},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Line12},
    {"RollForm289", nullptr, OldCellSource::Fixed, kForm289Balance},
    {"RollToaqft", "toaqft", OldCellSource::SelectedForm, kToaqft},
    {"RollToaqfm", "toaqfm", OldCellSource::SelectedForm, kToaqfm},
    {"RollForm291", nullptr, OldCellSource::Fixed, kForm291},
    {"RollForm291", nullptr, OldCellSource::Fixed, kForm291Line41},
    {"RollToaqff", "toaqff", OldCellSource::SelectedForm, kToaqff},
    {"RollForm288", nullptr, OldCellSource::Fixed, kForm288},
    {"RollForm288", nullptr, OldCellSource::Fixed, kForm288Line62},
    {"RollTowqvd", nullptr, OldCellSource::Fixed, kTowqvd},
    {"RollForm337", nullptr, OldCellSource::Fixed, kForm337},
    {"RollForm294", nullptr, OldCellSource::Fixed, kForm294},
    {"RollForm296", nullptr, OldCellSource::Fixed, kForm296},
    {"RollForm296", nullptr, OldCellSource::Fixed, kForm296Line14},
    {"RollForm332", nullptr, OldCellSource::Fixed, kForm332},
    {"RollForm338", nullptr, OldCellSource::Fixed, kForm338},
    {"RollForm300", nullptr, OldCellSource::Fixed, kForm300},
    {"RollForm327", nullptr, OldCellSource::Fixed, kForm327First},
    {"RollForm327", nullptr, OldCellSource::Fixed, kForm327Line10},
    {"RollForm327", nullptr, OldCellSource::Fixed, kForm327Second},
    {"RollForm327", nullptr, OldCellSource::Fixed, kForm327Line57},
    {"RollForm297", nullptr, OldCellSource::Fixed, kForm297},
    {"RollForm276", nullptr, OldCellSource::Fixed, kForm276Line43},
    {"RollForm276", nullptr, OldCellSource::Fixed, kForm276Line66},
    {"RollForm276", nullptr, OldCellSource::Fixed, kForm276Line67},
    {"RollTowssq", nullptr, OldCellSource::Fixed, kTowssq},
};

// The rows when the old form is present; nothing when it is absent.
void CopyWhenPresent(RollContext& context, const char* oldForm, std::span<const CellRoll> rows) {
    // The name only decides whether the rows run. For towqvd the rows themselves are listed as
    // Fixed, while those of toaqft, toaqfm and toaqff are read from the form selected here.
    if (SelectOldForm(context, oldForm))
        ApplyCellRolls(context, rows);
}

}  // namespace

std::span<const CellRollTable> QuebecTables() {
    return kTables;
}

// The selection's result is not looked at: the copies run whatever it gave.
void RollToaqoc(RollContext& context) {
    (void)SelectOldForm(context, "toaqoc");
    // The sums, the copies and the own cells fill separate elements of form 73, so none of the
    // three steps overwrites another. The own cells are read from the selected form, which is why
    // the selection stands before them.
    StoreSums(context, kAqocSums);
    ApplyCellRolls(context, kAqocCopies);
    ApplyCellRolls(context, kAqocOwnCells);
}

// Works like RollToaqoc but fills form 74. The own cells go first here, which changes no result
// because they fill elements 165 to 410 and 428 to 433, and the other two tables name none of
// those.
void RollToaqod(RollContext& context) {
    (void)SelectOldForm(context, "toaqod");
    ApplyCellRolls(context, kAqodOwnCells);
    StoreSums(context, kAqodSums);
    ApplyCellRolls(context, kAqodCopies);
}

void RollForms313To331(RollContext& context) {
    ApplyCellRolls(context, kForms313To331);
}

void RollForm274(RollContext& context) {
    ApplyCellRolls(context, kForm274);
}

void RollForms283To285(RollContext& context) {
    ApplyCellRolls(context, kForms283To285);
}

void RollForm289(RollContext& context) {
    // Exactly one of the two rows is applied. If cell 17153 holds -50, it is copied itself; if it
    // holds 0 or more, the subspan starts at the second row and 17154 is copied.
    ApplyCellRolls(context,
                   std::span(kForm289Choice)
                       .subspan(Amount(context, kForm289Choice[0].oldCell) < 0 ? 0 : 1, 1));
    ApplyCellRolls(context, kForm289Copies);
    // This element of form 291 is set here, not in RollForm291. With 1000, 200 and 50 in the three
    // cells it becomes 750; a negative difference is kept, since no floor is applied.
    SetNewAmount(context, 291, 12, FirstLessOthers(context, kForm291Balance));
    CopyAndMark(context, kForm289Marked, kForm289MarkedFrom);
    SetNewAmount(context, 289, 10, SumOfAmounts(context, kForm289Total));
    // Here and in the steps below, the mark follows the store because MarkWhenDiffers reads the
    // new amount back from the form.
    MarkWhenDiffers(context, 289, 10, {194, 191});
    ApplyCellRolls(context, kForm289Line12);
    MarkWhenDiffers(context, 289, 12, {194, 181});
    SetNewAmount(context, 289, 11, FirstLessOthers(context, kForm289Balance));
    MarkWhenDiffers(context, 289, 11, {194, 192});
}

void RollToaqft(RollContext& context) {
    CopyWhenPresent(context, "toaqft", kToaqft);
}

void RollToaqfm(RollContext& context) {
    CopyWhenPresent(context, "toaqfm", kToaqfm);
}

void RollForm291(RollContext& context) {
    CopyAndMark(context, kForm291, kForm291From);
    const double carried = Amount(context, kForm291Line41[1].oldCell);
    const double total = Amount(context, kForm291Line41[0].oldCell);
    // Subtracting a negative amount raises the result: a total of 100 with -30 carried gives 130.
    // With 30 carried the result stays 100, because a positive amount is ignored.
    SetNewAmount(context, 291, 41, carried < 0 ? total - carried : total);
    MarkWhenDiffers(context, 291, 41, {246, 20});
}

void RollToaqff(RollContext& context) {
    CopyWhenPresent(context, "toaqff", kToaqff);
}

void RollForm288(RollContext& context) {
    CopyAndMark(context, kForm288, kForm288From);
    // Elements 64 and 168 are not written in this routine, so they must already hold their amounts
    // when it runs. If either is missing or holds no amount, 288.62 is left alone.
    const std::optional<double> line64 = NewAmountIfAny(context, 288, 64);
    const std::optional<double> line168 = NewAmountIfAny(context, 288, 168);
    if (line64 && line168 && *line64 != *line168) {
        // Replaces 288.62 only when the two amounts differ: 300 in cell 17344 and 40 in cell 17450
        // give 340. The mark that follows is set without a further comparison.
        SetNewAmount(context, 288, 62, SumOfAmounts(context, kForm288Line62));
        MarkNewElement(context, 288, 62);
    }
}

void RollTowqvd(RollContext& context) {
    CopyWhenPresent(context, "towqvd", kTowqvd);
}

void RollForm337(RollContext& context) {
    CopyAndMark(context, kForm337, kForm337From);
}

void RollForm294(RollContext& context) {
    CopyAndMark(context, kForm294, kForm294From);
}

void RollForm296(RollContext& context) {
    CopyAndMark(context, kForm296, kForm296From);
    // An empty optional is not equal to 0.0, so a missing 296.8 does not count as zero. The test
    // has to follow CopyAndMark, which fills 296.8 from old cell 18182.
    if (NewAmountIfAny(context, 296, 8) == 0.0) {
        SetNewAmount(context, 296, 20, 1.00);
        // The mark goes through the amount setter, which reads "N" as 0.00.
        if (KFlagType* line22 = NewElement(context, 296, 22);
            line22 != nullptr && line22->GetType() == KFlagType::isReal)
            static_cast<KReal*>(line22)->SetFromText(KString("N"));
    }
    // Runs whether or not 296.8 was zero, and stores the sum before it is compared.
    SetNewAmount(context, 296, 14, SumOfAmounts(context, kForm296Line14));
    MarkWhenDiffers(context, 296, 14, {350, 14});
}

void RollForm332(RollContext& context) {
    // With 500 in the first cell and 800 in the second, the difference of -300 is stored as 0.00.
    SetNewAmount(context, 332, 22, FloorAtZero(FirstLessOthers(context, kForm332)));
}

void RollForm338(RollContext& context) {
    CopyAndMark(context, kForm338, kForm338From);
}

void RollForm300(RollContext& context) {
    CopyAndMark(context, kForm300, kForm300From);
}

void RollForm327(RollContext& context) {
    ApplyCellRolls(context, kForm327First);
    SetNewAmount(context, 327, 10, FloorAtZero(FirstLessOthers(context, kForm327Line10)));
    ApplyCellRolls(context, kForm327Second);
    SetNewAmount(context, 327, 57, FloorAtZero(FirstLessOthers(context, kForm327Line57)));
}

void RollForm297(RollContext& context) {
    // Any amount other than 0 counts, a negative one included. When the cell is 0, element 160 is
    // not written and keeps what it held.
    if (Amount(context, kForm297[0].oldCell) != 0)
        SetNewAmount(context, 297, 160, 2200.00);
    const std::optional<double> line160 = NewAmountIfAny(context, 297, 160);
    const std::optional<double> other = NewAmountIfAny(context, 242, 71);
    // Compares whether each amount is zero, not the amounts themselves: 2200 against 1500 sets no
    // mark, 2200 against 0 does. Both elements must hold an amount.
    if (line160 && other && ((*line160 == 0) != (*other == 0)))
        MarkNewElement(context, 297, 160);
}

void RollForm276(RollContext& context) {
    const double line43 = SumOfAmounts(context, kForm276Line43);
    SetNewAmount(context, 276, 43, line43);
    // The sum in hand is passed on, here and for the two lines below, so the comparison uses the
    // very value that was given to the setter.
    MarkWhenDiffersFrom(context, 276, 43, line43, {218, 41});
    const double line66 = SumOfAmounts(context, kForm276Line66);
    SetNewAmount(context, 276, 66, line66);
    MarkWhenDiffersFrom(context, 276, 66, line66, {218, 10});
    const double line67 = SumOfAmounts(context, kForm276Line67);
    SetNewAmount(context, 276, 67, line67);
    MarkWhenDiffersFrom(context, 276, 67, line67, {218, 18});
}

// Fills form 422 in three steps: one kind of slip, two cells of the old form, then four further
// kinds. Both slip parts walk the same table through one cursor, and context.client must be set
// because it is used without a test.
void RollTowssq(RollContext& context) {
    (void)engine::SelectTableSlot(4, 4);
    engine::DbfCursor& cursor = context.client->Tslips();
    const SlipFields fields{cursor};
    // Shared by both parts: Is fills it for the current record, and the row writer uses it before
    // the next record is read.
    char issuer[kFieldSize];

    // Up to ten rows of "ORTHE" slips whose Quebec amount is above the federal one.
    int rows = 0;
    WalkSlips(
        cursor, [&] { return rows < kFirstPartRows; },
        [&] {
            // Equal amounts are refused too, since the difference has to be above 0. A refused
            // record uses up no row.
            if (!fields.Is("ORTHE", issuer) ||
                !(fields.Amount("que_10") - fields.Amount("fed_20") > 0))
                return;
            // The count goes up only for accepted slips, after its old value has been used: the
            // first gives 0 and fills 1, 3, 4 and 5, the second gives 7 and fills 8, 10, 11 and
            // 12.
            const auto row = static_cast<uint16_t>(kRowWidth * rows++);
            SetNewText(context, 422, 1 + row, issuer);
            SetNewAmount(context, 422, 3 + row, fields.Amount("que_9"));
            SetNewAmount(context, 422, 4 + row, fields.Amount("que_10"));
            SetNewAmount(context, 422, 5 + row, fields.Amount("fed_20"));
        });

    // Cell 20464 is read only after the form was found. When its amount is below 0, neither of the
    // two cells is copied; 0 lets both through.
    if (SelectOldForm(context, "towssq") && !(Amount(context, kTowssq[1].oldCell) < 0))
        ApplyCellRolls(context, kTowssq);

    // Up to twenty rows of the four other kinds, one kind after the other.
    rows = 0;
    // The row count is not reset between kinds, so the four share the twenty rows in this order.
    // If the first kind fills them all, the later walks end before taking a record.
    for (const char* code : {"ORTHC", "ORTHD", "ORTHF", "ORTHG"}) {
        WalkSlips(
            cursor, [&] { return rows < kSecondPartRows; },
            [&] {
                if (!fields.Is(code, issuer))
                    return;
                const double que10 = fields.Amount("que_10");
                const double que11 = fields.Amount("que_11");
                const double que1 = fields.Amount("que_1");
                // A slip needs que_10 above 0. With que_11 at 0 that is enough; with que_11 at
                // 200, que_1 must lie strictly between 0 and 100, so 40 is taken and 100 is not. A
                // negative que_11 refuses the slip.
                if (!(que10 > 0 && (que11 == 0 || (que11 > 0 && que1 > 0 && que1 < 100))))
                    return;
                // The first accepted slip starts at 91 and fills 91, 93 and 94; the second starts
                // at 98.
                const auto row = static_cast<uint16_t>(kSecondPartFirst + kRowWidth * rows++);
                SetNewText(context, 422, row, issuer);
                SetNewAmount(context, 422, row + 2, fields.Amount("que_9"));
                SetNewAmount(context, 422, row + 3, fields.Amount("que_10"));
            });
    }
}
