/*
 * Decides for a table cursor whether a record is kept, and opens a client file's tables and field
 * maps. InstallTableRules registers both jobs as hooks; a filter call then runs through
 * EvaluateFilterRule to Rule, which pulls fields through RuleRecord. Field and Name return cell
 * numbers, not values, so a second read into the same scratch variable changes what an earlier
 * result refers to. Comparisons reset the temporaries, so a temporary made for one comparison
 * cannot be carried to the next.
 */
#include "engine/tablerules.h"

#include <string>

#include "engine/builtins.h"
#include "engine/cellaccess.h"
#include "engine/cellindex.h"
#include "engine/dbfcursor.h"
#include "engine/enginehooks.h"
#include "engine/scriptbuiltins.h"
#include "engine/scriptcontext.h"
#include "engine/tempcells.h"

namespace engine {
namespace {

// Scratch variables of the rules.
constexpr int kTypeVar = 109;  // "type" and "pool"
constexpr int kNameVar = 112;  // N
constexpr int kClassVar = 115;
constexpr int kLeaseVar = 118;  // "lease_int", and the first five characters of "type"
constexpr int kMarkVar = 121;   // "continuity", "itc_code", the yes fields
constexpr int kDateVar = 108;
constexpr int kAmountVar = 113;
constexpr int kSecondAmountVar = 116;
constexpr int kThirdAmountVar = 128;
// Preset variables and last year's cells the rules compare with.
constexpr int kPresetPoolVar = 4;
// Variables 4, 123, 124 and 130 are read here but not written: rules 16, 19, 104 and 105 depend on
// their being filled beforehand.
constexpr int kPresetDateVar = 123;
constexpr int kPresetClassVar = 124;
constexpr int kPresetYearPoolVar = 130;
constexpr Cell kItcFromCell = 1131;
constexpr Cell kItcToCell = 1132;
constexpr Cell kClassCell = 2463;
constexpr Cell kPoolCell = 2464;
constexpr Cell kLeaseCell = 2465;
constexpr Cell kLeaseholdLeaseCell = 11350;
constexpr Cell kLeaseholdPoolCell = 11351;
constexpr Cell kPoolClassCell = 14717;
// 22 February 1994 as the rule holds it: the 16-bit halves 11 and 7405.
constexpr uint16_t kRentalDateHigh = 11;
constexpr uint16_t kRentalDateLow = 7405;

Cell Var(int k) {
    return ScriptVariable(k);
}

bool Equal(Cell a, Cell b) {
    return scmp(a, b) == 0;
}

bool EqualText(Cell a, const char* text) {
    return scmp(a, NewStringTemp(text)) == 0;
}

bool EqualForm(Cell a, int form) {
    return scmp(a, NewFormNameTemp(form)) == 0;
}

bool IsZero(Cell amount) {
    return dtst(amount) != 0;
}

// The fields of the record a rule reads.
class RuleRecord {
public:
    explicit RuleRecord(DbfCursor* cursor) {
        // Without a context or a current table the cursor stays null, and the fields then read as
        // cleared.
        if (!cursor) {
            ScriptContext* context = GetCurrentContext();
            cursor = context ? context->CurrentTable() : nullptr;
        }
        cursor_ = cursor;
    }

    // The field into variable k, cleared first: the variable's cell.
    Cell Field(const char* name, int k) {
        const Cell cell = Var(k);
        // The variable's number fixes its kind and so the way to clear it: 108 mod 3 is 0, an
        // integer; 109 gives 1, a text; 113 gives 2, an amount. A new scratch variable must be
        // picked to suit its field.
        switch (k % 3) {
            case 0:
                ciequ(cell, 0);
                break;
            case 1:
                SetCellText(cell, "");
                break;
            default:
                dclr(cell);
                break;
        }
        if (cursor_)
            cursor_->SetCellFromField(cursor_->FieldIndex(name), cell, 0);
        return cell;
    }

    bool Marked(const char* name) { return IsChecked(Field(name, kMarkVar)) != 0; }
    bool Yes(const char* name) { return IsYes(Field(name, kMarkVar)) != 0; }

    // N, the context name (or the default name with its mode letter), in its scratch variable.
    Cell Name() {
        // Each call fills the variable afresh, so an alteration made by an earlier rule is gone
        // before N is used again.
        GetContextName(Var(kNameVar));
        return Var(kNameVar);
    }

private:
    DbfCursor* cursor_ = nullptr;
};

std::string TextIn(Cell cell) {
    char text[kContextTextSize];
    GetCellText(cell, text, sizeof text);
    return text;
}

// N with its character at `position` (from 1) replaced, written back into the scratch copy.
Cell NameWithCharAt(RuleRecord& r, int position, const char* c) {
    // With position 5 and "S", ABCDEF becomes ABCDSF. The returned cell is variable 112, so a
    // later call to Name would undo the change.
    const Cell name = r.Name();
    SetCharAt(name, NewIntTemp(static_cast<int16_t>(position)), NewStringTemp(c));
    return name;
}

bool TypeBeginsRental(RuleRecord& r) {
    const Cell type = r.Field("type", kTypeVar);
    // The prefix goes to variable 118 and leaves the full type in 109. No rule that calls this
    // also reads "lease_int", which shares 118.
    LeftStr(Var(kLeaseVar), NewIntTemp(5), type);
    return EqualText(Var(kLeaseVar), "TORTH");
}

// The amount of a field is not zero.
bool AmountSet(RuleRecord& r, const char* name) {
    return !IsZero(r.Field(name, kThirdAmountVar));
}

// Rules 25 and 26: when N is the federal statement the amount of "fed_10" is not zero, when it
// is the Quebec one the amount of "que_10"; any other N skips (its amount cell set to zero).
int AmountOfStatement(RuleRecord& r, int federal, int quebec) {
    const Cell name = r.Name();
    if (EqualForm(name, federal))
        return AmountSet(r, "fed_10");
    if (EqualForm(name, quebec))
        return AmountSet(r, "que_10");
    dclr(Var(kThirdAmountVar));
    return 0;
}

// The && and || chains fix the order in which fields are read, and variables after the deciding
// test keep their old content. Nothing may rely on the scratch variables once a rule has returned.
int Rule(int rule, RuleRecord& r) {
    switch (rule) {
        case 0:
            return 1;
        case 1:
            return Equal(r.Field("type", kTypeVar), r.Name());
        case 2:
            return !r.Marked("continuity") && Equal(r.Field("pool", kTypeVar), r.Name());
        case 3:
            return Equal(r.Field("pool", kTypeVar), kPoolCell) &&
                   Equal(r.Field("class", kClassVar), kClassCell) &&
                   Equal(r.Field("lease_int", kLeaseVar), kLeaseCell);
        case 4:
            return !r.Marked("continuity") && EqualText(r.Field("class", kClassVar), "13") &&
                   Equal(r.Field("pool", kTypeVar), kLeaseholdPoolCell);
        case 5:
            return EqualText(r.Field("class", kClassVar), "13") &&
                   Equal(r.Field("pool", kTypeVar), kLeaseholdPoolCell) &&
                   Equal(r.Field("lease_int", kLeaseVar), kLeaseholdLeaseCell);
        case 6: {
            if (r.Marked("continuity"))
                return 0;
            // A blank class differs from both texts, so such a record goes on to the pool test.
            const Cell cls = r.Field("class", kClassVar);
            return !EqualText(cls, "13") && !EqualText(cls, "10.1") &&
                   Equal(r.Field("pool", kTypeVar), r.Name());
        }
        case 7:
            return !r.Marked("continuity") && Equal(r.Field("pool", kTypeVar), r.Name()) &&
                   EqualText(r.Field("class", kClassVar), "10.1");
        case 8: {
            // A record without a code drops out before its date is read. Both ends of the range
            // count: with bounds 100 and 200, days 100 and 200 are kept, 99 and 201 skipped.
            const Cell code = r.Field("itc_code", kMarkVar);
            if (EqualText(code, "N/A") || Equal(code, 0))
                return 0;
            const Cell date = r.Field("a_date", kDateVar);
            return icmp(date, kItcFromCell) >= 0 && icmp(date, kItcToCell) <= 0;
        }
        case 9:
        case 11: {
            const Cell type = r.Field("type", kTypeVar);
            // The name to match is the first two characters, an R and the last three: ABCDEF gives
            // ABRDEF, and ABCDE gives ABRCDE.
            const std::string name = TextIn(r.Name());
            std::string altered = name.substr(0, 2) + "R";
            // Below three characters the whole name is used, since the unsigned size() - 3 would
            // wrap and substr would throw: AB gives ABRAB.
            altered += name.size() >= 3 ? name.substr(name.size() - 3) : name;
            SetCellText(Var(kNameVar), altered.c_str());
            return Equal(type, Var(kNameVar));
        }
        case 10: {
            const Cell type = r.Field("type", kTypeVar);
            return EqualForm(type, 202) || EqualForm(type, 193) || EqualForm(type, 204);
        }
        case 12:
            return EqualForm(r.Field("type", kTypeVar), 202);
        case 13:
            return EqualForm(r.Field("type", kTypeVar), 193);
        case 14:
            return EqualForm(r.Field("type", kTypeVar), 204);
        case 15:
            return EqualForm(r.Field("type", kTypeVar), 191);
        case 16:
            // Strictly later than the preset day: a record dated on that day is skipped.
            return Equal(r.Field("class", kClassVar), Var(kPresetClassVar)) &&
                   icmp(r.Field("jdate", kDateVar), Var(kPresetDateVar)) > 0;
        case 17:
            return !r.Marked("continuity");
        case 18:
            return r.Marked("continuity");
        case 19:
            return Equal(r.Field("pool", kTypeVar), Var(kPresetYearPoolVar)) &&
                   (r.Yes("a_cur_yr") || r.Yes("d_cur_yr"));
        case 21:
            return Equal(r.Field("type", kTypeVar), NameWithCharAt(r, 5, "S"));
        case 22: {
            if (r.Marked("continuity"))
                return 0;
            // The pool has its own variable, so it survives the refilling of 112, from which the
            // altered name is then read.
            const Cell pool = r.Field("pool", kTypeVar);
            MirrorLastLetter(r.Name());
            return Equal(pool, Var(kNameVar));
        }
        case 23:
            return Equal(r.Field("type", kTypeVar), NameWithCharAt(r, 5, "H"));
        case 24: {
            if (!TypeBeginsRental(r) || r.Yes("yes_no_2"))
                return 0;
            const Cell date = r.Field("date_2", kDateVar);
            // The halves make 11 x 65536 + 7405 = 728301. Day 728301 itself is skipped and 728302
            // passes; a nonzero answer from itst bypasses the cut-off.
            if (!itst(date) && icmp(date, NewLongTemp(kRentalDateLow, kRentalDateHigh)) <= 0)
                return 0;
            if (IsZero(r.Field("fed_3", kAmountVar)))
                return 0;
            // With a nonzero "fed_5", 99.99 in "que_1" keeps the record and 100.00 skips it; with
            // a zero "fed_5", "que_1" is not read.
            return IsZero(r.Field("fed_5", kSecondAmountVar)) ||
                   dcmp(r.Field("que_1", kThirdAmountVar), NewDecimalTemp("100.00")) < 0;
        }
        case 25:
            if (!EqualForm(r.Field("type", kTypeVar), 536) || !r.Yes("yes_no_2"))
                return 0;
            return AmountOfStatement(r, 614, 611);
        case 26:
            if (!TypeBeginsRental(r) || r.Yes("yes_no_2"))
                return 0;
            return AmountOfStatement(r, 615, 612);
        case 27: {
            const Cell type = r.Field("type", kTypeVar);
            return EqualForm(type, 534) || EqualForm(type, 535) || EqualForm(type, 536) ||
                   EqualForm(type, 537);
        }
        case 101:
        case 102:
        case 103: {
            if (r.Marked("continuity"))
                return 0;
            // Unmarked records fall into three groups without overlap: 102 takes 13, 103 takes
            // 10.1 and 101 the rest, blank classes included.
            const Cell cls = r.Field("class", kClassVar);
            if (rule == 102)
                return EqualText(cls, "13");
            if (rule == 103)
                return EqualText(cls, "10.1");
            return !EqualText(cls, "13") && !EqualText(cls, "10.1");
        }
        case 104:
        case 105:
            // Comparing two truth values serves both rules: for 104 the right side is false, so
            // the record must be unmarked; for 105 it must be marked.
            return r.Marked("continuity") == (rule == 105) &&
                   Equal(r.Field("class", kClassVar), kPoolClassCell) &&
                   Equal(r.Field("pool", kTypeVar), Var(kPresetPoolVar));
        default:
            return 0;  // 20, and every number not listed, skips every record
    }
}

int FilterHook(uint32_t ruleCell, DbfCursor* cursor) {
    return EvaluateFilterRule(ruleCell, cursor);
}

void SetUpHook() {
    RunTableSetUpRules();
}

// One step of the set-up: table slot and map slot, as the DbSelect built-in takes them.
void Select(int16_t table, int16_t map) {
    DbSelect(NewIntArg(table), NewIntArg(map));
}

void OpenTable(const char* name) {
    DbOpen(NewStringTemp(name), NewStringTemp("dbf "));
}

void LoadMap(const char* name) {
    DbLoadMap(NewStringTemp(name));
}

}  // namespace

int EvaluateFilterRule(Cell ruleCell, DbfCursor* cursor) {
    RuleRecord record(cursor);
    // ReadIntCell takes the low 16 bits, so 65537 runs rule 1. A cell without an address reads 0,
    // which is rule 0 and keeps every record.
    return Rule(ReadIntCell(ruleCell), record) ? 1 : 0;
}

int RunTableSetUpRules() {
    // OpenTable and LoadMap name no slot and rely on the Select before them, so each group must
    // keep its order. A second map needs a new Select but no second OpenTable, as the table is
    // already open in its slot.
    Select(1, 1);
    OpenTable("asset");
    LoadMap("towfa.rpt");
    Select(1, 2);
    LoadMap("towfaa.rpt");
    Select(2, 3);
    OpenTable("cca");
    LoadMap("towcls.rpt");
    Select(2, 5);
    LoadMap("towpv.rpt");
    Select(3, 0);
    OpenTable("ccar");
    Select(4, 4);
    OpenTable("tslips");
    sse(Var(181), NewStringTemp("X"));
    SetChoice(Var(175), 1);
    sse(Var(178), NewStringTemp("N"));
    EmptyHook();
    dde(1333, NewDecimalTemp("29.00"));
    EmptyHook();
    return 0;
}

void InstallTableRules() {
    SetRecordFilter(FilterHook);
    SetSetupRules(SetUpHook);
}

}  // namespace engine
