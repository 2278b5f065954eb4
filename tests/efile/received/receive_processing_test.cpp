// The processing of received files beyond single files: the confinement of FILERECV.INI's
// paths, several files in one exchange, the received.dbf row, and the 151's answer on paths
// that do not end in a stored 151.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/efilemsg.h"
#include "efile/received/process.h"
#include "efile/received/received.h"
#include "efile/received/receivedpath.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tables.h"
#include "kernel/kini.h"
#include "tests/efile/receive_test_util.h"
#include "tools/netpeer/core/interchange151.h"

namespace {

using receivetest::Header;

class receive_Paths : public receivetest::ReceiveTest {};

TEST_F(receive_Paths, OnlyRegularFilesDirectlyInTheDownloadFolder) {
    Write("download/IN.ACK", "x");
    Write("outside.ack", "x");
    std::filesystem::create_directory(Path("download/sub"));
    Write("download/sub/deep.ack", "x");
    ASSERT_EQ(symlink(Path("outside.ack").c_str(), Path("download/link.ack").c_str()), 0);
    ASSERT_EQ(symlink(Path("download/sub").c_str(), Path("download/sublink").c_str()), 0);
    const struct {
        std::string path;
        int in;
    } cases[] = {
        {Path("download/IN.ACK"), 1},
        {Path("download/in.ack"), 1},  // found without regard to case
        {"download\\IN.ACK", 1},       // relative, DOS separators
        {Path("download") + "\\IN.ACK", 1},
        {Path("outside.ack"), 0},                // beside the folder
        {Path("download/../outside.ack"), 0},    // climbs out
        {Path("download/./IN.ACK"), 0},          // a dot component
        {Path("download/sub/deep.ack"), 0},      // a subfolder
        {Path("download/sublink/deep.ack"), 0},  // through a link to a subfolder
        {Path("download/link.ack"), 0},          // a link out of the folder
        {Path("download/sub"), 0},               // a folder
        {Path("download/missing.ack"), 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInDownloadFolder(c.path.c_str()), c.in) << c.path;
    // Without a download folder nothing passes.
    SetDownloadDirectory(Path("nowhere"));
    EXPECT_EQ(IsInDownloadFolder(Path("download/IN.ACK").c_str()), 0);
}

TEST_F(receive_Paths, RefusedEntriesAreReportedAndLeftInPlace) {
    Write("outside.txt", "Hello\r\n");
    ASSERT_EQ(symlink(Path("outside.txt").c_str(), Path("download/link.txt").c_str()), 0);
    Receive({{"in.txt", "Hello\r\n"}},
            {Path("download/in.txt"), Path("download/../outside.txt"), Path("download/link.txt")});
    EXPECT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_RECEIVED_OUTSIDE, MSG_RECEIVED_OUTSIDE}));
    EXPECT_EQ(reporter_.entries()[0].args,
              (KFormatArgs{Path("download/../outside.txt"), Path("download")}));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    EXPECT_EQ(Read("outside.txt"), "Hello\r\n");
    EXPECT_EQ(Folder("download"), "link.txt");
}

class receive_Exchange : public receivetest::ReceiveTest {};

TEST_F(receive_Exchange, SeveralFilesInListOrder) {
    Receive({{"1.sta", Header(33, {{0, "HR9"}, {10, "first"}})},
             {"2.new", Header(60, {{0, "0104"}, {6, "00"}})},
             {"3.txt", Header(60, {{0, "00"}, {47, "SAMPLE"}})},
             {"4.txt", "something else\r\n"},
             {"5.sta", Header(33, {{0, "HR9"}, {10, "second"}})},
             {"6.sta", Header(33, {{0, "HR8"}})}});
    EXPECT_TRUE(reporter_.entries().empty());
    // The sample is gone and booked nowhere; the second HR9 replaced the first.
    EXPECT_EQ(Folder("download"), "");
    EXPECT_EQ(Folder("received"), "R0000000.STA R0000001.STA R0000006.NEW R0000007.UNK");
    EXPECT_EQ(Read("received/R0000000.STA").substr(10, 6), "second");
    EXPECT_EQ(Dump(), receivetest::RenderRows(receivetest::ParseRows(R"(
        received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000000.STA
        received NOTRANSMIT=0 NORECEIVED=6 BATCH_NAME=R0000006.NEW
        received NOTRANSMIT=0 NORECEIVED=7 BATCH_NAME=R0000007.UNK
        received NOTRANSMIT=0 NORECEIVED=8 BATCH_NAME=R0000000.STA
        received NOTRANSMIT=0 NORECEIVED=9 BATCH_NAME=R0000001.STA)")));
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 10u);
}

TEST_F(receive_Exchange, ReceivedRowCarriesTheClock) {
    Write("received/R0000042.ACK", "x");
    EXPECT_EQ(AddReceivedRow("received\\r0000042.ack", 42), 5);
    DbfTable t;
    ASSERT_EQ(t.Open(Path(TABLE_RECEIVED).c_str()), 1);
    std::string name, date;
    int32_t time = 0, tx = 0, rx = 0;
    ASSERT_EQ(t.GetField(FIELD_BATCH_NAME, name), 1);
    ASSERT_EQ(t.GetField(FIELD_DATE, date), 1);
    ASSERT_EQ(t.GetField(FIELD_TIME, time), 1);
    ASSERT_EQ(t.GetField(FIELD_NOTRANSMIT, tx), 1);
    ASSERT_EQ(t.GetField(FIELD_NORECEIVED, rx), 1);
    EXPECT_EQ(name, "R0000042.ACK");
    EXPECT_EQ(date, "20030305");
    EXPECT_EQ(time, 14 * 3600 + 7 * 60 + 9);
    EXPECT_EQ(tx, 42);
    EXPECT_EQ(rx, 5);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 6u);
}

TEST_F(receive_Exchange, MissingTableIsReported) {
    std::filesystem::remove(Path(TABLE_RECEIVED));
    Receive({{"1.txt", "what\r\n"}});
    // Stored, but received.dbf cannot be opened: the counter stays.
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{TABLE_RECEIVED}));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 5u);
}

}  // namespace
