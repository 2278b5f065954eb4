// The cell index and the form record table: kinds, loading and storing forms, the sections
// of last year's file that place the forms' data.
#include <gtest/gtest.h>

#include <string>

#include "cellfixture.h"
#include "engine/cellindex.h"
#include "engine/cellview.h"
#include "engine/edition.h"
#include "engine/formrecords.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

using test::Bytes;
using test::Cat;
using test::LE16;
using test::Res;

Bytes Words(size_t count, uint16_t value) {
    Bytes b;
    for (size_t i = 0; i < count; ++i) {
        const Bytes w = LE16(value);
        b.insert(b.end(), w.begin(), w.end());
    }
    return b;
}

Bytes LE32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes Record(uint16_t cells, uint16_t ints, uint16_t text, uint16_t decimals, uint32_t definition,
             uint32_t position = 0) {
    return Cat(
        {LE16(cells), LE16(ints), LE16(text), LE16(decimals), LE32(definition), LE32(position)});
}

Bytes KindTable(const Bytes& kinds, uint16_t size) {
    return Cat({LE16(0), LE16(size), kinds});
}

TEST(engine_CellIndex, KindBitsAndLookup) {
    test::TempDir dir;
    // Cells 4 to 7 in the second byte: int6, text, decimal, and the unknown kind 3.
    const Bytes kinds = {0x00, 0b11100100};
    const std::string lib = test::WriteLibrary(
        dir, "K.RES",
        {{"cells", "402 ", Words(kIndexSize, 9)}, {"TO1", "402 ", KindTable(kinds, 2)}});
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    CellIndex index;
    ASSERT_EQ(index.Load(), 1);
    EXPECT_EQ(index.KindOf(4), kKindInt6);
    EXPECT_EQ(index.KindOf(5), kKindText);  // bits 2 and 3 of the second byte
    EXPECT_EQ(index.KindOf(6), kKindDecimal);
    EXPECT_EQ(index.KindOf(7), 3);
    int kind = -1;
    uint16_t descriptor = 1;
    EXPECT_EQ(index.Lookup(0, kind, descriptor), 1);
    EXPECT_EQ(descriptor, 0);  // cell 0's descriptor is 0 whatever "cells" says
    EXPECT_EQ(index.Lookup(5, kind, descriptor), 1);
    EXPECT_EQ(kind, kKindText);
    EXPECT_EQ(descriptor, 9);
    EXPECT_EQ(index.Lookup(7, kind, descriptor), 0);
    // The spare entries after the 21023 are there, zero; nothing after them.
    EXPECT_EQ(index.Lookup(kIndexEntries - 1, kind, descriptor), 1);
    EXPECT_EQ(descriptor, 0);
    EXPECT_EQ(index.Lookup(kIndexEntries, kind, descriptor), 0);
    index.SetDescriptor(kIndexEntries, 5);  // ignored
    EXPECT_EQ(GetIndexTable().entries, kIndexEntries);
    EXPECT_EQ(GetIndexTable().descriptors, index.Descriptors());
}

TEST(engine_CellIndex, LoadFailures) {
    const Bytes cells = Words(kIndexSize, 1);
    const Bytes kinds = KindTable(Bytes(10, 0), 10);
    struct Case {
        const char* what;
        std::vector<Res> resources;
    };
    const Case cases[] = {
        {"no cells", {{"TO1", "402 ", kinds}}},
        {"cells short by one word",
         {{"cells", "402 ", Words(kIndexSize - 1, 1)}, {"TO1", "402 ", kinds}}},
        {"no kind table", {{"cells", "402 ", cells}}},
        {"kind table under another type", {{"cells", "402 ", cells}, {"TO1", "401 ", kinds}}},
        {"kind size beyond the resource",
         {{"cells", "402 ", cells}, {"TO1", "402 ", KindTable(Bytes(10, 0), 11)}}},
        {"kind table without its head",
         {{"cells", "402 ", cells}, {"TO1", "402 ", Bytes{0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        ASSERT_EQ(OpenResourceLibrary(test::WriteLibrary(dir, "F.RES", c.resources).c_str()), 1);
        CellIndex index;
        EXPECT_EQ(index.Load(), 0) << c.what;
    }
}

// Loading, storing and reselecting the model's forms.
TEST(engine_FormRecords, SelectStoreAndReselect) {
    test::ModelCells cells;
    cells.LoadAll();
    FormRecordTable& records = cells.records;
    EXPECT_EQ(records.Count(), kFormCount);
    EXPECT_EQ(records.CurrentForm(), -1);
    // Form 3 has no cells; numbers outside the table give 0.
    EXPECT_EQ(records.MakeCurrent(cells.holder, 3, 1), kFormEmpty);
    EXPECT_EQ(records.MakeCurrent(cells.holder, 0, 1), 0);
    EXPECT_EQ(records.LoadFormNumber(cells.holder, kFormCount + 1), 0);

    // Form 1 (1t40 1t80 1t8 4i 84a) has no stored data: defaults, cells 1 to 91 in the arena.
    ASSERT_EQ(records.MakeCurrent(cells.holder, 1, 1), kFormDefaults);
    EXPECT_EQ(GetCellIndex()->KindOf(1), kKindText);
    EXPECT_EQ(GetCellIndex()->Descriptor(1), 45338);
    EXPECT_EQ(GetCellIndex()->KindOf(4), kKindInt6);
    EXPECT_EQ(GetCellIndex()->Descriptor(4), 2762);
    EXPECT_EQ(GetCellIndex()->Descriptor(8), 12046);
    EXPECT_EQ(cells.store.Pool().Capacity(45338), 40);
    cells.store.SetText(4, "77", 0);
    cells.store.SetText(2, "Roe", 0);
    cells.store.SetText(8, "12.34", 0);
    EXPECT_FALSE(records.HasStoredData(1));

    // Selecting form 2 stores form 1 at the holder's end (after its zero byte).
    ASSERT_EQ(records.MakeCurrent(cells.holder, 2, 1), kFormDefaults);
    EXPECT_EQ(records.Record(1)->position, 1u);
    EXPECT_EQ(cells.Text(4), "0");  // form 2 (2t80 3i 18a): cell 4 is a zero int6 cell
    ASSERT_EQ(records.MakeCurrent(cells.holder, 1, 1), kFormLoaded);
    EXPECT_TRUE(records.HasStoredData(2));  // form 2, never changed, now has a place too
    EXPECT_EQ(cells.Text(4), "77");
    EXPECT_EQ(cells.Text(2), "Roe");
    EXPECT_EQ(cells.Text(8), "12.34");

    // Without storing, the changes of the current form are lost.
    cells.store.SetText(4, "5", 0);
    ASSERT_EQ(records.MakeCurrent(cells.holder, 2, 0), kFormLoaded);
    ASSERT_EQ(records.MakeCurrent(cells.holder, 1, 0), kFormLoaded);
    EXPECT_EQ(cells.Text(4), "77");
    uint16_t ints, text, decimals;
    records.GetCounts(1, ints, text, decimals);
    EXPECT_EQ(ints, 4);
    EXPECT_EQ(text, 43 + 83 + 11);
    EXPECT_EQ(decimals, 84);
}

TEST(engine_FormRecords, PositionsSectionShorterThanTheTable) {
    test::ModelCells cells;
    cells.LoadAll();
    test::PackedFile file(cells.dir / "pos.bin");
    const auto section = file.AddRaw(Cat({LE32(7), LE32(0), LE32(9)}));
    FileStream stream;
    file.Open(stream);
    cells.records.Record(5)->position = 123;
    EXPECT_EQ(cells.records.ReadPositions(stream, section), 1);
    EXPECT_EQ(cells.records.Record(1)->position, 7u);
    EXPECT_EQ(cells.records.Record(2)->position, 0u);
    EXPECT_EQ(cells.records.Record(3)->position, 9u);
    EXPECT_EQ(cells.records.Record(5)->position, 0u);
}

// A position past the holder's end reads as zeros and is stored anew at the end; a short read
// never leaves the previous form's values.
TEST(engine_FormRecords, PositionsPastTheHolder) {
    test::ModelCells cells;
    cells.LoadAll();
    FormRecordTable& records = cells.records;
    ASSERT_EQ(records.MakeCurrent(cells.holder, 1, 1), kFormDefaults);
    cells.store.SetText(4, "77", 0);
    records.Record(2)->position = 0xFFFFFFF0u;
    ASSERT_EQ(records.MakeCurrent(cells.holder, 2, 1), kFormLoaded);
    EXPECT_EQ(cells.Text(4), "0");
    cells.store.SetText(4, "3", 0);  // form 2's cell 4 is an int6 cell too (2t80 3i)
    ASSERT_EQ(records.MakeCurrent(cells.holder, 1, 1), kFormLoaded);
    EXPECT_LT(records.Record(2)->position, cells.holder.Length());
    ASSERT_EQ(records.MakeCurrent(cells.holder, 2, 1), kFormLoaded);
    EXPECT_EQ(cells.Text(4), "3");
    EXPECT_LT(cells.holder.Length(), 2000u);
}

// A library of two forms for the failure paths: form 1 of 2 cells (an int6 and a DecimalCell),
// form 2 whose definition lies past the end of "locstr".
std::vector<Res> SmallForms(const Bytes& local, bool withDefinitions = true) {
    std::vector<Res> r = {{"cells", "402 ", Words(kIndexSize, 0)},
                          {"TO1", "402 ", KindTable(Bytes(6000, 0), 6000)},
                          {"local", "402 ", local}};
    if (withDefinitions)
        r.push_back({"locstr", "402 ", Cat({Bytes{0x20}, LE16(2762), LE16(12046)})});
    return r;
}

TEST(engine_FormRecords, DefinitionsAndRecordsChecked) {
    const Bytes good = Cat({Record(2, 1, 0, 1, 0), Record(2, 1, 0, 1, 4)});
    {
        test::TempDir dir;
        SetTempNameDirectory(dir.path().c_str());
        ASSERT_EQ(OpenResourceLibrary(test::WriteLibrary(dir, "S.RES", SmallForms(good)).c_str()),
                  1);
        ASSERT_EQ(CreateCellIndex(), 1);
        ASSERT_EQ(GetCellIndex()->Load(), 1);
        CellStore store;
        ASSERT_EQ(store.Allocate(), 1);
        FormRecordTable records;
        ASSERT_EQ(records.Create(), 1);
        DataHolder holder;
        ASSERT_EQ(holder.Create(), 1);
        EXPECT_EQ(records.LoadFormNumber(holder, 1), kFormNoDefinition);  // no arena bases yet
        test::BindArena(store, records);
        EXPECT_EQ(records.LoadFormNumber(holder, 1), kFormDefaults);
        EXPECT_EQ(GetCellIndex()->KindOf(2), kKindDecimal);
        EXPECT_EQ(records.LoadFormNumber(holder, 2), kFormNoDefinition);  // past the end
        EXPECT_EQ(records.LoadTextsNumber(2), kFormNoDefinition);
        FreeCellIndex();
    }
    {
        test::TempDir dir;
        ASSERT_EQ(
            OpenResourceLibrary(test::WriteLibrary(dir, "S.RES", SmallForms(good, false)).c_str()),
            1);
        ASSERT_EQ(CreateCellIndex(), 1);
        ASSERT_EQ(GetCellIndex()->Load(), 1);
        CellStore store;
        ASSERT_EQ(store.Allocate(), 1);
        FormRecordTable records;
        ASSERT_EQ(records.Create(), 1);
        test::BindArena(store, records);
        DataHolder holder;
        EXPECT_EQ(records.LoadFormNumber(holder, 1), kFormNoDefinition);  // no "locstr"
        FreeCellIndex();
    }
    // Records that do not fit the arena refuse the table.
    const Bytes tooBig[] = {Record(500, 0, 0, 1, 0), Record(2, 482, 0, 0, 0),
                            Record(2, 0, 3935, 0, 0), Record(2, 0, 0, 376, 0)};
    for (const Bytes& bad : tooBig) {
        test::TempDir dir;
        ASSERT_EQ(OpenResourceLibrary(
                      test::WriteLibrary(dir, "S.RES", SmallForms(Cat({good, bad}))).c_str()),
                  1);
        FormRecordTable records;
        EXPECT_EQ(records.Create(), 0);
    }
    test::TempDir dir;
    ASSERT_EQ(OpenResourceLibrary(
                  test::WriteLibrary(dir, "S.RES", {{"locstr", "402 ", Bytes{1}}}).c_str()),
              1);
    FormRecordTable records;
    EXPECT_EQ(records.Create(), 0);  // no "local"
}

TEST(engine_FormRecords, HeaderMap) {
    test::TempDir dir;
    auto record = [](const char* name) {
        Bytes r(kHeaderMapRecordSize, 0);
        std::memcpy(r.data(), name, 4);
        return r;
    };
    const Bytes map = Cat({Bytes(kHeaderPresetSize, 0), record("AAAA"), record("ZZZZ"),
                           record("BBBB"), record("CCCC")});
    const Bytes cut(map.begin(), map.end() - 1);  // the last record is short
    const std::string lib = test::WriteLibrary(
        dir, "H.RES",
        {{"local", "402 ",
          Cat({Record(1, 1, 0, 0, 0), Record(1, 1, 0, 0, 0), Record(1, 1, 0, 0, 0)})},
         {"header", "301 ", cut},
         {"t1header", "301 ", Cat({Bytes(kHeaderPresetSize, 0), record("CCCC")})}});
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    FormRecordTable records;
    ASSERT_EQ(records.Create(), 1);
    test::PackedFile file(dir / "h.bin");
    const auto section = file.AddRaw(Cat({LE32(11), LE32(12), LE32(13), LE32(14), LE32(15)}));
    FileStream stream;
    file.Open(stream);
    auto lookup = [](const char* name) {
        const std::string n = name;
        return n == "TOAAAA" ? 1 : n == "TOBBBB" ? 2 : n == "TOCCCC" ? 3 : 0;
    };
    // With Quebec data the map is "header": ZZZZ is no form, CCCC's record is cut short.
    EXPECT_EQ(records.MapHeaderForms(stream, 301, 1, section, lookup), 1);
    EXPECT_EQ(records.Record(1)->position, 11u);
    EXPECT_EQ(records.Record(2)->position, 13u);
    EXPECT_EQ(records.Record(3)->position, 0u);
    // Edition "QB" without Quebec data reads "t1header".
    EXPECT_EQ(records.MapHeaderForms(stream, 301, 0, section, lookup), 1);
    EXPECT_EQ(records.Record(3)->position, 11u);
    EXPECT_EQ(records.MapHeaderForms(stream, 402, 1, section, lookup), 0);  // no such type
    OverrideStringResource(kStringEditionCode, "qa");
    EXPECT_EQ(records.MapHeaderForms(stream, 301, 0, section, lookup), 1);  // "header" again
    EXPECT_EQ(records.Record(3)->position, 11u);
}

// A form stored with fewer int6 cells than this year's moves, widened, to the holder's end.
TEST(engine_FormRecords, ConvertLocalDataWidensForms) {
    test::ModelCells cells;
    cells.LoadAll();
    FormRecord current = *cells.records.Record(1);
    FormRecord old = current;
    old.ints = 2;
    // Form 1's old data at position 1: two int6 cells, the texts, the amounts.
    Bytes data(6 * 2 + old.textBytes + 7 * old.decimals, 0);
    data[0] = 5;    // int6 cell 1 = 5
    data[6] = 6;    // int6 cell 2 = 6
    data[12] = 40;  // the first text entry: capacity 40, text "Q"
    data[12 + 2] = 'Q';
    data[12 + old.textBytes] = 100;  // the first amount: 1.00
    FileStream* h = cells.holder.GetStream();
    h->Seek(1, kSeekBegin);
    h->Write(data.data(), static_cast<uint32_t>(data.size()));
    cells.records.Record(1)->position = 1;
    const uint32_t end = cells.holder.Length();

    uint8_t raw[kFormRecordSize];
    WriteFormRecord(raw, old);
    test::PackedFile file(cells.dir / "old.bin");
    const auto section = file.AddRaw(Bytes(raw, raw + sizeof raw));
    FileStream stream;
    file.Open(stream);
    ASSERT_EQ(cells.records.ConvertLocalData(stream, 402, section, cells.holder), 1);
    EXPECT_EQ(cells.records.Record(1)->position, end);
    Bytes oldPlace(data.size());
    h->Seek(1, kSeekBegin);
    ASSERT_EQ(h->Read(oldPlace.data(), static_cast<uint32_t>(oldPlace.size())), oldPlace.size());
    EXPECT_EQ(oldPlace, Bytes(data.size(), 0));
    ASSERT_EQ(cells.records.MakeCurrent(cells.holder, 1, 0), kFormLoaded);
    EXPECT_EQ(cells.Text(4), "5");
    EXPECT_EQ(cells.Text(5), "6");
    EXPECT_EQ(cells.Text(6), "0");  // the new cells are zero
    EXPECT_EQ(cells.Text(8), "1.00");
    EXPECT_EQ(cells.Text(1), "Q");
    // A form already as wide is left where it is; without "local" of an older type (the model
    // has 301's, not 302's): 0.
    EXPECT_EQ(cells.records.ConvertLocalData(stream, 402, section, cells.holder), 1);
    EXPECT_EQ(cells.records.ConvertLocalData(stream, 302, section, cells.holder), 0);
}

}  // namespace
}  // namespace engine
