// Routines that select one old form and fill one new form each.
//
// Each routine's cells are lists of rows below. Cells below a few hundred are the selected old
// form's own cells; the larger numbers are fixed cells of last year's return. A routine whose
// old form is absent (not in the directory, without data, or not loadable) ends before its
// copies, so it never carries what another form left in the selected cells; only the rows a
// routine always carries, and the routines that do not test their selection (they read fixed
// cells only), go on.

#include "rollforward/selectedforms.h"

#include <array>
#include <cstring>

#include "kernel/kflagtype.h"
#include "rollforward/cellruns.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"

namespace {

using R = CellReading;

// RollToaown: toaown → 43.
constexpr CellRun kToaownRuns[] = {Cells(35, 66, 35)};
constexpr auto kToaown = CellRolls<kToaownRuns>(43);

// RollTowaut: towaut → 188 (fixed cells). Element 11 is decided by the marks 8673, 8663, 8677.
constexpr CellRun kTowautPresentRuns[] = {
    Cells(8663, 8664, 1, kOverride),
    Cell(8675, 13, kOverride),
    Cell(8676, 14, kOverride, R::Telephone),
};
constexpr auto kTowautPresent = CellRolls<kTowautPresentRuns>(188);
constexpr CellRun kTowautAlwaysRuns[] = {Cell(8680, 18)};
constexpr auto kTowautAlways = CellRolls<kTowautAlwaysRuns>(188);
constexpr uint32_t kTowautMark = 8673;
constexpr uint32_t kTowautFirstX = 8663;
constexpr uint32_t kTowautSecondX = 8677;

// RollToadbl: toadbl → 49.
constexpr CellRun kToadblRuns[] = {Cells(21, 40, 21, kOverride)};
constexpr auto kToadbl = CellRolls<kToadblRuns>(49);

// RollToaoht: toaoht → 42. Cell 147 holds a day number rolled into element 147.
constexpr CellRoll kToaohtDate[] = {{147, 42, 147, R::WholeNumber}};
constexpr CellRun kToaohtRuns[] = {Cell(78, 78), Cell(15, 24)};
constexpr auto kToaoht = CellRolls<kToaohtRuns>(42);

// RollTowdon: towdon → 219 (fixed cells; the selection is not tested). The four strided runs
// are old e + 3202 → e.
constexpr CellRun kTowdonRuns[] = {
    Cell(3351, 145),
    Cell(3357, 151),
    Cell(3204, 2),
    Cell(3208, 6),
    Cell(3370, 168),
    Cell(3375, 173),
    Cell(3377, 175),
    Cell(3379, 177),
    Every(6, Cells(3226, 3334, 24)),
    Every(6, Cells(3228, 3342, 26)),
    Every(6, Cells(3205, 3337, 3)),
    Every(6, Cells(3207, 3345, 5)),
    Cell(3214, 12),
    Cell(3216, 14),
    Cell(3220, 18),
    Cell(3222, 20),
};
constexpr auto kTowdon = CellRolls<kTowdonRuns>(219);

// RollToagsr: toagsr → 35.
constexpr CellRun kToagsrRuns[] = {Cells(19, 21, 19), Cell(9, 9)};
constexpr auto kToagsr = CellRolls<kToagsrRuns>(35);

// RollTowint: towint → 239, old e + 3690 → e.
constexpr CellRun kTowintRuns[] = {Cells(3693, 3695, 3), Cells(3698, 3703, 8), Cell(3705, 15),
                                   Cells(3707, 3713, 17)};
constexpr auto kTowint = CellRolls<kTowintRuns>(239);

// RollTowmed: towmed → 249. Fixed cell 5625 holds a day number rolled into elements 1 and 2;
// then old e + 5623 → e.
constexpr CellRoll kTowmedDate[] = {{5625, 249, 2, R::WholeNumber}};
constexpr CellRun kTowmedRuns[] = {
    Cells(5642, 5658, 19), Cells(5660, 5662, 37),  Cells(5664, 5666, 41), Cells(5668, 5670, 45),
    Cells(5672, 5674, 49), Cells(5676, 5678, 53),  Cells(5680, 5682, 57), Cells(5684, 5686, 61),
    Cells(5688, 5690, 65), Cells(5692, 5694, 69),  Cells(5696, 5698, 73), Cells(5700, 5702, 77),
    Cells(5704, 5705, 81), Cells(5733, 5737, 110),
};
constexpr auto kTowmed = CellRolls<kTowmedRuns>(249);

// RollToamed: toamed → 38.
constexpr CellRun kToamedRuns[] = {Cells(53, 202, 53)};
constexpr auto kToamed = CellRolls<kToamedRuns>(38);

// RollToadis: toadis → 19, same-numbered, in this order.
constexpr CellRun kToadisRuns[] = {
    Cells(1, 3, 1, kOverride),
    Cell(4, 4),
    Cell(9, 9),
    Cells(10, 12, 10, kOverride),
    Cell(13, 13),
    Cells(14, 15, 14, kOverride),
    Cells(80, 83, 80),
    Cell(44, 44),
    Cell(16, 16, 0, R::Telephone),
    Cells(17, 19, 17),
    Cell(20, 20, 0, R::PostalCode),
    Cell(49, 49),
    Cell(51, 51, 0, R::Telephone),
    Cells(54, 56, 54),
    Cell(22, 22, 0, R::Telephone),
    Cell(40, 40),
    Cells(27, 28, 27),
    Cell(33, 33),
    Cells(35, 38, 35),
    Cells(85, 88, 85),
    Cells(90, 93, 90),
    Cell(96, 96),
    Cell(99, 99),
    Cell(46, 46, 0, R::Telephone),
    Cells(47, 48, 47),
};
constexpr auto kToadis = CellRolls<kToadisRuns>(19);

// RollTownor: townor → 255 (fixed cells), three rows r = 1, 8, 15 of three cells each (old
// 6415 + r to 6417 + r → r to r + 2); a row whose first cell holds "C" is not carried. Old
// 6420 + r holds the row's date as a day number, rolled into r + 4 (the day after) and r + 5
// (a year later).
constexpr CellRun kTownorRowRuns[] = {Cells(6416, 6418, 1), Cells(6423, 6425, 8),
                                      Cells(6430, 6432, 15)};
constexpr auto kTownorRows = CellRolls<kTownorRowRuns>(255);
constexpr CellRoll kTownorDates[] = {{6421, 255, 6, R::WholeNumber},
                                     {6428, 255, 13, R::WholeNumber},
                                     {6435, 255, 20, R::WholeNumber}};
constexpr CellRun kTownorAfterRuns[] = {Cells(6502, 6507, 87)};
constexpr auto kTownorAfter = CellRolls<kTownorAfterRuns>(255);
constexpr int kTownorRowCells = 3;

// RollTowtwo: towtwo → 389 (fixed cells).
constexpr CellRun kTowtwoPresentRuns[] = {Cells(8601, 8606, 34, kOverride)};
constexpr auto kTowtwoPresent = CellRolls<kTowtwoPresentRuns>(389);
constexpr CellRun kTowtwoAlwaysRuns[] = {Cell(8608, 41)};
constexpr auto kTowtwoAlways = CellRolls<kTowtwoAlwaysRuns>(389);

// RollTowtxd: towtxd → 390 (fixed cells).
constexpr CellRun kTowtxdRuns[] = {Cells(8651, 8662, 17, kOverride)};
constexpr auto kTowtxd = CellRolls<kTowtxdRuns>(390);

// RollToacsb: toacsb → 52. For each amount cell i of 211-218, 275-282 and 339-346 that is
// not above 0, cells i - 32, i - 24 and i - 16 are carried (three rows per i, in that order);
// a 3 in element i - 16 then becomes 1.
constexpr int kToacsbRowsPerCell = 3;
constexpr uint16_t kToacsbFirstCells[] = {211, 275, 339};
constexpr int kToacsbBlockCells = 8;
constexpr auto kToacsb = [] {
    std::array<CellRoll, 3 * kToacsbBlockCells * kToacsbRowsPerCell> rows{};
    size_t n = 0;
    for (uint16_t first : kToacsbFirstCells)
        for (uint16_t i = first; i < first + kToacsbBlockCells; ++i)
            for (uint16_t back : {32, 24, 16})
                rows[n++] =
                    CellRoll{static_cast<uint16_t>(i - back), 52, static_cast<uint16_t>(i - back)};
    return rows;
}();
constexpr uint16_t kToacsbAmountAfter = 32;  // the amount cell is the first row's cell + 32
constexpr int32_t kToacsbCodeFrom = 3;
constexpr int32_t kToacsbCodeTo = 1;

// RollToadec: toadec → 135.
constexpr CellRun kToadecRuns[] = {
    Cells(1, 3, 1), Cells(11, 19, 11), Cells(24, 31, 24),
    Cell(33, 33),   Cell(37, 37),      Cell(41, 41),
    Cell(48, 48),   Cell(53, 53),      Cell(55, 55, 0, R::Telephone)};
constexpr auto kToadec = CellRolls<kToadecRuns>(135);

// RollToaexp: toaexp → 25. Three blocks, each carried when its mark cell holds neither "y" nor
// "o"; each block's last row only when its amount cell is 0. The third block tests its own
// mark cell 32 as an amount where the pattern of the first two would suggest 44: kept as it
// stands, since it decides a copy and loses nothing.
constexpr CellRun kToaexpBlock1Runs[] = {Cells(191, 193, 191), Cell(232, 232), Cell(202, 197)};
constexpr CellRun kToaexpBlock2Runs[] = {Cells(119, 121, 119), Cell(235, 235), Cell(133, 128)};
constexpr CellRun kToaexpBlock3Runs[] = {Cells(29, 31, 29), Cell(238, 238), Cell(40, 35)};
constexpr auto kToaexpBlock1 = CellRolls<kToaexpBlock1Runs>(25);
constexpr auto kToaexpBlock2 = CellRolls<kToaexpBlock2Runs>(25);
constexpr auto kToaexpBlock3 = CellRolls<kToaexpBlock3Runs>(25);
constexpr CellRoll kToaexpZeroRows[] = {{211, 25, 204}, {142, 25, 135}, {49, 25, 42}};
struct ExpenseBlock {
    uint32_t markCell;
    std::span<const CellRoll> rows;
    uint32_t zeroCell;  // the last row is carried when this amount is 0
};
constexpr ExpenseBlock kToaexpBlocks[] = {
    {194, kToaexpBlock1, 206},
    {123, kToaexpBlock2, 137},
    {32, kToaexpBlock3, 32},
};
constexpr CellRun kToaexpTailRuns[] = {
    Cell(162, 162), Cells(166, 167, 166), Cells(169, 173, 169), Cell(175, 175),
    Cell(231, 231), Cell(278, 261),       Cell(57, 50),         Cell(220, 220),
    Cell(151, 151), Cell(58, 58),         Cell(230, 223),       Cell(161, 154),
    Cell(68, 61),   Cell(59, 59),         Cell(152, 152),       Cell(221, 221),
};
constexpr auto kToaexpTail = CellRolls<kToaexpTailRuns>(25);

// RollToashl: toashl → 91.
constexpr CellRun kToashlRuns[] = {Cells(4, 6, 4, kOverride), Cells(7, 51, 7)};
constexpr auto kToashl = CellRolls<kToashlRuns>(91);

// RollToaatc: toaatc → 87.
constexpr CellRun kToaatcRuns[] = {Cells(11, 13, 11, kOverride), Cells(15, 20, 15)};
constexpr auto kToaatc = CellRolls<kToaatcRuns>(87);

// RollTowcil: towcil → 195 (fixed cells).
constexpr CellRun kTowcilPresentRuns[] = {Cell(2173, 26), Cell(2176, 29)};
constexpr auto kTowcilPresent = CellRolls<kTowcilPresentRuns>(195);
constexpr CellRun kTowcilAlwaysRuns[] = {Cell(2174, 17), Cell(2163, 5)};
constexpr auto kTowcilAlways = CellRolls<kTowcilAlwaysRuns>(195);

// RollTowins: towins → 238 (fixed cells; the selection is not tested). Element 41 is the sum
// of the two amounts.
constexpr CellRoll kTowinsSum[] = {{11249, 238, 41, R::Amount}, {4312, 238, 41, R::Amount}};
constexpr CellRun kTowinsRuns[] = {Cells(11243, 11244, 15), Cell(11228, 18)};
constexpr auto kTowins = CellRolls<kTowinsRuns>(238);

// RollTowfac: towfac → 229 (fixed cells; the selection is not tested).
constexpr CellRun kTowfacRuns[] = {Cell(3492, 3), Cell(3494, 5)};
constexpr auto kTowfac = CellRolls<kTowfacRuns>(229);

// RollToanrr: toanrr → 39. Cell 14 holds a day number, rolled when it is not 0.
constexpr CellRun kToanrrRuns[] = {Cells(2, 6, 2, kOverride), Cells(10, 12, 10, kOverride),
                                   Cell(13, 13), Cell(15, 15, kOverride), Cells(16, 18, 16)};
constexpr auto kToanrr = CellRolls<kToanrrRuns>(39);
constexpr CellRoll kToanrrDate[] = {{14, 39, 14, R::WholeNumber}};

// RollToatlt: toatlt → 100.
constexpr CellRun kToatltRuns[] = {Cells(7, 9, 7), Cells(87, 89, 87), Cell(96, 96)};
constexpr auto kToatlt = CellRolls<kToatltRuns>(100);

// RollToaalm: toaalm → 222.
constexpr CellRun kToaalmRuns[] = {Cells(1, 7, 1)};
constexpr auto kToaalm = CellRolls<kToaalmRuns>(222);

// RollToatie: toatie → 98.
constexpr CellRun kToatieRuns[] = {Cells(1, 16, 1), Cells(25, 28, 25)};
constexpr auto kToatie = CellRolls<kToatieRuns>(98);

// RollToatim: toatim → 99.
constexpr CellRun kToatimRuns[] = {Cell(51, 53)};
constexpr auto kToatim = CellRolls<kToatimRuns>(99);

// RollTowotp: towotp → 263 (fixed cells).
constexpr CellRun kTowotpPresentRuns[] = {Cells(6603, 6605, 19)};
constexpr auto kTowotpPresent = CellRolls<kTowotpPresentRuns>(263);
constexpr CellRun kTowotpAlwaysRuns[] = {Cell(6606, 22)};
constexpr auto kTowotpAlways = CellRolls<kTowotpAlwaysRuns>(263);

// RollTowrpi: towrpi → 349 (fixed cells).
constexpr CellRun kTowrpiRuns[] = {Cell(7091, 15)};
constexpr auto kTowrpi = CellRolls<kTowrpiRuns>(349);

// RollTowdpr: towdpr → 220 (fixed cells). Element 79 when amount 20601 is 0; the rest only
// when amount 20600 is not 0.
constexpr uint32_t kTowdprZeroCell = 20601;
constexpr uint32_t kTowdprNonZeroCell = 20600;
constexpr CellRun kTowdprFirstRuns[] = {Cell(20671, 79)};
constexpr auto kTowdprFirst = CellRolls<kTowdprFirstRuns>(220);
constexpr CellRun kTowdprRestRuns[] = {Cell(20593, 1), Cell(20597, 5), Cell(20603, 11),
                                       Cells(20605, 20608, 13)};
constexpr auto kTowdprRest = CellRolls<kTowdprRestRuns>(220);

bool OldTextIs(RollContext& context, uint32_t cell, const char* text) {
    char buffer[kOldTextSize];
    ReadOldText(context, cell, buffer);
    return std::strcmp(buffer, text) == 0;
}

// "y" or "o" exactly: last year's yes in either language.
bool OldTextIsYes(RollContext& context, uint32_t cell) {
    return OldTextIs(context, cell, "y") || OldTextIs(context, cell, "o");
}

int32_t NewLongValue(RollContext& context, uint16_t form, uint16_t element, bool* locked) {
    const KFlagType* value = NewElement(context, form, element);
    *locked = value == nullptr || value->IsLocked();
    if (value == nullptr || value->GetType() != KFlagType::isLong)
        return 0;
    return static_cast<const KLong*>(value)->GetValue();
}

}  // namespace

void RollToaown(RollContext& context) {
    if (SelectOldForm(context, "toaown"))
        ApplyCellRolls(context, kToaown);
}

void RollTowaut(RollContext& context) {
    if (SelectOldForm(context, "towaut")) {
        if (OldTextIsYes(context, kTowautMark) ||
            (OldTextIs(context, kTowautFirstX, "X") && OldTextIs(context, kTowautSecondX, "X")))
            SetNewText(context, 188, 11, "Y");
        ApplyCellRolls(context, kTowautPresent);
    }
    ApplyCellRolls(context, kTowautAlways);
}

void RollToadbl(RollContext& context) {
    if (SelectOldForm(context, "toadbl"))
        ApplyCellRolls(context, kToadbl);
}

void RollToaoht(RollContext& context) {
    if (!SelectOldForm(context, "toaoht"))
        return;
    // Called for a 0 too, which writes no date.
    const CellRoll& date = kToaohtDate[0];
    RollDateCells(context, ReadOldWhole(context, date.oldCell), date.form, 0, date.element);
    ApplyCellRolls(context, kToaoht);
}

void RollTowdon(RollContext& context) {
    (void)SelectOldForm(context, "towdon");
    ApplyCellRolls(context, kTowdon);
}

void RollToagsr(RollContext& context) {
    if (SelectOldForm(context, "toagsr"))
        ApplyCellRolls(context, kToagsr);
}

void RollTowint(RollContext& context) {
    if (SelectOldForm(context, "towint"))
        ApplyCellRolls(context, kTowint);
}

void RollTowmed(RollContext& context) {
    if (!SelectOldForm(context, "towmed"))
        return;
    const CellRoll& date = kTowmedDate[0];
    RollDateCells(context, ReadOldWhole(context, date.oldCell), date.form, 1, date.element);
    ApplyCellRolls(context, kTowmed);
}

void RollToamed(RollContext& context) {
    if (SelectOldForm(context, "toamed"))
        ApplyCellRolls(context, kToamed);
}

void RollToadis(RollContext& context) {
    if (SelectOldForm(context, "toadis"))
        ApplyCellRolls(context, kToadis);
}

void RollTownor(RollContext& context) {
    if (!SelectOldForm(context, "townor"))
        return;
    for (size_t row = 0; row < std::size(kTownorDates); ++row) {
        const std::span<const CellRoll> cells =
            std::span<const CellRoll>(kTownorRows).subspan(row * kTownorRowCells, kTownorRowCells);
        if (OldTextIs(context, cells[0].oldCell, "C"))
            continue;
        ApplyCellRolls(context, cells);
        // The date is rolled only when the row holds one.
        const CellRoll& date = kTownorDates[row];
        if (const int32_t day = ReadOldWhole(context, date.oldCell); day != 0)
            RollDateCells(context, day, date.form, static_cast<uint16_t>(date.element - 1),
                          date.element);
    }
    ApplyCellRolls(context, kTownorAfter);
}

void RollTowtwo(RollContext& context) {
    if (SelectOldForm(context, "towtwo"))
        ApplyCellRolls(context, kTowtwoPresent);
    ApplyCellRolls(context, kTowtwoAlways);
}

void RollTowtxd(RollContext& context) {
    if (SelectOldForm(context, "towtxd"))
        ApplyCellRolls(context, kTowtxd);
}

void RollToacsb(RollContext& context) {
    if (!SelectOldForm(context, "toacsb"))
        return;
    for (size_t at = 0; at < kToacsb.size(); at += kToacsbRowsPerCell) {
        const std::span<const CellRoll> rows =
            std::span<const CellRoll>(kToacsb).subspan(at, kToacsbRowsPerCell);
        if (ReadOldAmount(context, rows[0].oldCell + kToacsbAmountAfter) > 0)
            continue;
        ApplyCellRolls(context, rows);
        const CellRoll& code = rows[kToacsbRowsPerCell - 1];
        bool locked = false;
        if (NewLongValue(context, code.form, code.element, &locked) == kToacsbCodeFrom && !locked)
            SetNewLong(context, code.form, code.element, kToacsbCodeTo);
    }
}

void RollToadec(RollContext& context) {
    if (SelectOldForm(context, "toadec"))
        ApplyCellRolls(context, kToadec);
}

void RollToaexp(RollContext& context) {
    if (!SelectOldForm(context, "toaexp"))
        return;
    for (size_t i = 0; i < std::size(kToaexpBlocks); ++i) {
        const ExpenseBlock& block = kToaexpBlocks[i];
        if (OldTextIsYes(context, block.markCell))
            continue;
        ApplyCellRolls(context, block.rows);
        if (ReadOldAmount(context, block.zeroCell) == 0)
            ApplyCellRolls(context, std::span<const CellRoll>(&kToaexpZeroRows[i], 1));
    }
    ApplyCellRolls(context, kToaexpTail);
}

void RollToashl(RollContext& context) {
    if (SelectOldForm(context, "toashl"))
        ApplyCellRolls(context, kToashl);
}

void RollToaatc(RollContext& context) {
    if (SelectOldForm(context, "toaatc"))
        ApplyCellRolls(context, kToaatc);
}

void RollTowcil(RollContext& context) {
    if (SelectOldForm(context, "towcil"))
        ApplyCellRolls(context, kTowcilPresent);
    ApplyCellRolls(context, kTowcilAlways);
}

void RollTowins(RollContext& context) {
    (void)SelectOldForm(context, "towins");
    const CellRoll& sum = kTowinsSum[0];
    SetNewAmount(context, sum.form, sum.element,
                 ReadOldAmount(context, kTowinsSum[0].oldCell) +
                     ReadOldAmount(context, kTowinsSum[1].oldCell));
    ApplyCellRolls(context, kTowins);
}

void RollTowfac(RollContext& context) {
    (void)SelectOldForm(context, "towfac");
    ApplyCellRolls(context, kTowfac);
}

void RollToanrr(RollContext& context) {
    if (!SelectOldForm(context, "toanrr"))
        return;
    ApplyCellRolls(context, kToanrr);
    const CellRoll& date = kToanrrDate[0];
    if (const int32_t day = ReadOldWhole(context, date.oldCell); day != 0)
        RollDateCells(context, day, date.form, 0, date.element);
}

void RollToatlt(RollContext& context) {
    if (SelectOldForm(context, "toatlt"))
        ApplyCellRolls(context, kToatlt);
}

void RollToaalm(RollContext& context) {
    if (SelectOldForm(context, "toaalm"))
        ApplyCellRolls(context, kToaalm);
}

void RollToatie(RollContext& context) {
    if (SelectOldForm(context, "toatie"))
        ApplyCellRolls(context, kToatie);
}

void RollToatim(RollContext& context) {
    if (SelectOldForm(context, "toatim"))
        ApplyCellRolls(context, kToatim);
}

void RollTowotp(RollContext& context) {
    if (SelectOldForm(context, "towotp"))
        ApplyCellRolls(context, kTowotpPresent);
    ApplyCellRolls(context, kTowotpAlways);
}

void RollTowrpi(RollContext& context) {
    if (SelectOldForm(context, "towrpi"))
        ApplyCellRolls(context, kTowrpi);
}

void RollTowdpr(RollContext& context) {
    if (!SelectOldForm(context, "towdpr"))
        return;
    if (ReadOldAmount(context, kTowdprZeroCell) == 0)
        ApplyCellRolls(context, kTowdprFirst);
    if (ReadOldAmount(context, kTowdprNonZeroCell) != 0)
        ApplyCellRolls(context, kTowdprRest);
}

namespace {

constexpr RollRoutine kRoutines[] = {
    {"RollToaown", RollToaown}, {"RollTowaut", RollTowaut}, {"RollToadbl", RollToadbl},
    {"RollToaoht", RollToaoht}, {"RollTowdon", RollTowdon}, {"RollToagsr", RollToagsr},
    {"RollTowint", RollTowint}, {"RollTowmed", RollTowmed}, {"RollToamed", RollToamed},
    {"RollToadis", RollToadis}, {"RollTownor", RollTownor}, {"RollTowtwo", RollTowtwo},
    {"RollTowtxd", RollTowtxd}, {"RollToacsb", RollToacsb}, {"RollToadec", RollToadec},
    {"RollToaexp", RollToaexp}, {"RollToashl", RollToashl}, {"RollToaatc", RollToaatc},
    {"RollTowcil", RollTowcil}, {"RollTowins", RollTowins}, {"RollTowfac", RollTowfac},
    {"RollToanrr", RollToanrr}, {"RollToatlt", RollToatlt}, {"RollToaalm", RollToaalm},
    {"RollToatie", RollToatie}, {"RollToatim", RollToatim}, {"RollTowotp", RollTowotp},
    {"RollTowrpi", RollTowrpi}, {"RollTowdpr", RollTowdpr},
};

constexpr OldCellSource kFixed = OldCellSource::Fixed;
constexpr OldCellSource kSelected = OldCellSource::SelectedForm;

constexpr CellRollTable kTables[] = {
    {"RollToaown", "toaown", kSelected, kToaown},
    {"RollTowaut", nullptr, kFixed, kTowautPresent},
    {"RollTowaut", nullptr, kFixed, kTowautAlways},
    {"RollToadbl", "toadbl", kSelected, kToadbl},
    {"RollToaoht", "toaoht", kSelected, kToaohtDate},
    {"RollToaoht", "toaoht", kSelected, kToaoht},
    {"RollTowdon", nullptr, kFixed, kTowdon},
    {"RollToagsr", "toagsr", kSelected, kToagsr},
    {"RollTowint", nullptr, kFixed, kTowint},
    {"RollTowmed", nullptr, kFixed, kTowmedDate},
    {"RollTowmed", nullptr, kFixed, kTowmed},
    {"RollToamed", "toamed", kSelected, kToamed},
    {"RollToadis", "toadis", kSelected, kToadis},
    {"RollTownor", nullptr, kFixed, kTownorRows},
    {"RollTownor", nullptr, kFixed, kTownorDates},
    {"RollTownor", nullptr, kFixed, kTownorAfter},
    {"RollTowtwo", nullptr, kFixed, kTowtwoPresent},
    {"RollTowtwo", nullptr, kFixed, kTowtwoAlways},
    {"RollTowtxd", nullptr, kFixed, kTowtxd},
    {"RollToacsb", "toacsb", kSelected, kToacsb},
    {"RollToadec", "toadec", kSelected, kToadec},
    {"RollToaexp", "toaexp", kSelected, kToaexpBlock1},
    {"RollToaexp", "toaexp", kSelected, kToaexpBlock2},
    {"RollToaexp", "toaexp", kSelected, kToaexpBlock3},
    {"RollToaexp", "toaexp", kSelected, kToaexpZeroRows},
    {"RollToaexp", "toaexp", kSelected, kToaexpTail},
    {"RollToashl", "toashl", kSelected, kToashl},
    {"RollToaatc", "toaatc", kSelected, kToaatc},
    {"RollTowcil", nullptr, kFixed, kTowcilPresent},
    {"RollTowcil", nullptr, kFixed, kTowcilAlways},
    {"RollTowins", nullptr, kFixed, kTowinsSum},
    {"RollTowins", nullptr, kFixed, kTowins},
    {"RollTowfac", nullptr, kFixed, kTowfac},
    {"RollToanrr", "toanrr", kSelected, kToanrr},
    {"RollToanrr", "toanrr", kSelected, kToanrrDate},
    {"RollToatlt", "toatlt", kSelected, kToatlt},
    {"RollToaalm", "toaalm", kSelected, kToaalm},
    {"RollToatie", "toatie", kSelected, kToatie},
    {"RollToatim", "toatim", kSelected, kToatim},
    {"RollTowotp", nullptr, kFixed, kTowotpPresent},
    {"RollTowotp", nullptr, kFixed, kTowotpAlways},
    {"RollTowrpi", nullptr, kFixed, kTowrpi},
    {"RollTowdpr", nullptr, kFixed, kTowdprFirst},
    {"RollTowdpr", nullptr, kFixed, kTowdprRest},
};

}  // namespace

std::span<const RollRoutine> SelectedFormRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> SelectedFormTables() {
    return kTables;
}
