// File > Receive over a stand-in communication program of the test's own: the answers waiting
// in the Batch folder are sent and booked, what the network holds is fetched and processed, and
// the exchange ends with message 30004.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tables.h"
#include "efile/transmission/receive.h"
#include "efile/transmission/runprog.h"
#include "kernel/kini.h"
#include "platform/toolkit/headless.h"
#include "platform/win/winexec.h"
#include "tests/efile/receive_test_util.h"
#include "tests/efile/x12_test_util.h"

namespace {

// Sends every file XMIT.INI lists (DOS paths relative to the working directory), then moves
// everything of inbox/ into download/; both lists name full paths.
const char kRavot[] = R"SH(#!/bin/sh
cp XMIT.INI xmit.seen
mkdir -p outbox download
printf '[FileTransmitted]\r\n' > FILETRSF.INI
n=0
for f in $(awk -F= '/^[0-9]+=/ { sub(/\r$/, "", $2); print $2 }' XMIT.INI); do
  n=$((n + 1)); cp "$(printf '%s' "$f" | tr '\\' /)" outbox/; printf '%d=%s\r\n' $n "$f" >> FILETRSF.INI
done
printf '[FileReceived]\r\n' > FILERECV.INI
n=0
for f in inbox/*; do
  [ -e "$f" ] || continue
  n=$((n + 1)); mv "$f" download/
  printf '%d=%s\r\n' $n "$PWD/download/${f#inbox/}" >> FILERECV.INI
done
)SH";

class efile_ReceiveCommand : public receivetest::ReceiveTest {
protected:
    void SetUp() override {
        ReceiveTest::SetUp();
        UseProductResources();
        WriteEfileIni({"[Path]", "Batch=batch\\", "Received=received\\", "[EFile]",
                       "Federal_Dest=13", "Modem=201", "Port=115", "Baud=119", "Line=124",
                       "Protocol=126", "Transmission_Type=133", "Reception_Number=0x00000005",
                       "Batch_Number=0x00000020", "ISA_Number=0x00000040", "GS_Number=0x00000050",
                       "Transmission_Number=0x00000060"});
        std::filesystem::create_directory(Path("bin"));
        std::filesystem::create_directory(Path("inbox"));
        Write("bin/ravot", kRavot);
        ASSERT_EQ(chmod(Path("bin/ravot").c_str(), 0755), 0);
        win::SetProgramDirectories(Path("bin"));
        tk::headless::Reset();
        SetProgramWaitClock(tk::headless::AdvanceClock);
    }
    void TearDown() override {
        SetProgramWaitClock(nullptr);
        win::ResetProgramDirectories();
        ReceiveTest::TearDown();
    }
};

TEST_F(efile_ReceiveCommand, AnswersGoOutWithTheNextExchange) {
    EarlierTransmissions();
    // First Receive: a 151 accepting the Federal X12 batch comes in and is answered.
    Write("inbox/ack.151",
          receivetest::Spec151("interchange control=31\n"
                               "group control=41 ackgroup=10 ackisa=6\nset control=1 return=1\n"
                               "set control=2 return=2\n"));
    ASSERT_EQ(ReceiveFiles(), 1);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_EXCHANGE_DONE}));
    EXPECT_EQ(Folder("received"), "R0000008.151");
    EXPECT_EQ(Folder("batch"), "F0000032.997");
    EXPECT_EQ(Folder("outbox"), "");
    EXPECT_NE(Read("xmit.seen").find("Contact=F\r\n"), std::string::npos) << Read("xmit.seen");
    EXPECT_FALSE(std::filesystem::exists(Path("XMIT.INI")));
    EXPECT_EQ(DocStatus("c.95"), "4 4 3");

    // Second Receive: the answer is stamped, sent, booked and deleted; rgs.dbf says so.
    reporter_.Clear();
    ASSERT_EQ(ReceiveFiles(), 1);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_EXCHANGE_DONE}));
    EXPECT_EQ(Folder("outbox"), "F0000032.997");
    EXPECT_EQ(Folder("batch"), "");
    EXPECT_NE(Read("xmit.seen").find("1=batch\\F0000032.997\r\n"), std::string::npos)
        << Read("xmit.seen");
    const std::string stamped = Read("outbox/F0000032.997");
    EXPECT_EQ(stamped.find('!'), std::string::npos) << stamped;
    if (x12test::OracleReady()) {
        std::string report;
        EXPECT_EQ(x12test::CheckX12(Path("outbox/F0000032.997"), &report), 0) << report;
    }
    const std::string dump = Dump();
    EXPECT_NE(dump.find("rgs NOISA=31 NOGS=41 ACKGEN=1 ACKSENT=1 ACKANSWER=1"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("transmit NOTRANSMIT=96 BATCH_NAME=F0000032.997 STATUS=0"),
              std::string::npos)
        << dump;
    EXPECT_EQ(ReadEFileCounter(INI_KEY_TRANSMISSION_NUMBER), 97u);
}

TEST_F(efile_ReceiveCommand, NoCommunicationProgramOnlyLeftoversProcessed) {
    std::filesystem::remove(Path("bin/ravot"));
    Write("download/left.txt", "what\r\n");
    Write("FILERECV.INI", "[FileReceived]\r\n1=" + Path("download/left.txt") + "\r\n");
    EXPECT_EQ(ReceiveFiles(), 0);
    // The stale list of the last exchange is gone; what the last exchange left in the download
    // folder was processed before this one started, once.
    EXPECT_FALSE(std::filesystem::exists(Path("FILERECV.INI")));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    EXPECT_EQ(Folder("download"), "");
    ASSERT_EQ(reporter_.MessageIds().size(), 1u);
    EXPECT_NE(reporter_.MessageIds()[0], MSG_EXCHANGE_DONE);
}

}  // namespace
