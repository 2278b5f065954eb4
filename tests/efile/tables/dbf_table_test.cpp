// DbfTable over tables made by our own writer: values by type, positioning, appending,
// deletion marks and what reaches the file when.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>

#include "dbf_testutil.h"
#include "efile/tables/dbftable.h"

using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

// A table with one field of every kind the tests need, and `rows` rows.
// TXT C10, NUM N6, DEC N7.2, FLAG L1, MEMO M4 (a type the table does not convert).
std::string MakeMixedTable(const TempDir& dir, int rows) {
    const std::string path = dir / "mixed.dbf";
    struct {
        const char* name;
        char type;
        uint8_t length, decimals;
    } const fields[] = {{"TXT", 'C', 10, 0},
                        {"NUM", 'N', 6, 0},
                        {"DEC", 'N', 7, 2},
                        {"FLAG", 'L', 1, 0},
                        {"MEMO", 'M', 4, 0}};
    std::vector<uint8_t> bytes(5 * DBF_DESCRIPTOR_SIZE);
    for (int i = 0; i < 5; ++i) {
        DbfDescriptor d;
        std::strcpy(d.name, fields[i].name);
        d.type = fields[i].type;
        d.length = fields[i].length;
        d.decimals = fields[i].decimals;
        DbfFormatDescriptor(d, bytes.data() + i * DBF_DESCRIPTOR_SIZE);
    }
    DbfTable t;
    EXPECT_EQ(t.Create(path.c_str(), 5, bytes.data()), 1);
    EXPECT_EQ(t.Open(path.c_str()), 1);
    for (int i = 1; i <= rows; ++i) {
        EXPECT_EQ(t.AppendBlank(), 1);
        EXPECT_EQ(t.PutLong("NUM", i), 1);
    }
    EXPECT_EQ(t.Close(), 1);
    return path;
}

// The bytes of field `name` of record `n` as they are in the file.
std::string FileField(const std::string& path, int n, const char* name) {
    DbfTable t;
    std::string raw;
    EXPECT_EQ(t.Open(path.c_str()), 1);
    t.Go(n);
    EXPECT_EQ(t.GetFieldRaw(name, raw), 1);
    return raw;
}

}  // namespace

TEST(efile_DbfValues, PutsAndGetsEachTypeAsStored) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 1);
    enum Kind { Text, Long, Real };
    struct Case {
        const char* field;
        Kind kind;
        const char* text;
        int32_t number;
        int result;
        std::string raw;  // the field's bytes afterwards
    };
    const Case cases[] = {
        {"TXT", Text, "ABC", 0, 1, std::string("ABC\0\0\0\0\0\0\0", 10)},
        {"TXT", Text, "ABCDEFGHIJKL", 0, 1, "ABCDEFGHIJ"},
        {"TXT", Text, "", 0, 1, std::string(10, '\0')},
        {"NUM", Long, nullptr, 42, 1, "    42"},
        {"NUM", Long, nullptr, -12345, 1, "-12345"},
        {"NUM", Long, nullptr, 999999, 1, "999999"},
        // Wider than the field: refused, the field keeps its value.
        {"NUM", Long, nullptr, 1234567, 0, "999999"},
        {"NUM", Long, nullptr, -100000, 0, "999999"},
        {"DEC", Long, nullptr, 42, 1, "  42.00"},
        {"DEC", Real, nullptr, 0, 1, "   0.00"},
        {"DEC", Long, nullptr, 12345, 0, "   0.00"},
        {"FLAG", Long, nullptr, 1, 1, "T"},
        {"FLAG", Long, nullptr, 0, 1, "F"},
        {"FLAG", Long, nullptr, 2, 1, "F"},
        {"FLAG", Long, nullptr, 65537, 1, "F"},
        // A text into a number field and a number into a text field are refused.
        {"NUM", Text, "42", 0, 0, "999999"},
        {"TXT", Long, nullptr, 7, 0, std::string("\0\0\0\0\0\0\0\0\0\0", 10)},
        // An unconverted type: nothing written, the call succeeds.
        {"MEMO", Text, "XYZW", 0, 1, "    "},
        {"MEMO", Long, nullptr, 5, 1, "    "},
        // Unknown names fail.
        {"txt", Text, "A", 0, 0, ""},
        {"NOPE", Long, nullptr, 1, 0, ""},
    };
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) +
                     (c.text ? std::string(" <- ") + c.text : " <- " + std::to_string(c.number)));
        int r = c.kind == Text   ? t.PutString(c.field, c.text)
                : c.kind == Long ? t.PutLong(c.field, c.number)
                                 : t.PutFieldByIndex(2, 0.0);
        EXPECT_EQ(r, c.result);
        std::string raw;
        if (!c.raw.empty()) {
            ASSERT_EQ(t.GetFieldRaw(c.field, raw), 1);
            EXPECT_EQ(raw, c.raw);
        } else {
            EXPECT_EQ(t.GetFieldRaw(c.field, raw), 0);
        }
    }
}

TEST(efile_DbfValues, ReadsBackAsTheProgramExpects) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 1);
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    struct Case {
        const char* field;
        std::string raw;
        std::string text;  // what the text getter gives ("" when it must fail: see ok)
        int textOk;
        int32_t number;
        int numberOk;
    };
    const Case cases[] = {
        {"TXT", std::string("ABC\0\0\0\0\0\0\0", 10), "ABC", 1, 0, 0},
        {"TXT", "ABC       ", "ABC       ", 1, 0, 0},
        {"TXT", "ABCDEFGHIJ", "ABCDEFGHIJ", 1, 0, 0},
        {"NUM", "    42", "", 0, 42, 1},
        {"NUM", "-12345", "", 0, -12345, 1},
        {"NUM", "      ", "", 0, 0, 1},
        {"NUM", "  12ab", "", 0, 12, 1},
        {"DEC", "  42.75", "", 0, 42, 1},
        {"FLAG", "T", "", 0, 1, 1},
        {"FLAG", "t", "", 0, 0, 1},
        {"FLAG", "F", "", 0, 0, 1},
        {"FLAG", "Y", "", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " holding '" + c.raw + "'");
        ASSERT_EQ(t.PutFieldRaw(c.field, c.raw), 1);
        std::string text = "unchanged";
        EXPECT_EQ(t.GetField(c.field, text), c.textOk);
        EXPECT_EQ(text, c.textOk ? c.text : "unchanged");
        int32_t number = -777;
        EXPECT_EQ(t.GetField(c.field, number), c.numberOk);
        EXPECT_EQ(number, c.numberOk ? c.number : -777);
    }
    double real = 0;
    ASSERT_EQ(t.PutFieldRaw("DEC", "  42.75"), 1);
    EXPECT_EQ(t.GetField("DEC", real), 1);
    EXPECT_DOUBLE_EQ(real, 42.75);
    // An unconverted type leaves the caller's value alone and succeeds.
    std::string text = "keep";
    int32_t number = 5;
    EXPECT_EQ(t.GetField("MEMO", text), 1);
    EXPECT_EQ(t.GetField("MEMO", number), 1);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(number, 5);
    // A number that is no number is refused.
    EXPECT_EQ(t.PutFieldByIndex(2, std::nan("")), 0);
    EXPECT_EQ(t.PutFieldByIndex(2, HUGE_VAL), 0);
    // Raw puts need the field's whole length.
    EXPECT_EQ(t.PutFieldRaw("NUM", "12"), 0);
}

TEST(efile_DbfPositioning, WalksAndStopsAtBothEnds) {
    TempDir dir;
    const std::string empty = MakeMixedTable(dir, 0);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(empty.c_str()), 1);
        EXPECT_EQ(t.GetRecordNumber(), 0);
        EXPECT_EQ(t.Eof(), 1);
        EXPECT_EQ(t.Go(1), 0);
        EXPECT_EQ(t.Skip(1), 1);
        EXPECT_EQ(t.Eof(), 1);
        int32_t n;
        EXPECT_EQ(t.GetField("NUM", n), 0);
        EXPECT_EQ(t.PutLong("NUM", 1), 0);
        EXPECT_EQ(t.Delete(), 0);
    }
    TempDir dir3;
    const std::string three = MakeMixedTable(dir3, 3);
    DbfTable t;
    ASSERT_EQ(t.Open(three.c_str()), 1);
    EXPECT_EQ(t.GetRecordNumber(), 1);
    std::vector<int32_t> seen;
    for (; !t.Eof(); t.Skip(1)) {
        int32_t n = 0;
        ASSERT_EQ(t.GetField("NUM", n), 1);
        seen.push_back(n);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(t.GetRecordNumber(), 4);
    int32_t n;
    EXPECT_EQ(t.GetField("NUM", n), 0);  // past the last record: no current record
    EXPECT_EQ(t.SkipBack(1), 1);
    EXPECT_EQ(t.GetRecordNumber(), 3);
    EXPECT_EQ(t.Go(1), 1);
    EXPECT_EQ(t.SkipBack(1), 1);
    EXPECT_EQ(t.GetRecordNumber(), 0);
    EXPECT_EQ(t.Eof(), 1);
    // Moving further back than record 1 never gives a negative record.
    EXPECT_EQ(t.Go(1), 1);
    EXPECT_EQ(t.SkipBack(5), 1);
    EXPECT_EQ(t.GetRecordNumber(), 0);
    EXPECT_EQ(t.Go(-3), 1);
    EXPECT_EQ(t.GetRecordNumber(), 0);
    EXPECT_EQ(t.Go(99), 1);
    EXPECT_EQ(t.GetRecordNumber(), 4);
    EXPECT_EQ(t.Skip(INT32_MAX), 1);
    EXPECT_EQ(t.GetRecordNumber(), 4);
    EXPECT_EQ(t.GoTo(2), 1);
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t.RecordOffset(2), DbfGetHeaderLength(ReadBytes(three).data()) + t.GetRecordLength());
}

TEST(efile_DbfAppend, WritesTheRecordAndItsCountAtOnce) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 5);
    const std::vector<uint8_t> before = ReadBytes(path);
    const uint16_t headerLength = DbfGetHeaderLength(before.data());
    const uint16_t recordLength = DbfGetRecordLength(before.data());
    ASSERT_EQ(before.size(), headerLength + 5u * recordLength);

    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    ASSERT_EQ(t.AppendBlank(), 1);
    EXPECT_EQ(t.GetRecordNumber(), 6);
    EXPECT_EQ(t.GetRecordCount(), 6u);
    std::string raw;
    ASSERT_EQ(t.GetFieldRaw("TXT", raw), 1);
    EXPECT_EQ(raw, std::string(10, ' '));
    EXPECT_EQ(t.IsDeleted(), 0);

    // Before Close: record 6 is in the file at header + 5 x record length, blank, and the
    // header already counts it.
    std::vector<uint8_t> now = ReadBytes(path);
    ASSERT_EQ(now.size(), headerLength + 6u * recordLength);
    EXPECT_EQ(DbfGetRecordCount(now.data()), 6u);
    EXPECT_EQ(std::string(now.begin() + headerLength + 5 * recordLength, now.end()),
              std::string(recordLength, ' '));

    ASSERT_EQ(t.PutString("TXT", "SIXTH"), 1);
    ASSERT_EQ(t.PutLong("NUM", 6), 1);
    ASSERT_EQ(t.Close(), 1);

    now = ReadBytes(path);
    EXPECT_EQ(DbfGetRecordCount(now.data()), 6u);
    std::time_t clock = std::time(nullptr);
    std::tm today{};
    localtime_r(&clock, &today);
    EXPECT_EQ(now[1], today.tm_year);
    EXPECT_EQ(now[2], today.tm_mon + 1);
    EXPECT_EQ(now[3], today.tm_mday);
    EXPECT_EQ(FileField(path, 6, "TXT"), std::string("SIXTH\0\0\0\0\0", 10));
    EXPECT_EQ(FileField(path, 6, "NUM"), "     6");
    EXPECT_EQ(FileField(path, 5, "NUM"), "     5");
}

// Rows appended together: each filled as the current record under its own number, all in the
// file with one count before the call returns; a fill that fails appends none, even those
// filled before it, and leaves the file as it was.
TEST(efile_DbfAppend, RowsTogetherAreAllThereOrNone) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 2);
    const std::vector<uint8_t> before = ReadBytes(path);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(path.c_str()), 1);
        int calls = 0;
        EXPECT_EQ(t.AppendRows(3,
                               [&](DbfTable& row, size_t i) {
                                   ++calls;
                                   return i < 1 && row.PutLong("NUM", 50) == 1;
                               }),
                  0);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(t.GetRecordCount(), 2u);
    }
    std::vector<uint8_t> now = ReadBytes(path);
    EXPECT_EQ(DbfGetRecordCount(now.data()), 2u);
    EXPECT_EQ(std::vector<uint8_t>(now.begin() + 4, now.end()),
              std::vector<uint8_t>(before.begin() + 4, before.end()));

    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    std::vector<int32_t> numbers;
    ASSERT_EQ(t.AppendRows(3,
                           [&](DbfTable& row, size_t i) {
                               numbers.push_back(row.GetRecordNumber());
                               return row.PutLong("NUM", static_cast<int32_t>(10 + i)) == 1 &&
                                      row.PutString("TXT", "ROW") == 1;
                           }),
              1);
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(t.GetRecordNumber(), 5);
    // In the file before Close.
    now = ReadBytes(path);
    EXPECT_EQ(DbfGetRecordCount(now.data()), 5u);
    ASSERT_EQ(t.Close(), 1);
    EXPECT_EQ(FileField(path, 2, "NUM"), "     2");
    EXPECT_EQ(FileField(path, 3, "NUM"), "    10");
    EXPECT_EQ(FileField(path, 5, "NUM"), "    12");
    EXPECT_EQ(FileField(path, 5, "TXT"), std::string("ROW\0\0\0\0\0\0\0", 10));
}

TEST(efile_DbfAppend, ChangedRecordReachesTheFileWhenLeft) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 3);
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    ASSERT_EQ(t.PutLong("NUM", 100), 1);
    EXPECT_EQ(t.IsRecordDirty(), 1);
    EXPECT_EQ(FileField(path, 1, "NUM"), "     1");  // still only in the buffer
    // Loading another record writes the changed one back first.
    ASSERT_EQ(t.ReadRecord(2), 1);
    EXPECT_EQ(t.IsRecordDirty(), 0);
    EXPECT_EQ(FileField(path, 1, "NUM"), "   100");
    int32_t n = 0;
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 2);  // the buffer holds record 2 now
    // A read past the last record fails and keeps the buffer as it was.
    EXPECT_EQ(t.ReadRecord(9), 0);
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(t.ReadRecord(0), 0);
    // The same table reads back what it wrote, in either direction.
    ASSERT_EQ(t.Go(1), 1);
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 100);
    ASSERT_EQ(t.PutLong("NUM", 101), 1);
    ASSERT_EQ(t.Go(3), 1);
    ASSERT_EQ(t.PutLong("NUM", 303), 1);
    ASSERT_EQ(t.SkipBack(2), 1);
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 101);
    ASSERT_EQ(t.Skip(2), 1);
    ASSERT_EQ(t.GetField("NUM", n), 1);
    EXPECT_EQ(n, 303);
}

TEST(efile_DbfAppend, DeletionMarksReachTheFile) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 3);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(path.c_str()), 1);
        ASSERT_EQ(t.Go(2), 1);
        ASSERT_EQ(t.Delete(), 1);
        EXPECT_EQ(t.IsDeleted(), 1);
        ASSERT_EQ(t.Go(3), 1);
        ASSERT_EQ(t.Delete(), 1);
        ASSERT_EQ(t.Recall(), 1);
        EXPECT_EQ(t.IsDeleted(), 0);
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    const uint16_t hl = DbfGetHeaderLength(bytes.data());
    const uint16_t rl = DbfGetRecordLength(bytes.data());
    EXPECT_EQ(bytes[hl], ' ');
    EXPECT_EQ(bytes[hl + rl], '*');
    EXPECT_EQ(bytes[hl + 2 * rl], ' ');
}

TEST(efile_DbfAppend, ReadingLeavesTheFileUntouched) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 4);
    // Make the header date differ from today so that a rewrite would show.
    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes[1] = 80;
    bytes[2] = 1;
    bytes[3] = 2;
    testsupport::WriteBytes(path, bytes);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(path.c_str()), 1);
        for (; !t.Eof(); t.Skip(1)) {
            int32_t n;
            std::string s;
            t.GetField("NUM", n);
            t.GetField("TXT", s);
            t.IsDeleted();
        }
        EXPECT_EQ(t.IsModified(), 0);
        EXPECT_EQ(t.Close(), 1);
    }
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(efile_DbfOpen, CreateWritesOurLayoutAndOpenReadsIt) {
    TempDir dir;
    const std::string path = MakeMixedTable(dir, 0);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 32u * 5 + 34);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(DbfGetRecordCount(bytes.data()), 0u);
    EXPECT_EQ(DbfGetHeaderLength(bytes.data()), 32 * 5 + 34);
    EXPECT_EQ(DbfGetRecordLength(bytes.data()), 1 + 10 + 6 + 7 + 1 + 4);
    EXPECT_EQ(bytes[32 + 32 * 5], 0x0D);
    EXPECT_EQ(bytes[32 + 32 * 5 + 1], 0x00);

    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    const DbfFieldList& f = *t.GetFieldList();
    ASSERT_EQ(f.GetCount(), 5);
    EXPECT_STREQ(f.GetName(0), "TXT");
    EXPECT_EQ(f.GetOffset(0), 1u);
    EXPECT_EQ(f.GetOffset(1), 11u);
    EXPECT_EQ(f.GetOffset(4), 25u);
    EXPECT_EQ(f.GetDecimals(2), 2);
    EXPECT_EQ(f.GetType(3), 'L');
    int index = -1;
    EXPECT_EQ(f.Find("FLAG", index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(f.Find("flag", index), 0);  // names are matched exactly
    EXPECT_EQ(index, 5);
}

TEST(efile_DbfOpen, ClosedTableRefusesEverything) {
    TempDir dir;
    DbfTable t;
    EXPECT_EQ(t.Open((dir / "missing.dbf").c_str()), 0);
    EXPECT_EQ(t.IsOpen(), 0);
    EXPECT_EQ(t.Close(), 0);
    EXPECT_EQ(t.Go(1), 0);
    EXPECT_EQ(t.Skip(1), 0);
    EXPECT_EQ(t.AppendBlank(), 0);
    EXPECT_EQ(t.ReadRecord(1), 0);
    EXPECT_EQ(t.WriteRecord(1), 0);
    EXPECT_EQ(t.CheckLength(), 0);
    std::string s;
    EXPECT_EQ(t.GetField("TXT", s), 0);
    EXPECT_EQ(t.PutString("TXT", "x"), 0);
    EXPECT_EQ(t.GetFieldRaw(0, s), 0);
    EXPECT_EQ(t.Eof(), 1);

    // A table that was open and is closed again behaves the same.
    const std::string path = MakeMixedTable(dir, 2);
    ASSERT_EQ(t.Open(path.c_str()), 1);
    EXPECT_EQ(t.IsOpen(), 1);
    EXPECT_EQ(t.CheckLength(), 0);  // the first record was read: past the header
    ASSERT_EQ(t.Close(), 1);
    EXPECT_EQ(t.IsOpen(), 0);
    EXPECT_EQ(t.Go(1), 0);
    EXPECT_EQ(t.GetRecordNumber(), 0);
}
