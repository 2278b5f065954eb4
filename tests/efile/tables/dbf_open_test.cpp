// Opening tables we did not write: the standard header form, a table made by shapelib's
// tools, and damaged tables, which must fail to open without reading or writing out of bounds
// (this suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dbf_testutil.h"
#include "efile/tables/dbftable.h"

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Stores the low byte first, the order a dBASE header uses, whatever the host's own order is.
// Put16(b, 8, 130) leaves 0x82 at 8 and 0x00 at 9. The bytes must already exist, since operator[]
// does not grow the vector.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A table image with `fields` descriptors NAMEk C5 and `rows` records, written the standard way
// (header length 32n + 33, one 0x0D) or ours (32n + 34, 0x0D 0x00), optionally ending in 0x1A.
std::vector<uint8_t> Image(int fields, int rows, bool standard, bool eofByte) {
    // Three fields and two rows in our form give a header of 32 * 3 + 34 = 130 bytes, a record of
    // 1 + 5 * 3 = 16 and a file of 162. The 1 is the deletion flag in front of the first field.
    const size_t hl = 32u * fields + (standard ? 33 : 34);
    const size_t rl = 1 + 5u * fields;
    // The zero fill ends the short field names and supplies the 0x00 that follows the terminator
    // in our form.
    std::vector<uint8_t> b(hl + rl * rows, 0);
    b[0] = 3;
    Put32(b, 4, rows);
    Put16(b, 8, static_cast<uint32_t>(hl));
    Put16(b, 10, static_cast<uint32_t>(rl));
    for (int i = 0; i < fields; ++i) {
        // Descriptors start after the 32 fixed header bytes: name at 0, type at 11, length at 16.
        uint8_t* d = b.data() + 32 + 32 * i;
        const std::string name = "F" + std::to_string(i);
        std::memcpy(d, name.data(), name.size());
        d[11] = 'C';
        d[16] = 5;
    }
    b[32 + 32 * fields] = 0x0D;
    for (int r = 0; r < rows; ++r) {
        uint8_t* rec = b.data() + hl + rl * r;
        // The blank left in byte 0 marks the record as live; the field bytes after it are all
        // overwritten below.
        std::memset(rec, ' ', rl);
        for (int i = 0; i < fields; ++i) {
            // "r<row>i<field>" in 4 characters, then the field's last digit.
            std::string text = "r" + std::to_string(r + 1) + "i" + std::to_string(i);
            // The text fills its field exactly, so no padding blurs a comparison. Row 1, field 254
            // starts as "r1i254", is cut to "r1i2" and gets the digit 4: "r1i24".
            text.resize(4, ' ');
            text += static_cast<char>('0' + i % 10);
            std::memcpy(rec + 1 + 5 * i, text.data(), 5);
        }
    }
    if (eofByte)
        b.push_back(0x1A);
    return b;
}

}  // namespace

TEST(efile_DbfOpen, ReadsBothHeaderFormsWhole) {
    for (bool standard : {true, false}) {
        for (bool eofByte : {true, false}) {
            SCOPED_TRACE(std::string(standard ? "32n+33" : "32n+34") +
                         (eofByte ? " with 0x1A" : ""));
            TempDir dir;
            const std::string path = dir / "t.dbf";
            WriteBytes(path, Image(3, 2, standard, eofByte));
            DbfTable t;
            ASSERT_EQ(t.Open(path.c_str()), 1);
            ASSERT_EQ(t.GetFieldList()->GetCount(), 3);
            // Offsets count from the start of the record, flag byte included: 1 + 5 + 5 = 11 for
            // the third field.
            EXPECT_EQ(t.GetFieldList()->GetOffset(2), 11u);
            ASSERT_EQ(t.Go(2), 1);
            std::string s;
            ASSERT_EQ(t.GetField("F2", s), 1);
            EXPECT_EQ(s, "r2i22");
            // Appending writes at the computed end (over a 0x1A byte) and reads back.
            ASSERT_EQ(t.AppendBlank(), 1);
            ASSERT_EQ(t.PutString("F0", "new"), 1);
            ASSERT_EQ(t.Close(), 1);
            // Opening again shows that the row and the new count reached the file, not just the
            // table's memory.
            ASSERT_EQ(t.Open(path.c_str()), 1);
            EXPECT_EQ(t.GetRecordCount(), 3u);
            ASSERT_EQ(t.Go(3), 1);
            ASSERT_EQ(t.GetField("F0", s), 1);
            EXPECT_EQ(s, "new");
        }
    }
}

TEST(efile_DbfOpen, DamagedTablesFailCleanly) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Unless a case builds its own image, it damages the valid one of 162 bytes (header 130,
    // record 16, two rows). A count of 3 would need 130 + 48 = 178 bytes. A count of 0xFFFFFFFF
    // times 16, plus 130, comes to 114 when cut to 32 bits, which would seem to fit, so the size
    // has to be worked out in a wider type.
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"shorter than a header", [](auto& b) { b.erase(b.begin() + 20, b.end()); }},
        {"header length 0", [](auto& b) { Put16(b, 8, 0); }},
        {"header length too small", [](auto& b) { Put16(b, 8, 10); }},
        {"header length 32", [](auto& b) { Put16(b, 8, 32); }},
        {"header length past the end", [](auto& b) { Put16(b, 8, 0xFFFF); }},
        {"no field before the terminator", [](auto& b) { b[32] = 0x0D; }},
        {"300 fields",
         [](auto& b) {
             // With no rows the file is just its header, 32 * 300 + 33 = 9633 bytes, and the
             // terminator is the last of them. Once that is overwritten, only a bound on the
             // search stops it at the end of the data.
             b = Image(300, 0, true, false);
             b[32 + 32 * 300] = 'X';  // no terminator in reach either
             Put16(b, 10, 1 + 5 * 300);
         }},
        {"256 fields", [](auto& b) { b = Image(256, 1, true, false); }},
        {"a field past the record", [](auto& b) { b[32 + 32 * 2 + 16] = 200; }},
        {"record length larger than the fields", [](auto& b) { Put16(b, 10, 40); }},
        {"record length 0", [](auto& b) { Put16(b, 10, 0); }},
        {"count larger than the file", [](auto& b) { Put32(b, 4, 3); }},
        {"count near 2^32", [](auto& b) { Put32(b, 4, 0xFFFFFFFF); }},
        {"last record cut short", [](auto& b) { b.pop_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "bad.dbf";
        std::vector<uint8_t> bytes = Image(3, 2, false, false);
        c.damage(bytes);
        WriteBytes(path, bytes);
        DbfTable t;
        // A refused table must behave like one never opened: no field list, and 0 from the calls
        // below. AppendBlank and Close run before the file is compared, so that anything they
        // wrote would show.
        EXPECT_EQ(t.Open(path.c_str()), 0);
        EXPECT_EQ(t.IsOpen(), 0);
        EXPECT_EQ(t.GetFieldList(), nullptr);
        std::string s;
        EXPECT_EQ(t.GetField("F0", s), 0);
        EXPECT_EQ(t.AppendBlank(), 0);
        EXPECT_EQ(t.Close(), 0);
        EXPECT_EQ(ReadBytes(path), bytes);  // a failed open changes nothing
    }
}

TEST(efile_DbfOpen, LimitsThatStillOpen) {
    TempDir dir;
    const std::string path = dir / "t.dbf";
    // 255 fields is the most a table may have.
    WriteBytes(path, Image(255, 1, true, false));
    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    EXPECT_EQ(t.GetFieldList()->GetCount(), 255);
    std::string s;
    // The last field starts at 1 + 5 * 254 = 1271 in a record of 1276 bytes, so this read also
    // checks that offsets hold to the end of the record.
    ASSERT_EQ(t.GetField("F254", s), 1);
    EXPECT_EQ(s, "r1i24");
    t.Close();

    // A name that fills all 11 bytes is cut at 10 characters.
    std::vector<uint8_t> b = Image(2, 1, false, false);
    // No zero is left to end the name, and the type byte 'C' follows at once; a reader looking for
    // the zero would take it into the name.
    std::memset(b.data() + 32, 'A', 11);
    WriteBytes(path, b);
    ASSERT_EQ(t.Open(path.c_str()), 1);
    EXPECT_STREQ(t.GetFieldList()->GetName(0), "AAAAAAAAAA");
    ASSERT_EQ(t.GetField("AAAAAAAAAA", s), 1);
    EXPECT_EQ(s, "r1i00");
    t.Close();

    // Bytes after the counted records (a stop before the count was written) are ignored.
    b = Image(2, 2, false, false);
    // The header is 98 bytes and a record 11, so the counted rows end at 109 while the file goes
    // on to 120.
    Put32(b, 4, 1);
    WriteBytes(path, b);
    ASSERT_EQ(t.Open(path.c_str()), 1);
    EXPECT_EQ(t.GetRecordCount(), 1u);
    ASSERT_EQ(t.AppendBlank(), 1);
    // The new row takes the place of the uncounted one. Had the old bytes shown through, F1 would
    // read "r2i11".
    ASSERT_EQ(t.GetField("F1", s), 1);
    EXPECT_EQ(s, "     ");
}

TEST(efile_DbfOpen, OpensATableMadeByShapelib) {
    ASSERT_TRUE(dbftest::HaveProgram("/usr/bin/dbfcreate") &&
                dbftest::HaveProgram("/usr/bin/dbfadd"))
        << "shapelib's dbfcreate and dbfadd are needed (Debian package shapelib)";
    TempDir dir;
    const std::string path = dir / "shp.dbf";
    int rc = -1;
    // BATCH_NAME is 13 wide and the names have 12 characters, hence the trailing blank in the rows
    // expected below. The commands are joined by &&, so a failure in any of them reaches rc.
    dbftest::Run("cd '" + dir.path() +
                     "' && dbfcreate shp.dbf -s BATCH_NAME 13 -n NOGS 10 0 -s DATE 8 -n TIME 6 0"
                     " && dbfadd shp.dbf F0000001.PRO 12 19960315 43200"
                     " && dbfadd shp.dbf F0000002.PRO 13 19960316 7",
                 &rc);
    ASSERT_EQ(rc, 0);
    const std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(DbfGetHeaderLength(bytes.data()), 32 * 4 + 33);  // the standard form

    DbfTable t;
    ASSERT_EQ(t.Open(path.c_str()), 1);
    ASSERT_EQ(t.GetFieldList()->GetCount(), 4);
    EXPECT_STREQ(t.GetFieldList()->GetName(3), "TIME");
    std::vector<std::string> rows;
    // There is no Go(1) first: the loop relies on Open standing on the first record.
    for (; !t.Eof(); t.Skip(1)) {
        std::string name, date;
        int32_t nogs = 0, time = 0;
        ASSERT_EQ(t.GetField("BATCH_NAME", name), 1);
        ASSERT_EQ(t.GetField("NOGS", nogs), 1);
        ASSERT_EQ(t.GetField("DATE", date), 1);
        ASSERT_EQ(t.GetField("TIME", time), 1);
        rows.push_back(name + "|" + std::to_string(nogs) + "|" + date + "|" + std::to_string(time));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"F0000001.PRO |12|19960315|43200",
                                              "F0000002.PRO |13|19960316|7"}));
    // A row we append is read by shapelib too.
    ASSERT_EQ(t.AppendBlank(), 1);
    ASSERT_EQ(t.PutString("BATCH_NAME", "F0000003.PRO"), 1);
    ASSERT_EQ(t.PutLong("NOGS", 14), 1);
    ASSERT_EQ(t.PutString("DATE", "19960317"), 1);
    ASSERT_EQ(t.PutLong("TIME", 86399), 1);
    // dbfdump is another process and reads only the file, so the row has to be written out before
    // it runs.
    ASSERT_EQ(t.Close(), 1);
    const std::string dump = dbftest::Run("dbfdump '" + path + "'", &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NE(dump.find("F0000003.PRO"), std::string::npos) << dump;
    EXPECT_NE(dump.find("86399"), std::string::npos) << dump;
}
