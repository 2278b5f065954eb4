// Routines over last year's table of slips.
//
// Both walk the client file's "tslips" cursor after selecting table and map slot 4 of its
// script context; every walk starts from the first record. A record counts only with an
// issuer, and its type code is the "type" field from its second character on, compared
// exactly. A file without the table gives no records.

#include "rollforward/slips.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/dbfcursor.h"
#include "engine/scriptcontext.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "rollforward/cellruns.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"

namespace {

constexpr int kSlipsSlot = 4;  // table and map slot, counted from 1
constexpr int kFieldSize = 256;

// The client file's slips, record by record.
class SlipWalk {
public:
    SlipWalk() {
        if (engine::SelectTableSlot(kSlipsSlot, kSlipsSlot) != 0)
            return;
        if (engine::ScriptContext* script = engine::GetCurrentContext())
            cursor_ = script->Client().tslips;
    }

    // true while a record is current.
    bool First() { return cursor_ != nullptr && cursor_->First() == engine::kDbfOk; }
    bool Next() { return cursor_->Skip(1) == engine::kDbfOk; }

    // The field's text with its trailing blanks cut (empty when the table has no such field).
    const char* Text(const char* field) {
        if (cursor_->GetFieldText(text_, kFieldSize, field) != engine::kDbfOk)
            text_[0] = '\0';
        return text_;
    }
    // "%lf" of the field; 0 when it holds no number.
    double Amount(const char* field) {
        double value = 0;
        if (std::sscanf(Text(field), "%lf", &value) != 1)
            return 0;
        return value;
    }
    bool HasIssuer() { return Text("issuer")[0] != '\0'; }
    // The type code from the field's second character on.
    bool IsType(const char* code) {
        const char* type = Text("type");
        return type[0] != '\0' && std::strcmp(type + 1, code) == 0;
    }

private:
    engine::DbfCursor* cursor_ = nullptr;
    char text_[kFieldSize] = {};
};

// How a field of a slip goes into its form's new copy.
enum class SlipStore : uint8_t {
    Text,    // KString::operator=
    Amount,  // KReal::SetFromText
    Long,    // atol, unless locked
};

struct SlipField {
    uint16_t element;
    const char* field;
    SlipStore store;
};

// What a kind of slip does beyond its fields.
enum class SlipRule : uint8_t {
    None,
    MarkDifferentQuebec,  // element 12 marked when it differs from element 11
    NonZeroFed15,         // carried only when "fed_15" is not 0
    CodeAndDates,         // the code text, the text and the dates of "str_1" and "date"
};

struct SlipKind {
    const char* code;
    uint16_t form;
    uint16_t issuerElement;
    std::span<const SlipField> fields;
    SlipRule rule = SlipRule::None;
};

constexpr SlipField kOrtsfFields[] = {{33, "que_15", SlipStore::Amount},
                                      {34, "que_16", SlipStore::Amount}};
constexpr SlipField kOrtsgFields[] = {{4, "percent_1", SlipStore::Amount},
                                      {33, "que_10", SlipStore::Amount},
                                      {38, "yes_no_1", SlipStore::Long}};
constexpr SlipField kOrflmFields[] = {{2, "yes_no_1", SlipStore::Text},
                                      {11, "fed_9", SlipStore::Amount},
                                      {12, "que_9", SlipStore::Amount}};
constexpr SlipField kOrtheFields[] = {{13, "fed_15", SlipStore::Amount}};

// In the order of the look-up: the first code that matches decides.
constexpr SlipKind kSlipKinds[] = {
    {"ORTSF", 109, 3, kOrtsfFields},
    {"ORTSC", 106, 3, {}},
    {"ORTSB", 105, 3, {}},
    {"ORTSI", 112, 3, {}},
    {"ORTSD", 107, 3, {}},
    {"ORTSE", 108, 3, {}},
    {"ORTSH", 111, 3, {}},
    {"ORTSG", 110, 3, kOrtsgFields},
    {"ORRRS", 86, 11, {}},
    {"ORTSN", 113, 3, {}, SlipRule::CodeAndDates},
    {"ORRES", 84, 3, {}},
    {"ORFLM", 27, 1, kOrflmFields, SlipRule::MarkDifferentQuebec},
    {"ORTHE", 95, 5, kOrtheFields, SlipRule::NonZeroFed15},
};

// Form 113's code and text ("str_1": a code of four characters, then a text), and its dates.
constexpr uint16_t kOrtsnForm = 113;
constexpr uint16_t kOrtsnCodeText = 78;
constexpr uint16_t kOrtsnText = 77;
constexpr uint16_t kOrtsnDayAfter = 75;
constexpr uint16_t kOrtsnYearLater = 76;
constexpr uint16_t kOrtsnCodeTable = 10;
constexpr size_t kOrtsnCodeLength = 4;
constexpr char kOrtsnNoCode[] = "****";
constexpr char kOrtsnNoText[] = "*********";

// Form 27: the Quebec amount marked when it differs from the federal one.
constexpr uint16_t kFlmFederal = 11;
constexpr uint16_t kFlmQuebec = 12;

// Form 421: rows of 7 elements; ten rows of "ORTHE" slips from element 1, then twenty rows of
// four other kinds from element 91.
constexpr uint16_t kSummaryForm = 421;
constexpr int kRowElements = 7;
constexpr int kFirstPartRows = 10;
constexpr uint16_t kSecondPartFirst = 91;
constexpr int kSecondPartRows = 20;
// A row's fields by their place in the row (the issuer is its first element).
constexpr SlipField kFirstPartRow[] = {{3, "fed_9", SlipStore::Amount},
                                       {4, "fed_10", SlipStore::Amount},
                                       {5, "fed_18", SlipStore::Amount}};
constexpr SlipField kSecondPartRow[] = {{3, "fed_9", SlipStore::Amount},
                                        {4, "fed_10", SlipStore::Amount}};
constexpr const char* kSecondPartKinds[] = {"ORTHC", "ORTHD", "ORTHF", "ORTHG"};

// RollTowssf's old form: the two cells carried into the summary when the second is above 0.
constexpr CellRun kTowssfRuns[] = {Cell(19827, 71), Cell(19865, 73)};
constexpr auto kTowssf = CellRolls<kTowssfRuns>(kSummaryForm);
constexpr uint32_t kTowssfTestCell = 19865;

void StoreField(RollContext& context, SlipWalk& walk, uint16_t form, const SlipField& field,
                uint16_t element) {
    const char* text = walk.Text(field.field);
    switch (field.store) {
        case SlipStore::Text:
            SetNewText(context, form, element, text);
            break;
        case SlipStore::Amount:
            SetNewAmount(context, form, element, std::atof(text));
            break;
        case SlipStore::Long:
            SetNewLong(context, form, element, static_cast<int32_t>(std::atol(text)));
            break;
    }
}

bool ElementsDiffer(RollContext& context, uint16_t form, uint16_t a, uint16_t b) {
    const KFlagType* first = NewElement(context, form, a);
    const KFlagType* second = NewElement(context, form, b);
    if (first == nullptr || second == nullptr)
        return false;
    if (first->GetType() != second->GetType())
        return true;
    switch (first->GetType()) {
        case KFlagType::isReal:
            return static_cast<const KReal*>(first)->GetValue() !=
                   static_cast<const KReal*>(second)->GetValue();
        case KFlagType::isLong:
            return static_cast<const KLong*>(first)->GetValue() !=
                   static_cast<const KLong*>(second)->GetValue();
        case KFlagType::isString:
            return std::strcmp(*static_cast<const KString*>(first),
                               *static_cast<const KString*>(second)) != 0;
        default:
            return false;
    }
}

int32_t NewLong(RollContext& context, uint16_t form, uint16_t element) {
    const KFlagType* value = NewElement(context, form, element);
    if (value == nullptr || value->GetType() != KFlagType::isLong)
        return 0;
    return static_cast<const KLong*>(value)->GetValue();
}

void StoreCodeAndDates(RollContext& context, SlipWalk& walk) {
    char text[kFieldSize];
    std::snprintf(text, sizeof text, "%s", walk.Text("str_1"));
    const size_t length = std::strlen(text);
    const char* after = length > kOrtsnCodeLength ? text + kOrtsnCodeLength : "";
    char code[kOrtsnCodeLength + 1] = {};
    std::memcpy(code, text, std::min(length, kOrtsnCodeLength));
    if (std::strcmp(code, kOrtsnNoCode) == 0) {
        SetNewText(context, kOrtsnForm, kOrtsnCodeText, "");
    } else {
        char found[kFieldSize] = {};
        (void)LookupCodeText(found, sizeof found, static_cast<int16_t>(std::atoi(code)),
                             kOrtsnCodeTable);
        SetNewText(context, kOrtsnForm, kOrtsnCodeText, found);
    }
    SetNewText(context, kOrtsnForm, kOrtsnText, std::strcmp(after, kOrtsnNoText) == 0 ? "" : after);

    const auto day = static_cast<int32_t>(std::atol(walk.Text("date")));
    RollDateCells(context, day, kOrtsnForm, kOrtsnDayAfter, kOrtsnYearLater);
    // Once more from the rolled date: the day after becomes a year after the old date and the
    // year later a day short of two years.
    if (const int32_t later = NewLong(context, kOrtsnForm, kOrtsnYearLater); later != 0)
        RollDateCells(context, later - 1, kOrtsnForm, kOrtsnDayAfter, kOrtsnYearLater);
}

const SlipKind* FindKind(SlipWalk& walk) {
    for (const SlipKind& kind : kSlipKinds)
        if (walk.IsType(kind.code))
            return &kind;
    return nullptr;
}

}  // namespace

void RollSlips(RollContext& context) {
    SlipWalk walk;
    for (bool more = walk.First(); more; more = walk.Next()) {
        if (!walk.HasIssuer())
            continue;
        const SlipKind* kind = FindKind(walk);
        if (kind == nullptr)
            continue;
        if (kind->rule == SlipRule::NonZeroFed15 && walk.Amount("fed_15") == 0)
            continue;
        KDatabase& forms = context.Forms();
        // A form that takes no further copy receives nothing.
        const uint16_t copy = forms.AddCopy(kind->form);
        if (copy == 0)
            continue;
        forms.SelectCopy(kind->form, copy);
        SetNewText(context, kind->form, kind->issuerElement, walk.Text("issuer"));
        for (const SlipField& field : kind->fields)
            StoreField(context, walk, kind->form, field, field.element);
        if (kind->rule == SlipRule::MarkDifferentQuebec &&
            ElementsDiffer(context, kind->form, kFlmQuebec, kFlmFederal))
            MarkNewElement(context, kind->form, kFlmQuebec);
        if (kind->rule == SlipRule::CodeAndDates)
            StoreCodeAndDates(context, walk);
    }
}

void RollTowssf(RollContext& context) {
    SlipWalk walk;
    int row = 0;
    for (bool more = walk.First(); more && row < kFirstPartRows; more = walk.Next()) {
        if (!walk.HasIssuer() || !walk.IsType("ORTHE") || walk.Amount("fed_15") < 0)
            continue;
        const int first = 1 + kRowElements * row;
        SetNewText(context, kSummaryForm, static_cast<uint16_t>(first), walk.Text("issuer"));
        for (const SlipField& field : kFirstPartRow)
            StoreField(context, walk, kSummaryForm, field,
                       static_cast<uint16_t>(first + field.element - 1));
        ++row;
    }

    if (SelectOldForm(context, "towssf") && ReadOldAmount(context, kTowssfTestCell) > 0)
        ApplyCellRolls(context, kTowssf);

    row = 0;
    for (const char* code : kSecondPartKinds) {
        for (bool more = walk.First(); more && row < kSecondPartRows; more = walk.Next()) {
            if (!walk.HasIssuer() || !walk.IsType(code))
                continue;
            const double f10 = walk.Amount("fed_10");
            const double f11 = walk.Amount("fed_11");
            const double q1 = walk.Amount("que_1");
            if (!(f10 > 0 && (f11 == 0 || (f11 > 0 && q1 > 0 && q1 < 100))))
                continue;
            const int first = kSecondPartFirst + kRowElements * row;
            SetNewText(context, kSummaryForm, static_cast<uint16_t>(first), walk.Text("issuer"));
            for (const SlipField& field : kSecondPartRow)
                StoreField(context, walk, kSummaryForm, field,
                           static_cast<uint16_t>(first + field.element - 1));
            ++row;
        }
    }
}

namespace {

constexpr RollRoutine kRoutines[] = {{"RollSlips", RollSlips}, {"RollTowssf", RollTowssf}};

constexpr CellRollTable kTables[] = {
    {"RollTowssf", nullptr, OldCellSource::Fixed, kTowssf},
};

}  // namespace

std::span<const RollRoutine> SlipRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> SlipTables() {
    return kTables;
}
