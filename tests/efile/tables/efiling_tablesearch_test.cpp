// Record searches on the bookkeeping tables, each as the plain walk and through the index of a
// run (TableSearchIndex), which must answer and position the same.

#include <gtest/gtest.h>

#include <optional>

#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// Every test runs once per parameter value: false searches by walking the records, true does so
// while a TableSearchIndex exists. The searches are never handed the index, so the object being
// alive is what selects it, and both runs must meet the same expectations.
class efile_TableSearch : public efiletest::WorkDirTest,
                          public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The index is made before the table is created and filled, so it has to cope with rows
        // that arrive during its life.
        if (GetParam())
            index_.emplace();
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_TRANSMIT), Path("transmit.dbf")), 1);
        ASSERT_EQ(table_.Open(Path("transmit.dbf").c_str()), 1);
        // Records 1-6: NOTRANSMIT, BATCH_NAME; record 4 deleted.
        const std::pair<int32_t, const char*> rows[] = {{5, "F0000001.PRO"}, {6, "S0000002.EDI"},
                                                        {5, "f0000001.pro"}, {5, "F0000001.PRO"},
                                                        {7, "F0000003.PRO"}, {6, "s0000002.edi"}};
        for (const auto& [n, name] : rows) {
            // AppendBlank makes the new row current, and the two puts then fill that row.
            ASSERT_EQ(table_.AppendBlank(), 1);
            ASSERT_EQ(table_.PutLong(FIELD_NOTRANSMIT, n), 1);
            ASSERT_EQ(table_.PutString(FIELD_BATCH_NAME, name), 1);
        }
        // The fixture leaves the table on deleted record 4, so a test has to start from the top or
        // position the table itself.
        ASSERT_EQ(table_.Go(4), 1);
        ASSERT_EQ(table_.Delete(), 1);
    }
    // Members are destroyed in reverse order, so table_ goes first, while the index still exists.
    std::optional<TableSearchIndex> index_;
    DbfTable table_;
};

INSTANTIATE_TEST_SUITE_P(WalkAndIndex, efile_TableSearch, ::testing::Bool());

// With the last argument true the search starts at record 1. With false it starts at the current
// record, which may itself be the match, so a caller wanting the next one must Skip first. Value 5
// is in records 1, 3 and 4.
TEST_P(efile_TableSearch, FirstFromTheTopOrFromTheCurrentRecord) {
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 5, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 1);
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 5, false), 1);  // the current matches
    EXPECT_EQ(table_.GetRecordNumber(), 1);
    table_.Skip();
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 5, false), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 3);
    table_.Skip();
    EXPECT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 5, false), 0);  // 4 is deleted
    // A failed search leaves the table at its end, not on the record where it started.
    EXPECT_TRUE(table_.Eof());

    ASSERT_EQ(FindRecordByString(table_, FIELD_BATCH_NAME, "s0000002.EDI", true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 2);
    // The whole name has to match; a leading part of it is not enough.
    EXPECT_EQ(FindRecordByString(table_, FIELD_BATCH_NAME, "S0000002", true), 0);
    EXPECT_EQ(FindRecordByString(table_, "NOSUCHFIELD", "x", true), 0);
}

TEST_P(efile_TableSearch, LastMatch) {
    ASSERT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 5, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 3);  // 4 is deleted
    ASSERT_EQ(FindLastRecordByString(table_, FIELD_BATCH_NAME, "S0000002.EDI", true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 6);
    // From record 2, value 6 is in records 2 and 6, and the later one wins.
    table_.Go(2);
    ASSERT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 6, false), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 6);
    // Records 5 and 6 hold 7 and 6, so the only undeleted 5s lie before the starting point and
    // must not be found.
    table_.Go(4);
    EXPECT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 5, false), 0);
    EXPECT_TRUE(table_.Eof());
    EXPECT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 99, true), 0);
    EXPECT_TRUE(table_.Eof());
}

// Rows appended after a first search, here or through another opening of the table, and
// records deleted or recalled since, are seen by the next search.
TEST_P(efile_TableSearch, RowsWrittenSinceAreSeen) {
    // This miss comes first on purpose: an index that remembered "no 8" would fail the searches
    // below.
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 8, true), 0);
    ASSERT_EQ(table_.AppendBlank(), 1);
    ASSERT_EQ(table_.PutLong(FIELD_NOTRANSMIT, 8), 1);
    // Closing writes out row 7, so the other opening counts seven records and appends its own as
    // number 8.
    ASSERT_EQ(table_.Close(), 1);
    {
        DbfTable other;
        ASSERT_EQ(other.Open(Path("transmit.dbf").c_str()), 1);
        ASSERT_EQ(other.AppendBlank(), 1);
        ASSERT_EQ(other.PutLong(FIELD_NOTRANSMIT, 8), 1);
        ASSERT_EQ(other.PutString(FIELD_BATCH_NAME, "F0000009.PRO"), 1);
        // Swapping the marks of records 1 and 4 moves the undeleted 5s from records 1 and 3 to
        // records 3 and 4.
        ASSERT_EQ(other.Go(1), 1);
        ASSERT_EQ(other.Delete(), 1);
        ASSERT_EQ(other.Go(4), 1);
        ASSERT_EQ(other.Recall(), 1);
        ASSERT_EQ(other.Close(), 1);
    }
    ASSERT_EQ(table_.Open(Path("transmit.dbf").c_str()), 1);
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 8, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 7);
    ASSERT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 8, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 8);
    ASSERT_EQ(FindRecordByString(table_, FIELD_BATCH_NAME, "f0000009.pro", true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 8);
    ASSERT_EQ(FindRecordByLong(table_, FIELD_NOTRANSMIT, 5, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 3);  // 1 is deleted now
    ASSERT_EQ(FindLastRecordByLong(table_, FIELD_NOTRANSMIT, 5, true), 1);
    EXPECT_EQ(table_.GetRecordNumber(), 4);  // recalled
}

// The comparison is not symmetric: trailing blanks are ignored in the first argument only, so a
// blank-padded field value belongs there and the sought text second. Leading blanks count on
// either side.
TEST(efile_TableText, CaseAndPaddingBlanks) {
    EXPECT_TRUE(TableTextEquals("F0000001.PRO", "f0000001.pro"));
    EXPECT_TRUE(TableTextEquals("F0000001.PRO   ", "F0000001.PRO"));
    EXPECT_FALSE(TableTextEquals("F0000001.PRO", "F0000001.PRO "));
    EXPECT_FALSE(TableTextEquals(" F0000001.PRO", "F0000001.PRO"));
    EXPECT_FALSE(TableTextEquals("F0000001.PR", "F0000001.PRO"));
    EXPECT_TRUE(TableTextEquals("", ""));
}

}  // namespace
