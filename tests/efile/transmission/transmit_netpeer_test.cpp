// The far side's answers: each kind the receiving program tells by content, with the numbers
// of what was sent in the places it reads them.

#include <gtest/gtest.h>

#include "efile/received/classify.h"
#include "efile/received/fixedrecord.h"
#include "efile/transmission/stamp.h"
#include "kernel/kfile.h"
#include "tests/efile/transmission/transmit_test_util.h"
#include "tools/enc/wrapper.h"
#include "tools/netpeer/core/answer.h"

namespace {

// Passes the peer's answers to the receiving program's own readers, so that a change of format on
// either side shows up here.
class efile_TransmitNetpeer : public transmittest::TransmitTest {
protected:
    // Writes the answer and tells its kind as the receiving program does.
    uint16_t Kind(const netpeer::Answer& a) {
        Write(a.name, a.bytes);
        return GetFileTypeFromContent(Path(a.name).c_str());
    }
    // Splits an answer with the reader the receiving program uses, so a wrong record length in the
    // answer would shift or lose the records after it.
    std::vector<std::string> Records(const netpeer::Answer& a) {
        Write(a.name, a.bytes);
        KTextFile f(Path(a.name).c_str(), KVios::in);
        std::vector<std::string> out;
        std::string r;
        while (ReadFixedRecord(f, r))
            out.push_back(r);
        return out;
    }
};

// Stamps a batch of two returns, has it answered with the second one rejected, and checks the
// places where the batch number and the results must stand.
TEST_F(efile_TransmitNetpeer, FixedBatchGetsStatusReportAndAcknowledgment) {
    Settings("", 1, 70000, 1);
    const std::string pro = MakePro("F0000012.PRO");
    AddBatchRow("F0000012.PRO", 1);
    SendTables t;
    int32_t record = 0;
    ASSERT_EQ(t.Open(), 1);
    // Stamping is called directly instead of through PrepareFilesToSend, which would also encrypt.
    // The test needs the stamped plain bytes to show that they are refused and that the wrapped
    // form is accepted.
    ASSERT_EQ(StampFixedBatch(pro.c_str(), t, &record), 1);
    ASSERT_EQ(t.Close(), 1);
    // Two returns whose ids carry the sequence numbers 1 and 2 at their sixth character.
    const std::string with = testsupport::ReadFile(pro);

    netpeer::AnswerOptions o;
    // Return 2 is rejected and return 1 accepted, so both kinds of result appear in one
    // acknowledgment.
    o.rejected = {2};
    std::vector<netpeer::Answer> answers;
    std::string error;
    // Only the encryption step's form is what the network receives.
    EXPECT_FALSE(netpeer::AnswerFile("F0000012.PRO", with, o, answers, error));
    ASSERT_TRUE(
        netpeer::AnswerFile("F0000012.PRO", standin::WrapperLine(133) + with, o, answers, error))
        << error;
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(Kind(answers[0]), 21);  // .TSR
    EXPECT_EQ(answers[0].bytes.size(), 70u);
    // The number stamped into the batch comes back in ten digits, 70000 as 0000070000; it ties the
    // answer to the transmission.
    EXPECT_EQ(answers[0].bytes.substr(22, 10), "0000070000");
    EXPECT_EQ(answers[0].bytes.substr(62, 2), "00");
    EXPECT_EQ(Kind(answers[1]), 7);  // .ACK
    const auto records = Records(answers[1]);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].size(), 137u);
    EXPECT_EQ(records[0].substr(28, 10), "0000070000");
    EXPECT_EQ(records[0].substr(67, 8), "00010001");
    // A record opens with its own length in four digits: the rejected return's starts with 0136
    // and is 136 characters long, and the closing one starts with 0018 and has 18.
    EXPECT_EQ(records[1].substr(0, 6), "008805");
    EXPECT_EQ(records[1].substr(11, 8), "00000001");
    EXPECT_EQ(records[2].substr(0, 6), "013606");
    EXPECT_EQ(records[2].size(), 136u);
    EXPECT_EQ(records[2].substr(88, 6), "000101");
    EXPECT_EQ(records[3], "001899000100010002");

    // An encryption error replaces both answers by a single report that still carries the batch
    // number. The list is cleared first so that the count of one speaks for this call alone.
    o.encryptionError = true;
    answers.clear();
    ASSERT_TRUE(
        netpeer::AnswerFile("F0000012.PRO", standin::WrapperLine(133) + with, o, answers, error));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Kind(answers[0]), 10);  // .EER
    EXPECT_EQ(answers[0].bytes.substr(22, 10), "0000070000");
}

TEST_F(efile_TransmitNetpeer, X12BatchGets997And151) {
    // Different counters for interchange and group, 321 and 654, so that a swap of the two in an
    // answer would be noticed.
    Settings("", 321, 654, 1);
    const std::string edi = MakeEdi("F0000003.EDI", 2);
    SendTables t;
    ASSERT_EQ(t.Open(), 1);
    ASSERT_EQ(StampEdiBatch(edi.c_str(), t), 1);
    ASSERT_EQ(t.Close(), 1);
    netpeer::AnswerOptions o;
    o.rejected = {2};
    std::vector<netpeer::Answer> answers;
    std::string error;
    ASSERT_TRUE(netpeer::AnswerFile("F0000003.EDI", testsupport::ReadFile(edi), o, answers, error))
        << error;
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(Kind(answers[0]), 9);
    const std::string& ack = answers[0].bytes;
    // The 997 accepts both sets even though return 2 is rejected, since it speaks of the syntax
    // alone; the rejection comes in the 151. SE counts 8 segments: ST, AK1, two pairs of AK2 and
    // AK5, AK9 and SE itself.
    EXPECT_NE(ack.find("\rAK1*TF*000000654\rAK2*813*000000001\rAK5*A\rAK2*813*000000002\rAK5*A\r"
                       "AK9*A*000002*000002*000002\rSE*8*0001\r"),
              std::string::npos)
        << ack;
    EXPECT_EQ(Kind(answers[1]), 8);
    const std::string& a151 = answers[1].bytes;
    EXPECT_EQ(a151.substr(0, 54), "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*");
    // The group number comes back as X7 and the interchange number as FI. Return 1 is answered
    // with AT, the rejected return 2 with RD.
    EXPECT_NE(a151.find("BTA*AT\rREF*43*1\rREF*X7*654\rREF*FI*321\r"), std::string::npos) << a151;
    EXPECT_NE(a151.find("BTA*RD\rREF*43*2\r"), std::string::npos);
    // An unstamped batch cannot be answered.
    answers.clear();
    EXPECT_FALSE(netpeer::AnswerFile("F0000004.EDI", "ISA*00*x*!!!!!!!!!\r", o, answers, error));
}

// Runs the peer over a whole network folder: files move from outbox to delivered under the same
// destination name, and the answers land in one common inbox.
TEST_F(efile_TransmitNetpeer, RoundOverTheNetworkFolder) {
    std::filesystem::create_directories(Path("network/outbox/Federal"));
    std::filesystem::create_directories(Path("network/outbox/Oxa2000"));
    Write("network/outbox/Federal/F0000001.997", "ISA*\r");
    Write("network/outbox/Oxa2000/O0000002.ESP", "ESP");
    netpeer::AnswerOptions o;
    o.extras = true;
    std::string log;
    ASSERT_TRUE(netpeer::AnswerOutbox(Path("network"), o, log)) << log;
    EXPECT_TRUE(ktest::Exists(Path("network/delivered/Federal/F0000001.997")));
    EXPECT_TRUE(ktest::Exists(Path("network/delivered/Oxa2000/O0000002.ESP")));
    EXPECT_FALSE(ktest::Exists(Path("network/outbox/Federal/F0000001.997")));
    std::vector<uint16_t> kinds;
    // ExtraAnswers is called again with the same options to learn what the round should have
    // written, so it has to give the same names and bytes every time.
    for (const netpeer::Answer& a : netpeer::ExtraAnswers(o)) {
        EXPECT_EQ(Read("network/inbox/" + a.name), a.bytes);
        kinds.push_back(GetFileTypeFromContent(Path("network/inbox/" + a.name).c_str()));
    }
    EXPECT_EQ(kinds, (std::vector<uint16_t>{17, 20, 20}));
}

}  // namespace
