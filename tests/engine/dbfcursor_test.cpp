// Tables inside client files: the cursor's walk, its loads from a library and from a client
// file's section, fields and cells, the record writes, the filter hook; the read-only reader.
#include "engine/dbfcursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cellfixture.h"
#include "engine/datevalue.h"
#include "engine/dbfreader.h"
#include "engine/enginehooks.h"
#include "engine/tempname.h"
#include "tablefixture.h"

namespace engine {
namespace {

using test::Bytes;
using test::DbfField;

const std::vector<DbfField> kPeople = {{"name", 'C', 5}, {"code", 'C', 3}};

std::string Person(char flag, const std::string& name, const std::string& code) {
    return test::Record(flag, {{name, 5}, {code, 3}});
}

// A library of test layouts, opened after whatever is open already.
void OpenLayouts(const test::TempDir& dir, const std::vector<test::Res>& tables) {
    ASSERT_EQ(OpenResourceLibrary(test::WriteLibrary(dir, "TABLES.RES", tables).c_str()), 1);
}

std::string Field(const DbfCursor& cursor, const char* name) {
    char text[64];
    cursor.GetFieldText(text, sizeof text, name);
    return text;
}

// A cursor over the layout `name`, its own stream in the test's folder.
struct Table {
    explicit Table(const test::TempDir& dir, CellStore* cells = nullptr) {
        SetTempNameDirectory(dir.path().c_str());
        EXPECT_EQ(cursor.Attach(cells), 1);
    }
    DbfCursor cursor;
};

TEST(engine_DbfCursor, WalkOverTheDefaultRecords) {
    test::TempDir dir;
    OpenLayouts(
        dir, {{"people", "dbf ",
               test::DbfImage(kPeople, {Person(' ', "ABC", "001"), Person('*', "DEL", "002"),
                                        Person(' ', "XYZ", "003"), Person(' ', "QRS", "004")})}});
    Table t(dir);
    DbfCursor& c = t.cursor;
    ASSERT_EQ(c.LoadFromClient(nullptr, SectionEntry{}, "people"), 1);
    EXPECT_EQ(c.GetRecordCount(), 4u);
    const struct {
        const char* step;
        int result;
        int current;
        const char* name;  // the buffer's first field afterwards
    } steps[] = {
        {"First", 0, 1, "ABC"},      {"Skip 5", 0, 3, "XYZ"},  {"Skip 1", 0, 4, "QRS"},
        {"Skip 1", 1, 4, "QRS"},     {"Skip 0", 3, 4, "QRS"},  {"Skip -1", 0, 3, "XYZ"},
        {"Skip -7", 0, 1, "ABC"},    {"Skip -1", 2, 1, "ABC"}, {"Last", 0, 4, "QRS"},
        {"Goto 2", 13, 2, "DEL"},    {"Goto 0", 1, 2, "DEL"},  {"Goto 5", 1, 2, "DEL"},
        {"Show First", 0, 1, "ABC"}, {"Skip 1", 0, 2, "DEL"},
    };
    for (const auto& s : steps) {
        const std::string step = s.step;
        int result = -1;
        if (step == "First") {
            result = c.First();
        } else if (step == "Last") {
            result = c.Last();
        } else if (step == "Show First") {
            c.SetShowDeleted(1);
            result = c.First();
        } else if (step.rfind("Skip", 0) == 0) {
            result = c.Skip(std::stoi(step.substr(5)));
        } else {
            result = c.GotoRecord(std::stoi(step.substr(5)));
        }
        EXPECT_EQ(result, s.result) << step;
        EXPECT_EQ(c.GetCurrent(), s.current) << step;
        EXPECT_EQ(Field(c, "name"), s.name) << step;
    }
}

TEST(engine_DbfCursor, ATableWhoseOnlyRecordIsDeleted) {
    test::TempDir dir;
    OpenLayouts(dir, {{"gone", "dbf ", test::DbfImage(kPeople, {Person('*', "DEL", "001")})}});
    Table t(dir);
    ASSERT_EQ(t.cursor.LoadFromResource("gone"), 1);
    EXPECT_EQ(t.cursor.First(), 1);
    EXPECT_EQ(t.cursor.GetCurrent(), 0);
    EXPECT_EQ(t.cursor.Last(), 2) << "back from no record: before the first";
    t.cursor.SetShowDeleted(1);
    EXPECT_EQ(t.cursor.First(), 0);
    EXPECT_EQ(t.cursor.GetCurrent(), 1);
}

// Stored records of another length than the layout's, and stored headers the layout does not
// take, as one table of sections.
TEST(engine_DbfCursor, SectionsOfAClientFile) {
    test::TempDir dir;
    // The layout: a 30, b 29, c 4: records of 64 bytes.
    const std::vector<DbfField> layout = {{"a", 'C', 30}, {"b", 'C', 29}, {"c", 'C', 4}};
    OpenLayouts(dir, {{"t64", "dbf ", test::DbfImage(layout, {})}});
    const auto records = [](int length, int count, char fill) {
        Bytes out;
        for (int r = 0; r < count; ++r) {
            out.push_back(' ');
            out.insert(out.end(), static_cast<size_t>(length - 1), static_cast<uint8_t>(fill + r));
        }
        return out;
    };
    const struct {
        const char* why;
        uint8_t version;
        uint16_t storedLength;
        uint32_t storedCount;
        int records;  // records really stored
        int result;
        uint32_t count;
        std::string c;  // field c of the first record
    } cases[] = {
        {"the layout's length", 3, 64, 2, 2, 1, 2, "aaaa"},
        {"60 bytes widened with blanks", 3, 60, 3, 3, 1, 3, ""},
        {"70 bytes cut to the layout", 3, 70, 2, 2, 1, 2, "aaaa"},
        {"a count past the records stored", 3, 64, 9, 2, 1, 2, "aaaa"},
        {"another version loads empty", 4, 64, 2, 2, 1, 0, ""},
    };
    for (const auto& k : cases) {
        Bytes file(20, 0xEE);
        const SectionEntry section = test::AppendTableSection(
            file, test::DbfHeader(k.storedCount, 33 + 32 * 2, k.storedLength, k.version),
            records(k.storedLength, k.records, 'a'));
        test::WriteFile(dir / "client", file);
        FileStream stream;
        ASSERT_EQ(stream.Open((dir / "client").c_str(), 0), 1);
        Table t(dir);
        EXPECT_EQ(t.cursor.LoadFromClient(&stream, section, "t64"), k.result) << k.why;
        EXPECT_EQ(t.cursor.GetRecordCount(), k.count) << k.why;
        if (k.count == 0)
            continue;
        ASSERT_EQ(t.cursor.First(), 0) << k.why;
        EXPECT_EQ(t.cursor.RecordLength(), 64) << k.why;
        EXPECT_EQ(Field(t.cursor, "c"), k.c) << k.why;
        EXPECT_EQ(Field(t.cursor, "a"), std::string(30, 'a')) << k.why;
        EXPECT_EQ(t.cursor.Last(), 0) << k.why;
        EXPECT_EQ(t.cursor.GetCurrent(), static_cast<int32_t>(k.count)) << k.why;
    }
    // The stored 60-byte records read as 64 bytes whose last 4 are blanks.
    Bytes file(20, 0);
    const SectionEntry section =
        test::AppendTableSection(file, test::DbfHeader(1, 97, 60), records(60, 1, 'x'));
    test::WriteFile(dir / "client60", file);
    FileStream stream;
    ASSERT_EQ(stream.Open((dir / "client60").c_str(), 0), 1);
    Table t(dir);
    ASSERT_EQ(t.cursor.LoadFromClient(&stream, section, "t64"), 1);
    ASSERT_EQ(t.cursor.First(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.cursor.Buffer()) + 59, 4), "    ");
}

TEST(engine_DbfCursor, LayoutsThatAreRefused) {
    test::TempDir dir;
    OpenLayouts(dir, {{"short", "dbf ", test::DbfImage({{"a", 'C', 1}}, {}, 1)},
                      {"narrow", "dbf ", test::DbfImage(kPeople, {}, 8)},
                      {"none", "dbf ", test::DbfImage({}, {}, 10)},
                      {"cut", "dbf ", Bytes(20, 3)},
                      {"roomy", "dbf ", test::DbfImage(kPeople, {}, 12)}});
    const struct {
        const char* name;
        int result;
    } rows[] = {{"short", 0}, {"narrow", 0},  {"none", 0},
                {"cut", 0},   {"missing", 0},  // no such resource
                {"roomy", 1}};                 // room after the fields is allowed
    for (const auto& r : rows) {
        Table t(dir);
        EXPECT_EQ(t.cursor.LoadFromResource(r.name), r.result) << r.name;
        if (!r.result) {
            EXPECT_EQ(t.cursor.FieldCount(), 0) << r.name;
            EXPECT_EQ(t.cursor.First(), 1) << r.name;
        }
    }
}

TEST(engine_DbfCursor, FieldTexts) {
    test::TempDir dir;
    OpenLayouts(dir, {{"people", "dbf ", test::DbfImage(kPeople, {Person(' ', "ABC", "7")})}});
    Table t(dir);
    ASSERT_EQ(t.cursor.LoadFromResource("people"), 1);
    ASSERT_EQ(t.cursor.First(), 0);
    char text[16] = "old";
    EXPECT_EQ(t.cursor.GetFieldText(text, sizeof text, "NAME"), 0) << "names without case";
    EXPECT_STREQ(text, "ABC") << "trailing blanks cut";
    EXPECT_EQ(t.cursor.FieldIndex("nothing"), -1);
    EXPECT_EQ(t.cursor.GetFieldText(text, sizeof text, "nothing"), 17);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(t.cursor.GetFieldTextByIndex(text, sizeof text, -1), 17) << "below the fields";
    EXPECT_EQ(t.cursor.GetFieldTextByIndex(text, sizeof text, 2), 17);
    EXPECT_EQ(t.cursor.SetFieldText("LONGER", "name"), 0);
    EXPECT_EQ(t.cursor.SetFieldText("9", 1), 0);
    EXPECT_EQ(t.cursor.SetFieldText("x", 2), 17);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.cursor.Buffer()), 8), "LONGE9  ");
    t.cursor.ClearRecord();
    EXPECT_EQ(t.cursor.GetCurrent(), 0);
    EXPECT_EQ(Bytes(t.cursor.Buffer(), t.cursor.Buffer() + 8), Bytes(8, 0))
        << "blanks, then the first 10 bytes zero";
}

TEST(engine_DbfCursor, FieldsAndCells) {
    test::ModelCells cells;
    cells.LoadAll();
    cells.store.BindEngine();
    OpenLayouts(
        cells.dir,
        {{"dates", "dbf ",
          test::DbfImage({{"when", 'D', 8}, {"sum", 'N', 10, 2}, {"who", 'C', 6}},
                         {test::Record(' ', {{"19941503", 8}, {"", 10}, {"TORCAA", 6}})})}});
    Table t(cells.dir, &cells.store);
    ASSERT_EQ(t.cursor.LoadFromResource("dates"), 1);
    ASSERT_EQ(t.cursor.First(), 0);
    // A date field goes into a cell as its day number, with the flag byte given.
    ASSERT_EQ(t.cursor.SetCellFromField(0, test::kIntCell, 0x80), 0);
    EXPECT_EQ(cells.Text(test::kIntCell), std::to_string(DateValue::FromYmd(15, 3, 1994)));
    EXPECT_EQ(cells.store.GetFlags(test::kIntCell), 0x80);
    ASSERT_EQ(t.cursor.SetCellFromField(2, test::kText40Cell, 0), 0);
    EXPECT_EQ(cells.Text(test::kText40Cell), "TORCAA");
    EXPECT_EQ(t.cursor.SetCellFromField(3, test::kText40Cell, 0), 17);
    EXPECT_EQ(cells.Text(test::kText40Cell), "TORCAA")
        << "a field outside the layout changes nothing";
    // Back: the day number as a date, the text of a number without its ",".
    cells.store.SetText(test::kIntCell, std::to_string(DateValue::FromYmd(2, 11, 1993)).c_str(), 0);
    cells.store.SetText(test::kText80Cell, "1,234.56", 0);
    ASSERT_EQ(t.cursor.SetFieldFromCell(test::kIntCell, 0), 0);
    ASSERT_EQ(t.cursor.SetFieldFromCell(test::kText80Cell, 1), 0);
    ASSERT_EQ(t.cursor.SetFieldFromCell(test::kAmountCell, 2), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.cursor.Buffer()), 24),
              "19930211"
              "1234.56   "
              "0.00  ");
    EXPECT_EQ(t.cursor.SetFieldFromCell(test::kIntCell, -1), 17);
}

TEST(engine_DbfCursor, RecordWrites) {
    test::TempDir dir;
    OpenLayouts(dir, {{"people", "dbf ", test::DbfImage(kPeople, {Person(' ', "ABC", "001")})}});
    Table t(dir);
    DbfCursor& c = t.cursor;
    ASSERT_EQ(c.LoadFromResource("people"), 1);
    char number[12];
    for (int i = 0; i < 40; ++i) {
        c.BlankRecord();
        c.SetFieldText(("N" + std::to_string(i)).c_str(), "name");
        ASSERT_EQ(c.WriteRecord(), 0) << "no current record: appended";
    }
    EXPECT_EQ(c.GetRecordCount(), 41u);
    EXPECT_EQ(c.GetCurrent(), 41);
    c.NextNumberText(number);
    EXPECT_STREQ(number, "0042");
    // The stream stays a table body: the count in its header, 0x1A after the last record.
    FileStream* s = c.GetStream();
    Bytes body(static_cast<size_t>(s->GetLength()));
    s->SeekToBegin();
    s->Read(body.data(), static_cast<uint32_t>(body.size()));
    ASSERT_EQ(body.size(), 32u + 41 * 9 + 1);
    EXPECT_EQ(body[4], 41);
    EXPECT_EQ(body.back(), 0x1A);
    // A rewrite of the current record, then deletions.
    ASSERT_EQ(c.GotoRecord(2), 0);
    c.SetFieldText("TWO", "name");
    ASSERT_EQ(c.WriteRecord(), 0);
    ASSERT_EQ(c.First(), 0);
    ASSERT_EQ(c.Skip(1), 0);
    EXPECT_EQ(Field(c, "name"), "TWO");
    EXPECT_EQ(c.ToggleDeleted(), 0);
    EXPECT_EQ(c.GetCurrent(), 3) << "a deleted record moves the cursor on";
    ASSERT_EQ(c.GotoRecord(2), 13);
    EXPECT_EQ(c.ToggleDeleted(), 0) << "deleted twice: live again";
    EXPECT_EQ(c.GotoRecord(2), 0);
    ASSERT_EQ(c.Last(), 0);
    EXPECT_EQ(c.ToggleDeleted(), 0);
    EXPECT_EQ(c.GetCurrent(), 40) << "none after it: back to the one before";
    c.ClearCurrent();
    EXPECT_EQ(c.ToggleDeleted(), 2) << "no current record";
}

int gKeptRule = -1;
int KeepLiveOdd(uint32_t, DbfCursor* cursor) {
    gKeptRule = cursor->GetFilterRule();
    char code[8];
    cursor->GetFieldText(code, sizeof code, "code");
    return (code[2] - '0') % 2;
}

TEST(engine_DbfCursor, FilterAndWalkByName) {
    test::TempDir dir;
    OpenLayouts(
        dir, {{"people", "dbf ",
               test::DbfImage(kPeople, {Person(' ', "ABC", "001"), Person(' ', "ABC", "002"),
                                        Person(' ', "XYZ", "003"), Person(' ', "ABC", "005")})}});
    Table t(dir);
    DbfCursor& c = t.cursor;
    ASSERT_EQ(c.LoadFromResource("people"), 1);
    c.SetName("ABC");
    ASSERT_EQ(c.FirstByName(), 0);
    EXPECT_EQ(c.SkipByName(1), 0);
    EXPECT_EQ(c.GetCurrent(), 2);
    EXPECT_EQ(c.SkipByName(1), 0);
    EXPECT_EQ(c.GetCurrent(), 4) << "XYZ passed over";
    EXPECT_EQ(c.Skip(-1), 0);
    EXPECT_EQ(c.GetCurrent(), 3) << "the plain walk takes every record";
    SetRecordFilter(KeepLiveOdd);
    c.SetFilterRule(7);
    ASSERT_EQ(c.First(), 0);
    EXPECT_EQ(gKeptRule, 7);
    EXPECT_EQ(c.Skip(1), 0);
    EXPECT_EQ(c.GetCurrent(), 3);
    EXPECT_EQ(c.Skip(1), 0);
    EXPECT_EQ(c.GetCurrent(), 4);
    EXPECT_EQ(c.Skip(-1), 0);
    EXPECT_EQ(c.Skip(-1), 0);
    EXPECT_EQ(c.GetCurrent(), 1) << "record 2 refused both ways";
    EXPECT_EQ(c.GotoRecord(2), 0) << "GotoRecord does not filter";
}

TEST(engine_DbfReader, ResourcesFilesAndTheirCodes) {
    test::TempDir dir;
    const Bytes image =
        test::DbfImage(kPeople, {Person(' ', "ABC", "001"), Person('*', "DEL", "002")});
    OpenLayouts(dir, {{"people", "dbf ", image},
                      {"EMPTY", "DBF ", test::DbfImage(kPeople, {})},
                      {"bad", "dbf ", test::DbfImage(kPeople, {}, 1)}});
    test::WriteFile(dir / "people.dbf", image);
    DbfReader reader;
    EXPECT_EQ(reader.Open("people", nullptr, kDbfFromResource, "DBF "), 0) << "types without case";
    char text[16];
    EXPECT_EQ(reader.GetFieldText(text, sizeof text, "name"), 0);
    EXPECT_STREQ(text, "ABC  ") << "the reader keeps the blanks";
    EXPECT_EQ(reader.GetFieldTextByIndex(text, sizeof text, -1), 17);
    EXPECT_EQ(reader.Skip(1), 1) << "the deleted record is passed over";
    EXPECT_EQ(reader.Open((dir / "people").c_str(), "dbf", kDbfFromFile, nullptr), 0);
    EXPECT_EQ(reader.GetRecordCount(), 2u);
    const struct {
        const char* name;
        uint16_t flags;
        int result;
    } rows[] = {{"EMPTY", kDbfFromResource, 1},
                {"nothing", kDbfFromResource, 14},
                {"bad", kDbfFromResource, 15},
                {"nothing", kDbfFromFile, 15},
                {"people", 0, 16}};
    for (const auto& r : rows) {
        EXPECT_EQ(reader.Open(r.name, "dbf", r.flags, "dbf "), r.result) << r.name;
        if (r.result > 2) {
            EXPECT_FALSE(reader.IsOpen()) << r.name;
        }
    }
}

}  // namespace
}  // namespace engine
