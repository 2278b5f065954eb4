// Aliases and the arena: the one-entry stack (save, restore, pop), its misuse messages, the
// no-store and saving switches, the loaders and the client file's base operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientfixture.h"
#include "engine/aliasload.h"

namespace engine {
namespace {

// Two forms of the model with cells: TOWBCT (191) and TOWBUS (193); cell 2 of the arena is an
// amount in both.
constexpr const char* kA = "towbct";
constexpr const char* kB = "towbus";

using Steps = std::function<void(test::ModelClient&)>;

TEST(engine_Alias, StackSwitchesAndLoads) {
    const struct {
        const char* why;
        Steps steps;
        const char* alias;  // afterwards
        std::vector<std::string> messages;
    } cases[] = {
        {"ALSAV, load B, restore: A again with its values as stored",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             m.Set(2, "1.00");
             EXPECT_EQ(ALSAV(), 1);
             EXPECT_TRUE(IsAliasHeld());
             ASSERT_EQ(LoadAlias(kB), 0);
             m.Set(2, "9.00");
             AliasRestore();
             EXPECT_EQ(m.Text(2), "1.00");
             EXPECT_TRUE(IsAliasFree());
             ASSERT_EQ(LoadAlias(kB), 1) << "B was stored when A came back";
             EXPECT_EQ(m.Text(2), "9.00");
         },
         kB,
         {}},
        {"two ALSAV in a row keep the second and name the first",
         [](test::ModelClient&) {
             ASSERT_EQ(LoadAlias(kA), 0);
             EXPECT_EQ(ALSAV(), 1);
             ASSERT_EQ(LoadAlias(kB), 0);
             EXPECT_EQ(ALSAV(), 0);
             AliasRestore();
         },
         kB,
         {"Alias stack OVERFLOW, last saved: towbct"}},
        {"a restore with nothing held reports and loads the empty record",
         [](test::ModelClient&) {
             ASSERT_EQ(LoadAlias(kA), 0);
             AliasRestore();
         },
         kA,
         {"Alias stack UNDERFLOW"}},
        {"no-store drops the changes of the current form",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             ASSERT_EQ(LoadAlias(kB), 0);
             m.Set(2, "9.00");
             SetNoStore(1);
             ASSERT_EQ(LoadAlias(kA), 1);
             EXPECT_EQ(IsCurrentAliasUnlessNoStore(kA), 0);
             EXPECT_EQ(IsCurrentAliasUnlessNoStore("to"), 0);
             SetNoStore(0);
             EXPECT_EQ(IsCurrentAliasUnlessNoStore(kA), 1);
             ASSERT_EQ(LoadAlias(kB), 0) << "B was never stored";
             EXPECT_EQ(m.Text(2), "0.00");
         },
         kB,
         {}},
        {"a two-character name matches every alias that begins with it",
         [](test::ModelClient&) {
             ASSERT_EQ(LoadAlias(kA), 0);
             EXPECT_EQ(IsCurrentAlias("to"), 1);
             EXPECT_EQ(IsCurrentAlias("tx"), 0);
             EXPECT_EQ(IsCurrentAliasForm(191), 1);
             EXPECT_EQ(IsAtsAlias("toatsa"), 1);
             EXPECT_EQ(IsAtsAlias(kA), 0);
             EXPECT_EQ(AliasNeedsStore(), 1);
         },
         kA,
         {}},
        {"a checked load outside the bracket reports and loads; inside it is silent",
         [](test::ModelClient&) {
             EXPECT_EQ(AliasLoadChecked(kB, 1), 0);
             EXPECT_EQ(AliasLoadChecked(kB, 1), 2) << "already the alias";
             EXPECT_EQ(ALSAV(), 1);
             EXPECT_EQ(AliasLoadChecked(kA, 1), 0);
             EXPECT_EQ(GetNoStore(), 0);
             AliasRestore();
         },
         kB,
         {"Arena load without ALSAV, new form towbus",
          "Arena load without ALSAV, new form towbus"}},
        {"a checked load without storing drops the current form's changes",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             m.Set(2, "3.00");
             EXPECT_EQ(ALSAV(), 1);
             m.Set(m.Var(109), "TOWBUS");
             EXPECT_EQ(AliasLoadCellNoStore(m.Var(109)), 0);
             EXPECT_EQ(GetNoStore(), 0);
             EXPECT_STREQ(GetAlias().name, kB) << "lower-cased";
             AliasRestore();
             EXPECT_EQ(m.Text(2), "0.00");
         },
         kA,
         {}},
        {"saving off: ALSAV and the restore do nothing",
         [](test::ModelClient&) {
             ASSERT_EQ(LoadAlias(kA), 0);
             AliasSavingOff();
             EXPECT_EQ(ALSAV(), 0);
             EXPECT_FALSE(IsAliasHeld());
             ASSERT_EQ(LoadAlias(kB), 0);
             AliasRestore();
             AliasSavingOn();
         },
         kB,
         {}},
        {"names that are no form, or too long, change nothing",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             m.Set(2, "4.00");
             EXPECT_EQ(LoadAlias(kA), 2);
             EXPECT_EQ(LoadAlias("toxxxx"), -1);
             EXPECT_EQ(LoadAlias("towbusxx"), -1);
             EXPECT_EQ(LoadAliasForm(kB, -2), -1);
             SetAlias("toolongname", 5);
             EXPECT_EQ(IsFormNameKnown("toxxxx"), 0);
             EXPECT_EQ(IsFormNameKnown(kB), 1);
             EXPECT_EQ(IsFormNumberValid(0), 1);
             EXPECT_EQ(IsFormNumberValid(-1), 0);
             EXPECT_EQ(m.Text(2), "4.00");
         },
         kA,
         {}},
        {"a form without cells is refused",
         [](test::ModelClient&) {
             ASSERT_EQ(LoadAlias(kA), 0);
             EXPECT_EQ(CheckAliasWks(3), 0);
             EXPECT_EQ(CheckAliasWks(191), 1);
         },
         kA,
         {"IsAliasWks( wksNum )"}},
        {"a reset forgets the stored data; a load by name and by number",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             m.Set(2, "5.00");
             ASSERT_EQ(LoadAlias(kB), 0);
             ASSERT_EQ(LoadAlias(kA), 1);
             ASSERT_EQ(LoadAlias(kB), 1);
             m.Set(m.Var(109), kA);
             EXPECT_EQ(AliasResetCell(m.Var(109)), 0);
             EXPECT_EQ(m.Text(2), "0.00");
             EXPECT_EQ(AliasLoadByName(kB), 1);
             EXPECT_TRUE(IsFormLoaded());
             EXPECT_EQ(AliasLoadNumber(NewIntArg(191)), 1);
             EXPECT_EQ(AliasTouchCell(0), 1);
         },
         "TOWBCT",
         {"Arena load without ALSAV, new form towbus"}},
        {"clearing the alias clears the arena",
         [](test::ModelClient& m) {
             ASSERT_EQ(LoadAlias(kA), 0);
             m.Set(2, "5.00");
             ClearAlias();
             EXPECT_EQ(GetAlias().number, -1);
             EXPECT_EQ(m.client.CurrentForm(), -1);
             EXPECT_EQ(m.Text(2), "0.00");
             EXPECT_EQ(AliasNeedsStore(), 0);
         },
         "",
         {}},
    };
    for (const auto& k : cases) {
        test::ModelClient m;
        test::Messages messages;
        k.steps(m);
        EXPECT_STREQ(GetAlias().name, k.alias) << k.why;
        EXPECT_EQ(test::Messages::Texts(), k.messages) << k.why;
    }
}

TEST(engine_ClientFile, BaseOperations) {
    test::ModelClient m;
    ClientFile& c = m.client;
    EXPECT_EQ(GetCurrentClientFile(), &c);
    EXPECT_EQ(c.LoadFormIntoArena(kA, -1), -4);
    int marker = 0;
    ASSERT_EQ(c.LoadFormIntoArena(kA, 191, &marker), 0);
    EXPECT_STREQ(c.AliasName(), kA);
    EXPECT_EQ(c.Extra(), &marker);
    EXPECT_STREQ(GetAlias().name, kA);
    uint16_t ints, text, decimals;
    c.GetCurrentCounts(ints, text, decimals);
    EXPECT_EQ(ints + decimals, 60 - 8) << "the default layout of a 60-cell form";
    EXPECT_EQ(text, 8 * 19);
    m.Set(2, "2.50");
    EXPECT_EQ(c.StoreCurrentForm(), 1);
    EXPECT_EQ(c.Records().HasStoredData(191), 1);
    EXPECT_EQ(c.LoadCurrentTexts(), 1);
    ASSERT_EQ(c.MakeFormCurrent(kB, 193), 0);
    ASSERT_EQ(c.MakeFormCurrent(kA, 191), 1);
    EXPECT_EQ(m.Text(2), "2.50");
    c.ForgetFormDataByName("TOWBCT");
    EXPECT_EQ(c.Records().HasStoredData(191), 0);
    c.ClearDataPosition(99999);
    m.Set(2, "2.50");
    c.ClearArena();
    EXPECT_EQ(m.Text(2), "0.00");
    EXPECT_EQ(c.MakeFormCurrent(kA, 0), 0) << "no form 0";
    c.GetCurrentCounts(ints, text, decimals);
    EXPECT_EQ(ints + text + decimals, 0);
    // The header's flags word and the mark the engine sets in it.
    EXPECT_EQ(c.GetFlags(), 0);
    MarkHeaderFlag4();
    EXPECT_EQ(c.GetFlags(), 0x04);
    SetCurrentClientFile(nullptr);
    MarkHeaderFlag4();
    EXPECT_EQ(GetCurrentCellStore(), nullptr);
    EXPECT_EQ(GetClientContext(), nullptr);
}

// The form sections of a client file whose sections are all empty load as forms without data.
TEST(engine_ClientFile, LoadFormsOfEmptySections) {
    test::ModelClient m;
    test::WriteFile(m.dir / "client", test::Bytes(600, 0));
    FileStream stream;
    ASSERT_EQ(stream.Open((m.dir / "client").c_str(), 0), 1);
    ASSERT_EQ(m.client.LoadForms(stream, 402, 0), 1);
    EXPECT_EQ(m.client.Records().HasStoredData(191), 0);
    EXPECT_EQ(LoadAlias(kA), 0);
}

}  // namespace
}  // namespace engine
