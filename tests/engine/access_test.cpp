// Cell accessors on the current cell store, work files and the engine's hooks.
#include <gtest/gtest.h>

#include <string>

#include "cellfixture.h"
#include "engine/cellaccess.h"
#include "engine/enginehooks.h"
#include "engine/workfiles.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

using test::Bytes;

struct CurrentCells : test::ModelCells {
    CurrentCells() {
        LoadAll();
        SetCurrentCellStore(&store);
    }
    ~CurrentCells() { SetCurrentCellStore(nullptr); }
    static std::string Get(uint32_t cell, int lookup = 1) {
        char buffer[128];
        ReadTextCell(cell, buffer, sizeof buffer, lookup);
        return buffer;
    }
};

TEST(engine_CellAccess, TextCellsAndChoices) {
    CurrentCells cells;
    SetCellText(test::kText80Cell, "3");
    SetCellFlagBits(test::kText80Cell, 0x02);
    EXPECT_EQ(CurrentCells::Get(test::kText80Cell), "Single");
    EXPECT_EQ(CurrentCells::Get(test::kText80Cell, 0), "3");
    char raw[8];
    GetCellTextRaw(test::kText80Cell, raw, sizeof raw);
    EXPECT_STREQ(raw, "3");
    GetCellText(test::kText80Cell, raw, sizeof raw);
    EXPECT_STREQ(raw, "Single");
    SetCellText(test::kText80Cell, "4");  // clears the choice flag
    EXPECT_EQ(GetTextCellFlags(test::kText80Cell) & 0x02, 0);
    EXPECT_EQ(CurrentCells::Get(test::kText80Cell), "4");
    // Cell 0 and cells of other kinds read as empty; SetCellText leaves them alone.
    EXPECT_EQ(CurrentCells::Get(0), "");
    SetCellText(test::kIntCell, "12");
    EXPECT_EQ(CurrentCells::Get(test::kIntCell), "");
    char any[16];
    GetCellAsText(test::kIntCell, any, sizeof any);
    EXPECT_STREQ(any, "0");
    EXPECT_EQ(GetCellKind(test::kIntCell), 0);
    EXPECT_EQ(GetCellKind(test::kText80Cell), 1);
    EXPECT_EQ(GetCellKind(test::kAmountCell), 2);
    // A text cell without an entry gets a fresh 80-character slot.
    GetCellIndex()->SetDescriptor(test::kText8Cell, 0);
    SetCellText(test::kText8Cell, "a longer text than eight");
    EXPECT_EQ(GetCellIndex()->Descriptor(test::kText8Cell), 49377);
    EXPECT_EQ(CurrentCells::Get(test::kText8Cell), "a longer text than eight");
}

TEST(engine_CellAccess, FlagsAndNoCurrentStore) {
    CurrentCells cells;
    SetCellFlags(test::kAmountCell, 0x10);
    SetCellFlagBits(test::kAmountCell, 0x81);
    EXPECT_EQ(GetCellFlags(test::kAmountCell), 0x91);
    ClearCellFlagBits(test::kAmountCell, 0x11);
    EXPECT_EQ(GetCellFlags(test::kAmountCell), 0x80);
    SetTextCellFlags(test::kText40Cell, 0x40);
    EXPECT_EQ(GetTextCellFlags(test::kText40Cell), 0x40);
    SetCurrentCellStore(nullptr);
    EXPECT_EQ(GetCellFlags(test::kAmountCell), 0);
    EXPECT_EQ(CurrentCells::Get(test::kText40Cell), "");
    SetCellText(test::kText40Cell, "x");  // nothing to write to
    SetCurrentCellStore(&cells.store);
    EXPECT_EQ(CurrentCells::Get(test::kText40Cell), "");
}

TEST(engine_CellAccess, ScratchCopiesKeepTheNextEntry) {
    CurrentCells cells;
    SetCellText(test::kAmountCell - 1, "");  // an int6 cell: ignored
    SetCellText(test::kText80Cell, "after");
    std::memset(EngineScratch(), 'z', kScratchSize);
    CopyScratchToCell(test::kText8Cell);  // capacity 8: the 100 bytes are cut to it
    EXPECT_EQ(CurrentCells::Get(test::kText8Cell), "zzzzzzzz");
    EXPECT_EQ(CurrentCells::Get(test::kText80Cell), "after");
    std::memset(EngineScratch(), 0, kScratchSize);
    CopyCellToScratch(test::kText80Cell);
    EXPECT_STREQ(EngineScratch(), "after");
}

TEST(engine_WorkFiles, NamesAndRoundTrip) {
    CurrentCells cells;
    EXPECT_EQ(std::string(WorkFileNameD("")), "QB1W.D94");
    EXPECT_EQ(std::string(WorkFileNameI("C:\\WORK")), "C:\\WORK\\QB1W.I94");
    const std::string dir = cells.dir.path();
    EXPECT_EQ(ReadWorkFileD(dir.c_str(), 500, 507, 1, 0), 0);  // no file yet

    cells.store.SetText(test::kText40Cell, "Name", 0);
    cells.store.SetText(test::kIntCell, "-42", 0);
    cells.store.SetText(test::kAmountCell, "9.99", 0);
    cells.store.SetText(591, "second range", 0);
    ASSERT_EQ(WriteWorkFileD(dir.c_str(), 500, 507, 591, 591), 1);
    const Bytes file = test::ReadFile(cells.dir / "QB1W.D94");
    ASSERT_GE(file.size(), 98u);
    EXPECT_EQ(GetLE16(file.data() + 90), 2);
    EXPECT_EQ(GetLE16(file.data() + 96), 402);
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(GetLE16(file.data() + 98), 4);  // "Name" without its NUL
    EXPECT_EQ(file[100], 'N');

    for (uint32_t cell : {test::kText40Cell, test::kIntCell, test::kAmountCell, 591u})
        cells.store.SetText(cell, "0", 0);
    ASSERT_EQ(ReadWorkFileD(dir.c_str(), 500, 507, 591, 591), 1);
    EXPECT_EQ(cells.Text(test::kText40Cell), "Name");
    EXPECT_EQ(cells.Text(test::kIntCell), "-42");
    EXPECT_EQ(cells.Text(test::kAmountCell), "9.99");
    EXPECT_EQ(cells.Text(591), "second range");

    // A stored text longer than 80 characters is cut; a file ending inside a value stops.
    Bytes longer(file.begin(), file.begin() + 98);
    const Bytes length = test::LE16(200);
    longer.insert(longer.end(), length.begin(), length.end());
    longer.insert(longer.end(), 200, 'L');
    longer.insert(longer.end(), {5, 0, 'a'});
    test::WriteFile(cells.dir / "QB1W.D94", longer);
    EXPECT_EQ(ReadWorkFileD(dir.c_str(), test::kText80Cell, test::kText8Cell, 1, 0), 0);
    EXPECT_EQ(cells.Text(test::kText80Cell), std::string(80, 'L'));
    EXPECT_EQ(cells.Text(test::kText8Cell), "");
}

std::string gReceived;
void Receive(const char* text) {
    gReceived += text;
    gReceived += "|";
}

TEST(engine_EngineHooks, DefaultNameAndHooks) {
    test::TempDir dir;
    EXPECT_STREQ(GetDefaultName(), "");
    EXPECT_STREQ(GetNameMode(), "R");
    EXPECT_STREQ(GetSecondName(), "");
    SetDefaultName(std::string(100, 'k').c_str());
    EXPECT_EQ(std::string(GetDefaultName()), std::string(80, 'k'));
    EXPECT_EQ(CurrentIndexWord(), -1);
    SetCurrentIndexWord(7);
    EXPECT_EQ(CurrentIndexWord(), 7);
    ClearCurrentIndexWord();
    EXPECT_EQ(CurrentIndexWord(), -1);

    gReceived.clear();
    EngineMessageHook("not shown");
    SetMessageReceiver(Receive);
    EngineMessageHook("Integer cell zero has been corrupted!");
    AliasMessageHook("Alias stack UNDERFLOW");
    EXPECT_EQ(gReceived, "Integer cell zero has been corrupted!|Alias stack UNDERFLOW|");
    EXPECT_EQ(ZeroHook(), 0);
    EXPECT_EQ(RunSetupRulesAfterLoad(), 0);
    static int runs = 0;
    SetSetupRules([] { ++runs; });
    RunSetupRules();
    EXPECT_EQ(RunSetupRulesAfterLoad(), 0);
    EXPECT_EQ(runs, 2);

    char text[] = "abc...";
    TrimChar(text, '.');
    EXPECT_STREQ(text, "abc");
    ResetEngineHooks();
    EXPECT_STREQ(GetDefaultName(), "");
}

}  // namespace
}  // namespace engine
