// The 997 answer of each received 151: written as the 151 is read, kept in the Batch folder
// for the next exchange (or not, for a Quebec batch), and never left half-written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/efilemsg.h"
#include "efile/received/process.h"
#include "efile/tables/tables.h"
#include "kernel/kini.h"
#include "tests/efile/receive_test_util.h"
#include "tests/efile/x12_test_util.h"

namespace {

class efile_ReceiveAnswer : public receivetest::ReceiveTest {
protected:
    // Receives one 151; answers the Batch folder's listing afterwards.
    std::string ReceiveOne(const std::string& bytes) {
        // The listing is taken after the whole exchange, so it shows what is kept for the next one
        // and not what existed while the 151 was being read.
        Receive({{"in.151", bytes}});
        return Folder("batch");
    }
    // The segment ids of the answer (a file of the workspace), with the numbers that matter.
    std::string Outline(const std::string& name) {
        std::string out;
        // Ids alone would miss wrong numbering, and whole segments would tie the cases to dates
        // and padding. So the acknowledging segments and the trailers show their first elements:
        // "SE*10*0001" for a set, but only the count for GE and IEA. AK5 appears without its code.
        for (const std::string& seg : x12test::Split(Read(name))) {
            const std::vector<std::string> e = x12test::Elements(seg);
            out += e[0];
            if (e[0] == "AK1" || e[0] == "AK2" || e[0] == "AK9" || e[0] == "SE" || e[0] == "GE" ||
                e[0] == "IEA")
                out +=
                    "*" + e[1] + (e.size() > 2 && e[0] != "GE" && e[0] != "IEA" ? "*" + e[2] : "");
            out += " ";
        }
        return out;
    }
};

// SE counts its own set from ST to SE. Three sets give ST, AK1, three pairs of AK2 and AK5, AK9
// and SE, which is 10; one set gives 6 and a group without sets 4. AK9 stays "A" even when the 151
// rejects a return, because the answer accepts the 151 itself. For a sender other than REVCAN the
// group number is raised by 100000000, so 42 is answered as 100000042.
TEST_F(efile_ReceiveAnswer, EveryAnswerParsesOnceStamped) {
    // The parser is an outside tool, so the test is skipped and not failed on a machine without
    // it.
    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed";
    const struct {
        const char* what;
        std::string desc;
        std::string outline;
    } cases[] = {
        {"one group of three sets",
         "interchange control=31\ngroup control=41 ackgroup=10 ackisa=6\n"
         "set control=1 return=1\nset control=2 return=2\nset control=3 return=3\n",
         "ISA GS ST AK1*TF*000000041 AK2*151*000000001 AK5 AK2*151*000000002 AK5 "
         "AK2*151*000000003 AK5 AK9*A*000003 SE*10*0001 GE*1 IEA*1 "},
        {"two groups, the second rejecting",
         "interchange control=31\ngroup control=41 ackgroup=10 ackisa=6\nset control=1 return=1\n"
         "group control=42 ackgroup=9 ackisa=5\nset control=1 return=1 status=rejected\n",
         "ISA GS ST AK1*TF*000000041 AK2*151*000000001 AK5 AK9*A*000001 SE*6*0001 GE*1 "
         "GS ST AK1*TF*000000042 AK2*151*000000001 AK5 AK9*A*000001 SE*6*0001 GE*1 IEA*2 "},
        {"two interchanges, one of another sender",
         "interchange control=31\ngroup control=41 ackgroup=10 ackisa=6\nset control=1 return=1\n"
         "interchange control=32 sender=OTHERNET\ngroup control=42 ackgroup=10 ackisa=6\n"
         "set control=7 return=2\neof\n",
         "ISA GS ST AK1*TF*000000041 AK2*151*000000001 AK5 AK9*A*000001 SE*6*0001 GE*1 IEA*1 "
         "ISA GS ST AK1*TF*100000042 AK2*151*000000007 AK5 AK9*A*000001 SE*6*0001 GE*1 IEA*1 "},
        {"a group without sets after one with a set",
         "interchange control=31\ngroup control=41 ackgroup=10 ackisa=6\nset control=1 return=1\n"
         "group control=42\n",
         "ISA GS ST AK1*TF*000000041 AK2*151*000000001 AK5 AK9*A*000001 SE*6*0001 GE*1 "
         "GS ST AK1*TF*000000042 AK9*A*000000 SE*4*0001 GE*1 IEA*2 "},
        {"segments ended by CR LF",
         "crlf\ninterchange control=31\n"
         "group control=41 ackgroup=10 ackisa=6\nset control=1 return=2\n",
         "ISA GS ST AK1*TF*000000041 AK2*151*000000001 AK5 AK9*A*000001 SE*6*0001 GE*1 IEA*1 "},
    };
    // Stays 32 for every case, because each one starts again in an emptied workspace.
    uint32_t batchNumber = 32;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp for this test, so each round ends that state first, empties
        // the directory and sets it up again. After the last round one SetUp is open for gtest's
        // own TearDown.
        TearDown();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        EarlierTransmissions();
        reporter_.Clear();
        const std::string answer = "F00000" + std::to_string(batchNumber) + ".997";
        // ASSERT, because everything below reads the answer by this name.
        ASSERT_EQ(ReceiveOne(receivetest::Spec151(c.desc)), answer);
        EXPECT_TRUE(reporter_.entries().empty());
        EXPECT_EQ(Outline("batch/" + answer), c.outline);
        // One number is used up for the one answer, even when the 151 holds two interchanges.
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), batchNumber + 1);
        // The stored answer is compared first and stamped only in a copy; it is this stamped copy,
        // not the stored file, that has to parse as X12.
        const std::string stamped =
            x12test::Stamp997(Read("batch/" + answer), 17, 23, "030305", "1407");
        Write("stamped.997", stamped);
        std::string report;
        EXPECT_EQ(x12test::CheckX12(Path("stamped.997"), &report), 0) << report << stamped;
    }
}

// One 151 can acknowledge several batches. Group 41 rejects a return of group 10 and group 42
// accepts one of group 11, so the two transmissions must end with statuses 3 and 2 and neither may
// take over the other's.
TEST_F(efile_ReceiveAnswer, EachGroupHasItsOwnStatus) {
    EarlierTransmissions();
    ReceiveOne(receivetest::Spec151(
        "interchange control=31\n"
        "group control=41 ackgroup=10 ackisa=6\nset control=1 return=1 status=rejected\n"
        "group control=42 ackgroup=11 ackisa=7\nset control=1 return=1\n"));
    const std::string dump = Dump();
    EXPECT_NE(dump.find("transmit NOTRANSMIT=8 BATCH_NAME=F0000004.EDI STATUS=3"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("transmit NOTRANSMIT=9 BATCH_NAME=Q0000005.EDI STATUS=2"),
              std::string::npos)
        << dump;
    // A rejected return of the Federal X12 batch changes the first two bytes to 5, while the
    // accepted return of the Quebec batch changes only the second, to 4.
    EXPECT_EQ(DocStatus("c.95"), "5 5 3");
    EXPECT_EQ(DocStatus("d.95"), "3 3 3");  // not acknowledged
    EXPECT_EQ(DocStatus("e.95"), "3 4 3");
    // The last group acknowledged a Quebec batch: no answer is kept.
    EXPECT_EQ(Folder("batch"), "");
    // The stored name carries the transmission of the last group, 9, although the first group
    // belongs to transmission 8.
    EXPECT_EQ(Folder("received"), "R0000009.151");
}

TEST_F(efile_ReceiveAnswer, AnswerToAnotherKindIsKeptAndNeverOverwritten) {
    EarlierTransmissions();
    // Two 151s acknowledging the fixed batch of group 9: each answer is kept without a row.
    const std::string desc =
        "interchange control=31\ngroup control=41 ackgroup=9 ackisa=5\nset control=1 return=1\n";
    // The 151 answers a fixed batch, which is not the kind that expects one. Its answer is still
    // kept, but the document and the batch table stay as they were.
    ReceiveOne(receivetest::Spec151(desc));
    ASSERT_EQ(Folder("batch"), "F0000032.997");
    const std::string first = Read("batch/F0000032.997");
    ReceiveOne(receivetest::Spec151(desc));
    EXPECT_EQ(Folder("batch"), "F0000032.997 F0000033.997");
    // The second answer takes the next number, 33, and the first must still hold its old bytes,
    // since both wait for the next exchange.
    EXPECT_EQ(Read("batch/F0000032.997"), first);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 34u);
    EXPECT_EQ(Dump().find(".997"), std::string::npos);  // no batch.dbf row for them
    EXPECT_EQ(DocStatus("a.95"), "3 3 3");
}

TEST_F(efile_ReceiveAnswer, UnfinishedProcessingLeavesNoAnswer) {
    const std::string good = receivetest::Spec151(
        "interchange control=31\ngroup control=41 ackgroup=10 ackisa=6\nset control=1 return=1\n");
    // Changes the first match in a copy of the good 151. If the text is not found, find gives npos
    // and replace throws, so a stale edit cannot pass for a damaged file.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The last case edits two places. The sender lies before the group number, so its offset in
    // the good file still holds after the first edit. With another sender, 999999999 is raised by
    // 100000000 to 1099999999, ten digits where the answer has nine.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<uint16_t> messages;
    } cases[] = {
        // Damaged: refused before anything is changed, reported by the stored name.
        {"an unexpected segment", replace("SE*", "DTM*20030305\rSE*"), {MSG_READ_ERROR}},
        {"a reference of an unknown qualifier", replace("REF*43*", "REF*QQ*"), {MSG_READ_ERROR}},
        {"a number element that is not digits",
         replace("ST*151*0001", "ST*151*00A1"),
         {MSG_READ_ERROR}},
        {"the interchange left open", good.substr(0, good.find("IEA")), {MSG_READ_ERROR}},
        {"a group that was never sent", replace("REF*X7*1", "REF*X7*77"), {MSG_TABLE_READ}},
        {"a group number the answer cannot carry",
         replace("*41*X*", "*999999999*X*").replace(good.find("REVCAN"), 6, "OTHERS"),
         {30210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        EarlierTransmissions();
        reporter_.Clear();
        // Neither a finished nor a partial answer may remain, and the batch number must not have
        // moved, so the next good 151 still gets 32.
        EXPECT_EQ(ReceiveOne(c.bytes), "");
        EXPECT_EQ(Folder("received"), "R0000005.UNK");
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 32u);
        EXPECT_EQ(reporter_.MessageIds(), c.messages);
        // Only damage found while reading is reported by the stored name, so the argument is
        // compared for those cases alone.
        if (c.messages == std::vector<uint16_t>{MSG_READ_ERROR}) {
            EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{"received\\R0000005.UNK"});
        }
    }
}

TEST_F(efile_ReceiveAnswer, AnswerThatCannotBeCreated) {
    EarlierTransmissions();
    // remove deletes a directory only if it is empty and throws otherwise, so the Batch folder
    // must hold nothing at this point. Without the folder the answer cannot be opened.
    std::filesystem::remove(Path("batch"));
    // Calls Receive directly, as ReceiveOne would go on to list the folder just removed.
    Receive({{"in.151", receivetest::Spec151("interchange control=31\ngroup control=41 ackgroup=10 "
                                             "ackisa=6\nset control=1 return=1\n")}});
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_CANNOT_OPEN}));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    // Nothing was booked for it.
    EXPECT_EQ(Dump(), receivetest::RenderRows(receivetest::EditRows(
                          receivetest::ParseRows(receivetest::kBefore),
                          "+received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000005.UNK")));
}

}  // namespace
