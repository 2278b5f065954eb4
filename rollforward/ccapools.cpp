// Capital cost pools: every pool record of last year's "cca" table becomes a copy of form 287,
// and the pool's balance goes into the classes of the same name that the statement steps hung
// under the pool's statement.

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/clientfile.h"
#include "engine/dbfcursor.h"
#include "engine/scriptbuiltins.h"
#include "engine/scriptcontext.h"
#include "engine/tempcells.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/kform.h"
#include "kernel/relation.h"
#include "platform/charset/asciicase.h"
#include "rollforward/amountsums.h"
#include "rollforward/ccaclasses.h"
#include "rollforward/rollshared.h"

namespace {

constexpr uint16_t kPoolForm = 287;
constexpr uint16_t kSummaryForm = 124;
constexpr uint16_t kClassForm = 198;
constexpr int16_t kPoolsRule = 18;  // records whose "continuity" is marked
constexpr int kCcaSlot = 2;

// Element 7 = a(14718) - a(14719) - a(14720) - a(14721); element 8 + k = a(14723 + k) -
// a(14733 + k) - a(14743 + k) - a(14753 + k) for k = 0 to 8.
constexpr std::array<CellRoll, 40> MakePoolRows() {
    std::array<CellRoll, 40> rows{};
    for (uint16_t k = 0; k < 4; ++k)
        rows[k] = {static_cast<uint16_t>(14718 + k), kPoolForm, 7, CellReading::Amount};
    for (uint16_t k = 0; k < 9; ++k)
        for (uint16_t t = 0; t < 4; ++t)
            rows[4 + 4 * k + t] = {static_cast<uint16_t>(14723 + 10 * t + k), kPoolForm,
                                   static_cast<uint16_t>(8 + k), CellReading::Amount};
    return rows;
}
constexpr auto kPoolRows = MakePoolRows();

// The pool balance: a(14719) + a(14720) + a(14721) + a(14743) + ... + a(14752), into the
// classes' elements 26 and 27.
constexpr std::array<CellRoll, 13> MakeBalanceRows() {
    std::array<CellRoll, 13> rows{};
    for (uint16_t k = 0; k < 3; ++k)
        rows[k] = {static_cast<uint16_t>(14719 + k), kClassForm, 26, CellReading::Amount};
    for (uint16_t k = 0; k < 10; ++k)
        rows[3 + k] = {static_cast<uint16_t>(14743 + k), kClassForm, 26, CellReading::Amount};
    return rows;
}
constexpr auto kBalanceRows = MakeBalanceRows();

constexpr CellRollTable kPoolTables[] = {
    {"RollCcaPools", nullptr, OldCellSource::Fixed, kPoolRows},
    {"RollCcaPools", nullptr, OldCellSource::Fixed, kBalanceRows},
};

// What a statement code says: the statement form (element 70), its summary form (0: none),
// element 72 (0: the copy letter's value) and the statement's element that holds its class
// summary.
struct PoolCode {
    const char* code;
    char letters[3];  // only for these letters (empty: any)
    uint16_t statementForm;
    uint16_t summaryForm;
    uint16_t element72;
    uint16_t classElement;
};

// The business statement toacoa hangs its classes at element 23 (its step passes that
// element), so its pools look there.
constexpr PoolCode kCodes[] = {
    {"ORCP", "", 44, 268, 0, 77},   {"ORCF", "", 26, 231, 0, 26},  {"ORCB", "", 24, 193, 0, 80},
    {"ORCA", "DE", 29, 234, 0, 43}, {"ORCA", "", 28, 234, 0, 279}, {"ORCC", "", 23, 0, 14, 23},
    {"ORCR", "", 353, 0, 1, 29},
};

// The code of a "pool" field: characters 2 to 5 and the copy letter at 6; null for a field
// too short to hold them or a code of no statement.
const PoolCode* FindCode(const char* pool, char& letter) {
    if (std::strlen(pool) < 6)
        return nullptr;
    letter = charset::UpperAscii(pool[5]);
    for (const PoolCode& code : kCodes) {
        if (!charset::EqualNoCase(std::string_view(pool + 1, 4), code.code))
            continue;
        if (code.letters[0] == '\0' || std::strchr(code.letters, letter) != nullptr)
            return &code;
    }
    return nullptr;
}

int32_t NewLong(RollContext& context, uint16_t form, uint16_t element) {
    const KFlagType* value = NewElement(context, form, element);
    if (value == nullptr || value->GetType() != 3)
        return 0;
    return static_cast<const KLong*>(value)->GetValue();
}

// The class copies under the statement copy's class summary whose class is the pool's.
void PutBalance(RollContext& context, uint16_t statementForm, uint16_t statementCopy,
                uint16_t classElement, const char* poolClass, double balance) {
    KDatabase& forms = context.Forms();
    const XRelationNode* summary = forms.FindLinked(KJumpInfoEx(kSummaryForm, 0, 0, -1),
                                                    statementForm, statementCopy, classElement);
    if (summary == nullptr)
        return;
    const KFormCopy* copy = forms.FindCopy(kSummaryForm, summary->GetKey().wCopy);
    const XRelationNode* node = copy ? copy->GetRelationNode() : nullptr;
    if (node == nullptr)
        return;
    for (const XRelationNode* jump = node->GetFirstChild(); jump != nullptr;
         jump = node->GetNextChild(jump)) {
        const XRelationNode* child = jump->GetFirstChild();
        if (child == nullptr || child->GetKey().wForm != kClassForm)
            continue;
        const uint16_t classCopy = child->GetKey().wCopy;
        const KFlagType* cls = forms.GetElement(kClassForm, 2, classCopy);
        if (cls == nullptr || cls->GetType() != 1 ||
            !(*static_cast<const KString*>(cls) == poolClass))
            continue;
        for (uint16_t element : {uint16_t{26}, uint16_t{27}}) {
            KFlagType* value = forms.GetElement(kClassForm, element, classCopy);
            if (value != nullptr && value->GetType() == 2)
                static_cast<KReal*>(value)->SetRounded(balance);
        }
    }
}

void RollPool(RollContext& context, const engine::DbfCursor& cca) {
    (void)engine::DbRecordToCells();
    char pool[kOldTextSize], text[kOldTextSize];
    (void)cca.GetFieldText(pool, sizeof pool, "pool");
    KDatabase& forms = context.Forms();
    const uint16_t copy = forms.AddCopy(kPoolForm);
    if (copy == 0)
        return;
    forms.SelectCopy(kPoolForm, copy);
    (void)cca.GetFieldText(text, sizeof text, "class");
    SetNewText(context, kPoolForm, 1, text);
    (void)cca.GetFieldText(text, sizeof text, "descrip");
    SetNewText(context, kPoolForm, 71, text);
    SetNewAmount(context, kPoolForm, 7, SumOf(context, {std::span(kPoolRows).first(4), "+---"}));
    for (size_t k = 0; k < 9; ++k)
        SetNewAmount(context, kPoolForm, static_cast<uint16_t>(8 + k),
                     SumOf(context, {std::span(kPoolRows).subspan(4 + 4 * k, 4), "+---"}));
    const double balance = SumOf(context, {kBalanceRows, "+++++++++++++"});
    bool empty = true;
    for (uint16_t element = 7; element <= 16; ++element)
        empty = empty && NewAmount(context, kPoolForm, element) == 0;

    char letter = 0;
    if (const PoolCode* code = FindCode(pool, letter)) {
        SetNewLong(context, kPoolForm, 70, code->statementForm);
        SetNewLong(context, kPoolForm, 72, code->element72 != 0 ? code->element72 : letter - 39);
        const auto statementForm = static_cast<uint16_t>(NewLong(context, kPoolForm, 70));
        uint16_t statementCopy = 1;
        if (code->summaryForm != 0) {
            const auto element = static_cast<uint16_t>(NewLong(context, kPoolForm, 72));
            const XRelationNode* found =
                forms.FindLinked(KJumpInfoEx(statementForm, 0, 0, -1), code->summaryForm,
                                 forms.GetCurrentCopy(code->summaryForm), element);
            statementCopy = found != nullptr ? found->GetKey().wCopy : 0;
        }
        if (statementCopy != 0 && statementForm != 0) {
            (void)cca.GetFieldText(text, sizeof text, "class");
            PutBalance(context, statementForm, statementCopy, code->classElement, text, balance);
        }
    }
    if (empty)
        forms.RemoveCopy(kPoolForm, copy);
}

void RollCcaPools(RollContext& context) {
    if (context.client == nullptr)
        return;
    engine::DbfCursor& cca = context.client->Cca();
    (void)engine::SelectTableSlot(kCcaSlot, 0);
    cca.SetFilterRule(kPoolsRule);
    (void)engine::DbLoadMap(engine::NewStringTemp("towcon.rpt"));
    engine::ResetTemps();
    uint32_t steps = 0;
    const uint32_t most = cca.GetRecordCount();
    for (int r = cca.First(); r == engine::kDbfOk && steps <= most; r = cca.Skip(1)) {
        ++steps;
        RollPool(context, cca);
    }
    cca.SetFilterRule(0);
}

constexpr RollRoutine kRoutines[] = {{"RollCcaPools", RollCcaPools}};

}  // namespace

std::span<const RollRoutine> CcaRoutines() {
    return kRoutines;
}

std::span<const CellRollTable> CcaTables() {
    static const std::vector<CellRollTable> tables = [] {
        const std::span<const CellRollTable> classes = CcaClassTables();
        std::vector<CellRollTable> all(classes.begin(), classes.end());
        all.insert(all.end(), std::begin(kPoolTables), std::end(kPoolTables));
        return all;
    }();
    return tables;
}
