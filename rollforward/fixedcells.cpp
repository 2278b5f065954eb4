// Routines that carry fixed cells of last year's return into this year's forms. Each is its
// list of cells, run in the order written; four also set one value by a rule.

#include <array>

#include "rollforward/cellruns.h"
#include "rollforward/rollshared.h"

namespace {

// Carries last year's values into this year's forms from cells whose numbers are fixed at compile
// time. Lists of runs are expanded into row arrays, and each routine hands its arrays to
// ApplyCellRolls. A few add a step that depends on an old cell or writes a constant. Form 216 is
// filled from two sides, by its own routine and by the one for form 237, which write different
// elements of it. The arrays are listed again in kTables next to the routine's name, and the
// accessors at the end give out both lists.
constexpr CellReading kPostal = CellReading::PostalCode;
constexpr CellReading kPhone = CellReading::Telephone;
constexpr CellReading kFiveWhenEmpty = CellReading::FiveWhenEmpty;
constexpr uint8_t kO = kOverride;
// Fills the override position in runs that have to name a reading but do not override.
constexpr uint8_t kNo = 0;

// Elements 10 and 11 later fill the document header's name and social insurance number.
constexpr CellRun kForm199Runs[] = {Cells(2548, 2549, 10), Cells(2555, 2558, 17)};
constexpr auto kForm199 = CellRolls<kForm199Runs>(199);

constexpr CellRun kForm182Runs[] = {Cells(1704, 1705, 11)};
constexpr auto kForm182 = CellRolls<kForm182Runs>(182);

constexpr CellRun kForm185Runs[] = {Cell(1799, 4, kO), Cell(1781, 7)};
constexpr auto kForm185 = CellRolls<kForm185Runs>(185);

constexpr CellRun kForm187Runs[] = {Cell(1904, 8, kO)};
constexpr auto kForm187 = CellRolls<kForm187Runs>(187);

// The distance from an element to its old cell, so elements 1 to 3 are read from old 9298 to 9300.
constexpr uint16_t k192 = 9297;
// Neighbouring elements are split into separate runs where the flag or the reading changes: 5 and
// 10 are read as postal codes, so they cannot join 6 to 8. Elements 4 and 9 are left out.
constexpr CellRun kForm192Runs[] = {
    Shifted(k192, 1, 3, kO),   Shifted(k192, 5, 5, kO, kPostal),
    Shifted(k192, 6, 8, kO),   Shifted(k192, 10, 10, kO, kPostal),
    Shifted(k192, 65, 66, kO), Shifted(k192, 14, 22),
    Shifted(k192, 36, 38, kO), Shifted(k192, 44, 44),
    Shifted(k192, 45, 45, kO), Shifted(k192, 69, 69, kO),
};
constexpr auto kForm192 = CellRolls<kForm192Runs>(192);

constexpr CellRun kForm201Runs[] = {Cell(2676, 9)};
constexpr auto kForm201 = CellRolls<kForm201Runs>(201);

constexpr CellRun kForm202Runs[] = {Cell(2703, 24, kO)};
constexpr auto kForm202 = CellRolls<kForm202Runs>(202);

// Element 48 is missing on purpose from the elements filled here (47, 51, 52 and 56), as
// RollForm205 sets it by its own rule. Old 2886 has to stay first, because that routine finds its
// test cell through row 0.
constexpr CellRun kForm205Runs[] = {Cell(2886, 47), Cells(2890, 2891, 51), Cell(2895, 56)};
constexpr auto kForm205 = CellRolls<kForm205Runs>(205);

constexpr CellRun kForm206Runs[] = {Cells(2960, 2962, 49), Cells(2965, 2967, 54)};
constexpr auto kForm206 = CellRolls<kForm206Runs>(206);
// By the offset of 2911 that the copied cells of this form share, old 2963 would belong to element
// 52. It is only tested, and 52 gets a fixed value in its place.
constexpr uint16_t kForm206MonthsTest = 2963;
constexpr CellRun kForm206LastRuns[] = {Cell(2979, 68)};
constexpr auto kForm206Last = CellRolls<kForm206LastRuns>(206);

constexpr CellRun kForm210Runs[] = {Cell(3100, 6)};
constexpr auto kForm210 = CellRolls<kForm210Runs>(210);

// Form 216: the household. Its cells lie at element + 4654 throughout; ten dependants' rows
// of 18 elements each from element 44 on.
constexpr uint16_t k216 = 4654;
constexpr int kDependantRows = 10;
constexpr uint16_t kDependantRowSize = 18;
// The runs are built in a loop because the ten rows differ only by their start. Row 0 begins at
// element 44, row 1 at 62 (old 4716) and row 9 at 206. In each row, elements 51 to 53 and 57 to
// 61, counted as in row 0, are not carried.
constexpr auto kForm216Runs = [] {
    // Two single runs and four for each row make 42. The size has to match the number filled in: a
    // run left at its defaults would still count as one cell and carry old cell 0 into element 0.
    std::array<CellRun, 2 + 4 * kDependantRows> runs{};
    runs[0] = Shifted(k216, 5, 5, kO);
    runs[1] = Shifted(k216, 38, 40);
    for (int k = 0; k < kDependantRows; ++k) {
        const auto row = static_cast<uint16_t>(kDependantRowSize * k);
        // Row k fills slots 2 + 4k to 5 + 4k, so row 9 ends at slot 41, the last one. Another run
        // per row would mean changing the factor 4 here and in the array size.
        runs[2 + 4 * k] = Shifted(k216, 44 + row, 44 + row, kO);
        runs[3 + 4 * k] = Shifted(k216, 45 + row, 50 + row);
        runs[4 + 4 * k] = Shifted(k216, 54 + row, 55 + row, kO);
        runs[5 + 4 * k] = Shifted(k216, 56 + row, 56 + row, kNo, kFiveWhenEmpty);
    }
    return runs;
}();
constexpr auto kForm216 = CellRolls<kForm216Runs>(216);
// The partner's document name, carried only when old 6700 holds 0.
constexpr uint16_t kForm216PartnerTest = 6700;
// Kept apart from the other runs because it depends on a condition; it carries old 4655 into
// element 1.
constexpr CellRun kForm216PartnerRuns[] = {Shifted(k216, 1, 1)};
constexpr auto kForm216Partner = CellRolls<kForm216PartnerRuns>(216);
constexpr CellRun kForm216LastRuns[] = {
    Shifted(k216, 234, 234), Shifted(k216, 36, 36, kO), Shifted(k216, 236, 237),
    Shifted(k216, 240, 241), Shifted(k216, 243, 248),   Shifted(k216, 296, 296),
    Shifted(k216, 365, 366), Shifted(k216, 342, 342),   Shifted(k216, 378, 379),
    Shifted(k216, 321, 324), Shifted(k216, 414, 415),   Shifted(k216, 430, 431),
};
constexpr auto kForm216Last = CellRolls<kForm216LastRuns>(216);

// These cells all lie at element + 3383, though the runs are written as pairs of numbers; 3421
// goes to 38 and 3435 to 52.
constexpr CellRun kForm226Runs[] = {
    Cells(3421, 3423, 38),
    Cells(3414, 3415, 31, kO),
    Cell(3424, 41, kO),
    Cell(3435, 52, kO),
};
constexpr auto kForm226 = CellRolls<kForm226Runs>(226);

constexpr uint16_t k232 = 3614;
constexpr CellRun kForm232Runs[] = {
    Shifted(k232, 18, 19), Shifted(k232, 30, 31), Shifted(k232, 56, 59),
    Shifted(k232, 61, 64), Shifted(k232, 66, 66), Shifted(k232, 72, 72),
};
constexpr auto kForm232 = CellRolls<kForm232Runs>(232);

constexpr CellRun kForm248Runs[] = {Cell(5621, 10)};
constexpr auto kForm248 = CellRolls<kForm248Runs>(248);

constexpr CellRun kForm254Runs[] = {Cell(6316, 81)};
constexpr auto kForm254 = CellRolls<kForm254Runs>(254);

constexpr CellRun kForm259Runs[] = {Cell(523, 23)};
constexpr auto kForm259 = CellRolls<kForm259Runs>(259);

constexpr CellRun kForm260Runs[] = {Cell(9944, 21)};
constexpr auto kForm260 = CellRolls<kForm260Runs>(260);

constexpr CellRun kForm261Runs[] = {Cells(6543, 6545, 17)};
constexpr auto kForm261 = CellRolls<kForm261Runs>(261);

constexpr CellRun kForm262Runs[] = {Cell(6576, 23)};
constexpr auto kForm262 = CellRolls<kForm262Runs>(262);

// The three pairs share no offset (7143, 7147 and 7142), so they cannot be written as shifted
// runs.
constexpr CellRun kForm354Runs[] = {Cell(7155, 12), Cell(7171, 24), Cell(7161, 19)};
constexpr auto kForm354 = CellRolls<kForm354Runs>(354);

constexpr uint16_t k356 = 7186;
constexpr CellRun kForm356Runs[] = {
    Shifted(k356, 4, 5, kO),
    Shifted(k356, 12, 24),
    Shifted(k356, 27, 33),
    Shifted(k356, 36, 36),
};
constexpr auto kForm356 = CellRolls<kForm356Runs>(356);

// Form 237 (identification), with the names it also gives the household form 216.
constexpr uint16_t k237 = 3883;
// The runs sent to form 216 use cells that the form 237 runs pass over. Old 3910 would be element
// 27 by the offset, but goes to element 6 of form 216. In the same way 3911, 3926, 3899 and 3990
// fill its elements 10, 9, 7 and 8. None of these is in the lists of RollForm216, so the two
// routines do not overwrite each other.
constexpr CellRun kForm237Runs[] = {
    Shifted(k237, 1, 3),
    Shifted(k237, 4, 4, kO),
    Shifted(k237, 5, 5),
    Shifted(k237, 7, 9),
    Shifted(k237, 10, 10, kO),
    Shifted(k237, 11, 13),
    Shifted(k237, 14, 14, kNo, kPostal),
    Shifted(k237, 15, 15, kNo, kPhone),
    Shifted(k237, 17, 17, kNo, kPhone),
    Shifted(k237, 22, 22, kO),
    Shifted(k237, 23, 23),
    Shifted(k237, 26, 26),
    Into(216, Cell(3910, 6)),
    Into(216, Cell(3911, 10)),
    Shifted(k237, 31, 32),
    Into(216, Cell(3926, 9, kO)),
    Shifted(k237, 46, 46),
    Shifted(k237, 47, 47, kO),
    Shifted(k237, 50, 50, kNo, kPhone),
    Shifted(k237, 65, 67, kO),
    Shifted(k237, 68, 70),
    Shifted(k237, 71, 71, kO, kPostal),
    Shifted(k237, 72, 73, kO),
    Shifted(k237, 74, 74, kNo, kPhone),
    Shifted(k237, 75, 75, kO),
    Shifted(k237, 76, 80),
    Shifted(k237, 87, 89),
    Shifted(k237, 96, 97),
    Shifted(k237, 101, 101),
    Shifted(k237, 102, 102, kO),
    Shifted(k237, 104, 104),
    Shifted(k237, 121, 122, kO),
    Into(216, Cell(3899, 7, kO)),
    Into(216, Cell(3990, 8, kO)),
};
constexpr auto kForm237 = CellRolls<kForm237Runs>(237);

// The four long runs lie at element + 5405, for example 5449 for 44 and 5596 for 191. The single
// cells do not follow that offset, so their pairs have to be changed one by one.
constexpr CellRun kForm245Runs[] = {
    Cell(5415, 37),         Cell(5418, 26),        Cells(5449, 5457, 44),
    Cell(5467, 30),         Cells(5498, 5506, 93), Cell(5516, 148),
    Cells(5547, 5552, 142), Cell(5565, 197),       Cells(5596, 5601, 191),
};
constexpr auto kForm245 = CellRolls<kForm245Runs>(245);

constexpr CellRun kForm258Runs[] = {Cell(19432, 5), Cell(19434, 7)};
constexpr auto kForm258 = CellRolls<kForm258Runs>(258);

void RollForm199(RollContext& c) {
    ApplyCellRolls(c, kForm199);
}
void RollForm182(RollContext& c) {
    ApplyCellRolls(c, kForm182);
}
void RollForm185(RollContext& c) {
    ApplyCellRolls(c, kForm185);
}
void RollForm187(RollContext& c) {
    ApplyCellRolls(c, kForm187);
}
void RollForm192(RollContext& c) {
    ApplyCellRolls(c, kForm192);
}
void RollForm201(RollContext& c) {
    ApplyCellRolls(c, kForm201);
}
void RollForm202(RollContext& c) {
    ApplyCellRolls(c, kForm202);
}

// Any text in old 2886 gives element 48, a count of months, the whole year.
void RollForm205(RollContext& c) {
    ApplyCellRolls(c, kForm205);
    char text[kOldTextSize];
    // Reads the old cell itself and not element 47, so the decision does not depend on what the
    // copy left in the new form.
    ReadOldText(c, kForm205[0].oldCell, text);
    // Any text counts, even "0". An empty one leaves element 48 as it was.
    if (text[0] != '\0')
        SetNewLong(c, 205, 48, 12);
}

// A value other than 0 in old 2963 sets element 52 to 12, whatever the value is: 7 also gives 12.
// With 0 the element is not written. Neither copied list contains 52, so the last copy cannot undo
// this.
void RollForm206(RollContext& c) {
    ApplyCellRolls(c, kForm206);
    if (ReadOldWhole(c, kForm206MonthsTest) != 0)
        SetNewLong(c, 206, 52, 12);
    ApplyCellRolls(c, kForm206Last);
}

void RollForm210(RollContext& c) {
    ApplyCellRolls(c, kForm210);
}

// Runs the fixed list, then the conditional one, then the rest. Element 1 is in neither of the
// unconditional lists, so when old 6700 is not 0 this routine leaves it untouched.
void RollForm216(RollContext& c) {
    ApplyCellRolls(c, kForm216);
    if (ReadOldWhole(c, kForm216PartnerTest) == 0)
        ApplyCellRolls(c, kForm216Partner);
    ApplyCellRolls(c, kForm216Last);
}

void RollForm226(RollContext& c) {
    ApplyCellRolls(c, kForm226);
}
void RollForm232(RollContext& c) {
    ApplyCellRolls(c, kForm232);
}
void RollForm248(RollContext& c) {
    ApplyCellRolls(c, kForm248);
}
void RollForm254(RollContext& c) {
    ApplyCellRolls(c, kForm254);
}
void RollForm259(RollContext& c) {
    ApplyCellRolls(c, kForm259);
}
void RollForm260(RollContext& c) {
    ApplyCellRolls(c, kForm260);
}
void RollForm261(RollContext& c) {
    ApplyCellRolls(c, kForm261);
}
void RollForm262(RollContext& c) {
    ApplyCellRolls(c, kForm262);
}
void RollForm354(RollContext& c) {
    ApplyCellRolls(c, kForm354);
}
void RollForm356(RollContext& c) {
    ApplyCellRolls(c, kForm356);
}

// Element 18 gets "N" on each run, whatever last year held, and the copied list skips it, going
// from 17 to 22. The list also writes into form 216, so this routine changes two forms.
void RollForm237(RollContext& c) {
    ApplyCellRolls(c, kForm237);
    SetNewText(c, 237, 18, "N");
}

void RollForm245(RollContext& c) {
    ApplyCellRolls(c, kForm245);
}
void RollForm258(RollContext& c) {
    ApplyCellRolls(c, kForm258);
}

// The way out of this source file for the routines, which have internal linkage; one that is not
// entered here cannot be called from elsewhere.
constexpr RollRoutine kRoutines[] = {
    {"RollForm199", RollForm199}, {"RollForm182", RollForm182}, {"RollForm185", RollForm185},
    {"RollForm187", RollForm187}, {"RollForm192", RollForm192}, {"RollForm201", RollForm201},
    {"RollForm202", RollForm202}, {"RollForm205", RollForm205}, {"RollForm206", RollForm206},
    {"RollForm210", RollForm210}, {"RollForm216", RollForm216}, {"RollForm226", RollForm226},
    {"RollForm232", RollForm232}, {"RollForm248", RollForm248}, {"RollForm254", RollForm254},
    {"RollForm259", RollForm259}, {"RollForm260", RollForm260}, {"RollForm261", RollForm261},
    {"RollForm262", RollForm262}, {"RollForm354", RollForm354}, {"RollForm356", RollForm356},
    {"RollForm237", RollForm237}, {"RollForm245", RollForm245}, {"RollForm258", RollForm258},
};

constexpr OldCellSource kFixed = OldCellSource::Fixed;
// A routine has one entry for each of its row arrays, so form 206 has two and form 216 three. The
// names are strings that must be kept equal to those in kRoutines by hand. The test cells 2963 and
// 6700 are not rows and do not appear.
constexpr CellRollTable kTables[] = {
    {"RollForm199", nullptr, kFixed, kForm199},
    {"RollForm182", nullptr, kFixed, kForm182},
    {"RollForm185", nullptr, kFixed, kForm185},
    {"RollForm187", nullptr, kFixed, kForm187},
    {"RollForm192", nullptr, kFixed, kForm192},
    {"RollForm201", nullptr, kFixed, kForm201},
    {"RollForm202", nullptr, kFixed, kForm202},
    {"RollForm205", nullptr, kFixed, kForm205},
    {"RollForm206", nullptr, kFixed, kForm206},
    {"RollForm206", nullptr, kFixed, kForm206Last},
    {"RollForm210", nullptr, kFixed, kForm210},
    {"RollForm216", nullptr, kFixed, kForm216},
    {"RollForm216", nullptr, kFixed, kForm216Partner},
    {"RollForm216", nullptr, kFixed, kForm216Last},
    {"RollForm226", nullptr, kFixed, kForm226},
    {"RollForm232", nullptr, kFixed, kForm232},
    {"RollForm248", nullptr, kFixed, kForm248},
    {"RollForm254", nullptr, kFixed, kForm254},
    {"RollForm259", nullptr, kFixed, kForm259},
    {"RollForm260", nullptr, kFixed, kForm260},
    {"RollForm261", nullptr, kFixed, kForm261},
    {"RollForm262", nullptr, kFixed, kForm262},
    {"RollForm354", nullptr, kFixed, kForm354},
    {"RollForm356", nullptr, kFixed, kForm356},
    {"RollForm237", nullptr, kFixed, kForm237},
    {"RollForm245", nullptr, kFixed, kForm245},
    {"RollForm258", nullptr, kFixed, kForm258},
};

}  // namespace

std::span<const RollRoutine> FixedCellRoutines() {
    return kRoutines;
}

// Like the list of routines, this refers to constant arrays with static storage, so the span and
// the rows it leads to stay valid while the program runs.
std::span<const CellRollTable> FixedCellTables() {
    return kTables;
}
