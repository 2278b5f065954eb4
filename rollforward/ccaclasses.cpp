// The capital cost classes of a statement and the assets of each class.

#include "rollforward/ccaclasses.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/clientfile.h"
#include "engine/dbfcursor.h"
#include "engine/enginehooks.h"
#include "engine/scriptbuiltins.h"
#include "engine/scriptcontext.h"
#include "engine/tempcells.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/relation.h"
#include "rollforward/amountsums.h"
#include "rollforward/rollshared.h"

namespace {

// Turns each class record of one statement into a class copy under a shared summary copy, and the
// asset records of that class into copies below it. Each class handler takes the same path: select
// the table and its map, move the record into the old cells, test whether the class is carried,
// get the summary, link a new copy, and only then fill its elements. The selected table, the
// loaded map, the cursors' filter rules and the selected form copies are shared state. The asset
// walks therefore put the cca map back and drop their own rule before the class walk goes on.
constexpr uint16_t kSummaryForm = 124;
constexpr uint16_t kPassengerForm = 270;  // class 10.1
constexpr uint16_t kLeaseForm = 244;      // class 13
constexpr uint16_t kClassForm = 198;      // any other class
constexpr uint16_t kLeaseAssetsForm = 139;
// Holds no assets of its own: the copies of form 228 made under form 139 are linked here a second
// time.
constexpr uint16_t kLeaseAssetsTwinForm = 141;
constexpr uint16_t kLeaseAssetForm = 228;
constexpr uint16_t kAssetsForm = 138;
constexpr uint16_t kAssetForm = 227;

// The elements of the class copies where their assets hang.
constexpr uint16_t kLeaseAssetsElement = 27;
constexpr uint16_t kAssetsElement = 32;

// The filter rules of the compiled table rules: the classes of the statement named by the
// default name, the assets of the current class 13, of the current other class.
constexpr int16_t kStatementClassesRule = 2;
// This rule and the next are set on the asset cursor, the one above on the cca cursor, so a class
// walk and an asset walk can be nested.
constexpr int16_t kOtherAssetsRule = 3;
constexpr int16_t kLeaseAssetsRule = 5;

// The script context's table slots as the built-ins count them (from 1): the asset table is
// slot 1 and the cca table slot 2 (its slots 0 and 1 counted from 0).
constexpr int kAssetSlot = 1;
constexpr int kCcaSlot = 2;

constexpr CellRoll kPassengerCells[] = {
    {6801, kPassengerForm, 12}, {6802, kPassengerForm, 24}, {6803, kPassengerForm, 25},
    {6807, kPassengerForm, 27}, {6808, kPassengerForm, 30}, {6851, kPassengerForm, 28},
    {6852, kPassengerForm, 29}, {6833, kPassengerForm, 3},  {6835, kPassengerForm, 14},
};

// The trailing 1 in the last row asks for the copy override on element 26 as well as the value.
constexpr CellRoll kLeaseCells[] = {
    {11349, kLeaseForm, 12},
    {11352, kLeaseForm, 24},
    {11353, kLeaseForm, 25},
    {11410, kLeaseForm, 26, CellReading::Copy, 1},
};

// Both rows name element 3 because they are terms of one sum, not two copies: PutSums stores the
// total in the element of the first row.
constexpr CellRoll kLeaseClassCost[] = {
    {11378, kLeaseForm, 3, CellReading::Amount},
    {11386, kLeaseForm, 3, CellReading::Amount},
};
constexpr CellRoll kLeaseClassClaim[] = {
    {11380, kLeaseForm, 14, CellReading::Amount},
    {11388, kLeaseForm, 14, CellReading::Amount},
};

// Cell 3470 is listed twice on purpose: it fills element 3, with the override, and element 8,
// without it.
constexpr CellRoll kLeaseAssetCells[] = {
    {3465, kLeaseAssetForm, 11},
    {3463, kLeaseAssetForm, 1},
    {3470, kLeaseAssetForm, 3, CellReading::Copy, 1},
    {3470, kLeaseAssetForm, 8},
};
constexpr CellRoll kLeaseAssetCost[] = {
    {3474, kLeaseAssetForm, 5, CellReading::Amount},
    {3478, kLeaseAssetForm, 5, CellReading::Amount},
};
constexpr CellRoll kLeaseAssetClaim[] = {
    {3476, kLeaseAssetForm, 10, CellReading::Amount},
    {3480, kLeaseAssetForm, 10, CellReading::Amount},
};
// Elements 2 and 7 are compared with each other after this list is applied, so both must be filled
// from here first.
constexpr CellRoll kLeaseAssetTerms[] = {
    {3466, kLeaseAssetForm, 2},
    {3468, kLeaseAssetForm, 7},
};

constexpr CellRoll kClassNameCells[] = {
    {2463, kClassForm, 2},
    {2467, kClassForm, 12},
};
constexpr CellRoll kClassCells[] = {
    {2469, kClassForm, 1, CellReading::Copy, 1},
    {2497, kClassForm, 40, CellReading::Copy, 1},
    {2470, kClassForm, 24},
    {2498, kClassForm, 25},
};
constexpr CellRoll kClassBalance[] = {
    {2471, kClassForm, 3, CellReading::Amount}, {2472, kClassForm, 3, CellReading::Amount},
    {2473, kClassForm, 3, CellReading::Amount}, {2474, kClassForm, 3, CellReading::Amount},
    {2475, kClassForm, 3, CellReading::Amount}, {2476, kClassForm, 3, CellReading::Amount},
    {2535, kClassForm, 3, CellReading::Amount}, {2481, kClassForm, 3, CellReading::Amount},
};
constexpr CellRoll kClassClaimBalance[] = {
    {2499, kClassForm, 14, CellReading::Amount}, {2500, kClassForm, 14, CellReading::Amount},
    {2501, kClassForm, 14, CellReading::Amount}, {2502, kClassForm, 14, CellReading::Amount},
    {2503, kClassForm, 14, CellReading::Amount}, {2504, kClassForm, 14, CellReading::Amount},
    {2536, kClassForm, 14, CellReading::Amount}, {2509, kClassForm, 14, CellReading::Amount},
};

constexpr CellRoll kAssetCells[] = {
    {3446, kAssetForm, 2},  {3448, kAssetForm, 5},  {3447, kAssetForm, 8},  {3444, kAssetForm, 4},
    {3445, kAssetForm, 9},  {3450, kAssetForm, 10}, {3454, kAssetForm, 12}, {3455, kAssetForm, 14},
    {3456, kAssetForm, 16}, {3457, kAssetForm, 17},
};

constexpr SignedSum kLeaseClassSums[] = {{kLeaseClassCost, "+-"}, {kLeaseClassClaim, "+-"}};
constexpr SignedSum kLeaseAssetSums[] = {{kLeaseAssetCost, "++"}, {kLeaseAssetClaim, "++"}};
// Signs pair with rows by position: element 3 gets 2471 - 2472 + 2473 + 2474 - 2475 + 2476 - 2535
// - 2481. A row added or moved needs the same change in the string, as SumOf takes its length from
// the rows alone.
constexpr SignedSum kClassSums[] = {{kClassBalance, "+-++-+--"}, {kClassClaimBalance, "+-++-+--"}};

// The routines below use the lists directly and never read this table. A new list has to be
// entered here too, or CcaClassTables will not report it.
constexpr CellRollTable kTables[] = {
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kPassengerCells},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseCells},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseClassCost},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseClassClaim},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseAssetCells},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseAssetCost},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseAssetClaim},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kLeaseAssetTerms},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kClassNameCells},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kClassCells},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kClassBalance},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kClassClaimBalance},
    {"RollCcaClasses", nullptr, OldCellSource::Fixed, kAssetCells},
};

bool TextIs(const char* text, const char* a, const char* b) {
    return std::strcmp(text, a) == 0 || std::strcmp(text, b) == 0;
}

// An old text cell marking a class as not carried: "O" or "Y" exactly.
bool MarkedNotCarried(RollContext& context, uint32_t cell) {
    char text[kOldTextSize];
    ReadOldText(context, cell, text);
    // The whole text has to match, so a longer word beginning with one of these letters leaves the
    // class carried.
    return TextIs(text, "O", "Y");
}

// The current table of the script context, with the named cell field map loaded into the
// current map slot and bound to it.
void SelectTableWithMap(int slot, const char* map) {
    (void)engine::SelectTableSlot(slot, 0);
    (void)engine::DbLoadMap(engine::NewStringTemp(map));
    // The map name is passed in a temp, so the temps are reset only after the load has used it.
    engine::ResetTemps();
}

void SelectNew(RollContext& context, const KJumpInfoEx& key) {
    // The calls that fill elements name a form and an element but no copy, so what they write to
    // depends on this selection.
    context.Forms().SelectCopy(key.wForm, key.wCopy);
}

// A new copy of `form` under a new jump of the parent copy, selected: false (nothing made)
// when the link cannot be made.
bool AddJumpCopy(RollContext& context, uint16_t parentForm, uint16_t parentCopy, uint16_t form,
                 KJumpInfoEx& made) {
    // The child key goes in with copy 0, and `made` comes back with the number of the new copy,
    // which callers use as the parent for the next level.
    if (!AddJump(&made, &context.Pages(), KJumpInfoEx(parentForm, parentCopy, 0, 0),
                 KJumpInfoEx(form, 0, 0, 0)))
        return false;
    SelectNew(context, made);
    return true;
}

// The record's class and rate into elements 2 and 1 of the class copy.
void PutClassAndRate(RollContext& context, const engine::DbfCursor& cca, uint16_t form) {
    char text[kOldTextSize];
    (void)cca.GetFieldText(text, sizeof text, "class");
    SetNewText(context, form, 2, text);
    (void)cca.GetFieldText(text, sizeof text, "f_rate");
    // atof gives 0 for a text that does not start with a number, so a blank rate is stored as 0.
    SetNewAmount(context, form, 1, std::atof(text));
}

// One summary copy per call, made at the first class carried.
class Summary {
public:
    // Only stores the arguments; nothing is linked until Copy is called. The context is kept by
    // reference and must outlive this object.
    Summary(RollContext& context, uint16_t firstParentForm, uint16_t secondParentForm,
            uint16_t parentElement, uint16_t parentCopy, uint16_t firstLogicalForm,
            uint16_t secondLogicalForm)
        : context_(context),
          firstParentForm_(firstParentForm),
          secondParentForm_(secondParentForm),
          parentElement_(parentElement),
          parentCopy_(parentCopy),
          firstLogicalForm_(firstLogicalForm),
          secondLogicalForm_(secondLogicalForm) {}

    // The summary's copy number, made when needed; 0 when it cannot be linked (the classes
    // then have nothing to hang from and are not carried).
    uint16_t Copy() {
        // Tests the attempt and not the number, so a failed link is not tried again for each
        // further class: they all get 0 at once.
        if (tried_)
            return copy_;
        tried_ = true;
        KJumpInfoEx made;
        if (!LinkCopyEx(&made, &context_.Pages(),
                        KJumpInfoEx(firstParentForm_, parentCopy_, parentElement_, 0),
                        KJumpInfoEx(kSummaryForm, 0, 0, 0), firstLogicalForm_))
            return 0;
        copy_ = made.wCopy;
        SelectNew(context_, made);
        // The result is ignored, so a failure here does not stop the classes. They hang from the
        // first summary only, whose number is already in copy_.
        if (secondParentForm_ != 0)
            (void)LinkCopyEx(nullptr, &context_.Pages(),
                             KJumpInfoEx(secondParentForm_, parentCopy_, parentElement_, 0),
                             KJumpInfoEx(kSummaryForm, 0, 0, 0), secondLogicalForm_);
        return copy_;
    }

private:
    RollContext& context_;
    uint16_t firstParentForm_, secondParentForm_, parentElement_, parentCopy_;
    uint16_t firstLogicalForm_, secondLogicalForm_;
    // Tells "not tried yet" from "tried and failed", since copy_ is 0 in both cases.
    bool tried_ = false;
    uint16_t copy_ = 0;
};

// Walks a cursor from its first accepted record; the walk ends at the table's end, and never
// takes more steps than the table has records, whatever a damaged count says.
template <typename Visit>
void WalkRecords(engine::DbfCursor& cursor, Visit visit) {
    uint32_t steps = 0;
    const uint32_t most = cursor.GetRecordCount();
    for (int r = cursor.First(); r == engine::kDbfOk && steps <= most; r = cursor.Skip(1)) {
        ++steps;
        // Runs while the cursor stands on the record, so a visitor must not move this cursor or
        // change its rule. The asset walks inside the class walk use the other cursor.
        visit();
    }
}

void RollPassengerClass(RollContext& context, const engine::DbfCursor& cca, Summary& summary) {
    SelectTableWithMap(kCcaSlot, "towpv.rpt");
    (void)engine::DbRecordToCells();
    // Tested before summary.Copy(), so a statement whose classes are all left out gets no empty
    // summary copy.
    if (ReadOldWhole(context, 6805) != 0)
        return;
    const uint16_t summaryCopy = summary.Copy();
    KJumpInfoEx made;
    if (summaryCopy == 0 || !AddJumpCopy(context, kSummaryForm, summaryCopy, kPassengerForm, made))
        return;
    PutClassAndRate(context, cca, kPassengerForm);
    ApplyCellRolls(context, kPassengerCells);
    // Elements 3 and 14 come from cells 6833 and 6835 in the list just applied; called earlier,
    // this would compare unfilled elements.
    MarkWhenDifferent(context, kPassengerForm, 14, 3);
}

void RollLeaseAssets(RollContext& context, uint16_t classCopy) {
    engine::DbfCursor& asset = context.client->Asset();
    asset.SetFilterRule(kLeaseAssetsRule);
    SelectTableWithMap(kAssetSlot, "towfaa.rpt");
    // The parent copies are made at the first asset, so a class without assets gets no copy of
    // form 139 or 141. These variables sit outside the visitor because they must last from record
    // to record.
    bool first = true;
    KJumpInfoEx assets, twin;
    bool linked = false;
    WalkRecords(asset, [&] {
        (void)engine::DbRecordToCells();
        if (first) {
            first = false;
            const KJumpInfoEx parent(kLeaseForm, classCopy, kLeaseAssetsElement, 0);
            // The twin is tried only when form 139 was linked. If either fails, `linked` stays
            // false and every asset of this class is skipped, because the attempt is not repeated.
            linked = FindOrLinkCopy(&assets, &context.Pages(), parent,
                                    KJumpInfoEx(kLeaseAssetsForm, 0, 0, 0), 0) &&
                     FindOrLinkCopy(&twin, &context.Pages(), parent,
                                    KJumpInfoEx(kLeaseAssetsTwinForm, 0, 0, 0), 0);
        }
        KJumpInfoEx made;
        if (!linked || !AddJumpCopy(context, kLeaseAssetsForm, assets.wCopy, kLeaseAssetForm, made))
            return;
        // The same asset copy under the jump of the twin form with the same offset.
        const XRelationNode* jump = context.Forms().FindParentOf(
            KJumpInfoEx(kLeaseAssetsForm, assets.wCopy, 0, 0), made.wForm, made.wCopy);
        // Without a jump there is no offset to match, and the asset then stays under form 139
        // alone.
        if (jump != nullptr)
            (void)LinkCopy(nullptr, &context.Pages(),
                           KJumpInfoEx(kLeaseAssetsTwinForm, twin.wCopy, jump->GetKey().wOffset, 0),
                           made);
        // Links were made since AddJumpCopy selected this copy, so it is selected again before its
        // elements are filled.
        SelectNew(context, made);
        ApplyCellRolls(context, kLeaseAssetCells);
        // Fills elements 5 and 10, which the next line compares, so the two must keep this order.
        PutSums(context, kLeaseAssetSums);
        MarkWhenDifferent(context, kLeaseAssetForm, 10, 5);
        ApplyCellRolls(context, kLeaseAssetTerms);
        MarkWhenDifferent(context, kLeaseAssetForm, 7, 2);
    });
    // The class walk is still on its record: the cca table and the class 13 map become current
    // again before control returns to it.
    SelectTableWithMap(kCcaSlot, "towli.rpt");
    // The cursor belongs to the client and outlasts this walk, so the asset rule must not stay on
    // it for the next user.
    asset.SetFilterRule(0);
}

void RollLeaseClass(RollContext& context, const engine::DbfCursor& cca, Summary& summary) {
    SelectTableWithMap(kCcaSlot, "towli.rpt");
    (void)engine::DbRecordToCells();
    // The same cell is also copied into element 24 by kLeaseCells, but only for a class that
    // passes this test.
    if (MarkedNotCarried(context, 11352))
        return;
    const uint16_t summaryCopy = summary.Copy();
    KJumpInfoEx made;
    if (summaryCopy == 0 || !AddJumpCopy(context, kSummaryForm, summaryCopy, kLeaseForm, made))
        return;
    PutClassAndRate(context, cca, kLeaseForm);
    ApplyCellRolls(context, kLeaseCells);
    PutSums(context, kLeaseClassSums);
    MarkWhenDifferent(context, kLeaseForm, 14, 3);
    // Must come last: it loads another map, reads asset records into the old cells and selects
    // other copies, while the steps above need those of the class.
    RollLeaseAssets(context, made.wCopy);
}

void RollOtherAssets(RollContext& context, uint16_t classCopy) {
    engine::DbfCursor& asset = context.client->Asset();
    asset.SetFilterRule(kOtherAssetsRule);
    SelectTableWithMap(kAssetSlot, "towfa.rpt");
    bool first = true;
    KJumpInfoEx assets;
    bool linked = false;
    WalkRecords(asset, [&] {
        (void)engine::DbRecordToCells();
        // Comes before the first-asset step, so a class whose assets are all left out gets no copy
        // of form 138. The first asset that passes makes it, whatever its position in the table.
        if (ReadOldWhole(context, 3451) != 0)
            return;
        if (first) {
            first = false;
            // Runs once for each class copy, and the later assets reuse assets.wCopy. When the
            // link fails, none of the assets are carried.
            linked = LinkCopy(&assets, &context.Pages(),
                              KJumpInfoEx(kClassForm, classCopy, kAssetsElement, 0),
                              KJumpInfoEx(kAssetsForm, 0, 0, 0));
        }
        KJumpInfoEx made;
        if (!linked || !AddJumpCopy(context, kAssetsForm, assets.wCopy, kAssetForm, made))
            return;
        ApplyCellRolls(context, kAssetCells);
    });
    // Puts back the map that RollOtherClass loaded, which differs from the class 13 one, so each
    // asset walk has to name its own.
    SelectTableWithMap(kCcaSlot, "towcls.rpt");
    asset.SetFilterRule(0);
}

void RollOtherClass(RollContext& context, Summary& summary) {
    SelectTableWithMap(kCcaSlot, "towcls.rpt");
    (void)engine::DbRecordToCells();
    if (MarkedNotCarried(context, 2468))
        return;
    const uint16_t summaryCopy = summary.Copy();
    KJumpInfoEx made;
    if (summaryCopy == 0 || !AddJumpCopy(context, kSummaryForm, summaryCopy, kClassForm, made))
        return;
    // The class name comes through the mapped cells here, not from the record's fields as in the
    // other two handlers, so this one needs no cursor argument.
    ApplyCellRolls(context, kClassNameCells);
    SetNewText(context, kClassForm, 39, "N");
    ApplyCellRolls(context, kClassCells);
    // Stores the two balances in elements 3 and 14, the pair compared on the next line.
    PutSums(context, kClassSums);
    MarkWhenDifferent(context, kClassForm, 14, 3);
    RollOtherAssets(context, made.wCopy);
}

}  // namespace

void RollCcaClasses(RollContext& context, const char* key, uint16_t firstParentForm,
                    uint16_t secondParentForm, uint16_t parentElement, uint16_t parentCopy,
                    uint16_t firstLogicalForm, uint16_t secondLogicalForm) {
    if (context.client == nullptr)
        return;
    engine::DbfCursor& cca = context.client->Cca();
    // The rule set next picks the statement by the default name, so the name has to be in place
    // before the walk starts.
    engine::SetDefaultName(key);
    cca.SetFilterRule(kStatementClassesRule);
    (void)engine::SelectTableSlot(kCcaSlot, 0);
    // Lives for one call, so each statement gets a summary of its own, and none at all when no
    // class is carried.
    Summary summary(context, firstParentForm, secondParentForm, parentElement, parentCopy,
                    firstLogicalForm, secondLogicalForm);
    WalkRecords(cca, [&] {
        char cls[kOldTextSize];
        (void)cca.GetFieldText(cls, sizeof cls, "class");
        // Compares the whole text, so "10" is not taken for "10.1". Any class other than these
        // two, an empty one included, goes to RollOtherClass.
        if (std::strcmp(cls, "10.1") == 0)
            RollPassengerClass(context, cca, summary);
        else if (std::strcmp(cls, "13") == 0)
            RollLeaseClass(context, cca, summary);
        else
            RollOtherClass(context, summary);
    });
    // The name and the rule were set for this walk alone, and both are replaced once it has ended.
    engine::SetDefaultName("");
    cca.SetFilterRule(0);
}

std::span<const CellRollTable> CcaClassTables() {
    // The table has static storage, so the returned span stays valid for the whole run.
    return kTables;
}
