// The nine bookkeeping tables: their layouts hold the values the program stores, and they are
// found in the data directory whatever case the program spells their names in.
#include <gtest/gtest.h>

#include "dbf_testutil.h"
#include "efile/tables/tables.h"
#include "kernel/kreport.h"

using testsupport::TempDir;

// Each schema gets its own folder, file and single row, which is filled column by column and read
// back. PutLong refuses a number wider than its field, so a column made too narrow stops the test
// at the put.
TEST(efile_BookTables, EveryTableHoldsItsLargestValues) {
    ASSERT_EQ(BookTables().size(), 9u);
    for (const TableSchema& schema : BookTables()) {
        SCOPED_TRACE(schema.name);
        TempDir dir;
        const std::string path = dir / schema.name;
        ASSERT_EQ(CreateTable(schema, path), 1);
        DbfTable t;
        ASSERT_EQ(t.Open(path.c_str()), 1);
        const DbfFieldList& fields = *t.GetFieldList();
        ASSERT_EQ(fields.GetCount(), schema.fields.size());
        ASSERT_EQ(t.AppendBlank(), 1);
        for (size_t i = 0; i < schema.fields.size(); ++i) {
            const TableField& f = schema.fields[i];
            SCOPED_TRACE(f.name);
            EXPECT_STREQ(fields.GetName(static_cast<int>(i)), f.name);
            EXPECT_EQ(fields.GetDecimals(static_cast<int>(i)), 0);
            // Text of exactly the field's length leaves no filler byte after it, so reading back
            // must stop at the field's end. The comparison matters because PutString cuts longer
            // text and still returns 1.
            if (f.type == 'C') {
                const std::string text(f.length, 'X');
                ASSERT_EQ(t.PutString(f.name, text), 1);
                std::string back;
                ASSERT_EQ(t.GetField(f.name, back), 1);
                EXPECT_EQ(back, text);
                continue;
            }
            // The widest value the program stores in the field.
            const std::string name = f.name;
            // Number columns not named below need to hold only 1, a value that a logical field
            // also gives back unchanged.
            int32_t widest = 1;
            // 86399 is 24 x 60 x 60 - 1, so the column needs five digits.
            if (name == FIELD_TIME)
                widest = 86399;
            if (name == FIELD_STATUS)
                widest = TRANSMIT_NOT_SENT;
            if (name == FIELD_NOTRANSMIT || name == FIELD_NORECEIVED || name == FIELD_NOISA ||
                name == FIELD_NOGS || name == FIELD_NOST) {
                // The sum is 1099999999: ten digits, yet still below the int32_t limit of
                // 2147483647.
                widest = 100000000 + 999999999;  // a received number above 9 digits
            }
            ASSERT_EQ(t.PutLong(f.name, widest), 1);
            int32_t back = 0;
            ASSERT_EQ(t.GetField(f.name, back), 1);
            EXPECT_EQ(back, widest);
        }
        ASSERT_EQ(t.Close(), 1);
    }
    // The widths the readers of the values rely on.
    const TableSchema* batch = FindTableSchema(TABLE_BATCH);
    ASSERT_NE(batch, nullptr);
    for (const TableField& f : batch->fields) {
        const std::string name = f.name;
        if (name == FIELD_BATCH_NAME) {
            EXPECT_EQ(f.length, 13);
        } else if (name == FIELD_DATE) {
            EXPECT_EQ(f.length, 8);
        } else if (name == FIELD_PATH || name == FIELD_NAME) {
            EXPECT_EQ(f.length, 80);
        }
    }
}

TEST(efile_BookTables, FoundInTheDataDirectoryWithoutRegardToCase) {
    TempDir dir;
    ASSERT_EQ(CreateTable(*FindTableSchema("BATCH.DBF"), dir / "batch.dbf"), 1);
    SetTableDirectory(dir.path());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with the directory.
    EXPECT_EQ(TablePath("x.dbf").rfind(dir.path(), 0), 0u);
    // Each spelling appends one row. The count of 3 afterwards shows that all three opened the
    // same file.
    for (const char* spelling : {"batch.dbf", "Batch.dbf", "BATCH.DBF"}) {
        SCOPED_TRACE(spelling);
        DbfTable t;
        ASSERT_EQ(OpenTable(t, spelling), 1);
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, spelling), 1);
    }
    DbfTable t;
    ASSERT_EQ(OpenTable(t, TABLE_BATCH), 1);
    EXPECT_EQ(t.GetRecordCount(), 3u);
    t.Close();
    EXPECT_FALSE(std::filesystem::exists(dir / "Batch.dbf"));
    // A missing table: the callers' message 30008 with the table's name.
    KRecordingReporter shown;
    // The reporter must exist before this call to record its message; exactly one is expected.
    EXPECT_EQ(OpenTable(t, TABLE_RECEIVED), 0);
    EXPECT_EQ(t.IsOpen(), 0);
    ASSERT_EQ(shown.MessageIds(), std::vector<uint16_t>{MSG_TABLE_OPEN});
    EXPECT_EQ(shown.entries()[0].kind, KMessageKind::Error);
    EXPECT_EQ(shown.entries()[0].args, KFormatArgs{TABLE_RECEIVED});
    // The directory is set by a free function, not per table, so it would otherwise carry over
    // into later tests of the same process.
    ResetTableDirectory();
    EXPECT_EQ(TableDirectory(), "");
}
