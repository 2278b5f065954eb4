// One record of a fixed-record file.

#include <gtest/gtest.h>

#include "efile/core/efilemsg.h"
#include "efile/received/fixedrecord.h"
#include "kernel/kfile.h"
#include "tests/efile/efiling_test_util.h"

namespace {

class efile_FixedRecord : public efiletest::WorkDirTest {};

TEST_F(efile_FixedRecord, ReadsRecordsWithTheirLineEnds) {
    // The four digits count themselves but not the line end: "0010012345" is 4 digits plus 6
    // characters, and the CR LF after it must be skipped before the next length is read.
    Write("a.ack", "0010012345\r\n0006AB\r\n000899XX");
    KTextFile file(Path("a.ack").c_str(), KVios::in);
    std::string rec;
    ASSERT_EQ(ReadFixedRecord(file, rec), 1);
    EXPECT_EQ(rec, "0010012345");
    ASSERT_EQ(ReadFixedRecord(file, rec), 1);
    EXPECT_EQ(rec, "0006AB");
    ASSERT_EQ(ReadFixedRecord(file, rec), 1);  // the last one without its line end
    EXPECT_EQ(rec, "000899XX");
    EXPECT_TRUE(reporter_.entries().empty());
    // Running out of records is reported like a damaged one, so a caller has to stop at its end
    // record and not read on until 0.
    EXPECT_EQ(ReadFixedRecord(file, rec), 0);  // nothing more
    EXPECT_EQ(rec, "");
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_READ_ERROR}));
}

// The length must be four plain digits, at least 4, and no more than the bytes left. "0008XXX"
// claims 8 but holds 7.
TEST_F(efile_FixedRecord, BadLengthsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not digits", "00a8XXXX\r\n"},
        {"blank", " 008XXXX\r\n"},
        {"sign", "-008XXXX\r\n"},
        {"shorter than its digits", "0003XXXX\r\n"},
        {"zero", "0000\r\n"},
        {"past the end", "9999 short\r\n"},
        {"one byte past the end", "0008XXX"},
        {"fewer than four bytes", "00"},
    };
    for (const Case& c : cases) {
        reporter_.Clear();
        Write("bad.ack", c.bytes);
        KTextFile file(Path("bad.ack").c_str(), KVios::in);
        // Starts filled, to prove that a failed read clears the caller's string.
        std::string rec = "old";
        EXPECT_EQ(ReadFixedRecord(file, rec), 0) << c.what;
        EXPECT_EQ(rec, "") << c.what;
        ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_READ_ERROR})) << c.what;
        EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{Path("bad.ack")}));
    }
    // Exactly the file's length is fine.
    Write("edge.ack", "0007XXX");
    // The accepting side of the same limit: 7 claimed, 7 present.
    KTextFile file(Path("edge.ack").c_str(), KVios::in);
    std::string rec;
    EXPECT_EQ(ReadFixedRecord(file, rec), 1);
    EXPECT_EQ(rec, "0007XXX");
}

}  // namespace
