// The script context and its built-ins over a model client file: slots and their numbers, the
// client's borrowed tables, the stack of saved positions, names and paths, the table and token
// built-ins, the coded text, the forms in state 2.
#include "engine/scriptcontext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clientfixture.h"
#include "engine/aliasload.h"
#include "engine/builtins.h"
#include "engine/datevalue.h"
#include "engine/scriptbuiltins.h"
#include "kernel/kclock.h"

namespace engine {
namespace {

Cell Int(int v) {
    return NewIntArg(static_cast<int16_t>(v));
}

Cell Str(const char* text) {
    return NewStringTemp(text);
}

TEST(engine_ScriptContext, SlotNumbersAreCheckedAndCountFromOne) {
    test::ModelClient m;
    ScriptContext& c = m.Context();
    ASSERT_EQ(DbSelect(Int(2), Int(3)), 0);
    EXPECT_EQ(c.CurrentTableSlot(), 1);
    EXPECT_EQ(c.CurrentMapSlot(), 2);
    EXPECT_EQ(DbSelect(Int(10), Int(0)), 0) << "map 0 keeps the current map";
    EXPECT_EQ(c.CurrentTableSlot(), 9);
    EXPECT_EQ(c.CurrentMapSlot(), 2);
    const struct {
        int table, map;
    } refused[] = {{0, 1}, {11, 1}, {-1, 1}, {1, 11}, {1, -1}, {32767, 0}};
    for (const auto& r : refused) {
        EXPECT_EQ(DbSelect(Int(r.table), Int(r.map)), 14) << r.table << " " << r.map;
        EXPECT_EQ(c.CurrentTableSlot(), 9) << "nothing changes";
        EXPECT_EQ(c.CurrentMapSlot(), 2);
    }
    EXPECT_EQ(SelectTableSlot(0, 0), 14);
    // A slot without a table walks nothing and a map slot without a map copies nothing.
    EXPECT_EQ(ReadIntCell(DbFirst()), 1);
    EXPECT_EQ(ReadIntCell(DbSkip(Int(1))), 1);
    EXPECT_EQ(ReadLongCell(DbGoto(NewLongArg(1))), 1);
    EXPECT_EQ(ReadLongCell(DbRecordCount()), 0);
    EXPECT_EQ(DbRecordToCells(), 0);
    EXPECT_EQ(DbCellsToRecord(), 0);
    EXPECT_EQ(ReadIntCell(DbFieldTextByIndex(m.Var(109), Int(0))), 17);
    EXPECT_EQ(DbToggleDeleted(), 2);
}

TEST(engine_ScriptContext, TheClientsTablesAreBorrowed) {
    test::ModelClient m;
    ScriptContext& c = m.Context();
    const struct {
        int table;
        DbfCursor* cursor;
    } own[] = {{1, &m.client.Asset()}, {2, &m.client.Cca()}, {4, &m.client.Tslips()}};
    for (const auto& o : own) {
        ASSERT_EQ(DbSelect(Int(o.table), Int(1)), 0);
        EXPECT_EQ(ReadIntCell(DbOpen(Str("whatever"), Str("dbf "))), 0) << "the name is not used";
        EXPECT_EQ(c.CurrentTable(), o.cursor);
        EXPECT_FALSE(c.OwnsTable(o.table - 1));
    }
    // Opening a resource over a borrowed slot leaves the client's cursor alone.
    ASSERT_EQ(DbSelect(Int(2), Int(1)), 0);
    EXPECT_EQ(ReadIntCell(DbOpenResource(Str("ccar"), Str("dbf "))), 0);
    EXPECT_TRUE(c.OwnsTable(1));
    EXPECT_EQ(ReadLongCell(DbRecordCount()), 5);
    EXPECT_EQ(ReadIntCell(DbOpenResource(Str("nothing"), Str("dbf "))), 14);
    EXPECT_EQ(c.CurrentTable(), nullptr) << "a failed load leaves the slot empty";
    ASSERT_EQ(DbSelect(Int(3), Int(1)), 0);
    EXPECT_EQ(ReadIntCell(DbOpen(Str("ccar"), Str("dbf "))), 0) << "slot 3 reads a resource";
    EXPECT_TRUE(c.OwnsTable(2));
    // The context goes before the client's cursors, which are still whole (ASan sees a
    // double free or a leak).
    ASSERT_EQ(m.client.CreateScriptContext(), 1);
    EXPECT_EQ(m.client.Cca().FieldIndex("pool"), 0);
    EXPECT_EQ(GetClientContext(), m.client.Context());
}

TEST(engine_ScriptContext, PushAndPopRestoreThePosition) {
    test::ModelClient m;
    ScriptContext& c = m.Context();
    RunSetupRules();
    ASSERT_EQ(DbSelect(Int(3), Int(2)), 0);  // ccar with towfaa
    ASSERT_EQ(ReadIntCell(DbFirst()), 0);
    ASSERT_EQ(ReadIntCell(DbSkip(Int(1))), 0);
    DbSetFilter(Int(17));
    CellFieldMap* towfaa = c.CurrentMap();
    ASSERT_EQ(ContextPush(), 1);
    // Elsewhere, and a map loaded over the saved one.
    ASSERT_EQ(DbSelect(Int(2), Int(7)), 0);
    DbLoadMap(Str("towcls.rpt"));
    ASSERT_EQ(DbSelect(Int(3), Int(2)), 0);
    DbLoadMap(Str("towpv.rpt"));
    ASSERT_NE(c.CurrentMap(), towfaa);
    ASSERT_EQ(ReadIntCell(DbFirst()), 0);
    DbSetFilter(Int(0));
    ASSERT_EQ(DbSelect(Int(5), Int(9)), 0);
    ASSERT_EQ(ContextPop(), 1);
    EXPECT_EQ(c.CurrentTableSlot(), 2);
    EXPECT_EQ(c.CurrentMapSlot(), 1);
    EXPECT_EQ(c.CurrentMap(), towfaa) << "the saved map is back";
    EXPECT_EQ(c.CurrentTable()->GetCurrent(), 2);
    EXPECT_EQ(c.CurrentTable()->GetFilterRule(), 17);
    EXPECT_EQ(c.MapAt(6)->Name().str(), "towcls") << "other slots keep what they got";
    // The stack holds ten frames; an eleventh push and a pop of an empty stack are refused.
    EXPECT_EQ(ContextPop(), 0);
    for (int i = 0; i < kContextDepth; ++i)
        ASSERT_EQ(ContextPush(), 1) << i;
    EXPECT_EQ(ContextPush(), 0);
    EXPECT_EQ(c.Depth(), kContextDepth);
    for (int i = 0; i < kContextDepth; ++i)
        ASSERT_EQ(ContextPop(), 1) << i;
    EXPECT_EQ(ContextPop(), 0);
    // A push without a current record pops back to none.
    ASSERT_EQ(DbSelect(Int(2), Int(1)), 0);
    c.CurrentTable()->ClearCurrent();
    ASSERT_EQ(ContextPush(), 1);
    ASSERT_EQ(ContextPop(), 1);
    EXPECT_EQ(c.CurrentTable()->GetCurrent(), 0);
    ContextSaveCurrent();
    ASSERT_EQ(DbSelect(Int(9), Int(9)), 0);
    ContextRestoreCurrent();
    EXPECT_EQ(c.CurrentTableSlot(), 1);
}

TEST(engine_ScriptContext, FieldsRecordsAndCells) {
    test::ModelClient m;
    RunSetupRules();
    ASSERT_EQ(DbSelect(Int(2), Int(3)), 0);  // cca with towcls
    DbfCursor& cca = m.client.Cca();
    DbBlankRecord();
    m.Set(m.Var(109), "TORCAA");
    DbCellToField(Str("POOL"), m.Var(109));
    DbCellToField(Str("class"), Str("8"));
    DbCellToField(Str("nothing"), m.Var(109));
    EXPECT_EQ(ReadIntCell(DbAppendRecord()), 0);
    EXPECT_EQ(ReadLongCell(DbRecordCount()), 1);
    EXPECT_EQ(ReadLongCell(DbCurrentRecord()), 1);
    EXPECT_EQ(DbNextNumberText(m.Var(115)), m.Var(115));
    EXPECT_EQ(m.Text(m.Var(115)), "0002");
    DbFieldToCell(Str("class"), m.Var(118));
    EXPECT_EQ(m.Text(m.Var(118)), "8");
    m.Set(m.Var(118), "kept");
    DbFieldToCell(Str("nothing"), m.Var(118));
    EXPECT_EQ(m.Text(m.Var(118)), "kept") << "a field the table lacks leaves the cell";
    EXPECT_EQ(ReadIntCell(DbFieldTextByIndex(m.Var(121), Int(0))), 0);
    EXPECT_EQ(m.Text(m.Var(121)), "TORCAA");
    EXPECT_EQ(ReadIntCell(DbFieldTextByIndex(m.Var(121), Int(40))), 17);
    // A record copied through the context's map fills the class, pool and lease cells.
    ASSERT_EQ(ReadIntCell(DbFirst()), 0);
    DbRecordToCells();
    EXPECT_EQ(m.Text(2463), "8");
    EXPECT_EQ(m.Text(2464), "TORCAA");
    EXPECT_EQ(m.Text(2465), "");
    m.Set(2465, "L7");
    DbCellsToRecord();
    EXPECT_EQ(ReadIntCell(DbWriteRecord()), 0);
    char lease[8];
    ASSERT_EQ(cca.GotoRecord(1), 0);
    cca.GetFieldText(lease, sizeof lease, "lease_int");
    EXPECT_STREQ(lease, "L7");
    EXPECT_EQ(DbToggleDeleted(), 2) << "its only record deleted: none is left";
    EXPECT_EQ(ReadLongCell(DbGoto(NewLongArg(1))), 13);
    EXPECT_EQ(DbCloseMap(), 0);
    EXPECT_EQ(m.Context().CurrentMap(), nullptr);
    EXPECT_EQ(ReadIntCell(DbLoadMap(Str("nothing"))), 0);
    ASSERT_NE(m.Context().CurrentMap(), nullptr) << "a missing map is kept empty";
    EXPECT_EQ(m.Context().CurrentMap()->Count(), 0);
    EXPECT_EQ(ReadIntCell(DbMapOption(Int(3))), 0);
}

TEST(engine_ScriptContext, NamesTextsAndPaths) {
    test::ModelClient m;
    ScriptContext& c = m.Context();
    SetDefaultName("TOACAA");
    GetContextName(m.Var(112));
    EXPECT_EQ(m.Text(m.Var(112)), "TORCAA") << "no name: the default name with its mode";
    EXPECT_EQ(SetContextName(Str("TOWBUS   ")), 0);
    EXPECT_STREQ(c.Name(), "TOWBUS");
    GetContextName(m.Var(112));
    EXPECT_EQ(m.Text(m.Var(112)), "TOWBUS");
    SetContextText(Str(std::string(60, 'x').substr(0, 50).c_str()));
    EXPECT_EQ(std::strlen(c.Text()), 39u) << "cut to its field";
    EXPECT_EQ(SetContextWord(Int(-7)), -7);
    EXPECT_EQ(c.Number(), -7);
    EXPECT_EQ(ReadIntCell(GetContextNumber()), 0) << "the number nothing sets";
    c.SetStrings("one", "two", "three");
    GetContextString(Int(2), m.Var(115));
    EXPECT_EQ(m.Text(m.Var(115)), "two");
    GetContextString(Int(4), m.Var(115));
    EXPECT_EQ(m.Text(m.Var(115)), "two") << "no slot 4";
    FormsFieldText(m.Var(115), Int(0));
    EXPECT_EQ(m.Text(m.Var(115)), "two") << "no forms-table row";
    // SetLastLetter: the n-th capital letter; an empty text or another n changes nothing.
    const struct {
        const char* text;
        int n;
        const char* after;
    } letters[] = {{"TORCAA", 3, "TORCAC"},
                   {"X", 26, "Z"},
                   {"", 3, ""},
                   {"TORCAA", 0, "TORCAA"},
                   {"TORCAA", 27, "TORCAA"}};
    for (const auto& l : letters) {
        m.Set(m.Var(118), l.text);
        SetLastLetter(m.Var(118), Int(l.n));
        EXPECT_EQ(m.Text(m.Var(118)), l.after) << l.text << " " << l.n;
    }
    // Paths: cut to their fields; a file name split at its last separator and first dot.
    SetPathsBuiltin(Str("C:\\TAX\\1994\\"), Str("CLIENT"));
    GetPathsBuiltin(m.Var(109), m.Var(121));
    EXPECT_EQ(m.Text(m.Var(109)), "C:\\TAX\\1994\\");
    EXPECT_EQ(m.Text(m.Var(121)), "CLIENT");
    const struct {
        const char* path;
        const char* directory;
        const char* base;
    } paths[] = {{"C:\\TAX\\SMITH.94", "C:\\TAX\\", "SMITH"},
                 {"D:JONES.X.94", "D:", "JONES"},
                 {"/srv/tax/brown.94", "/srv/tax/", "brown"},
                 {"PLAIN", "", "PLAIN"}};
    for (const auto& p : paths) {
        c.SetPathFromFileName(p.path);
        std::string directory, base;
        c.GetPaths(directory, base, 0);
        EXPECT_EQ(directory, p.directory) << p.path;
        EXPECT_EQ(base, p.base) << p.path;
    }
    c.SetPaths(std::string(300, 'd').c_str(), "b", 0);
    std::string directory, base;
    c.GetPaths(directory, base, 0);
    EXPECT_EQ(directory.size(), 79u);
    // The output buffer takes at most its size.
    char out[8] = "old";
    WriteOutputText("lost");
    SetOutputBuffer(out, sizeof out);
    SetOutputTextBuiltin(Str("a longer text"));
    EXPECT_STREQ(out, "a longe");
    SetOutputTextBuiltin(0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(ReadIntCell(BeginOutputCall(out, 8)), 8);
}

TEST(engine_ScriptContext, CodedTextDateAndTokens) {
    test::ModelClient m;
    // 123456789 in base 32 is 3 21 23 19 8 21: "3NRK8N" in the alphabet without I, L, O, Q.
    const struct {
        const char* text;
        int a;
        int32_t b;
        const char* out;
    } codes[] = {{"ABCDEFGHIJKLMNOPQ", 7, 123456789, "ABCDE073NRK8NNOPQ"},
                 {"AB", 42, 32, "AB   42000010"},  // padded to 13 characters
                 {"ABCDEFGHIJKLM", 5, 1234567890, "ABCDE053NRK8N"}};
    for (const auto& k : codes) {
        BuildCodedText(m.Var(115), Str(k.text), Int(k.a), NewLongArg(k.b));
        EXPECT_EQ(m.Text(m.Var(115)), k.out) << k.text;
    }
    const KClockTime day{1995, 3, 15, 0};
    KSetClock(&day);
    StoreDateBuiltin(m.Var(123));
    KSetClock(nullptr);
    EXPECT_EQ(m.Text(m.Var(123)), std::to_string(DateValue::FromYmd(15, 3, 1995)));
    // Token states through the forms' token indexes (TOWBCT is token 191).
    TokenArray& tokens = m.client.Tokens();
    const struct {
        int state;
        int set;
        int afterRelease;
    } states[] = {{1, 1, 1}, {2, 0, 2}, {3, 1, 2}, {0, 0, 0}};
    for (const auto& s : states) {
        tokens.SetBits(191, static_cast<uint16_t>(s.state), 3);
        EXPECT_EQ(FormStateIsSet(Str("towbct")), s.set) << s.state;
        FormStateRelease("TOWBCT");
        EXPECT_EQ(tokens.GetBits(191, 3), s.afterRelease) << s.state;
    }
    EXPECT_EQ(FormStateIsSet(Str("nothing")), 0);
    WksRangeNames(Int(1), Int(2), Int(3));
    SetStringBuiltin(Int(1));
}

// Every form whose token is in state 2 has its cell of the form "toadbl" cleared (the forms
// table's field 16: token 191 cell 2, token 193 cell 3); the form in the arena comes back.
TEST(engine_ScriptContext, ClearFormsInState2) {
    test::ModelClient m;
    ASSERT_EQ(LoadAlias("toadbl"), 0);
    m.Set(2, "5.00");
    m.Set(3, "6.00");
    ASSERT_EQ(LoadAlias("towbus"), 0);
    m.Set(2, "7.00");
    m.client.Tokens().SetBits(191, 2, 3);
    m.client.Tokens().SetBits(193, 1, 3);
    ClearFormsInState2();
    EXPECT_STREQ(GetAlias().name, "towbus");
    EXPECT_EQ(m.Text(2), "7.00") << "the form in the arena before is back";
    ASSERT_EQ(LoadAlias("toadbl"), 1);
    EXPECT_EQ(m.Text(2), "0.00");
    EXPECT_EQ(m.Text(3), "6.00");
}

TEST(engine_ScriptContext, RecordsIntoASecondContext) {
    test::ModelClient m;
    RunSetupRules();
    ScriptContext second(ClientParts{nullptr, nullptr, nullptr, nullptr, &m.client.Cells()});
    SelectInSecondContext(Int(1), Int(1));  // no second context yet: nothing
    EXPECT_EQ(GetCurrentContext(), m.client.Context());
    SetSecondContextOf(&second);
    ASSERT_EQ(DbSelect(Int(2), Int(3)), 0);
    DbSetFilter(Int(18));
    DbBlankRecord();
    DbCellToField(Str("pool"), Str("TOWBUS"));
    SelectInSecondContext(Int(6), Int(1));
    EXPECT_EQ(GetCurrentContext(), &second);
    EXPECT_EQ(ReadIntCell(DbOpenResource(Str("cca"), Str("dbf "))), 0);
    ASSERT_NE(second.CurrentTable(), nullptr);
    CopyRecordToSecond();
    char pool[8];
    second.CurrentTable()->GetFieldText(pool, sizeof pool, "pool");
    EXPECT_STREQ(pool, "TOWBUS");
    ASSERT_EQ(second.SelectOn(6, 1), 1);
    SelectInSecondContext(Int(6), Int(1));
    EXPECT_EQ(second.CurrentTable()->GetFilterRule(), 18) << "the first context's rule";
}

}  // namespace
}  // namespace engine
