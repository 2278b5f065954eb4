// The compiled table rules: every numbered record filter over records that pass and records
// that do not, the filter in a walk, and the set-up of a model client file's slots and cells.
#include "engine/tablerules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "clientfixture.h"
#include "engine/builtins.h"
#include "engine/datevalue.h"
#include "engine/scriptbuiltins.h"

namespace engine {
namespace {

// Filter rules run against records built from short texts, and the results are compared with
// tables of expected values. A test first fills the cells, variables and default name that the
// rules compare with, then writes a record into a cursor's buffer and passes that cursor with a
// rule number to the evaluator. Attached to a cursor instead, a rule decides which records a walk
// stops at. The set-up rules are checked for the cursors the context borrows from the client and
// the one it owns. Cells and context come from the test's own model client, while the default name
// is set without naming a client.
std::string Day(int d, int m, int y) {
    return std::to_string(DateValue::FromYmd(d, m, y));
}

// Fills the cursor's record buffer from "field=value;field=value" (dates as YYYYDDMM).
void FillRecord(DbfCursor& cursor, const std::string& fields) {
    // Blanking first keeps the preceding case's values out: after "type=TORCAA" the pool, class
    // and continuity are empty. An empty text runs no turn of the loop and leaves a blank record,
    // which cases of rules 0, 17 and 18 use.
    cursor.BlankRecord();
    std::istringstream in(fields);
    for (std::string pair; std::getline(in, pair, ';');) {
        // The first equals sign splits the pair, so a value may hold another. A pair without one,
        // such as the empty pair between two semicolons, is a fatal failure, but ASSERT returns
        // from this helper alone and the calling test goes on.
        const size_t eq = pair.find('=');
        ASSERT_NE(eq, std::string::npos) << pair;
        ASSERT_EQ(cursor.SetFieldText(pair.substr(eq + 1).c_str(), pair.substr(0, eq).c_str()), 0)
            << pair;
    }
}

// The cells and variables the rules compare with.
void SetRuleCells(test::ModelClient& m) {
    // Both ends of this range count as inside. Rule 8 keeps a_date 19940101 and 19943112, which is
    // 31 December because the day precedes the month, and drops 19933112 and 19950101.
    m.Set(1131, Day(1, 1, 1994));
    m.Set(1132, Day(31, 12, 1994));
    m.Set(2463, "8");
    m.Set(2464, "TORCAA");
    // This code and the L2 below must differ, so that a rule comparing with the wrong one fails:
    // rule 3 keeps lease_int L1, while rule 5 keeps L2 and drops L1.
    m.Set(2465, "L1");
    m.Set(11350, "L2");
    m.Set(11351, "TORBUS");
    m.Set(14717, "10");
    // This date is an exclusive limit, unlike the range above: for class 8, rule 16 drops jdate
    // 19943006, the same day, and keeps 19940107, one day later.
    m.Set(m.Var(123), Day(30, 6, 1994));
    SetDefaultName("TOACAA");  // N: TORCAA (the name mode "R" in its third character)
}

TEST(engine_TableRules, EveryRuleKeepsAndSkips) {
    test::ModelClient m;
    SetRuleCells(m);
    // These three values are checked before the cases because SetRuleCells does not write the
    // variables directly. A changed model then shows up here and not only as puzzling results
    // further down.
    EXPECT_EQ(m.Text(m.Var(4)), "TORCAA") << "the model's presets";
    EXPECT_EQ(m.Text(m.Var(124)), "8");
    EXPECT_EQ(m.Text(m.Var(130)), "TORCAA");
    // Neighbouring cases change few fields to pin down a limit. Rule 24 keeps date_2 19942302 (23
    // February 1994) and an empty date but drops 19942202. With fed_5 at 5.00 it keeps que_1 at
    // 99.99 and drops 100.00, while fed_5 at 0.00 lets 500.00 through.
    const struct {
        int rule;
        const char* table;   // "asset" or "tslips"
        const char* fields;  // the record
        const char* name;    // the context name; "" for the default name with its mode
        int keep;
    } cases[] = {
        {0, "asset", "", "", 1},
        {0, "asset", "type=ANY", "", 1},
        {1, "asset", "type=TORCAA", "", 1},
        {1, "asset", "type=torcaa", "", 1},
        {1, "asset", "type=TORCAB", "", 0},
        {1, "asset", "type=TOBBAA", "TOBBAA", 1},
        {2, "asset", "pool=TORCAA", "", 1},
        {2, "asset", "pool=TORCAA;continuity=X", "", 0},
        {2, "asset", "pool=TOWBUS", "", 0},
        {3, "asset", "pool=TORCAA;class=8;lease_int=L1", "", 1},
        {3, "asset", "pool=TORCAA;class=8;lease_int=L9", "", 0},
        {3, "asset", "pool=TORCAA;class=10;lease_int=L1", "", 0},
        {4, "asset", "class=13;pool=TORBUS", "", 1},
        {4, "asset", "class=13;pool=TORBUS;continuity=x", "", 0},
        {4, "asset", "class=8;pool=TORBUS", "", 0},
        {5, "asset", "class=13;pool=TORBUS;lease_int=L2", "", 1},
        {5, "asset", "class=13;pool=TORBUS;lease_int=L1", "", 0},
        {5, "asset", "class=13;pool=TORCAA;lease_int=L2", "", 0},
        {6, "asset", "class=8;pool=TORCAA", "", 1},
        {6, "asset", "class=10.1;pool=TORCAA", "", 0},
        {6, "asset", "class=13;pool=TORCAA", "", 0},
        {6, "asset", "class=8;pool=TORCAA;continuity=X", "", 0},
        {7, "asset", "class=10.1;pool=TORCAA", "", 1},
        {7, "asset", "class=8;pool=TORCAA", "", 0},
        {8, "asset", "itc_code=AB;a_date=19940101", "", 1},
        {8, "asset", "itc_code=AB;a_date=19943112", "", 1},
        {8, "asset", "itc_code=AB;a_date=19950101", "", 0},
        {8, "asset", "itc_code=AB;a_date=19933112", "", 0},
        {8, "asset", "itc_code=n/a;a_date=19940106", "", 0},
        {8, "asset", "a_date=19940106", "", 0},
        {9, "asset", "type=TORCAA", "TOACAA", 1},
        {9, "asset", "type=TOACAA", "TOACAA", 0},
        {11, "asset", "type=TORBUS", "TOWBUS", 1},
        {10, "asset", "type=TOWCRA", "", 1},
        {10, "asset", "type=TOWBUS", "", 1},
        {10, "asset", "type=TOWCRC", "", 1},
        {10, "asset", "type=TOWBCT", "", 0},
        {12, "asset", "type=TOWCRA", "", 1},
        {12, "asset", "type=TOWBUS", "", 0},
        {13, "asset", "type=TOWBUS", "", 1},
        {13, "asset", "type=TOWCRA", "", 0},
        {14, "asset", "type=TOWCRC", "", 1},
        {14, "asset", "type=TOWCRA", "", 0},
        {15, "asset", "type=TOWBCT", "", 1},
        {15, "asset", "type=TOWBUS", "", 0},
        {16, "asset", "class=8;jdate=19940107", "", 1},
        {16, "asset", "class=8;jdate=19943006", "", 0},
        {16, "asset", "class=10;jdate=19940107", "", 0},
        {17, "asset", "", "", 1},
        {17, "asset", "continuity=X", "", 0},
        {18, "asset", "continuity=x", "", 1},
        {18, "asset", "", "", 0},
        {19, "asset", "pool=TORCAA;a_cur_yr=O", "", 1},
        {19, "asset", "pool=TORCAA;d_cur_yr=y", "", 1},
        {19, "asset", "pool=TORCAA;a_cur_yr=N", "", 0},
        {19, "asset", "pool=TORBUS;a_cur_yr=Y", "", 0},
        {21, "asset", "type=TORCSA", "", 1},
        {21, "asset", "type=TORCAA", "", 0},
        {22, "asset", "pool=TORCAZ", "", 1},
        {22, "asset", "pool=TORCAA", "", 0},
        {22, "asset", "pool=TORCAZ;continuity=X", "", 0},
        {23, "asset", "type=TORCHA", "", 1},
        {23, "asset", "type=TORCSA", "", 0},
        {24, "tslips", "type=TORTHE;date_2=19942302;fed_3=1.00;fed_5=0.00;que_1=500.00", "", 1},
        {24, "tslips", "type=TORTHE;date_2=19942302;fed_3=1.00;fed_5=5.00;que_1=99.99", "", 1},
        {24, "tslips", "type=TORTHE;date_2=19942302;fed_3=1.00;fed_5=5.00;que_1=100.00", "", 0},
        {24, "tslips", "type=TORTHE;date_2=19942202;fed_3=1.00", "", 0},
        {24, "tslips", "type=TORTHE;fed_3=1.00", "", 1},
        {24, "tslips", "type=TORTHE;date_2=19942302;fed_3=0.00", "", 0},
        {24, "tslips", "type=TORTHE;yes_no_2=Y;fed_3=1.00", "", 0},
        {24, "tslips", "type=TOWBUS;fed_3=1.00", "", 0},
        {25, "tslips", "type=TOWSLC;yes_no_2=Y;fed_10=1.00", "TOYCPC", 1},
        {25, "tslips", "type=TOWSLC;yes_no_2=Y;fed_10=0.00;que_10=1.00", "TOYCPC", 0},
        {25, "tslips", "type=TOWSLC;yes_no_2=o;que_10=2.00", "TORCPE", 1},
        {25, "tslips", "type=TOWSLC;yes_no_2=Y;fed_10=1.00;que_10=1.00", "TOACAA", 0},
        {25, "tslips", "type=TOWSLC;fed_10=1.00", "TOYCPC", 0},
        {26, "tslips", "type=TORTHE;fed_10=1.00", "TOYCPD", 1},
        {26, "tslips", "type=TORTHE;que_10=1.00", "TOYCPA", 1},
        {26, "tslips", "type=TORTHE;que_10=0.00;fed_10=1.00", "TOYCPA", 0},
        {26, "tslips", "type=TORTHE;yes_no_2=Y;fed_10=1.00", "TOYCPD", 0},
        {26, "tslips", "type=TORTHE;fed_10=1.00;que_10=1.00", "TOACAA", 0},
        {27, "tslips", "type=TOWSLA", "", 1},
        {27, "tslips", "type=TOWSLD", "", 1},
        {27, "tslips", "type=TOWBUS", "", 0},
        {101, "asset", "class=8", "", 1},
        {101, "asset", "class=13", "", 0},
        {101, "asset", "class=8;continuity=X", "", 0},
        {102, "asset", "class=13", "", 1},
        {102, "asset", "class=10.1", "", 0},
        {103, "asset", "class=10.1", "", 1},
        {103, "asset", "class=8", "", 0},
        {104, "asset", "class=10;pool=TORCAA", "", 1},
        {104, "asset", "class=10;pool=TORCAA;continuity=X", "", 0},
        {104, "asset", "class=10;pool=TORBUS", "", 0},
        {105, "asset", "class=10;pool=TORCAA;continuity=X", "", 1},
        {105, "asset", "class=10;pool=TORCAA", "", 0},
        // No rule: every record is skipped.
        {20, "asset", "", "", 0},
        {28, "asset", "type=TORCAA", "", 0},
        {100, "asset", "class=8", "", 0},
        {106, "asset", "class=8", "", 0},
        {-1, "asset", "", "", 0},
    };
    // Numbers 0 to 27 except 20, and 101 to 105, each have a case that keeps its record. The last
    // five cases use numbers in the gaps and beyond both ends, so a new rule under one of those
    // numbers needs its case changed.
    for (const auto& k : cases) {
        DbfCursor& table = std::string(k.table) == "tslips" ? m.client.Tslips() : m.client.Asset();
        // The record is never appended: the rule reads the cursor's buffer, so each case simply
        // overwrites the one before.
        FillRecord(table, k.fields);
        m.Context().SetName(k.name);
        const std::string where =
            "rule " + std::to_string(k.rule) + " " + k.fields + " N " + k.name;
        // The argument is a 16-bit integer, hence the cast; -1 keeps its sign through it and is
        // tested as a rule number.
        EXPECT_EQ(EvaluateFilterRule(NewIntArg(static_cast<int16_t>(k.rule)), &table), k.keep)
            << where;
        // Rule 9 keeps type TORCAA while the name is TOACAA, so it compares with an altered name.
        // That change must not reach the context, or later rules would see another name.
        EXPECT_STREQ(m.Context().Name(), k.name) << where << ": the context name stays";
        // Rules 17 and 18 are complements on every record.
        const Cell r17 = NewIntArg(17), r18 = NewIntArg(18);
        // Checking for unequal results also catches a fault that makes both rules keep, or both
        // skip, the same record. With continuity X rule 17 gives 0 and rule 18 gives 1.
        EXPECT_NE(EvaluateFilterRule(r17, &table), EvaluateFilterRule(r18, &table)) << where;
        // The reset comes last in the turn, after r17 and r18 have been used.
        ResetTemps();
    }
}

// A field the table lacks reads as empty, never as the record before's.
TEST(engine_TableRules, MissingFieldsCompareEmpty) {
    test::ModelClient m;
    SetRuleCells(m);
    FillRecord(m.client.Asset(), "type=TORCAA");
    // This evaluation must come first and succeed: it makes the rule read TORCAA from a table that
    // has the field. A value left over from it would make the check on ccar give 1.
    ASSERT_EQ(EvaluateFilterRule(NewIntArg(1), &m.client.Asset()), 1);
    DbfCursor ccar;
    ASSERT_EQ(ccar.Attach(&m.client.Cells()), 1);
    ASSERT_EQ(ccar.LoadFromResource("ccar"), 1);
    ASSERT_EQ(ccar.First(), 0);
    EXPECT_EQ(EvaluateFilterRule(NewIntArg(1), &ccar), 0) << "ccar has no field \"type\"";
}

// The filter in a walk: the cca classes of the statement the default name names (rule 2), as
// the capital cost routine walks them from the current table of the context.
TEST(engine_TableRules, FilterInAWalk) {
    test::ModelClient m;
    SetRuleCells(m);
    DbfCursor& cca = m.client.Cca();
    const char* records[] = {"pool=TORCAA;class=8", "pool=TOWBUS;class=8",
                             "pool=TORCAA;class=10.1;continuity=X", "pool=torcaa;class=1"};
    for (const char* r : records) {
        FillRecord(cca, r);
        // Appending turns the buffer into a stored record, so the walk meets four records numbered
        // from 1 in this order.
        ASSERT_EQ(cca.AppendRecord(), 0);
    }
    cca.SetFilterRule(2);
    std::vector<int> kept;
    // First and Skip answer 0 while they stand on a record, which is the loop's condition. Record
    // 4 is kept although its pool is in lower case, since the comparison ignores case.
    for (int r = cca.First(); r == 0; r = cca.Skip(1))
        kept.push_back(cca.GetCurrent());
    EXPECT_EQ(kept, (std::vector<int>{1, 4}));
    // Through the built-ins, from the context's current table.
    RunSetupRules();
    // DbSelect counts slots from 1, whereas TableAt counts from 0: its slot 2 is TableAt(1), the
    // cca cursor. The set-up rules must have filled the slots before this call.
    ASSERT_EQ(DbSelect(NewIntArg(2), NewIntArg(0)), 0);
    ASSERT_EQ(m.Context().CurrentTable(), &cca);
    // Rule 6 is no plain test for class 8: it keeps record 1 with class 8 and record 4 with class
    // 1, as long as the pool matches and the record is unmarked.
    DbSetFilter(NewIntArg(6));
    EXPECT_EQ(ReadIntCell(DbFirst()), 0);
    EXPECT_EQ(m.Context().CurrentTable()->GetCurrent(), 1);
    EXPECT_EQ(ReadIntCell(DbSkip(NewIntArg(1))), 0);
    EXPECT_EQ(m.Context().CurrentTable()->GetCurrent(), 4) << "2 another pool, 3 marked";
    // No kept record follows number 4, and the skip reports that end with 1.
    EXPECT_EQ(ReadIntCell(DbSkip(NewIntArg(1))), 1);
}

// The set-up rules on a model client file: four table slots, five maps, the constant cells.
TEST(engine_TableRules, SetUpFillsTheSlotsAndTheCells) {
    test::ModelClient m;
    RunSetupRules();
    ScriptContext& c = m.Context();
    EXPECT_EQ(GetCurrentContext(), &c);
    EXPECT_EQ(c.TableAt(0), &m.client.Asset());
    EXPECT_EQ(c.TableAt(1), &m.client.Cca());
    ASSERT_NE(c.TableAt(2), nullptr);
    // Ownership separates the cursor made for the context from those borrowed from the client,
    // which must survive when the slots are set up again.
    EXPECT_TRUE(c.OwnsTable(2)) << "ccar is the context's own";
    EXPECT_EQ(c.TableAt(2)->GetRecordCount(), 5u);
    EXPECT_GE(c.TableAt(2)->FieldIndex("f_rate"), 0);
    EXPECT_EQ(c.TableAt(3), &m.client.Tslips());
    EXPECT_FALSE(c.OwnsTable(0) || c.OwnsTable(1) || c.OwnsTable(3));
    for (int slot = 4; slot < kContextSlots; ++slot)
        EXPECT_EQ(c.TableAt(slot), nullptr) << slot;
    const struct {
        int slot;
        const char* name;
        DbfCursor* table;
    } maps[] = {{0, "towfa", &m.client.Asset()},
                {1, "towfaa", &m.client.Asset()},
                {2, "towcls", &m.client.Cca()},
                {4, "towpv", &m.client.Cca()}};
    // Two maps may share one cursor: towfa and towfaa both stand on the asset table, towcls and
    // towpv on cca. A count above zero shows that entries were loaded, not merely a name.
    for (const auto& map : maps) {
        ASSERT_NE(c.MapAt(map.slot), nullptr) << map.name;
        EXPECT_EQ(c.MapAt(map.slot)->Name().str(), map.name);
        EXPECT_EQ(c.MapAt(map.slot)->Cursor(), map.table) << map.name;
        EXPECT_GT(c.MapAt(map.slot)->Count(), 0) << map.name;
    }
    EXPECT_EQ(c.MapAt(3), nullptr) << "map slot 4 is selected and never loaded";
    // Current slots are counted from 0 here, so 3 is the fourth slot. For tables that is tslips;
    // for maps it is the empty slot checked just above.
    EXPECT_EQ(c.CurrentTableSlot(), 3);
    EXPECT_EQ(c.CurrentMapSlot(), 3);
    EXPECT_EQ(m.Text(m.Var(181)), "X");
    EXPECT_EQ(m.Text(m.Var(175)), "Yes") << "choice 1";
    char raw[8];
    // A choice cell stores its number and shows its label: the same cell gives "Yes" as formatted
    // text and "1" as raw text.
    GetCellTextRaw(m.Var(175), raw, sizeof raw);
    EXPECT_STREQ(raw, "1");
    EXPECT_EQ(GetCellFlags(m.Var(175)) & 0x02, 0x02);
    EXPECT_EQ(m.Text(m.Var(178)), "N");
    EXPECT_EQ(m.Text(1333), "29.00");
    // Again (as after each load): the slots are set up anew, the client's cursors untouched.
    RunSetupRules();
    // The same cursor address alone would not prove that the client's table is intact, so the next
    // check also looks up a field in it.
    EXPECT_EQ(c.TableAt(1), &m.client.Cca());
    EXPECT_EQ(m.client.Cca().FieldIndex("pool"), 0);
}

}  // namespace
}  // namespace engine
