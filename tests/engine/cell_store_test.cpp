// The cell store and its text pool over the model's libraries and packed cell sections.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cellfixture.h"
#include "engine/cellstore.h"
#include "engine/cellview.h"

namespace engine {
namespace {

using test::Bytes;
using test::ModelCells;

TEST(engine_CellStore, SizesOfTheStorages) {
    ModelCells cells;
    int6* ints;
    uint8_t* text;
    DecimalCell* decimals;
    cells.store.GetFirstCells(ints, text, decimals);
    EXPECT_EQ(ints, cells.store.Int6Slot(2762));
    EXPECT_EQ(decimals, cells.store.DecimalSlot(12046));
    EXPECT_EQ(text, cells.store.Pool().Block() + 45338);
    EXPECT_NE(cells.store.Int6Slot(3246), nullptr);
    EXPECT_EQ(cells.store.Int6Slot(3247), nullptr);
    EXPECT_NE(cells.store.DecimalSlot(12420), nullptr);
    EXPECT_EQ(cells.store.DecimalSlot(12421), nullptr);
    EXPECT_EQ(cells.store.Pool().BlockSize(), 49280u);
    EXPECT_EQ(cells.store.Pool().AllocatedSize(), 52280u);
    cells.store.BindEngine();
    EXPECT_EQ(GetCellBases().ints, cells.store.Int6Slot(0));
    EXPECT_EQ(GetCellBases().amountSlots, 12421u);
    EXPECT_EQ(GetCellBases().secondAmounts, nullptr);
}

// Text to each kind of cell and back, through the model's cells.
TEST(engine_CellStore, TextOfEachKind) {
    ModelCells cells;
    cells.LoadAll();
    struct Case {
        uint32_t cell;
        const char* set;
        const char* get;
    };
    const Case cases[] = {
        {test::kIntCell, "-1000000", "-1000000"},
        {test::kIntCell, "1,234", "1234"},
        {test::kIntCell, "12.99", "12"},
        {test::kAmountCell, "0.05", "0.05"},
        {test::kAmountCell, "-1,234.567", "-1234.57"},
        {test::kAmountCell, "12a", "-1234.57"},  // a parse error leaves the cell alone
        {test::kText80Cell, "Jane Roe", "Jane Roe"},
        {test::kText8Cell, "abcdefghijk", "abcdefgh"},  // cut to the capacity
        {test::kText8Cell, "ab", "ab"},                 // NUL-padded over the longer text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cells.store.SetText(c.cell, c.set, 0), 1);
        EXPECT_EQ(cells.Text(c.cell), c.get) << c.set;
    }
    // A buffer smaller than the text cuts it and ends with NUL.
    char small[4];
    cells.store.GetText(test::kText80Cell, small, sizeof small);
    EXPECT_STREQ(small, "Jan");
    cells.store.GetText(test::kAmountCell, small, sizeof small);
    EXPECT_STREQ(small, "-12");
}

TEST(engine_CellStore, ChoiceCellsAndFlags) {
    ModelCells cells;
    cells.LoadAll();
    cells.store.SetText(test::kText80Cell, "3", 1);
    EXPECT_EQ(cells.store.GetTextFlags(test::kText80Cell), 0x80);  // entered
    EXPECT_EQ(cells.Text(test::kText80Cell), "3");
    EXPECT_EQ(cells.store.OrFlags(test::kText80Cell, 0x02), 0x82);
    EXPECT_EQ(cells.Text(test::kText80Cell), "Single");
    cells.store.SetText(test::kText80Cell, "99", 0);  // no such choice: the number shows
    EXPECT_EQ(cells.Text(test::kText80Cell), "99");
    EXPECT_EQ(cells.store.ClearFlags(test::kText80Cell, 0x80), 0x02);
    // Flags of the numeric kinds sit in their last byte; setting a text never touches them.
    EXPECT_EQ(cells.store.SetFlags(test::kAmountCell, 0x90), 0x90);
    EXPECT_EQ(FlagByte(*cells.store.DecimalSlot(GetCellIndex()->Descriptor(test::kAmountCell))),
              0x90);
    cells.store.SetText(test::kAmountCell, "1.00", 1);
    EXPECT_EQ(cells.store.GetFlags(test::kAmountCell), 0x90);
    EXPECT_EQ(cells.store.OrTextFlags(test::kAmountCell, 0x01), 0);  // not a text cell
    EXPECT_EQ(cells.store.SetTextFlags(test::kText8Cell, 0x40), 0x40);
}

TEST(engine_CellStore, TextCellWithoutEntryGetsAFreshSlot) {
    ModelCells cells;
    cells.LoadAll();
    CellIndex& index = *GetCellIndex();
    index.SetDescriptor(test::kText40Cell, 0);
    const std::string hundred(100, 'x');
    cells.store.SetText(test::kText40Cell, hundred.c_str(), 0);
    EXPECT_EQ(index.Descriptor(test::kText40Cell), 49377);
    EXPECT_EQ(cells.store.Pool().Capacity(49377), 80);
    EXPECT_EQ(cells.Text(test::kText40Cell), std::string(80, 'x'));
    // The ring of fresh slots ends before 52272: then the last slot is handed out again.
    TextPool& pool = cells.store.Pool();
    uint16_t last = 0, previous = 0;
    for (int i = 0; i < 40; ++i) {
        previous = last;
        last = pool.NewStringSlot();
        ASSERT_LE(last + kStringSlotSize, kStringSlotsEnd);
    }
    EXPECT_EQ(last, previous);
    EXPECT_EQ(last, 49377 + 33 * 83);
}

// Cells the index does not know, and descriptors or capacities outside their storage, read as
// empty and are never written.
TEST(engine_CellStore, UnknownCellsAndBadDescriptors) {
    ModelCells cells;
    cells.LoadAll();
    CellIndex& index = *GetCellIndex();
    for (uint32_t cell : {kIndexEntries, kIndexEntries + 1000, 0xFFFFFFFFu}) {
        EXPECT_EQ(cells.store.SetText(cell, "5", 0), 1);
        EXPECT_EQ(cells.Text(cell), "");
        EXPECT_EQ(cells.store.OrFlags(cell, 0x80), 0);
    }
    index.SetDescriptor(test::kIntCell, 60000);
    cells.store.SetText(test::kIntCell, "5", 0);
    EXPECT_EQ(cells.Text(test::kIntCell), "");
    index.SetDescriptor(test::kAmountCell, 12421);
    cells.store.SetText(test::kAmountCell, "5", 0);
    EXPECT_EQ(cells.Text(test::kAmountCell), "");
    // A capacity byte that would reach past the allocation.
    uint8_t* block = cells.store.Pool().Block();
    const uint32_t late = kTextAllocation - 10;
    block[late] = 200;
    index.SetDescriptor(test::kText80Cell, static_cast<uint16_t>(late));
    cells.store.SetText(test::kText80Cell, std::string(200, 'y').c_str(), 1);
    EXPECT_EQ(cells.Text(test::kText80Cell), "");
    EXPECT_EQ(block[late + 1], 0);
    EXPECT_EQ(cells.store.Pool().CopyIn(late, "abc", 3), 0);
}

TEST(engine_TextPool, DefaultsFromTheLibrary) {
    ModelCells cells;
    cells.LoadAll();
    // The model's "strings" gives every text cell its entry: cell 500 holds capacity 40.
    const uint16_t at = GetCellIndex()->Descriptor(test::kText40Cell);
    EXPECT_EQ(at, 600);
    EXPECT_EQ(cells.store.Pool().Capacity(at), 40);
    EXPECT_EQ(cells.store.Pool().Capacity(GetCellIndex()->Descriptor(test::kText80Cell)), 80);
}

TEST(engine_TextPool, DefaultsAreCutAtTheBlocksEnd) {
    test::TempDir dir;
    const std::string lib =
        test::WriteLibrary(dir, "BIG.RES", {{"strings", "402 ", Bytes(60000, 0x41)}});
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    TextPool pool;
    EXPECT_EQ(pool.LoadDefaults(), 0);  // no block yet
    ASSERT_EQ(pool.Allocate(), 1);
    EXPECT_EQ(pool.LoadDefaults(), 1);
    EXPECT_EQ(pool.Block()[599], 0);
    EXPECT_EQ(pool.Block()[600], 0x41);
    EXPECT_EQ(pool.Block()[kTextBlockSize - 1], 0x41);
    EXPECT_EQ(pool.Block()[kTextBlockSize], 0);  // the work area stays clear
    CloseResourceLibraries();
    TextPool empty;
    ASSERT_EQ(empty.Allocate(), 1);
    EXPECT_EQ(empty.LoadDefaults(), 1);  // a missing resource reads nothing
}

TEST(engine_TextPool, ScratchCopiesStopAtTheCapacity) {
    TextPool pool;
    ASSERT_EQ(pool.Allocate(), 1);
    const uint16_t slot = pool.NewStringSlot();
    char scratch[kScratchSize];
    std::memset(scratch, 'z', sizeof scratch);
    EXPECT_EQ(pool.CopyIn(slot, scratch, kScratchSize), 80);
    EXPECT_EQ(pool.Block()[slot + 2 + 80], 0);  // its NUL, and the next slot, are untouched
    EXPECT_EQ(pool.Block()[slot + kStringSlotSize], 0);
    char out[kScratchSize] = {};
    EXPECT_EQ(pool.CopyOut(slot, out, kScratchSize), 80);
    EXPECT_EQ(out[79], 'z');
    EXPECT_EQ(out[80], 0);
}

// Each packed run lands at its first slot; a bad code fails, a wrong signature keeps the
// storage as it was.
class engine_CellSections : public ::testing::Test {
protected:
    ModelCells cells;
    test::PackedFile file{cells.dir / "cells.bin"};
    FileStream stream;

    static Bytes Marked(size_t size, uint8_t first) {
        Bytes b(size, 0);
        for (size_t i = 0; i < size && i < 8; ++i)
            b[i] = static_cast<uint8_t>(first + i);
        b[size - 1] = 0x7E;
        return b;
    }
    const uint8_t* Int(uint32_t slot) { return cells.store.Int6Slot(slot)->bytes; }
    const uint8_t* Dec(uint32_t slot) { return cells.store.DecimalSlot(slot)->bytes; }
    const uint8_t* Text(uint32_t offset) { return cells.store.Pool().Block() + offset; }
};

TEST_F(engine_CellSections, FederalAndQuebecPlacement) {
    const auto six = file.Add(Marked(1978 * 6, 0x10));
    const auto text = file.Add(Marked(30788, 0x20));
    const auto seven = file.Add(Marked(8755 * 7, 0x30));
    const auto qsix = file.Add(Marked(667 * 6, 0x40));
    const auto qtext = file.Add(Marked(13950, 0x50));
    const auto qseven = file.Add(Marked(3195 * 7, 0x60));
    file.Open(stream);
    ASSERT_EQ(cells.store.Read(stream, six, text, seven), 1);
    ASSERT_EQ(cells.store.ReadQuebec(stream, 402, qsix, qtext, qseven, SectionEntry{}), 1);
    EXPECT_EQ(Int(56)[0], 0x10);
    EXPECT_EQ(Int(2033)[5], 0x7E);
    EXPECT_EQ(Text(600)[0], 0x20);
    EXPECT_EQ(Text(31387)[0], 0x7E);
    EXPECT_EQ(Dec(35)[0], 0x30);
    EXPECT_EQ(Dec(8789)[6], 0x7E);  // the last federal slot
    EXPECT_EQ(Int(2034)[0], 0x40);
    EXPECT_EQ(Int(2700)[5], 0x7E);
    EXPECT_EQ(Text(31388)[0], 0x50);
    EXPECT_EQ(Text(45337)[0], 0x7E);
    EXPECT_EQ(Dec(8790)[0], 0x60);  // the first Quebec slot
    EXPECT_EQ(Dec(11984)[6], 0x7E);
    EXPECT_EQ(Dec(11985)[0], 0);
}

TEST_F(engine_CellSections, DataVersion301ReadsTwoRuns) {
    Bytes second = Marked((3631 - 958) * 7, 0x70);
    second[2000 * 7] = 0x55;  // slot 9748 + 2000 = 11748: zeroed afterwards
    second[1646 * 7] = 0x56;  // slot 11394: the last one kept
    const auto qsix = file.Add(Marked(611 * 6, 0x40));
    const auto qtext = file.Add(Marked(13350, 0x50));
    const auto qseven = file.Add(Marked(958 * 7, 0x60));
    const auto run2 = file.Add(second);
    file.Open(stream);
    ASSERT_EQ(cells.store.ReadQuebec(stream, 301, qsix, qtext, qseven, run2), 1);
    EXPECT_EQ(Int(2034)[0], 0x40);
    EXPECT_EQ(Int(2644)[5], 0x7E);
    EXPECT_EQ(Text(44737)[0], 0x7E);
    EXPECT_EQ(Dec(8790)[0], 0x60);
    EXPECT_EQ(Dec(9747)[6], 0x7E);
    EXPECT_EQ(Dec(9748)[0], 0x70);
    EXPECT_EQ(Dec(11394)[0], 0x56);
    EXPECT_EQ(Dec(11395)[0], 0);
    EXPECT_EQ(Dec(11748)[0], 0);
    EXPECT_EQ(Dec(12420)[6], 0);
}

TEST_F(engine_CellSections, BadCodeFailsWrongSignatureKeeps) {
    const auto good = file.Add(Marked(100, 0x10));
    const auto wrongSignature = file.AddRaw({0x5A, 0x94, 0x49, 0xA6, 129, 10});
    const auto badCode = file.AddRaw({0x5A, 0x94, 0x49, 0xA5, 133, 1, 200});
    file.Open(stream);
    cells.store.Pool().Block()[600] = 0x99;
    EXPECT_EQ(cells.store.Read(stream, good, wrongSignature, SectionEntry{}), 1);
    EXPECT_EQ(Int(56)[0], 0x10);
    EXPECT_EQ(Text(600)[0], 40);  // the defaults were loaded, the unsigned run left them
    EXPECT_EQ(cells.store.Read(stream, good, good, badCode), 0);
    EXPECT_EQ(cells.store.ReadQuebec(stream, 402, badCode, good, good, good), 0);
}

}  // namespace
}  // namespace engine
