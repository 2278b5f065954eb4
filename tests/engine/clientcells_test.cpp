// The cell services the built-ins reach over a model client file: form names as temporaries,
// the derived counts, base cells by name, addresses by kind, the cell resets, raw ranges and
// the I work file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clientfixture.h"
#include "engine/aliasload.h"
#include "engine/builtins.h"
#include "engine/cellops.h"
#include "engine/workfiles.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

TEST(engine_TempCells, FormNamesAndDerivedCounts) {
    test::ModelClient m;
    const Cell name = NewFormNameTemp(202);
    EXPECT_EQ(GetCellKind(name), 1) << "a text temporary reads as a text cell";
    char text[16];
    GetCellText(name, text, sizeof text);
    EXPECT_STREQ(text, "TOWCRA");
    GetCellText(NewFormNameTemp(700), text, sizeof text);
    EXPECT_STREQ(text, "failed");
    EXPECT_EQ(GetCellKind(NewIntTemp(3)), 0);
    EXPECT_EQ(GetCellKind(NewDecimalTemp("1.00")), 2);
    const DerivedCounts& d = GetDerivedCounts();
    EXPECT_EQ(d.dataEnd.sixByte, 56 + 2645);
    EXPECT_EQ(d.dataEnd.textBytes, 600 + 44738);
    EXPECT_EQ(d.dataEnd.sevenByte, 35 + 11950);
    EXPECT_EQ(d.arenaEnd.sixByte, 2762 + 481);
    EXPECT_EQ(d.arenaEnd.textBytes, 45338 + 3934);
    EXPECT_EQ(d.arenaEnd.sevenByte, 12046 + 375);
}

TEST(engine_CalcBuiltins, BaseCellByName) {
    test::ModelClient m;
    const struct {
        const char* name;
        int16_t base;
    } rows[] = {{"TOWCRA", 10897}, {"towbus", 10405}, {"TOADBL", 2321}, {"TOXXXX", 0}, {"", 0}};
    for (const auto& r : rows) {
        m.Set(m.Var(109), r.name);
        EXPECT_EQ(BaseCellByNameBuiltin(m.Var(109)), r.base) << r.name;
    }
}

TEST(engine_CellAccess, AddressByKind) {
    test::ModelClient m;
    CellStore& s = m.client.Cells();
    int kind = 0;
    uint16_t descriptor = 0;
    ASSERT_EQ(s.CellKindOf(503, kind, descriptor), 1);
    EXPECT_EQ(AddressByType(503), s.Int6Slot(descriptor));
    ASSERT_EQ(s.CellKindOf(507, kind, descriptor), 1);
    EXPECT_EQ(AddressByType(507), s.DecimalSlot(descriptor));
    ASSERT_EQ(s.CellKindOf(500, kind, descriptor), 1);
    EXPECT_EQ(AddressByType(500), s.Pool().Block() + descriptor);
    EXPECT_EQ(AddressByType(99999), nullptr);
    SetCurrentClientFile(nullptr);
    EXPECT_EQ(AddressByType(503), nullptr);
}

// A reset keeps a value flagged 0x10 (and clears that bit), clears every other and keeps only
// its bit 0x40; the arena reset reaches the current form's cells only.
TEST(engine_CellStore, ResetsKeepWhatTheFlagsSay) {
    test::ModelClient m;
    CellStore& s = m.client.Cells();
    const struct {
        uint32_t cell;
        const char* value;
        uint8_t flags;
        const char* after;
        uint8_t flagsAfter;
    } cells[] = {
        {503, "42", 0x10, "42", 0x00},        {504, "43", 0xC1, "0", 0x40},
        {507, "1.25", 0x90, "1.25", 0x80},    {508, "1.26", 0x0F, "0.00", 0x00},
        {500, "TEXT", 0x50, "TEXT", 0x40},    {501, "GONE", 0x42, "", 0x40},
        {m.Var(4), "TORCAA", 0x00, "", 0x00},  // a preset in last year's text cells
    };
    for (const auto& c : cells) {
        s.SetText(c.cell, c.value, 0);
        s.SetFlags(c.cell, c.flags);
    }
    ASSERT_EQ(LoadAlias("towbct"), 0);
    m.Set(2, "9.99");
    m.Set(1, "ARENA");
    s.ResetData();
    for (const auto& c : cells) {
        EXPECT_EQ(m.Text(c.cell), c.after) << c.cell;
        EXPECT_EQ(s.GetFlags(c.cell), c.flagsAfter) << c.cell;
    }
    EXPECT_EQ(m.Text(2), "9.99") << "the arena is not last year's data";
    uint16_t ints, text, decimals;
    m.client.GetCurrentCounts(ints, text, decimals);
    s.SetFlags(1, 0x10);
    s.ResetArena(ints, text, decimals);
    EXPECT_EQ(m.Text(2), "0.00");
    EXPECT_EQ(m.Text(1), "ARENA");
}

TEST(engine_CellStore, RawRanges) {
    test::ModelClient m;
    CellStore& s = m.client.Cells();
    test::Bytes bytes;
    for (int i = 0; i < 40; ++i)
        bytes.push_back(static_cast<uint8_t>(i + 1));
    test::WriteFile(m.dir / "raw", bytes);
    FileStream f;
    ASSERT_EQ(f.Open((m.dir / "raw").c_str(), 0), 1);
    ASSERT_EQ(s.ReadInt6Range(f, 100, 2), 1);
    EXPECT_EQ(s.Int6Slot(100)->bytes[0], 1);
    EXPECT_EQ(s.Int6Slot(101)->bytes[5], 12);
    ASSERT_EQ(s.ReadDecimalRange(f, 200, 1), 1);
    EXPECT_EQ(s.DecimalSlot(200)->bytes[6], 19);
    ASSERT_EQ(s.ReadTextRange(f, 700, 4), 1);
    EXPECT_EQ(s.Pool().Block()[703], 23);
    EXPECT_EQ(s.ReadTextRange(f, 800, 40), 0) << "the file ends first";
    EXPECT_EQ(s.ReadInt6Range(f, kInt6Slots - 1, 2), 0) << "past the storage: nothing read";
    EXPECT_EQ(s.ReadDecimalRange(f, kDecimalSlots, 1), 0);
    EXPECT_EQ(s.ReadTextRange(f, kTextBlockSize - 1, 2), 0);
}

// The I work file: header, the summary of the cells it was written for, the length of the
// amount block, then the int6, text and amount blocks; another summary reads nothing.
TEST(engine_WorkFiles, IFileReadsItsBlocks) {
    test::ModelClient m;
    CellStore& s = m.client.Cells();
    // Cells 500 to 507: texts of 40, 80 and 8, four int6 cells, one amount.
    const CellRangeSummary summary = SummarizeCells(500, 507);
    int kind = 0;
    uint16_t first = 0;
    ASSERT_EQ(s.CellKindOf(503, kind, first), 1);
    EXPECT_EQ(summary.words[0], first);
    EXPECT_EQ(summary.words[1], 4);
    EXPECT_EQ(summary.words[3], 43 + 83 + 11);
    EXPECT_EQ(summary.words[5], 1);
    const auto file = [&](const CellRangeSummary& sum) {
        test::Bytes header(98, 0);
        PutLE16(header.data() + 90, 2);
        PutLE16(header.data() + 96, 402);
        test::Bytes out = header;
        for (uint16_t w : sum.words)
            out = test::Cat({out, test::LE16(w)});
        out = test::Cat({out, test::LE16(1)});
        test::Bytes ints(4 * 6, 0);
        ints[6] = 7;  // cell 504 = 7
        test::Bytes texts(sum.words[3], 0);
        texts[0] = 40;
        std::memcpy(&texts[2], "WORK", 4);
        test::Bytes amount(7, 0);
        amount[0] = 125;  // 1.25
        return test::Cat({out, ints, texts, amount});
    };
    test::WriteFile(m.dir / WorkFileNameI("").str(), file(summary));
    ASSERT_EQ(ReadWorkFileI(m.dir.path().c_str(), 500, 507, 0), 1);
    EXPECT_EQ(m.Text(504), "7");
    EXPECT_EQ(m.Text(500), "WORK");
    EXPECT_EQ(m.Text(507), "1.25");
    CellRangeSummary other = summary;
    other.words[1] = 3;
    m.Set(504, "1");
    test::WriteFile(m.dir / WorkFileNameI("").str(), file(other));
    EXPECT_EQ(ReadWorkFileI(m.dir.path().c_str(), 500, 507, 0), 0);
    EXPECT_EQ(m.Text(504), "1") << "nothing read for another summary";
    EXPECT_EQ(ReadWorkFileI((m.dir / "nothing").c_str(), 500, 507, 0), 0);
}

}  // namespace
}  // namespace engine
