// The income-statement families. Every family step runs one algorithm over its copy slots; the
// steps differ only in the numbers below.
//
// For each slot whose old form is present and not marked "y" or "o" in its skip cell: the
// companion copy and the statement copy are found or linked under the summary form, the old
// statement's cells go into the statement copy, two amount blocks are computed, the summary
// form gets the slot's line, and the amount row, the capital cost classes and the schedules of
// the statement are handed on. Some steps write summary cells after the slots, whether or not
// any slot was rolled.

#include <array>
#include <cstdlib>
#include <cstring>

#include "kernel/kdatabase.h"
#include "kernel/relation.h"
#include "rollforward/amountsums.h"
#include "rollforward/ccaclasses.h"
#include "rollforward/cellnotation.h"
#include "rollforward/rollshared.h"

namespace {

// test T; four cells copied; element A = A + B - C - D (terms in that order).
struct AmountBlock {
    // The old cell that decides for the block: when its amount is anything but 0, RunBlock leaves
    // out the copies as well as the sum.
    uint16_t test;
    // Cell and element share one number here, so 153 in a block of form 24 becomes the row {153,
    // 24, 153}.
    uint16_t copies[4];
    // Position decides the sign, because RunBlock applies "++--" to the terms, and the first term
    // is also the target. With {171, 173, 172, 166}, element 171 gets 171 + 173 - 172 - 166: old
    // amounts 1000, 200, 300 and 100 give 800.
    uint16_t terms[4];
};

// The rows of two blocks: for each, its four copies, then its four terms.
constexpr std::array<CellRoll, 16> BlockRows(uint16_t form, const AmountBlock (&blocks)[2]) {
    // RunBlocks and RunBlock cut these rows by position: 0-3 are the first block's copies and 4-7
    // its terms, 8-11 and 12-15 the same for the second. A change of layout here must be made in
    // both of them too.
    std::array<CellRoll, 16> rows{};
    for (size_t b = 0; b < 2; ++b) {
        for (size_t k = 0; k < 4; ++k) {
            rows[8 * b + k] = {blocks[b].copies[k], form, blocks[b].copies[k]};
            // Each term row names terms[0] as its element, since the four add up into that one.
            // For kAbuBlocks, b = 1 and k = 2 fill row 14 with {197, 24, 196}.
            rows[8 * b + 4 + k] = {blocks[b].terms[k], form, blocks[b].terms[0],
                                   CellReading::Amount};
        }
    }
    return rows;
}

// One old statement form with the places and link numbers that its new copies use. The defaults of
// 0 and null switch off the optional schedules, so a shorter initializer is a complete slot.
struct Slot {
    const char* oldForm;
    uint16_t summaryForm;
    // Element of the summary form from which the statement copy is linked; the companion copy
    // hangs from companionElement of the same form. Within a family of five the first kind runs 26
    // to 30 and the second 74 to 94 in steps of 5.
    uint16_t statementElement;
    uint16_t companionElement;
    // In each family's first slot the two logical numbers equal the step's statement and companion
    // forms (24 and 391 for "toabua"); later slots carry others, such as 500 and 645.
    uint16_t statementLogical;
    uint16_t companionLogical;
    uint32_t amountBase;
    uint16_t amountLogical[2];
    const char* classKey;
    uint16_t classLogical[2];
    // Null means that RollForm134Schedule is not called for the slot, and the logical pair below
    // is then unused. The 250 schedule works the same way.
    const char* schedule134 = nullptr;
    uint16_t schedule134Logical[2] = {0, 0};
    const char* schedule250 = nullptr;
    uint32_t schedule250Base = 0;
    uint16_t schedule250Logical[2] = {0, 0};
    // The rental family: the logical forms of the slot's two form-40 copies, and its old
    // schedule form.
    uint16_t fortyLogical[2] = {0, 0};
    // Read only when a form-40 copy was made as well, so a slot needs both this name and
    // fortyLogical for its old schedule to be rolled.
    const char* schedules = nullptr;
};

// The spans and the blocks pointer do not own anything. They must refer to named constants like
// those above; rows built in place inside a Step would not live long enough.
struct Step {
    const char* name;
    std::span<const Slot> slots;
    // Old statement cell holding the "y" or "o" mark. It appears in none of the families' cell
    // lists or blocks, so the mark is not carried into the new statement copy.
    uint16_t skipCell;
    uint16_t statementForm;
    uint16_t companionForm;
    // Goes with listSteps from the same CellList: the Cells steps there only say how many of these
    // rows to take next, so rows and steps of different lists must not be mixed.
    std::span<const CellRoll> cells;
    std::span<const ListStep> listSteps;
    const AmountBlock* blocks;  // two
    std::span<const CellRoll> blockRows;
    // Per slot n (from 1): summaryFixed[n - 1], summarySelected[2(n - 1)] and the one after.
    std::span<const CellRoll> summaryFixed;
    // Both summary spans run parallel to `slots`. A slot added or moved needs its one fixed row
    // and its two selected rows at the matching place, or RollSlot writes another slot's line.
    std::span<const CellRoll> summarySelected;
    uint16_t amountRowElement;
    uint16_t classElement;
    // Passed on only when a slot names the schedule, so 0 is enough for families whose slots have
    // none.
    uint16_t schedule134Element = 0;
    uint16_t schedule250Element = 0;
    // 0: the shared routines receive the statement copy's number; else this copy.
    uint16_t fixedParentCopy = 0;
    // Summary cells written after the slots, into `afterForm`.
    uint16_t afterForm = 0;
    // Rows and steps of one CellList again. With no steps RollStep does nothing after the slots.
    std::span<const CellRoll> after = {};
    std::span<const ListStep> afterSteps = {};
};

// Rows {cell + n, form, element + n} for n = 1 to N: a summary element per slot.
template <size_t N>
constexpr std::array<CellRoll, N> Rising(uint16_t form, uint16_t cell, uint16_t element) {
    // n starts at 1, so the arguments are one below the first cell and element: Rising<2>(234,
    // 726, 3) gives {727, 234, 4} and {728, 234, 5}.
    std::array<CellRoll, N> rows{};
    for (size_t n = 1; n <= N; ++n)
        rows[n - 1] = {static_cast<uint16_t>(cell + n), form, static_cast<uint16_t>(element + n)};
    return rows;
}

// Rows {a, form, ea + n}, {b, form, eb + n} for n = 1 to N.
template <size_t N>
constexpr std::array<CellRoll, 2 * N> Pairs(uint16_t form, uint16_t a, uint16_t ea, uint16_t b,
                                            uint16_t eb) {
    // The cells a and b stay the same for each n because every slot reads them from its own old
    // form; only the elements rise. Pairs<3>(234, 2, 25, 3, 32) gives slot 2 the rows {2, 234, 27}
    // and {3, 234, 34}.
    std::array<CellRoll, 2 * N> rows{};
    for (size_t n = 1; n <= N; ++n) {
        rows[2 * (n - 1)] = {a, form, static_cast<uint16_t>(ea + n)};
        rows[2 * (n - 1) + 1] = {b, form, static_cast<uint16_t>(eb + n)};
    }
    return rows;
}

// --- RollToabu ---------------------------------------------------------------------------

using AbuCells = CellList<
    "2-3, 6, 416, 417>265, 418, 419>266, 420, 422(m1); date 8>7/8; 23, 29>25*, 57>52*, 85, "
    "87-94, 96-97, 99-100, 102, 106-112, 351; code 144 (table 12); 205-207, 222, 224-230, "
    "247-248, 204",
    24>;
constexpr AmountBlock kAbuBlocks[2] = {{174, {153, 154, 155, 156}, {171, 173, 172, 166}},
                                       {199, {178, 179, 180, 181}, {196, 198, 197, 191}}};
constexpr auto kAbuBlockRows = BlockRows(24, kAbuBlocks);
// Cells 592-596 go to elements 1-5 of form 193. Elements 6 and 7 are filled by the first two slots
// of kAttSlots, which sit under the same summary form.
constexpr auto kAbuSummaryFixed = Rising<5>(193, 591, 0);
// Slot 1 fills elements 26 and 33, slot 5 elements 30 and 37; kAttSummarySelected goes on with 31
// and 38.
constexpr auto kAbuSummarySelected = Pairs<5>(193, 7, 25, 8, 32);
using AbuAfter = CellList<"date 655>63/64; date 657>65/66; 649>58; 651>60; 658-661>67-70", 193>;
constexpr Slot kAbuSlots[] = {
    {"toabua", 193, 26, 74, 24, 391, 13274, {624, 658}, "TORCBA", {583, 653}},
    {"toabub", 193, 27, 79, 500, 645, 13290, {625, 659}, "TORCBB", {584, 654}},
    {"toabuc", 193, 28, 84, 501, 646, 13306, {626, 660}, "TORCBC", {585, 655}},
    {"toabud", 193, 29, 89, 502, 647, 13322, {627, 661}, "TORCBD", {586, 656}},
    {"toabue", 193, 30, 94, 503, 648, 13338, {628, 662}, "TORCBE", {587, 657}},
};

// --- RollToacoa --------------------------------------------------------------------------

using CoaCells = CellList<
    "1; date 3>2/3; 8, 33-36, 43, 51>47*, 216-217, 52-62 step 2, 63, 78, 70-73, 218-219, "
    "220(m1), 290, 291>274, 292, 293>275, 295-296, 108, 172-174, 185, 190, 192-197, 171",
    23>;
constexpr AmountBlock kCoaBlocks[2] = {{141, {120, 121, 122, 123}, {138, 140, 139, 133}},
                                       {166, {145, 146, 147, 148}, {163, 165, 164, 158}}};
constexpr auto kCoaBlockRows = BlockRows(23, kCoaBlocks);
constexpr CellRoll kCoaSummaryFixed[] = {{12105, 200, 1}};
constexpr CellRoll kCoaSummarySelected[] = {{2, 200, 14}, {3, 200, 17}};
using CoaAfter = CellList<"date 12135>30/31; 12131>27; 12133>29", 200>;
// The family has a single slot. Summary form 200 also takes the last slot of kAttSlots, from its
// own elements 15 and 16.
constexpr Slot kCoaSlots[] = {
    {"toacoa", 200, 14, 35, 23, 393, 13518, {629, 735}, "TORCCA", {593, 734}},
};

// --- RollToafi ---------------------------------------------------------------------------

using AfiCells = CellList<
    "date 3>2/3; 4-6, 95-104, 83-87, 68>64*, 71>69*, 107-109, 233-238, 240-245, 119-121, 123, "
    "159-160, 111-114, 262-265, 266(m1), 267, 273-275, 220-222; code 166 (table 14); 219",
    26>;
constexpr AmountBlock kAfiBlocks[2] = {{189, {168, 169, 170, 171}, {186, 188, 187, 181}},
                                       {214, {193, 194, 195, 196}, {211, 213, 212, 206}}};
constexpr auto kAfiBlockRows = BlockRows(26, kAfiBlocks);
constexpr auto kAfiSummaryFixed = Rising<5>(231, 661, 0);
constexpr auto kAfiSummarySelected = Pairs<5>(231, 2, 25, 3, 32);
using AfiAfter = CellList<"date 723>61/62; 719>58; 721>60", 231>;
// These slots name a 134 schedule but no 250 schedule, so the 250 base and logical pair keep their
// defaults.
constexpr Slot kAfiSlots[] = {
    {"toafia", 231, 26, 74, 26, 399, 13030, {630, 680}, "TORCFA", {597, 675}, "TOACGA", {508, 931}},
    {"toafib",
     231,
     27,
     79,
     513,
     795,
     13046,
     {631, 681},
     "TORCFB",
     {598, 676},
     "TOACGB",
     {509, 932}},
    {"toafic",
     231,
     28,
     84,
     514,
     668,
     13062,
     {632, 682},
     "TORCFC",
     {599, 677},
     "TOACGC",
     {510, 933}},
    {"toafid",
     231,
     29,
     89,
     515,
     669,
     13078,
     {633, 683},
     "TORCFD",
     {600, 678},
     "TOACGD",
     {511, 934}},
    {"toafie",
     231,
     30,
     94,
     516,
     670,
     13094,
     {634, 684},
     "TORCFE",
     {601, 679},
     "TOACGE",
     {512, 935}},
};

// --- RollToafr ---------------------------------------------------------------------------

using AfrCells = CellList<
    "code 128 (table 11); date 3>2/3; 4*, 5-6, 9-12; code 361-370 (table 15), "
    "code 374-375 (table 15); 380, 387; code 391 (table 15), code 393-394 (table 15), "
    "code 465 (table 15), code 134 (table 15), code 397 (table 15); code 392 (table 16), "
    "code 402 (table 16), code 371-373 (table 16), code 464 (table 16); 462-463; "
    "code 466-467 (table 16); 356-358, 426, 428-432, 434, 377, 437*, 395-396, 398-401, "
    "438-444, 309>303, 313>304, 320>316, 322-332 step 2, 334, 336*, 337, 471*, 58-59, "
    "221-222, 459-460*, 187-192, 194, 236-238, 54, 469-470, 478-479, 485-488, 491(m1), 456*, "
    "209",
    28>;
constexpr AmountBlock kAfrBlocks[2] = {{116, {95, 96, 97, 98}, {113, 115, 114, 108}},
                                       {90, {66, 70, 71, 72}, {87, 89, 88, 82}}};
constexpr auto kAfrBlockRows = BlockRows(28, kAfrBlocks);
constexpr auto kAfrSummaryFixed = Rising<3>(234, 723, 0);
constexpr auto kAfrSummarySelected = Pairs<3>(234, 2, 25, 3, 32);
using AfrAfter = CellList<"date 785>61/62; 781>58; 783>60", 234>;
// The old schedule form of a rental slot, into the slot's first form-40 copy.
constexpr uint16_t kScheduleForm = 40;
using ScheduleHead = CellList<
    "1-4*, 5(m1)*, 6-7(m2)*, 8-11, 5>12(m1)*, 13-14(m2)*, 19-26, 27-28*, 40, 73; "
    "date 261>260/261; 264, 434-435, 440-441, 444, 284-287, 270-273*, 353-360*, 81*, 277-280*",
    kScheduleForm>;
using ScheduleTail = CellList<
    "330-331>380-381*, 333-337>383-387*, 322-323>330-331*, 325-329>333-337*, "
    "314-315>322-323*, 317-321>325-329*, 306-307>314-315*, 309-313>317-321*; 341>306, 367>307, "
    "392>309, 342>310, 396>311, 349>312, 355>313",
    kScheduleForm>;
// The slots that use every optional part: both schedules, the two form-40 copies and an old
// schedule form for the first of those copies.
constexpr Slot kAfrSlots[] = {
    {"toafra",
     234,
     26,
     74,
     28,
     395,
     12786,
     {221, 724},
     "TORCAA",
     {124, 719},
     "TOACAA",
     {134, 896},
     "TOWMIA",
     788,
     {250, 891},
     {40, 888},
     "toansa"},
    {"toafrb",
     234,
     27,
     79,
     517,
     713,
     12802,
     {620, 725},
     "TORCAB",
     {1020, 720},
     "TOACAB",
     {504, 897},
     "TOWMIB",
     844,
     {641, 892},
     {520, 889},
     "toansb"},
    {"toafrc",
     234,
     28,
     84,
     518,
     714,
     12818,
     {621, 726},
     "TORCAC",
     {1021, 721},
     "TOACAC",
     {505, 898},
     "TOWMIC",
     900,
     {642, 893},
     {521, 890},
     "toansc"},
};

// --- RollToafrDE -------------------------------------------------------------------------

using AfrDeCells = CellList<
    "code 241 (table 11); date 3>2/3; 4-6, 48, 60-69, 108-109, 93, 121-130, 141-149, 226, "
    "157>41, 161>42, 169>165, 170-180 step 2, 182*, 184*, 185, 191-194, 339-340*, 315-320, "
    "308-313, 295-297, 341-343, 345-346, 360-361, 362(m1), 156*, 294",
    29>;
constexpr AmountBlock kAfrDeBlocks[2] = {{264, {243, 244, 245, 246}, {261, 263, 262, 256}},
                                         {289, {268, 269, 270, 271}, {286, 288, 287, 281}}};
constexpr auto kAfrDeBlockRows = BlockRows(29, kAfrDeBlocks);
// The offset of 3 continues where kAfrSummaryFixed stops: these two slots are the fourth and fifth
// lines of form 234, so cells 727 and 728 go to elements 4 and 5.
constexpr auto kAfrDeSummaryFixed = Rising<2>(234, 726, 3);
// Elements 29 and 36, then 30 and 37, following the 26-28 and 33-35 that kAfrSummarySelected
// fills.
constexpr auto kAfrDeSummarySelected = Pairs<2>(234, 2, 28, 3, 35);
// Slots four and five of form 234, with a statement form of their own (29 instead of 28). They
// have the 134 and 250 schedules but no form-40 copies.
constexpr Slot kAfrDeSlots[] = {
    {"toafrd",
     234,
     29,
     89,
     29,
     397,
     12834,
     {622, 727},
     "TORCAD",
     {1022, 722},
     "TOACAD",
     {506, 929},
     "TOWMID",
     956,
     {643, 944}},
    {"toafre",
     234,
     30,
     94,
     519,
     715,
     12850,
     {623, 728},
     "TORCAE",
     {1023, 723},
     "TOACAE",
     {507, 930},
     "TOWMIE",
     1012,
     {644, 945}},
};

// --- RollToapr ---------------------------------------------------------------------------

using AprCells = CellList<
    "date 7>6/7; 2-3, 11>12, 12>270, 14, 28, 82-85, 34>30, 87-88, 90-91, 93-94, 96, 100*, "
    "101-104, 217, 219-224, 107*, 108, 212-213, 214>283, 215, 216>284, 199-201, 347, 362(m1); "
    "code 140 (table 12); 366-367, 198",
    44>;
constexpr AmountBlock kAprBlocks[2] = {{168, {147, 148, 149, 150}, {165, 167, 166, 160}},
                                       {193, {172, 173, 174, 175}, {190, 192, 191, 185}}};
constexpr auto kAprBlockRows = BlockRows(44, kAprBlocks);
constexpr auto kAprSummaryFixed = Rising<5>(268, 1068, 0);
constexpr auto kAprSummarySelected = Pairs<5>(268, 6, 25, 7, 32);
using AprAfter = CellList<"date 1130>61/62; 1126>58; 1128>60", 268>;
constexpr Slot kAprSlots[] = {
    {"toapra", 268, 26, 74, 44, 401, 12542, {635, 703}, "TORCPA", {607, 698}},
    {"toaprb", 268, 27, 79, 522, 690, 12558, {636, 704}, "TORCPB", {608, 699}},
    {"toaprc", 268, 28, 84, 523, 691, 12574, {637, 705}, "TORCPC", {609, 700}},
    {"toaprd", 268, 29, 89, 524, 692, 12590, {638, 706}, "TORCPD", {610, 701}},
    {"toapre", 268, 30, 94, 525, 693, 12606, {639, 707}, "TORCPE", {611, 702}},
};

// --- RollToatt and RollToattEToH ---------------------------------------------------------

using AttCells = CellList<
    "1; date 3>2/3; 20-27, 43-54, 68>64*, 65-67, 69-81 step 2, 70-82 step 2*, 83*, 84, 89-92, "
    "266; blocks; 195, 252-254, 265, 268, 271, 272*, 273-278, 283, 287, 296-297*, 308(m1), "
    "311-313, 316-319, 320*",
    405>;
constexpr AmountBlock kAttBlocks[2] = {{222, {201, 202, 203, 204}, {219, 221, 220, 214}},
                                       {247, {226, 227, 228, 229}, {244, 246, 245, 239}}};
constexpr auto kAttBlockRows = BlockRows(405, kAttBlocks);
// Slots 1, 2 under 193; 3, 4 under 268; 5 under 200.
constexpr CellRoll kAttSummaryFixed[] = {
    {597, 193, 6}, {598, 193, 7}, {1074, 268, 6}, {1075, 268, 7}, {12106, 200, 2}};
// Two rows per slot in the order of kAttSlots, written out by hand because the summary form
// changes between slots and Pairs takes only one form. Slot 3 uses the fifth and sixth rows, {2,
// 268, 31} and {3, 268, 38}.
constexpr CellRoll kAttSummarySelected[] = {
    {7, 193, 31}, {8, 193, 38}, {7, 193, 32}, {8, 193, 39}, {2, 268, 31},
    {3, 268, 38}, {2, 268, 32}, {3, 268, 39}, {2, 200, 20}, {3, 200, 23},
};
// The summary form is a property of the slot, not of the step: one run of this family writes lines
// into forms 193, 268 and 200.
constexpr Slot kAttSlots[] = {
    {"toatta", 193, 31, 99, 405, 409, 13420, {826, 835}, "TORCBF", {816, 846}},
    {"toattb", 193, 32, 104, 801, 843, 13502, {827, 836}, "TORCBG", {815, 845}},
    {"toattc", 268, 31, 99, 802, 844, 12688, {832, 894}, "TORCPF", {822, 872}},
    {"toattd", 268, 32, 104, 803, 853, 12770, {833, 895}, "TORCPG", {821, 873}},
    {"toatti", 200, 15, 16, 807, 857, 13600, {834, 957}, "TORCCF", {823, 956}},
};

using AtteCells = CellList<
    "1; date 3>2/3; 20-27, 43-54, 68>64*, 65-67, 69-81 step 2, 70-82 step 2*, 83*, 84, 89-92, "
    "266; blocks; 195, 252-254, 265, 268, 271, 272*, 273-278, 283, 287, 296-297*, "
    "299>308(m1), 311-313, 316-319, 320*, 315>348, 314>349",
    406>;
// The block numbers are those of kAttBlocks; only the form that receives them differs, 406 instead
// of 405. A change to kAttBlocks therefore alters both families.
constexpr auto kAtteBlockRows = BlockRows(406, kAttBlocks);
// Slots 1, 2 under 234; 3, 4 under 231.
constexpr CellRoll kAtteSummaryFixed[] = {
    {729, 234, 6}, {730, 234, 7}, {667, 231, 6}, {668, 231, 7}};
constexpr CellRoll kAtteSummarySelected[] = {
    {2, 234, 31}, {3, 234, 38}, {2, 234, 32}, {3, 234, 39},
    {2, 231, 31}, {3, 231, 38}, {2, 231, 32}, {3, 231, 39},
};
// The order, two slots under 234 and then two under 231, must stay that of kAtteSummaryFixed and
// kAtteSummarySelected.
constexpr Slot kAtteSlots[] = {
    {"toatte",
     234,
     31,
     99,
     406,
     410,
     12932,
     {830, 943},
     "TORCAF",
     {820, 941},
     "TOACAF",
     {847, 839}},
    {"toattf",
     234,
     32,
     104,
     804,
     854,
     13014,
     {831, 942},
     "TORCAG",
     {819, 940},
     "TOACAG",
     {848, 840}},
    {"toattg",
     231,
     31,
     99,
     805,
     855,
     13176,
     {828, 961},
     "TORCFF",
     {818, 959},
     "TOACGF",
     {851, 841}},
    {"toatth",
     231,
     32,
     104,
     806,
     855,
     13258,
     {829, 960},
     "TORCFG",
     {817, 958},
     "TOACGG",
     {852, 842}},
};

// --- The steps ---------------------------------------------------------------------------

constexpr Step kAbu{.name = "RollToabu",
                    .slots = kAbuSlots,
                    .skipCell = 9,
                    .statementForm = 24,
                    .companionForm = 391,
                    .cells = AbuCells::Rows(),
                    .listSteps = AbuCells::Steps(),
                    .blocks = kAbuBlocks,
                    .blockRows = kAbuBlockRows,
                    .summaryFixed = kAbuSummaryFixed,
                    .summarySelected = kAbuSummarySelected,
                    .amountRowElement = 61,
                    .classElement = 80,
                    .afterForm = 193,
                    .after = AbuAfter::Rows(),
                    .afterSteps = AbuAfter::Steps()};
// The shared routines get copy 1 as the parent through fixedParentCopy, while the statement's own
// cells still go into the copy that was linked for the slot.
constexpr Step kCoa{.name = "RollToacoa",
                    .slots = kCoaSlots,
                    .skipCell = 294,
                    .statementForm = 23,
                    .companionForm = 393,
                    .cells = CoaCells::Rows(),
                    .listSteps = CoaCells::Steps(),
                    .blocks = kCoaBlocks,
                    .blockRows = kCoaBlockRows,
                    .summaryFixed = kCoaSummaryFixed,
                    .summarySelected = kCoaSummarySelected,
                    .amountRowElement = 106,
                    .classElement = 23,
                    .fixedParentCopy = 1,
                    .afterForm = 200,
                    .after = CoaAfter::Rows(),
                    .afterSteps = CoaAfter::Steps()};
constexpr Step kAfi{.name = "RollToafi",
                    .slots = kAfiSlots,
                    .skipCell = 8,
                    .statementForm = 26,
                    .companionForm = 399,
                    .cells = AfiCells::Rows(),
                    .listSteps = AfiCells::Steps(),
                    .blocks = kAfiBlocks,
                    .blockRows = kAfiBlockRows,
                    .summaryFixed = kAfiSummaryFixed,
                    .summarySelected = kAfiSummarySelected,
                    .amountRowElement = 27,
                    .classElement = 26,
                    .schedule134Element = 53,
                    .afterForm = 231,
                    .after = AfiAfter::Rows(),
                    .afterSteps = AfiAfter::Steps()};
constexpr Step kAfr{.name = "RollToafr",
                    .slots = kAfrSlots,
                    .skipCell = 8,
                    .statementForm = 28,
                    .companionForm = 395,
                    .cells = AfrCells::Rows(),
                    .listSteps = AfrCells::Steps(),
                    .blocks = kAfrBlocks,
                    .blockRows = kAfrBlockRows,
                    .summaryFixed = kAfrSummaryFixed,
                    .summarySelected = kAfrSummarySelected,
                    .amountRowElement = 280,
                    .classElement = 279,
                    .schedule134Element = 390,
                    .schedule250Element = 309,
                    .afterForm = 234,
                    .after = AfrAfter::Rows(),
                    .afterSteps = AfrAfter::Steps()};
// No after part here: the cells of form 234 that follow the slots are written by kAfr, which has
// the same summary form.
constexpr Step kAfrDe{.name = "RollToafrDE",
                      .slots = kAfrDeSlots,
                      .skipCell = 8,
                      .statementForm = 29,
                      .companionForm = 397,
                      .cells = AfrDeCells::Rows(),
                      .listSteps = AfrDeCells::Steps(),
                      .blocks = kAfrDeBlocks,
                      .blockRows = kAfrDeBlockRows,
                      .summaryFixed = kAfrDeSummaryFixed,
                      .summarySelected = kAfrDeSummarySelected,
                      .amountRowElement = 44,
                      .classElement = 43,
                      .schedule134Element = 323,
                      .schedule250Element = 157};
constexpr Step kApr{.name = "RollToapr",
                    .slots = kAprSlots,
                    .skipCell = 8,
                    .statementForm = 44,
                    .companionForm = 401,
                    .cells = AprCells::Rows(),
                    .listSteps = AprCells::Steps(),
                    .blocks = kAprBlocks,
                    .blockRows = kAprBlockRows,
                    .summaryFixed = kAprSummaryFixed,
                    .summarySelected = kAprSummarySelected,
                    .amountRowElement = 54,
                    .classElement = 77,
                    .afterForm = 268,
                    .after = AprAfter::Rows(),
                    .afterSteps = AprAfter::Steps()};
// The cell list of this family contains "blocks", so the two amount blocks run in the middle of
// the list and not after it. Its slots lie under three summary forms, and no after part is given.
constexpr Step kAtt{.name = "RollToatt",
                    .slots = kAttSlots,
                    .skipCell = 267,
                    .statementForm = 405,
                    .companionForm = 409,
                    .cells = AttCells::Rows(),
                    .listSteps = AttCells::Steps(),
                    .blocks = kAttBlocks,
                    .blockRows = kAttBlockRows,
                    .summaryFixed = kAttSummaryFixed,
                    .summarySelected = kAttSummarySelected,
                    .amountRowElement = 29,
                    .classElement = 28};
constexpr Step kAtte{.name = "RollToattEToH",
                     .slots = kAtteSlots,
                     .skipCell = 267,
                     .statementForm = 406,
                     .companionForm = 410,
                     .cells = AtteCells::Rows(),
                     .listSteps = AtteCells::Steps(),
                     .blocks = kAttBlocks,
                     .blockRows = kAtteBlockRows,
                     .summaryFixed = kAtteSummaryFixed,
                     .summarySelected = kAtteSummarySelected,
                     .amountRowElement = 29,
                     .classElement = 28,
                     .schedule134Element = 283};

// Read only by CountTables and MakeTables. A step left out here would still run through kRoutines,
// but its rows would be absent from the tables for the model check.
constexpr const Step* kSteps[] = {&kAbu, &kCoa, &kAfi, &kAfr, &kAfrDe, &kApr, &kAtt, &kAtte};

// --- The common algorithm ----------------------------------------------------------------

void RunBlock(RollContext& context, uint16_t form, const AmountBlock& block,
              std::span<const CellRoll> rows) {
    // An exact comparison: the smallest amount other than 0 in the test cell, negative ones
    // included, leaves the whole block unwritten.
    if (ReadOldAmount(context, block.test) != 0.0)
        return;
    // `rows` holds this block's eight rows only: the first four are plain copies and the other
    // four are the terms of the sum.
    ApplyCellRolls(context, rows.first(4));
    // The old amount of terms[0] is itself the first term, so the result replaces that element
    // with old A + B - C - D and does not depend on what was written to it before.
    SetNewAmount(context, form, block.terms[0], SumOf(context, {rows.subspan(4, 4), "++--"}));
}

void RunBlocks(RollContext& context, const Step& step) {
    // The 16 rows of BlockRows are halved, 0-7 and 8-15, to match blocks[0] and blocks[1]. Each
    // block has its own test, so one may be written while the other is left out.
    RunBlock(context, step.statementForm, step.blocks[0], step.blockRows.first(8));
    RunBlock(context, step.statementForm, step.blocks[1], step.blockRows.subspan(8, 8));
}

// Turns the code held in an old cell into its text from the given table and stores that in the
// element of the same number; a code step has no way to name a different element.
void PutCodeText(RollContext& context, uint16_t form, uint16_t cell, uint16_t table) {
    char text[kOldTextSize];
    ReadOldText(context, cell, text);
    // Text that does not begin with a number gives code 0, which is looked up like any other.
    const auto code = static_cast<int16_t>(std::atoi(text));
    // The buffer still holds the old code. It is emptied first so that a look-up that writes
    // nothing stores an empty text and not the bare code.
    text[0] = '\0';
    (void)LookupCodeText(text, sizeof text, code, table);
    SetNewText(context, form, cell, text);
}

// The list's steps in order, the rows taken from `rows` as the Cells steps say; returns
// whether the blocks ran within it.
bool RunList(RollContext& context, const Step* step, uint16_t form, std::span<const CellRoll> rows,
             std::span<const ListStep> steps) {
    // Index of the first row not yet used. Only Cells steps move it; dates and codes carry their
    // cell numbers in the step itself. The counts of the Cells steps together must not exceed the
    // number of rows, as subspan does not check.
    size_t next = 0;
    bool blocks = false;
    for (const ListStep& s : steps) {
        switch (s.op) {
            case ListOp::Cells:
                ApplyCellRolls(context, rows.subspan(next, s.a));
                next += s.a;
                break;
            case ListOp::Date:
                // One old date cell feeds two elements: "date 8>7/8" reads cell 8 and writes
                // elements 7 and 8, so old cell 7 is not read for it.
                RollDateCells(context, ReadOldWhole(context, s.a), form, s.b, s.c);
                break;
            case ListOp::Code:
                PutCodeText(context, form, s.a, s.b);
                break;
            case ListOp::Blocks:
                // The lists for the summary cells after the slots and for form 40 are run with a
                // null step, as they have no blocks of their own.
                if (step != nullptr)
                    RunBlocks(context, *step);
                blocks = true;
                break;
        }
    }
    // True tells RollSlot that the blocks had their place within the list, so that it does not run
    // them a second time.
    return blocks;
}

// The rental slot's old schedule form into its own form-40 copy (the first of the two the slot
// made), unless the old form is absent or marked "X" in its cell 18.
void RollRentalSchedules(RollContext& context, const Slot& slot, uint16_t fortyCopy) {
    // The order of the tests matters: SelectOldForm changes which old form the following reads
    // refer to, so it is reached only when there is a name and a copy to fill.
    if (slot.schedules == nullptr || fortyCopy == 0 || !SelectOldForm(context, slot.schedules))
        return;
    char mark[kOldTextSize];
    ReadOldText(context, 18, mark);
    if (std::strcmp(mark, "X") == 0)
        return;
    // The setters take a form and an element but no copy, so the wanted copy has to be selected
    // first. The slot's second form-40 copy was linked after this one.
    context.Forms().SelectCopy(kScheduleForm, fortyCopy);
    RunList(context, nullptr, kScheduleForm, ScheduleHead::Rows(), ScheduleHead::Steps());
    // Elements 17 and 446 get fixed texts, not old values. They are written only for a schedule
    // that is really rolled, after the check of cell 18 above.
    SetNewText(context, kScheduleForm, 17, "X");
    SetNewText(context, kScheduleForm, 446, "N");
    // Many tail rows move values to other elements: old cells 330-331 go to 380-381 while old
    // cells 322-323 go to 330-331. The values come from the old form, so filling element 330 does
    // not disturb what was read from cell 330.
    RunList(context, nullptr, kScheduleForm, ScheduleTail::Rows(), ScheduleTail::Steps());
}

// A new copy of form 40 linked from the summary element; its copy number (0 when none).
uint16_t LinkScheduleCopy(RollContext& context, uint16_t summaryForm, uint16_t element,
                          uint16_t logical) {
    // Filled by LinkCopyEx; its copy number is used only when the call reports success.
    KJumpInfoEx made;
    if (!LinkCopyEx(&made, &context.Pages(), KJumpInfoEx(summaryForm, 0, element, 0),
                    KJumpInfoEx(kScheduleForm, 0, 0, 0), logical))
        return 0;
    return made.wCopy;
}

// Rolls slot n, counted from 1. The old statement form is selected first and stays the source of
// the cells, blocks and summary pair below, so work that selects another old form has to come
// after them.
void RollSlot(RollContext& context, const Step& step, size_t n) {
    const Slot& slot = step.slots[n - 1];
    if (!SelectOldForm(context, slot.oldForm))
        return;
    char skip[kOldTextSize];
    ReadOldText(context, step.skipCell, skip);
    // Only the exact lower-case texts count; "Y" or "yes" would not leave the slot out. The test
    // stands before any linking, so a marked slot makes no new copies.
    if (std::strcmp(skip, "y") == 0 || std::strcmp(skip, "o") == 0)
        return;
    // Goes in as a position on the summary form and comes back as the copy found or added, which
    // is why its form and copy number are checked afterwards and not the return value.
    KJumpInfoEx companion(slot.summaryForm, 0, slot.companionElement, 0);
    (void)FindOrAddLinkedCopy(context, companion, slot.summaryForm, step.companionForm,
                              slot.companionLogical);
    // Starts out naming the summary form too, so a call that leaves it unchanged fails the
    // comparison with step.statementForm below.
    KJumpInfoEx statement(slot.summaryForm, 0, slot.statementElement, 0);
    (void)FindOrAddLinkedCopy(context, statement, slot.summaryForm, step.statementForm,
                              slot.statementLogical);
    // Without its own copy the statement would be written into another slot's: left out.
    if (statement.wForm != step.statementForm || statement.wCopy == 0)
        return;
    // Everything written to the statement form from here on goes to the selected copy, so this
    // must precede RunList and RunBlocks.
    context.Forms().SelectCopy(step.statementForm, statement.wCopy);
    // A companion that could not be linked does not stop the slot: its copy is just not selected
    // and the statement is still rolled.
    if (companion.wForm == step.companionForm && companion.wCopy != 0)
        context.Forms().SelectCopy(step.companionForm, companion.wCopy);
    // The rental slots link two schedule copies; the first is the one the old schedule fills.
    uint16_t fortyCopy = 0;
    // Only the slots of kAfrSlots give these numbers. For the others fortyCopy stays 0, which also
    // makes RollRentalSchedules return at once.
    if (slot.fortyLogical[0] != 0) {
        // The linking elements follow the slot number: slot 1 uses 69 and 109, slot 3 uses 71 and
        // 111. Only the first copy's number is kept.
        fortyCopy = LinkScheduleCopy(context, slot.summaryForm, static_cast<uint16_t>(n + 68),
                                     slot.fortyLogical[0]);
        (void)LinkScheduleCopy(context, slot.summaryForm, static_cast<uint16_t>(n + 108),
                               slot.fortyLogical[1]);
    }
    // A list with a "blocks" entry has already run them at that point; for the other families they
    // follow the last cell of the list.
    if (!RunList(context, &step, step.statementForm, step.cells, step.listSteps))
        RunBlocks(context, step);
    // One row per slot. MakeTables lists these rows as Fixed with no form name, unlike the pair
    // after them, which belongs to the slot's selected old form.
    ApplyCellRolls(context, step.summaryFixed.subspan(n - 1, 1));
    // Slot n owns rows 2(n - 1) and the next: for n = 3 these are rows 4 and 5.
    ApplyCellRolls(context, step.summarySelected.subspan(2 * (n - 1), 2));
    const uint16_t copy = step.fixedParentCopy != 0 ? step.fixedParentCopy : statement.wCopy;
    // The three kinds of follow-up work get the same statement form, companion form and parent
    // copy, and differ in the element they hang from and in the slot's pair of logical numbers.
    AddLinkedAmountRow(context, slot.amountBase, step.statementForm, step.companionForm,
                       step.amountRowElement, copy, slot.amountLogical[0], slot.amountLogical[1]);
    RollCcaClasses(context, slot.classKey, step.statementForm, step.companionForm,
                   step.classElement, copy, slot.classLogical[0], slot.classLogical[1]);
    if (slot.schedule134 != nullptr)
        RollForm134Schedule(context, slot.schedule134, 0, step.statementForm, step.companionForm,
                            step.schedule134Element, copy, slot.schedule134Logical[0],
                            slot.schedule134Logical[1]);
    // Unlike the 134 schedule, which is given 0 in this place, this one needs a base number of its
    // own per slot: 788 for "toafra", 844 for "toafrb".
    if (slot.schedule250 != nullptr)
        RollForm250Schedule(context, slot.schedule250, slot.schedule250Base, step.statementForm,
                            step.companionForm, step.schedule250Element, copy,
                            slot.schedule250Logical[0], slot.schedule250Logical[1]);
    // Comes last because it selects the slot's old schedule form, after which the old statement's
    // cells would no longer be the ones read.
    RollRentalSchedules(context, slot, fortyCopy);
}

void RollStep(RollContext& context, const Step& step) {
    // n counts from 1 because the element formulas (n + 68, n + 108) and the rows from Rising and
    // Pairs are numbered that way. A slot that returns early does not stop the later ones.
    for (size_t n = 1; n <= step.slots.size(); ++n)
        RollSlot(context, step, n);
    // Runs once per step, not per slot, and with a null step because only a statement has amount
    // blocks.
    if (!step.afterSteps.empty())
        RunList(context, nullptr, step.afterForm, step.after, step.afterSteps);
}

// A RollRoutine entry takes a function with the context as its only argument, so each step gets a
// small function that binds its table.
void RollToabu(RollContext& context) {
    RollStep(context, kAbu);
}
void RollToacoa(RollContext& context) {
    RollStep(context, kCoa);
}
void RollToafi(RollContext& context) {
    RollStep(context, kAfi);
}
void RollToafr(RollContext& context) {
    RollStep(context, kAfr);
}
void RollToafrDE(RollContext& context) {
    RollStep(context, kAfrDe);
}
void RollToapr(RollContext& context) {
    RollStep(context, kApr);
}
void RollToatt(RollContext& context) {
    RollStep(context, kAtt);
}
void RollToattEToH(RollContext& context) {
    RollStep(context, kAtte);
}

constexpr RollRoutine kRoutines[] = {
    {"RollToabu", RollToabu}, {"RollToacoa", RollToacoa},       {"RollToafi", RollToafi},
    {"RollToafr", RollToafr}, {"RollToafrDE", RollToafrDE},     {"RollToapr", RollToapr},
    {"RollToatt", RollToatt}, {"RollToattEToH", RollToattEToH},
};

// For the model check: per slot the statement's cells, its blocks and its summary cells read
// from the slot's old form; per step the fixed summary cells and those after the slots; the
// rental slots' schedule forms.
constexpr size_t CountTables() {
    // Must agree with MakeTables: three tables per slot, two per step and two more per rental
    // slot. The 30 slots and 8 steps give 90 + 16, and the 3 rental slots add 6, so 112 in all.
    size_t n = 0;
    for (const Step* step : kSteps)
        n += 3 * step->slots.size() + 2;
    return n + 2 * std::size(kAfrSlots);
}

// Evaluated at compile time for kTables. Filling more entries than CountTables allows would
// therefore not compile, but filling fewer would pass and leave blank entries at the end.
constexpr std::array<CellRollTable, CountTables()> MakeTables() {
    std::array<CellRollTable, CountTables()> tables{};
    size_t t = 0;
    for (const Step* step : kSteps) {
        for (size_t n = 1; n <= step->slots.size(); ++n) {
            const char* form = step->slots[n - 1].oldForm;
            // Holds only the rows used by Cells steps. The cells of dates and codes are in
            // listSteps and do not show up in these tables.
            tables[t++] = {step->name, form, OldCellSource::SelectedForm, step->cells};
            tables[t++] = {step->name, form, OldCellSource::SelectedForm, step->blockRows};
            tables[t++] = {step->name, form, OldCellSource::SelectedForm,
                           step->summarySelected.subspan(2 * (n - 1), 2)};
        }
        tables[t++] = {step->name, nullptr, OldCellSource::Fixed, step->summaryFixed};
        // Added even when a step has no after part. The empty span keeps the count at two per
        // step, as CountTables assumes.
        tables[t++] = {step->name, nullptr, OldCellSource::Fixed, step->after};
    }
    for (const Slot& slot : kAfrSlots) {
        // These name the old schedule form, not the statement, since RollRentalSchedules selects
        // it before it reads the rows.
        tables[t++] = {"RollToafr", slot.schedules, OldCellSource::SelectedForm,
                       ScheduleHead::Rows()};
        tables[t++] = {"RollToafr", slot.schedules, OldCellSource::SelectedForm,
                       ScheduleTail::Rows()};
    }
    return tables;
}

constexpr auto kTables = MakeTables();

}  // namespace

// The span refers to a constant of this file that lasts as long as the program, so the caller may
// keep it.
std::span<const RollRoutine> StatementRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> StatementTables() {
    return kTables;
}
