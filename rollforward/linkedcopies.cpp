// Routines that create linked copies of forms.

#include "rollforward/linkedcopies.h"

#include <array>
#include <cstring>

#include "kernel/kdatabase.h"
#include "kernel/relation.h"
#include "rollforward/amountsums.h"
#include "rollforward/ccaclasses.h"
#include "rollforward/rollshared.h"

namespace {

// --- Form 353 --------------------------------------------------------------------------------

constexpr uint16_t kRentalForm = 353;
constexpr uint16_t kAmountRowForm = 221;
constexpr uint32_t kRentalOffset = 9366;  // old cell = element + 9366
constexpr uint32_t kRentalAmountCell = 14925;

// The cast is needed because the 32-bit offset makes the sum 32-bit, and braces refuse to narrow
// that to the 16-bit cell. Element 56 gives cell 9422 and element 103 gives 9469.
constexpr CellRoll Rental(uint16_t element) {
    return {static_cast<uint16_t>(element + kRentalOffset), kRentalForm, element};
}

// The rows written out in full do not fit the fixed offset: 61 comes from 9435, a distance of
// 9374, and 118 from 9488, a distance of 9370.
constexpr CellRoll kRentalCells[] = {
    Rental(56),
    Rental(57),
    Rental(58),
    Rental(59),
    Rental(60),
    Rental(102),
    Rental(103),
    {9435, kRentalForm, 61},
    {9446, kRentalForm, 70},
    {9456, kRentalForm, 81},
    {9476, kRentalForm, 104},
    {9483, kRentalForm, 111},
    {9488, kRentalForm, 118},
};
// Kept apart from kRentalCells because it is applied only once a copy of form 221 has been linked
// and selected.
constexpr CellRoll kRentalAmountRow[] = {{kRentalAmountCell, kAmountRowForm, 1}};

// --- The toasr copies ------------------------------------------------------------------------

struct AsrMode {
    // Index k - 1 holds the old form of copy k, so the order of the names fixes the copy numbers.
    const char* oldForms[10];
    uint16_t parentForm;
    uint16_t form;
    // Mode 0 gives 92 for copy 1, then 569 to 577 for copies 2 to 10; mode 1 gives 80, then 537 to
    // 545.
    uint16_t firstLogicalForm;  // copy 1; copy k > 1: logicalBase + k
    uint16_t logicalBase;
    uint16_t otherForm;  // compared with in the Quebec mode
    // MakeAsrRows adds 2 and 71 to this, so the summary reads cells 6980 and 7049 in mode 0, 18453
    // and 18522 in mode 1.
    uint16_t closingBase;
};

constexpr AsrMode kModes[] = {
    {{"toasra", "toasrb", "toasrc", "toasrd", "toasre", "toasrf", "toasrg", "toasrh", "toasri",
      "toasrj"},
     348,
     92,
     92,
     567,
     80,
     6978},
    {{"toaqra", "toaqrb", "toaqrc", "toaqrd", "toaqre", "toaqrf", "toaqrg", "toaqrh", "toaqri",
      "toaqrj"},
     311,
     80,
     80,
     535,
     92,
     18451},
};

// The cells each copy carries under its own number, all with the override mark.
constexpr uint16_t kSameCells[] = {
    20,  178, 194, 215, 75,  77,  226, 227, 229, 230, 200, 201, 202, 203, 204, 205,
    206, 125, 158, 159, 160, 175, 176, 177, 211, 212, 213, 112, 113, 195, 163,
};
// Where no percentage applies, these old cells go into these elements (marked too); with a
// percentage the elements are that share of the same cells.
constexpr std::array<std::pair<uint16_t, uint16_t>, 6> kShared{{
    {171, 164},
    {88, 81},
    {38, 31},
    {151, 144},
    {99, 92},
    {49, 42},
}};
// When a shared element is not 0, these cells go along (marked).
constexpr std::array<std::array<uint16_t, 2>, 6> kWithShared{{
    {126, 162},
    {127, 79},
    {128, 29},
    {173, 0},
    {90, 0},
    {40, 0},
}};
constexpr uint16_t kClosingCells[] = {80, 30, 174, 91, 41};

template <size_t N>
constexpr auto Same(uint16_t form, const uint16_t (&cells)[N]) {
    std::array<CellRoll, N> rows{};
    for (size_t k = 0; k < N; ++k)
        rows[k] = {cells[k], form, cells[k], CellReading::Copy, 1};
    return rows;
}

constexpr auto SharedRows(uint16_t form) {
    std::array<CellRoll, kShared.size()> rows{};
    for (size_t k = 0; k < kShared.size(); ++k)
        rows[k] = {kShared[k].first, form, kShared[k].second, CellReading::Copy, 1};
    return rows;
}

constexpr auto WithSharedRows(uint16_t form) {
    // Nine is the number of nonzero entries in kWithShared; the zeros that pad its pairs are
    // dropped. The size must follow that table: too small stops compilation, too large leaves
    // zeroed rows at the end.
    std::array<CellRoll, 9> rows{};
    size_t n = 0;
    for (const auto& cells : kWithShared)
        for (uint16_t cell : cells)
            if (cell != 0)
                rows[n++] = {cell, form, cell, CellReading::Copy, 1};
    return rows;
}

struct AsrRows {
    std::array<CellRoll, 2> head;  // 10 and 12 > 16
    std::array<CellRoll, std::size(kSameCells)> same;
    std::array<CellRoll, kShared.size()> shared;
    std::array<CellRoll, 9> withShared;
    std::array<CellRoll, std::size(kClosingCells)> closing;
    std::array<CellRoll, 2> summary;  // into the parent form
};

constexpr AsrRows MakeAsrRows(const AsrMode& mode) {
    AsrRows rows{};
    rows.head = {CellRoll{10, mode.form, 10, CellReading::Copy, 1},
                 CellRoll{12, mode.form, 16, CellReading::Copy, 1}};
    rows.same = Same(mode.form, kSameCells);
    rows.shared = SharedRows(mode.form);
    rows.withShared = WithSharedRows(mode.form);
    rows.closing = Same(mode.form, kClosingCells);
    rows.summary = {CellRoll{static_cast<uint16_t>(mode.closingBase + 2), mode.parentForm, 11},
                    CellRoll{static_cast<uint16_t>(mode.closingBase + 71), mode.parentForm, 71}};
    return rows;
}

constexpr AsrRows kAsrRows[] = {MakeAsrRows(kModes[0]), MakeAsrRows(kModes[1])};

// The rows of mode 0 are listed under toasra, although RollToasr applies the same arrays to toasra
// through toasrj.
constexpr CellRollTable kTables[] = {
    {"RollForm353", nullptr, OldCellSource::Fixed, kRentalCells},
    {"RollForm353", nullptr, OldCellSource::Fixed, kRentalAmountRow},
    {"RollToasr", "toasra", OldCellSource::SelectedForm, kAsrRows[0].head},
    {"RollToasr", "toasra", OldCellSource::SelectedForm, kAsrRows[0].same},
    {"RollToasr", "toasra", OldCellSource::SelectedForm, kAsrRows[0].shared},
    {"RollToasr", "toasra", OldCellSource::SelectedForm, kAsrRows[0].withShared},
    {"RollToasr", "toasra", OldCellSource::SelectedForm, kAsrRows[0].closing},
    {"RollToasr", nullptr, OldCellSource::Fixed, kAsrRows[0].summary},
};

// Old cell 4: a house number, a blank and the street, or the street alone.
void PutAddress(RollContext& context, uint16_t form) {
    char text[kOldTextSize];
    ReadOldText(context, 4, text);
    // The split is at the first blank: "12 Main St" puts "12" into 131 and "Main St" into 8.
    // Without a blank, 131 is not written.
    if (char* blank = std::strchr(text, ' ')) {
        *blank = '\0';
        SetNewText(context, form, 131, text);
        SetNewText(context, form, 8, blank + 1);
    } else {
        SetNewText(context, form, 8, text);
    }
}

// Fills copy k of the mode's form from the old form that RollToasr has just selected. The shared
// elements must be stored before the later steps, which read them back to decide on marks and on
// the cells that go along.
void RollAsrCopy(RollContext& context, int mode, int k) {
    const AsrMode& m = kModes[mode];
    const AsrRows& rows = kAsrRows[mode];
    const uint16_t logical = k == 1 ? m.firstLogicalForm : static_cast<uint16_t>(m.logicalBase + k);
    KJumpInfoEx key(m.parentForm, 0, static_cast<uint16_t>(k + 1), 0);
    (void)FindOrAddLinkedCopy(context, key, m.parentForm, m.form, logical);
    if (key.wForm != m.form || key.wCopy == 0)
        return;  // no copy could be linked: nothing to write into
    // The setters below name a form and an element but no copy, so the linked copy has to be
    // selected before the first write.
    context.Forms().SelectCopy(m.form, key.wCopy);
    RollDateCells(context, ReadOldWhole(context, 3), m.form, 2, 3);
    PutAddress(context, m.form);
    ApplyCellRolls(context, rows.head);
    ApplyCellRolls(context, rows.same);
    const double percent = ReadOldAmount(context, 76);
    // Written as a negated test so that zero, a negative percentage and NaN all take the plain
    // copy. With 40 percent, an old amount of 1000 is stored as 400.
    if (!(percent > 0)) {
        ApplyCellRolls(context, rows.shared);
    } else {
        for (const CellRoll& row : rows.shared)
            SetNewAmount(context, m.form, row.element,
                         0.01 * percent * ReadOldAmount(context, row.oldCell));
    }
    // In mode 1, each shared element of form 80 is compared exactly with the element of the same
    // number in form 92, after its own value has been stored.
    if (mode == 1) {
        for (const CellRoll& row : rows.shared)
            if (NewAmount(context, m.form, row.element) !=
                NewAmount(context, m.otherForm, row.element))
                MarkNewElement(context, m.form, row.element);
    }
    // Start of the current group in the flattened rows. The groups hold 2, 2, 2, 1, 1 and 1 rows,
    // so they begin at 0, 2, 4, 6, 7 and 8.
    size_t next = 0;
    for (size_t s = 0; s < kShared.size(); ++s) {
        const size_t count = kWithShared[s][1] != 0 ? 2 : 1;
        if (NewAmount(context, m.form, kShared[s].second) != 0)
            ApplyCellRolls(context, std::span(rows.withShared).subspan(next, count));
        // Advances even when the group was not applied; otherwise the next shared element would
        // take the cells of this one.
        next += count;
    }
    ApplyCellRolls(context, rows.closing);
}

}  // namespace

void RollForm353(RollContext& context) {
    ApplyCellRolls(context, kRentalCells);
    // A zero or negative amount links no copy of form 221. The classes below are rolled in either
    // case.
    if (ReadOldAmount(context, kRentalAmountCell) > 0) {
        KJumpInfoEx made;
        if (LinkCopy(&made, &context.Pages(), KJumpInfoEx(kRentalForm, 1, 130, 0),
                     KJumpInfoEx(kAmountRowForm, 0, 0, 0))) {
            context.Forms().SelectCopy(kAmountRowForm, made.wCopy);
            ApplyCellRolls(context, kRentalAmountRow);
        }
    }
    RollCcaClasses(context, "TORCRA", kRentalForm, 0, 29, 1, 617, 0);
}

void RollToasr(RollContext& context, int mode) {
    // Both mode tables have two entries, so any other mode would index past them.
    if (mode != 0 && mode != 1)
        return;
    const AsrMode& m = kModes[mode];
    for (int k = 1; k <= 10; ++k) {
        // Selection comes first because cell 129 is read from the selected form. An absent or
        // skipped form does not shift the others: toasrc remains copy 3 even without toasrb.
        if (!SelectOldForm(context, m.oldForms[k - 1]))
            continue;
        char skip[kOldTextSize];
        ReadOldText(context, 129, skip);
        if (std::strcmp(skip, "y") == 0 || std::strcmp(skip, "o") == 0)
            continue;
        RollAsrCopy(context, mode, k);
    }
    // Applied once after the loop, even when none of the ten forms was found.
    ApplyCellRolls(context, kAsrRows[mode].summary);
}

namespace {

// A RollRoutine entry takes a function of the context alone, so the mode is fixed here.
void RollToasrFederal(RollContext& context) {
    RollToasr(context, 0);
}

constexpr RollRoutine kRoutines[] = {
    {"RollForm353", RollForm353},
    {"RollToasr", RollToasrFederal},
};

}  // namespace

std::span<const RollRoutine> LinkedCopyRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> LinkedCopyTables() {
    return kTables;
}
