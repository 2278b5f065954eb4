// Routines that compute amounts and marks from last year's fixed cells: sums, differences
// floored at zero, a minimum, a copy chosen by a code, values set when a condition holds.
// Copies are lists of cells; the old amounts that a computed element is made of are lists
// too (read as amounts, in the order the sum takes them), so every cell read is one constant.

#include <algorithm>
#include <array>

#include "engine/datevalue.h"
#include "kernel/kflagtype.h"
#include "rollforward/amountsums.h"
#include "rollforward/cellruns.h"
#include "rollforward/rollshared.h"

namespace {

// Fills elements of this year's forms that need a calculation, a choice or a condition on top of
// plain copying. Runs of old cells are expanded into row arrays at compile time. A routine either
// hands such an array to ApplyCellRolls, which copies it, or passes it to a summing helper and
// stores the result with SetNewAmount. Old values and new elements are both reached through the
// RollContext, so a step that tests a new element has to follow the copy that fills it. The same
// arrays are listed again in kTables beside the routine's name, and the two accessors at the end
// hand out the routines and the tables.
constexpr CellReading kAmount = CellReading::Amount;
constexpr uint8_t kO = kOverride;
// Holds the place of the override flag where a run has to name its reading, since the reading is
// the last parameter of Cell and Shifted.
constexpr uint8_t kNo = 0;

// Form 241: three amounts, each with a second line carried only when the amount is not 0.
constexpr CellRun kForm241FirstRuns[] = {Cells(4190, 4192, 111, kO)};
// Old 4190, 4191 and 4192 go to elements 111, 112 and 113. The last of these is the first amount
// that the loop in RollForm241 tests.
constexpr auto kForm241First = CellRolls<kForm241FirstRuns>(241);
// Line i is carried when element 113 + i is not 0; then comes next row i.
constexpr CellRun kForm241LineRuns[] = {Cell(4205, 181, kO), Cell(4206, 182, kO),
                                        Cell(4207, 183, kO)};
constexpr auto kForm241Lines = CellRolls<kForm241LineRuns>(241);
constexpr CellRun kForm241NextRuns[] = {Cell(4193, 114, kO), Cell(4194, 115, kO),
                                        Cell(4072, 48, kO)};
// Rows 0 and 1 fill elements 114 and 115, the amounts tested in passes 1 and 2 of the loop. Row 2
// fills element 48, which no pass tests. The loop takes one row from here for each row of
// kForm241Lines, so the two lists must stay the same length.
constexpr auto kForm241Next = CellRolls<kForm241NextRuns>(241);

// The copies are interleaved with the tests. Pass 0 tests element 113 and then fills 114, pass 1
// tests 114 and then fills 115, and pass 2 tests 115 and then fills 48. Running the whole of
// kForm241Next after the loop would make passes 1 and 2 test elements that have not been filled
// yet.
void RollForm241(RollContext& c) {
    ApplyCellRolls(c, kForm241First);
    for (size_t i = 0; i < kForm241Lines.size(); ++i) {
        // The test reads the new element and not the old cell, so what the copy left in the
        // element decides. With 0 in element 114, for example, old 4206 is not carried into 182.
        if (NewAmount(c, 241, static_cast<uint16_t>(113 + i)) != 0.0)
            ApplyCellRolls(c, std::span(kForm241Lines).subspan(i, 1));
        // This copy is outside the condition: an amount of 0 drops its own second line but not the
        // amounts that follow.
        ApplyCellRolls(c, std::span(kForm241Next).subspan(i, 1));
    }
}

// Element 24: the gain floored at 0 (2810 less 2809), at most old 2824.
constexpr CellRun kForm204GainRuns[] = {Cell(2810, 24, kNo, kAmount), Cell(2809, 24, kNo, kAmount)};
// The order of the rows matters, because the first is what the others are taken from. The element
// number in these rows is not used for writing here: RollForm204 names element 24 itself, so a
// change of element has to be made in both places.
constexpr auto kForm204Gain = CellRolls<kForm204GainRuns>(204);
constexpr CellRun kForm204LimitRuns[] = {Cell(2824, 24, kNo, kAmount)};
constexpr auto kForm204Limit = CellRolls<kForm204LimitRuns>(204);

// With 500 in old 2810, 200 in 2809 and 250 in 2824, the gain is 300 and element 24 gets 250. With
// 2809 above 2810 the gain is 0 before the limit is applied. The floor covers the gain alone, so a
// negative limit would still come through the minimum.
void RollForm204(RollContext& c) {
    const double gain = FloorAtZero(FirstLessOthers(c, kForm204Gain));
    SetNewAmount(c, 204, 24, std::min(gain, SumOfAmounts(c, kForm204Limit)));
}

constexpr CellRun kForm207Runs[] = {Cell(2994, 15, kNo, kAmount), Cell(2997, 15, kNo, kAmount)};
constexpr auto kForm207 = CellRolls<kForm207Runs>(207);

// With 100 in old 2994 and 150 in 2997 the difference of -50 is stored as 0. Swapping the two rows
// of kForm207 would turn the subtraction round.
void RollForm207(RollContext& c) {
    SetNewAmount(c, 207, 15, FloorAtZero(FirstLessOthers(c, kForm207)));
}

// Element 10 may be negative.
constexpr CellRun kForm208DifferenceRuns[] = {Cell(3028, 10, kNo, kAmount),
                                              Cell(3043, 10, kNo, kAmount)};
constexpr auto kForm208Difference = CellRolls<kForm208DifferenceRuns>(208);
constexpr CellRun kForm208Runs[] = {Cell(3045, 27)};
constexpr auto kForm208 = CellRolls<kForm208Runs>(208);

// The difference is stored without a floor, so 100 in old 3028 and 150 in 3043 give -50. Old 3045
// is a plain copy into element 27 and plays no part in it.
void RollForm208(RollContext& c) {
    SetNewAmount(c, 208, 10, FirstLessOthers(c, kForm208Difference));
    ApplyCellRolls(c, kForm208);
}

// Element 2 is "Y" when either old text is given.
constexpr CellRun kForm214Runs[] = {Cell(14655, 2), Cell(14672, 2)};
// These rows are never handed to ApplyCellRolls. RollForm214 uses just their old cells, as a list
// of texts to look at, and the element they name is the one the answer goes to.
constexpr auto kForm214 = CellRolls<kForm214Runs>(214);

// An answer is written in either case: "N" stands unless one of the texts is found. The loop stops
// at the first text that is not empty, as a second one could not change the result.
void RollForm214(RollContext& c) {
    const char* answer = "N";
    for (const CellRoll& row : kForm214) {
        char text[kOldTextSize];
        ReadOldText(c, row.oldCell, text);
        // The content of the text does not matter, only that there is some, so a text of "0" also
        // gives "Y".
        if (text[0] != '\0') {
            answer = "Y";
            break;
        }
    }
    SetNewText(c, 214, 2, answer);
}

// Form 89: three blocks, each an old amount with its own date; a later block with an amount
// overwrites what an earlier one wrote. The date goes into element 35 as its day number.
struct Form89Block {
    int day, month, year;  // the year as the old routine passes it (93 for 1993)
    bool counted;          // element 36 = 15
};
// Day comes first, then month: 1 March 1993, 1 March 1994 and 2 March 1994. Block i belongs to row
// i of kForm89Amounts, so the two lists have to be reordered together.
constexpr Form89Block kForm89Blocks[] = {{1, 3, 93, true}, {1, 3, 94, true}, {2, 3, 94, false}};
constexpr CellRun kForm89AmountRuns[] = {Cell(3426, 13, kNo, kAmount), Cell(3427, 13, kNo, kAmount),
                                         Cell(3436, 13, kNo, kAmount)};
constexpr auto kForm89Amounts = CellRolls<kForm89AmountRuns>(89);
constexpr CellRun kForm89Runs[] = {Cell(3429, 14), Cell(3428, 15)};
constexpr auto kForm89 = CellRolls<kForm89Runs>(89);
// This catches a block added without its amount, or the reverse. It compares lengths and cannot
// notice a changed order.
static_assert(std::size(kForm89Blocks) == std::size(kForm89Amounts));

// With 100 in old 3426 and 40 in 3436, the first block writes 100, its date and 15. The third then
// replaces the amount with 40 and the date with 2 March 1994. Element 36 keeps the 15, because a
// block that is not counted does not write it.
void RollForm89(RollContext& c) {
    for (size_t i = 0; i < kForm89Amounts.size(); ++i) {
        const double amount = ReadOldAmount(c, kForm89Amounts[i].oldCell);
        // Skipping an amount of 0 keeps an empty later block from wiping out the amount and date
        // of an earlier one.
        if (amount == 0.0)
            continue;
        const Form89Block& block = kForm89Blocks[i];
        int32_t dayNumber = 0;
        // The check takes the two-digit year as it stands in the block, while the conversion needs
        // the full one: 93 becomes 1993. A date that fails the check leaves the day number at 0,
        // and element 35 is then not written, though the amount still is.
        if (IsValidOrEmptyDate(block.day, block.month, block.year))
            dayNumber = engine::DateValue::FromYmd(block.day, block.month, 1900 + block.year);
        if (dayNumber != 0)
            SetNewLong(c, 89, 35, dayNumber);
        SetNewAmount(c, 89, 13, amount);
        if (block.counted)
            SetNewLong(c, 89, 36, 15);
    }
    ApplyCellRolls(c, kForm89);
}

// A positive element 17 marks the identification form as employed.
constexpr CellRun kForm225Runs[] = {Cells(11338, 11339, 11), Cell(4429, 17)};
constexpr auto kForm225 = CellRolls<kForm225Runs>(225);

// The copy has to come first, since the test reads element 17 after old 4429 has been carried into
// it. The mark goes to another form, 237. An amount of 0 or below leaves element 112 there as it
// was; nothing here clears it.
void RollForm225(RollContext& c) {
    ApplyCellRolls(c, kForm225);
    if (NewAmount(c, 225, 17) > 0.0)
        SetNewText(c, 237, 112, "X");
}

// Element 42 is compared after the copy, so a locked value stays as it is.
constexpr CellRun kForm346Runs[] = {Cell(6895, 1),  Cell(6904, 11), Cell(3402, 25),
                                    Cell(4430, 28), Cell(3405, 40), Cell(3407, 42)};
constexpr auto kForm346 = CellRolls<kForm346Runs>(346);

// A negative value is replaced by 0 after the copy: -20 carried from old 3407 ends as 0, while 20
// is not written a second time.
void RollForm346(RollContext& c) {
    ApplyCellRolls(c, kForm346);
    if (NewAmount(c, 346, 42) < 0.0)
        SetNewAmount(c, 346, 42, 0.0);
}

constexpr CellRun kForm350Runs[] = {Cells(11211, 11212, 23), Cell(11215, 8)};
constexpr auto kForm350 = CellRolls<kForm350Runs>(350);
constexpr CellRun kForm350SumRuns[] = {Cell(11202, 14, kNo, kAmount),
                                       Cell(11192, 14, kNo, kAmount)};
constexpr auto kForm350Sum = CellRolls<kForm350SumRuns>(350);
// Without an amount in old 11196, element 20 is 1; with one, old 11208 is carried.
constexpr uint16_t kForm350CountTest = 11196;
constexpr CellRun kForm350CountRuns[] = {Cell(11208, 20)};
constexpr auto kForm350Count = CellRolls<kForm350CountRuns>(350);

// The sum of old 11202 and 11192 goes to element 14. Element 20 is then written by one of two
// branches: 0 in old 11196 stores 1, and any other amount, a negative one included, carries old
// 11208.
void RollForm350(RollContext& c) {
    ApplyCellRolls(c, kForm350);
    SetNewAmount(c, 350, 14, SumOfAmounts(c, kForm350Sum));
    if (ReadOldAmount(c, kForm350CountTest) == 0.0)
        SetNewLong(c, 350, 20, 1);
    else
        ApplyCellRolls(c, kForm350Count);
}

constexpr CellRun kForm251Runs[] = {Cells(5930, 5934, 162), Cell(5942, 167)};
constexpr auto kForm251 = CellRolls<kForm251Runs>(251);
constexpr uint16_t kForm251Test = 5787;
constexpr CellRun kForm251WhenPositiveRuns[] = {Cell(5936, 191)};
constexpr auto kForm251WhenPositive = CellRolls<kForm251WhenPositiveRuns>(251);

// Old 5936 reaches element 191 only for an amount above 0 in old 5787. For 0 or a negative amount
// this routine leaves 191 untouched.
void RollForm251(RollContext& c) {
    ApplyCellRolls(c, kForm251);
    if (ReadOldAmount(c, kForm251Test) > 0.0)
        ApplyCellRolls(c, kForm251WhenPositive);
}

constexpr CellRun kForm181SumRuns[] = {Cell(10321, 23, kNo, kAmount), Cell(10310, 23, kNo, kAmount),
                                       Cell(10320, 23, kNo, kAmount),
                                       Cell(10322, 23, kNo, kAmount)};
constexpr auto kForm181Sum = CellRolls<kForm181SumRuns>(181);

// The four amounts are added and stored as they come, without a floor, so negative amounts can
// make the total negative.
void RollForm181(RollContext& c) {
    SetNewAmount(c, 181, 23, SumOfAmounts(c, kForm181Sum));
}

// Forms 30 to 34. Forms 31 to 34 take their cells from a base b; the first of the five codes
// b + 3, b + 5 ... b + 11 that is 3 chooses which of elements 37 to 41 gets the amount.
constexpr CellRun kForm30Runs[] = {Cell(8778, 1), Cells(8788, 8789, 11), Cell(8850, 39)};
constexpr auto kForm30 = CellRolls<kForm30Runs>(30);

constexpr int kChoices = 5;
constexpr int32_t kChosenCode = 3;

// For base 8872 this gives old 8872 into element 1 and old 8874 to 8883 into elements 3 to 12.
// Cell b + 1 is left out. The codes at b + 3, b + 5 and so on lie inside the second run, so they
// are carried as elements too, besides being tested.
constexpr std::array<CellRun, 2> FormFromBase(uint16_t b) {
    return {Cell(b, 1), Cells(static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 11), 3)};
}
// Builds five rows that read the same old cell and differ only in the element, 37 to 41. They are
// alternatives: RollForms30To34 runs at most one of them, and running the whole list would put the
// amount into all five.
constexpr std::array<CellRun, kChoices> ChoicesOf(uint16_t amountCell) {
    std::array<CellRun, kChoices> runs{};
    for (int i = 0; i < kChoices; ++i)
        runs[static_cast<size_t>(i)] = Cell(amountCell, static_cast<uint16_t>(37 + i));
    return runs;
}

// These runs are named constants at namespace level because CellRolls takes them by reference as a
// template argument, which needs an object with static storage. The result of FormFromBase could
// not be passed directly.
constexpr auto kForm31Runs = FormFromBase(8872);
constexpr auto kForm32Runs = FormFromBase(8965);
constexpr auto kForm33Runs = FormFromBase(9058);
constexpr auto kForm34Runs = FormFromBase(9151);
constexpr auto kForm31 = CellRolls<kForm31Runs>(31);
constexpr auto kForm32 = CellRolls<kForm32Runs>(32);
constexpr auto kForm33 = CellRolls<kForm33Runs>(33);
constexpr auto kForm34 = CellRolls<kForm34Runs>(34);
// In each of the four forms the amount lies 72 cells above the base: 8872 + 72 = 8944, 8965 + 72 =
// 9037, and so on.
constexpr auto kForm31ChoiceRuns = ChoicesOf(8944);
constexpr auto kForm32ChoiceRuns = ChoicesOf(9037);
constexpr auto kForm33ChoiceRuns = ChoicesOf(9130);
constexpr auto kForm34ChoiceRuns = ChoicesOf(9223);
constexpr auto kForm31Choices = CellRolls<kForm31ChoiceRuns>(31);
constexpr auto kForm32Choices = CellRolls<kForm32ChoiceRuns>(32);
constexpr auto kForm33Choices = CellRolls<kForm33ChoiceRuns>(33);
constexpr auto kForm34Choices = CellRolls<kForm34ChoiceRuns>(34);

// Ties together what the shared loop needs for one form. The spans point at the constant arrays
// above and own nothing.
struct CodedForm {
    uint16_t base;
    std::span<const CellRoll> rows;
    std::span<const CellRoll> choices;  // row i: the amount into element 37 + i
};
// The base is repeated here because the code cells are worked out from it at run time. It has to
// match the one given to FormFromBase for the same form, or the codes would be read from another
// form's cells.
constexpr CodedForm kCodedForms[] = {
    {8872, kForm31, kForm31Choices},
    {8965, kForm32, kForm32Choices},
    {9058, kForm33, kForm33Choices},
    {9151, kForm34, kForm34Choices},
};

void RollForms30To34(RollContext& c) {
    ApplyCellRolls(c, kForm30);
    for (const CodedForm& form : kCodedForms) {
        ApplyCellRolls(c, form.rows);
        for (int i = 0; i < kChoices; ++i) {
            // For form 31 the codes are old 8875, 8877, 8879, 8881 and 8883. If 8879 is the first
            // to hold 3, then i is 2 and row 2 carries old 8944 into element 39.
            if (ReadOldWhole(c, static_cast<uint32_t>(form.base + 3 + 2 * i)) == kChosenCode) {
                ApplyCellRolls(c, form.choices.subspan(static_cast<size_t>(i), 1));
                // Stopping here lets the first match win, so the amount lands in one element even
                // if several codes are 3. Without a match, none of elements 37 to 41 is written.
                break;
            }
        }
    }
}

constexpr CellRun kForm218Runs[] = {Cell(3168, 10), Cell(3173, 18), Cell(3165, 37)};
constexpr auto kForm218 = CellRolls<kForm218Runs>(218);
constexpr CellRun kForm218SumRuns[] = {Cell(3181, 23, kNo, kAmount), Cell(3190, 23, kNo, kAmount)};
constexpr auto kForm218Sum = CellRolls<kForm218SumRuns>(218);
constexpr CellRun kForm218LastRuns[] = {Cell(3184, 31)};
constexpr auto kForm218Last = CellRolls<kForm218LastRuns>(218);

// Element 23 is the sum of old 3181 and 3190. The two copied lists do not touch it, so neither can
// overwrite the total.
void RollForm218(RollContext& c) {
    ApplyCellRolls(c, kForm218);
    SetNewAmount(c, 218, 23, SumOfAmounts(c, kForm218Sum));
    ApplyCellRolls(c, kForm218Last);
}

// Form 194 (capital gains): its cells lie at element + 1956, with four computed elements and
// a fifth set and marked when old 1984 is below old 4266.
constexpr uint16_t k194 = 1956;
// Element 69 is read from old 69 + 1956 = 2025. The runs are split wherever the override flag
// changes, as between 13 to 16 and 17, even though the cells follow one another.
constexpr CellRun kForm194FirstRuns[] = {
    Shifted(k194, 69, 74),       Shifted(k194, 78, 83),     Shifted(k194, 84, 89),
    Shifted(k194, 110, 114),     Shifted(k194, 90, 95, kO), Shifted(k194, 13, 16),
    Shifted(k194, 17, 17, kO),   Shifted(k194, 116, 119),   Shifted(k194, 109, 109),
    Shifted(k194, 120, 120, kO), Shifted(k194, 168, 171),   Shifted(k194, 172, 172, kO),
};
constexpr auto kForm194First = CellRolls<kForm194FirstRuns>(194);
constexpr CellRun kForm194Element189Runs[] = {Cell(2015, 189, kNo, kAmount),
                                              Cell(2007, 189, kNo, kAmount)};
constexpr auto kForm194Element189 = CellRolls<kForm194Element189Runs>(194);
constexpr CellRun kForm194Element190Runs[] = {Cell(4247, 190)};
constexpr auto kForm194Element190 = CellRolls<kForm194Element190Runs>(194);
constexpr CellRun kForm194Element191Runs[] = {
    Cell(4242, 191, kNo, kAmount), Cell(4264, 191, kNo, kAmount), Cell(4265, 191, kNo, kAmount),
    Cell(4327, 191, kNo, kAmount)};
constexpr auto kForm194Element191 = CellRolls<kForm194Element191Runs>(194);
constexpr CellRun kForm194Element192Runs[] = {
    Cell(4266, 192, kNo, kAmount), Cell(2006, 192, kNo, kAmount), Cell(1978, 192, kNo, kAmount)};
// Old 4266 comes first because the other two are taken from it: 1000 less 300 and 200 gives 500.
constexpr auto kForm194Element192 = CellRolls<kForm194Element192Runs>(194);
constexpr uint16_t kForm194Limit = 1984;
constexpr CellRun kForm194Element181Runs[] = {Cell(4266, 181, kNo, kAmount)};
constexpr auto kForm194Element181 = CellRolls<kForm194Element181Runs>(194);
// Element 61 is written as a pair of numbers because it does not follow the offset: 61 + 1956
// would be 2017, but its cell is 2095.
constexpr CellRun kForm194LastRuns[] = {
    Shifted(k194, 150, 150), Shifted(k194, 159, 160), Shifted(k194, 77, 77),
    Shifted(k194, 183, 185), Shifted(k194, 130, 138), Shifted(k194, 173, 173),
    Cell(2095, 61),
};
constexpr auto kForm194Last = CellRolls<kForm194LastRuns>(194);

// Elements 189 and 192 are differences floored at 0, and 191 is a sum with the same floor, so 100
// and -150 give 0 there. Neither copied list contains 181 or 189 to 192, so the last copy leaves
// the computed values alone.
void RollForm194(RollContext& c) {
    ApplyCellRolls(c, kForm194First);
    SetNewAmount(c, 194, 189, FloorAtZero(FirstLessOthers(c, kForm194Element189)));
    ApplyCellRolls(c, kForm194Element190);
    SetNewAmount(c, 194, 191, FloorAtZero(SumOfAmounts(c, kForm194Element191)));
    SetNewAmount(c, 194, 192, FloorAtZero(FirstLessOthers(c, kForm194Element192)));
    const double amount = SumOfAmounts(c, kForm194Element181);
    // The comparison is strict. With 400 in old 1984 and 1000 in old 4266, element 181 becomes
    // 1000 and is marked. With equal amounts it is neither set nor marked.
    if (ReadOldAmount(c, kForm194Limit) < amount) {
        SetNewAmount(c, 194, 181, amount);
        MarkNewElement(c, 194, 181);
    }
    ApplyCellRolls(c, kForm194Last);
}

// The four cells all lie at element + 11260, for example 11265 for element 5.
constexpr CellRun kForm246Runs[] = {Cell(11261, 1), Cell(11265, 5), Cell(11270, 10),
                                    Cell(11276, 16)};
constexpr auto kForm246 = CellRolls<kForm246Runs>(246);
constexpr CellRun kForm246SumRuns[] = {Cell(11279, 20, kNo, kAmount),
                                       Cell(11282, 20, kNo, kAmount)};
constexpr auto kForm246Sum = CellRolls<kForm246SumRuns>(246);

void RollForm246(RollContext& c) {
    ApplyCellRolls(c, kForm246);
    SetNewAmount(c, 246, 20, SumOfAmounts(c, kForm246Sum));
}

// Element 152 = 4367 + 4368 - 4243; any amount in old 4286 gives element 71 its fixed amount.
constexpr CellRun kForm242Element152Runs[] = {Cell(4367, 152, kNo, kAmount),
                                              Cell(4368, 152, kNo, kAmount)};
constexpr auto kForm242Element152 = CellRolls<kForm242Element152Runs>(242);
constexpr CellRun kForm242DeductedRuns[] = {Cell(4243, 152, kNo, kAmount)};
constexpr auto kForm242Deducted = CellRolls<kForm242DeductedRuns>(242);
constexpr CellRun kForm242Runs[] = {Cell(4366, 151)};
constexpr auto kForm242 = CellRolls<kForm242Runs>(242);
constexpr uint16_t kForm242Test = 4286;
// Stored as it is whenever the test cell holds an amount; the size of that amount does not enter
// into it.
constexpr double kForm242Element71 = 4233.00;

// The deducted cell has a list of its own so that the two totals can be subtracted: 300 and 200
// less 600 gives -100, which is stored without a floor. Old 4286 is compared with 0 for
// inequality, so a negative amount there also sets element 71.
void RollForm242(RollContext& c) {
    SetNewAmount(c, 242, 152,
                 SumOfAmounts(c, kForm242Element152) - SumOfAmounts(c, kForm242Deducted));
    ApplyCellRolls(c, kForm242);
    if (ReadOldAmount(c, kForm242Test) != 0.0)
        SetNewAmount(c, 242, 71, kForm242Element71);
}

// The routines have internal linkage and leave this source file through this list, so a new one
// has to be entered here as well.
constexpr RollRoutine kRoutines[] = {
    {"RollForm241", RollForm241}, {"RollForm204", RollForm204},
    {"RollForm207", RollForm207}, {"RollForm208", RollForm208},
    {"RollForm214", RollForm214}, {"RollForm89", RollForm89},
    {"RollForm225", RollForm225}, {"RollForm346", RollForm346},
    {"RollForm350", RollForm350}, {"RollForm251", RollForm251},
    {"RollForm181", RollForm181}, {"RollForms30To34", RollForms30To34},
    {"RollForm218", RollForm218}, {"RollForm194", RollForm194},
    {"RollForm246", RollForm246}, {"RollForm242", RollForm242},
};

constexpr OldCellSource kFixed = OldCellSource::Fixed;
// One entry for each row array, so a routine with several lists appears several times. The name is
// a plain string that the compiler does not compare with kRoutines, so renaming a routine means
// changing both. Cells read only as conditions, such as old 11196, 5787, 1984 and 4286, have no
// row here.
constexpr CellRollTable kTables[] = {
    {"RollForm241", nullptr, kFixed, kForm241First},
    {"RollForm241", nullptr, kFixed, kForm241Lines},
    {"RollForm241", nullptr, kFixed, kForm241Next},
    {"RollForm204", nullptr, kFixed, kForm204Gain},
    {"RollForm204", nullptr, kFixed, kForm204Limit},
    {"RollForm207", nullptr, kFixed, kForm207},
    {"RollForm208", nullptr, kFixed, kForm208Difference},
    {"RollForm208", nullptr, kFixed, kForm208},
    {"RollForm214", nullptr, kFixed, kForm214},
    {"RollForm89", nullptr, kFixed, kForm89Amounts},
    {"RollForm89", nullptr, kFixed, kForm89},
    {"RollForm225", nullptr, kFixed, kForm225},
    {"RollForm346", nullptr, kFixed, kForm346},
    {"RollForm350", nullptr, kFixed, kForm350},
    {"RollForm350", nullptr, kFixed, kForm350Sum},
    {"RollForm350", nullptr, kFixed, kForm350Count},
    {"RollForm251", nullptr, kFixed, kForm251},
    {"RollForm251", nullptr, kFixed, kForm251WhenPositive},
    {"RollForm181", nullptr, kFixed, kForm181Sum},
    {"RollForms30To34", nullptr, kFixed, kForm30},
    {"RollForms30To34", nullptr, kFixed, kForm31},
    {"RollForms30To34", nullptr, kFixed, kForm32},
    {"RollForms30To34", nullptr, kFixed, kForm33},
    {"RollForms30To34", nullptr, kFixed, kForm34},
    {"RollForms30To34", nullptr, kFixed, kForm31Choices},
    {"RollForms30To34", nullptr, kFixed, kForm32Choices},
    {"RollForms30To34", nullptr, kFixed, kForm33Choices},
    {"RollForms30To34", nullptr, kFixed, kForm34Choices},
    {"RollForm218", nullptr, kFixed, kForm218},
    {"RollForm218", nullptr, kFixed, kForm218Sum},
    {"RollForm218", nullptr, kFixed, kForm218Last},
    {"RollForm194", nullptr, kFixed, kForm194First},
    {"RollForm194", nullptr, kFixed, kForm194Element189},
    {"RollForm194", nullptr, kFixed, kForm194Element190},
    {"RollForm194", nullptr, kFixed, kForm194Element191},
    {"RollForm194", nullptr, kFixed, kForm194Element192},
    {"RollForm194", nullptr, kFixed, kForm194Element181},
    {"RollForm194", nullptr, kFixed, kForm194Last},
    {"RollForm246", nullptr, kFixed, kForm246},
    {"RollForm246", nullptr, kFixed, kForm246Sum},
    {"RollForm242", nullptr, kFixed, kForm242Element152},
    {"RollForm242", nullptr, kFixed, kForm242Deducted},
    {"RollForm242", nullptr, kFixed, kForm242},
};

}  // namespace

// The span points at a constant array with static storage, so the caller may keep it for the whole
// run of the program.
std::span<const RollRoutine> ComputedRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> ComputedTables() {
    return kTables;
}
