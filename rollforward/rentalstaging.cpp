// The rental statements: last year's values staged in an old form, then carried.
//
// Each routine first copies a block of last year's fixed cells into the cells of its selected
// old form ("toarev" every third cell, "toaref" consecutive cells), so that the old form holds
// a whole set of values in its own layout, and then copies the old form's cells into the new
// form. The staged values live only in the loaded file's memory; the old file is not written.
// The selection's result is not tested, so a form without stored data is staged and carried
// all the same; a name the forms directory does not know stages nothing, since the selected
// cells would then still be another form's.

#include "rollforward/rentalstaging.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include "engine/formsdir.h"
#include "rollforward/cellruns.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"

namespace {

// Fixed cells first .. last into the old form's cells from `target` on, `step` apart; `added`
// is added to a single source as a whole number.
struct StageRun {
    uint16_t first;
    uint16_t last;
    uint16_t target;
    uint16_t step = 1;
    uint16_t added = 0;
};

struct StagedCell {
    uint16_t source;
    uint16_t added;
    uint16_t target;
};

constexpr size_t CountStaged(std::span<const StageRun> runs) {
    size_t n = 0;
    for (const StageRun& run : runs)
        n += run.last - run.first + 1u;
    return n;
}

template <size_t N>
constexpr std::array<StagedCell, N> ExpandStaging(std::span<const StageRun> runs) {
    std::array<StagedCell, N> cells{};
    size_t i = 0;
    for (const StageRun& run : runs)
        for (int k = 0; run.first + k <= run.last; ++k)
            cells[i++] = StagedCell{static_cast<uint16_t>(run.first + k), run.added,
                                    static_cast<uint16_t>(run.target + k * run.step)};
    return cells;
}

// A strided copy of old cell b - back into element b, where a value of b found among the
// replacements is taken as its replacement and the count goes on from there.
struct Replacement {
    uint16_t from;
    uint16_t to;
};

struct StrideCopy {
    uint16_t first;
    uint16_t last;
    uint16_t step;
    uint16_t back;
    std::span<const Replacement> replacements;
};

constexpr int Replaced(int b, std::span<const Replacement> replacements) {
    for (const Replacement& r : replacements)
        if (r.from == b)
            return r.to;
    return b;
}

constexpr size_t CountStride(const StrideCopy& copy) {
    size_t n = 0;
    for (int b = copy.first; b <= copy.last; b += copy.step) {
        b = Replaced(b, copy.replacements);
        ++n;
    }
    return n;
}

template <size_t N>
constexpr std::array<CellRoll, N> ExpandStride(uint16_t form, const StrideCopy& copy) {
    std::array<CellRoll, N> rows{};
    size_t i = 0;
    for (int b = copy.first; b <= copy.last; b += copy.step) {
        b = Replaced(b, copy.replacements);
        rows[i++] = CellRoll{static_cast<uint16_t>(b - copy.back), form, static_cast<uint16_t>(b)};
    }
    return rows;
}

// Where each staged fixed cell (and each added cell) ends up: the rows of `copies` that carry
// its old form cell. The routines do not run these; they tell the model check which fixed
// cells reach which elements.
constexpr size_t CountComposed(std::span<const StagedCell> staged,
                               std::initializer_list<std::span<const CellRoll>> copies) {
    size_t n = 0;
    for (const StagedCell& cell : staged)
        for (std::span<const CellRoll> rows : copies)
            for (const CellRoll& row : rows)
                if (row.oldCell == cell.target)
                    n += cell.added ? 2 : 1;
    return n;
}

template <size_t N>
constexpr std::array<CellRoll, N> Compose(std::span<const StagedCell> staged,
                                          std::initializer_list<std::span<const CellRoll>> copies) {
    std::array<CellRoll, N> rows{};
    size_t i = 0;
    for (const StagedCell& cell : staged)
        for (std::span<const CellRoll> list : copies)
            for (const CellRoll& row : list)
                if (row.oldCell == cell.target) {
                    rows[i++] = CellRoll{cell.source, row.form, row.element, row.reading};
                    if (cell.added)
                        rows[i++] = CellRoll{cell.added, row.form, row.element, row.reading};
                }
    return rows;
}

// RollToarev: fixed cells into "toarev", every third cell; then form 85.
constexpr StageRun kToarevStageRuns[] = {
    {7322, 7325, 1, 3},         {7327, 7336, 16, 3},       {7283, 7283, 400},
    {7337, 7337, 46},           {7289, 7290, 49, 3},       {7316, 7316, 55},
    {4247, 4247, 58},           {4248, 4248, 61, 1, 4580}, {7292, 7294, 64, 3},
    {7296, 7296, 73},           {7295, 7295, 76},          {7297, 7299, 79, 3},
    {7284, 7284, 214},          {7301, 7305, 88, 3},       {7247, 7250, 103, 3},
    {7252, 7261, 118, 3},       {7338, 7341, 148, 3},      {7263, 7263, 235},
    {7342, 7345, 160, 3},       {7251, 7251, 220},         {7346, 7351, 172, 3},
    {7307, 7307, 193, 1, 7306}, {7308, 7312, 196, 3},      {7314, 7314, 211},
    {7315, 7315, 223},          {7317, 7317, 226},         {7319, 7319, 232},
    {7264, 7266, 241, 3},       {4310, 4310, 250},         {4429, 4429, 397},
    {7268, 7277, 253, 3},
};
constexpr auto kToarevStaged = ExpandStaging<CountStaged(kToarevStageRuns)>(kToarevStageRuns);

constexpr Replacement kToarevReplacements[] = {{14, 17},   {116, 119}, {191, 194}, {218, 221},
                                               {230, 233}, {239, 242}, {284, 398}};
constexpr StrideCopy kToarevStride{2, 401, 3, 1, kToarevReplacements};
constexpr auto kToarevStrided = ExpandStride<CountStride(kToarevStride)>(85, kToarevStride);
constexpr CellRun kToarevSameRuns[] = {
    Cells(292, 295, 292), Cells(297, 324, 297), Cells(326, 330, 326), Cells(332, 364, 332),
    Cells(366, 368, 366), Cells(370, 371, 370), Cells(373, 388, 373)};
constexpr auto kToarevSame = CellRolls<kToarevSameRuns>(85);
constexpr auto kToarevFromFixed =
    Compose<CountComposed(kToarevStaged, {kToarevStrided, kToarevSame})>(
        kToarevStaged, {kToarevStrided, kToarevSame});

// RollToaref: fixed cells into "toaref", consecutive cells; then form 83.
constexpr StageRun kToarefStageRuns[] = {
    {7322, 7325, 1},   {7327, 7337, 6},  {7283, 7283, 475},         {7289, 7290, 17},
    {7316, 7316, 19},  {4247, 4247, 20}, {4248, 4248, 21, 1, 4580}, {7292, 7294, 22},
    {7296, 7296, 25},  {7295, 7295, 26}, {7297, 7299, 27},          {7301, 7305, 30},
    {7284, 7284, 480}, {7247, 7250, 35}, {7252, 7261, 40},          {7338, 7351, 50},
    {7263, 7263, 39},  {7251, 7251, 72}, {7307, 7307, 65, 1, 7306}, {7308, 7312, 66},
    {7314, 7315, 74},  {7317, 7317, 76}, {7319, 7319, 78},          {7264, 7266, 80},
    {4310, 4310, 83},  {4429, 4429, 84}, {7268, 7277, 85},
};
constexpr auto kToarefStaged = ExpandStaging<CountStaged(kToarefStageRuns)>(kToarefStageRuns);

constexpr Replacement kToarefFirstReplacements[] = {{194, 195}, {228, 229}, {261, 262}, {266, 267}};
constexpr StrideCopy kToarefFirstStride{190, 267, 1, 189, kToarefFirstReplacements};
constexpr auto kToarefFirst = ExpandStride<CountStride(kToarefFirstStride)>(83, kToarefFirstStride);
constexpr Replacement kToarefSecondReplacements[] = {{263, 270}, {274, 275}};
constexpr StrideCopy kToarefSecondStride{262, 284, 1, 190, kToarefSecondReplacements};
constexpr auto kToarefSecond =
    ExpandStride<CountStride(kToarefSecondStride)>(83, kToarefSecondStride);
constexpr CellRoll kToarefSingles[] = {
    {475, 83, 194}, {480, 83, 266}, {84, 83, 268}, {39, 83, 261}};
constexpr CellRun kToarefSame1Runs[] = {Cells(285, 347, 285)};
constexpr auto kToarefSame1 = CellRolls<kToarefSame1Runs>(83);
constexpr CellRun kToarefSame2Runs[] = {Cells(350, 360, 350), Cell(362, 362), Cells(365, 379, 365),
                                        Cells(380, 417, 380), Cells(419, 442, 419)};
constexpr auto kToarefSame2 = CellRolls<kToarefSame2Runs>(83);
constexpr CellRun kToarefSame3Runs[] = {Cells(445, 463, 445), Cells(465, 474, 465), Cell(481, 481),
                                        Cells(95, 132, 95), Cells(134, 157, 134)};
constexpr auto kToarefSame3 = CellRolls<kToarefSame3Runs>(83);
constexpr CellRun kToarefSame4Runs[] = {Cells(160, 173, 160), Cells(175, 189, 175)};
constexpr auto kToarefSame4 = CellRolls<kToarefSame4Runs>(83);
// Long elements that take the sum of two cells read as unsigned whole numbers.
constexpr CellRoll kToarefSum349[] = {{348, 83, 349, CellReading::WholeNumber},
                                      {349, 83, 349, CellReading::WholeNumber}};
constexpr CellRoll kToarefSum444[] = {{443, 83, 444, CellReading::WholeNumber},
                                      {444, 83, 444, CellReading::WholeNumber}};
constexpr CellRoll kToarefSum159[] = {{158, 83, 159, CellReading::WholeNumber},
                                      {159, 83, 159, CellReading::WholeNumber}};
constexpr auto kToarefFromFixed =
    Compose<CountComposed(kToarefStaged, {kToarefFirst, kToarefSecond, kToarefSingles})>(
        kToarefStaged, {kToarefFirst, kToarefSecond, kToarefSingles});

void Stage(RollContext& context, std::span<const StagedCell> cells) {
    for (const StagedCell& cell : cells)
        CopyOldField(context, cell.source, cell.target, cell.added);
}

void StoreSum(RollContext& context, std::span<const CellRoll> terms) {
    uint32_t sum = 0;
    for (const CellRoll& term : terms)
        sum += ReadOldUnsigned(context, term.oldCell);
    SetNewLong(context, terms[0].form, terms[0].element, static_cast<int32_t>(sum));
}

// Selects the old form; false when the directory does not know its name.
bool SelectStagingForm(RollContext& context, const char* name) {
    if (engine::FormIndexByName(name) < 0)
        return false;
    (void)SelectOldForm(context, name);
    return true;
}

}  // namespace

void RollToarev(RollContext& context) {
    if (!SelectStagingForm(context, "toarev"))
        return;
    Stage(context, kToarevStaged);
    ApplyCellRolls(context, kToarevStrided);
    ApplyCellRolls(context, kToarevSame);
}

void RollToaref(RollContext& context) {
    if (!SelectStagingForm(context, "toaref"))
        return;
    Stage(context, kToarefStaged);
    ApplyCellRolls(context, kToarefFirst);
    ApplyCellRolls(context, kToarefSecond);
    ApplyCellRolls(context, kToarefSingles);
    ApplyCellRolls(context, kToarefSame1);
    StoreSum(context, kToarefSum349);
    ApplyCellRolls(context, kToarefSame2);
    StoreSum(context, kToarefSum444);
    ApplyCellRolls(context, kToarefSame3);
    StoreSum(context, kToarefSum159);
    ApplyCellRolls(context, kToarefSame4);
}

namespace {

constexpr RollRoutine kRoutines[] = {{"RollToarev", RollToarev}, {"RollToaref", RollToaref}};

constexpr OldCellSource kFixed = OldCellSource::Fixed;
constexpr OldCellSource kSelected = OldCellSource::SelectedForm;

constexpr CellRollTable kTables[] = {
    {"RollToarev", "toarev", kSelected, kToarevStrided},
    {"RollToarev", "toarev", kSelected, kToarevSame},
    {"RollToarev", nullptr, kFixed, kToarevFromFixed},
    {"RollToaref", "toaref", kSelected, kToarefFirst},
    {"RollToaref", "toaref", kSelected, kToarefSecond},
    {"RollToaref", "toaref", kSelected, kToarefSingles},
    {"RollToaref", "toaref", kSelected, kToarefSame1},
    {"RollToaref", "toaref", kSelected, kToarefSum349},
    {"RollToaref", "toaref", kSelected, kToarefSame2},
    {"RollToaref", "toaref", kSelected, kToarefSum444},
    {"RollToaref", "toaref", kSelected, kToarefSame3},
    {"RollToaref", "toaref", kSelected, kToarefSum159},
    {"RollToaref", "toaref", kSelected, kToarefSame4},
    {"RollToaref", nullptr, kFixed, kToarefFromFixed},
};

}  // namespace

std::span<const RollRoutine> RentalStagingRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> RentalStagingTables() {
    return kTables;
}
