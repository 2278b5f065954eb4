// Stamping outgoing files: only placeholder bytes change, the length never does, and the
// tables and counters record each file once.

#include <gtest/gtest.h>

#include "efile/core/efilemsg.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/transmitmsg.h"
#include "efile/x12/x12span.h"
#include "tests/efile/transmission/transmit_test_util.h"

namespace {

using transmittest::Row;

// Runs the stamping functions on small files, then reads back the file, the tables and the
// counters. A test seeds the counters through Settings, builds a file and calls the stamping
// function between Open and Close of tables_. Rows, AddBatchRow and AddRgsRow open the same table
// files on their own, so they are called while tables_ is closed.
class efile_TransmitStamp : public transmittest::TransmitTest {
protected:
    // Every byte that differs between before and after was a placeholder ('!' in X12 files,
    // the group number's zeros in a fixed batch) and became a digit.
    void ExpectOnlyPlaceholdersChanged(const std::string& before, const std::string& after,
                                       char placeholder) {
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            // A placeholder left unstamped counts as unchanged and passes, so callers check the
            // stamped values separately. With '0' as the placeholder, 0000070000 differs from ten
            // zeros in one byte, the 7.
            if (before[i] == after[i])
                continue;
            EXPECT_EQ(before[i], placeholder) << "offset " << i;
            EXPECT_TRUE(after[i] >= '0' && after[i] <= '9') << "offset " << i;
        }
    }
    SendTables tables_;
};

TEST_F(efile_TransmitStamp, FixedBatchGetsItsGroupNumberAtOffset28) {
    Settings("", 41, 70000, 9);
    const std::string path = MakePro("F0000012.PRO");
    AddBatchRow("F0000012.PRO", 12);
    // This row sits between the two matching ones, so a walk that stopped at the first mismatch
    // would miss record 3. The lower-case name in record 3 must match too.
    AddBatchRow("F0000099.PRO", 1);
    AddBatchRow("f0000012.pro", 13);
    const std::string before = testsupport::ReadFile(path);
    ASSERT_EQ(tables_.Open(), 1);
    // -1 is neither outcome: the stamped batch gives 1 and a refused one gives 0, so the call must
    // have stored a value.
    int32_t record = -1;
    ASSERT_EQ(StampFixedBatch(path.c_str(), tables_, &record), 1);
    ASSERT_EQ(tables_.Close(), 1);
    const std::string after = testsupport::ReadFile(path);
    // The header starts with 7 + 1 + 5 + 5 + 10 = 28 characters, then come the ten zeros of the
    // group number, offsets 28 to 37. 70000 is padded on the left to fill all ten.
    EXPECT_EQ(after.substr(28, 10), "0000070000");
    EXPECT_EQ(after.substr(0, 28), before.substr(0, 28));
    EXPECT_EQ(after.substr(38), before.substr(38));
    ExpectOnlyPlaceholdersChanged(before, after, '0');
    EXPECT_EQ(record, 1);

    // Date and time come from the fixed clock. TIME holds seconds since midnight: 14 * 3600 + 7 *
    // 60 + 9 = 50829.
    EXPECT_EQ(Rows(TABLE_TRANSMIT), (std::vector<Row>{{{"NOTRANSMIT", "9"},
                                                       {"BATCH_NAME", "F0000012.PRO"},
                                                       {"DATE", "20010305"},
                                                       {"TIME", "50829"},
                                                       {"STATUS", "0"}}}));
    // The rows chain by number: transmission 9 holds interchange 41, which holds group 70000,
    // which holds returns 12 and 13. The numbers are the counter values from before the call.
    EXPECT_EQ(Rows(TABLE_TISA), (std::vector<Row>{{{"NOTRANSMIT", "9"}, {"NOISA", "41"}}}));
    EXPECT_EQ(Rows(TABLE_TGS), (std::vector<Row>{{{"NOISA", "41"},
                                                  {"NOGS", "70000"},
                                                  {"GSSENT", "1"},
                                                  {"ACKREC", "0"},
                                                  {"ACKANSWER", "0"}}}));
    EXPECT_EQ(
        Rows(TABLE_TST),
        (std::vector<Row>{{{"NOGS", "70000"}, {"NOST", "12"}, {"ACK", "0"}, {"ACKANSWER", "0"}},
                          {{"NOGS", "70000"}, {"NOST", "13"}, {"ACK", "0"}, {"ACKANSWER", "0"}}}));
    const auto batch = Rows(TABLE_BATCH);
    ASSERT_EQ(batch.size(), 3u);
    for (int i : {0, 2}) {
        EXPECT_EQ(batch[i].at("NOGS"), "70000");
        EXPECT_EQ(batch[i].at("NOGSL"), "0");
        EXPECT_EQ(batch[i].at("CRYPTED"), "0");  // only once the encrypted form replaced it
    }
    EXPECT_EQ(batch[1].at("NOGS"), "0");
    // A counter holds the next number to hand out, so one stamped file moves each of the three up
    // by one.
    EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 10u);
    EXPECT_EQ(Counter(INI_KEY_ISA_NUMBER), 42u);
    EXPECT_EQ(Counter(INI_KEY_GS_NUMBER), 70001u);

    // FinishFixedBatch is a second step with its own Open and Close. It sets CRYPTED on the rows
    // that carry the batch name, and the two messages expected below match those two rows.
    ASSERT_EQ(tables_.Open(), 1);
    ASSERT_EQ(FinishFixedBatch(path.c_str(), tables_), 1);
    ASSERT_EQ(tables_.Close(), 1);
    const auto crypted = Rows(TABLE_BATCH);
    EXPECT_EQ(crypted[0].at("CRYPTED"), "1");
    EXPECT_EQ(crypted[1].at("CRYPTED"), "0");
    EXPECT_EQ(crypted[2].at("CRYPTED"), "1");
    // The rows name documents that do not exist: each gets its message, none stops the walk.
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>(2, MSG_DOC_HEADER)));
}

TEST_F(efile_TransmitStamp, WhatIsNotABatchIsLeftAlone) {
    // In the third entry, "010001" and 22 zeros put the group number at offset 28 and its x at
    // offset 33, so a header of the full 100 characters is still refused when that field is not
    // all digits.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"F0000001.PRO", "0100010"},                          // too short
        {"F0000002.PRO", "0137040" + std::string(100, '0')},  // not record 01
        {"F0000003.PRO", "010001" + std::string(22, '0') + "00000x0000" + std::string(62, '0')},
        {"F0000004.PRO", "ENC-STANDIN\r\n" + std::string(100, '0')},  // an encrypted form
    };
    ASSERT_EQ(tables_.Open(), 1);
    for (const auto& [name, bytes] : files) {
        reporter_.Clear();
        Write("Batch/" + name, bytes);
        int32_t record = -1;
        EXPECT_EQ(StampFixedBatch(Path("Batch/" + name).c_str(), tables_, &record), 0) << name;
        EXPECT_EQ(record, 0);
        EXPECT_EQ(Read("Batch/" + name), bytes);
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_NOT_A_BATCH_LAYOUT}));
    }
    int32_t record = -1;
    reporter_.Clear();
    EXPECT_EQ(StampFixedBatch(Path("Batch/F0000005.PRO").c_str(), tables_, &record), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_CANNOT_OPEN}));
    ASSERT_EQ(tables_.Close(), 1);
    EXPECT_TRUE(Rows(TABLE_TRANSMIT).empty());
    // Four bad files and a missing one have gone through the same open tables, and the next number
    // is still 1: these refusals come before a transmission or group number is taken.
    EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 1u);
    EXPECT_EQ(Counter(INI_KEY_GS_NUMBER), 1u);
}

TEST_F(efile_TransmitStamp, EdiBatchPlaceholdersByElement) {
    for (const std::string end : {"\r", "\r\n"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : "CR LF");
        // The second round needs empty tables, because rows left by the first would upset the
        // at(0) lookups and the TST count of 2. Settings resets the counters for the same reason.
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1);
        Settings("", 123, 456, 7);
        const std::string path = MakeEdi("F0000003.EDI", 2, end);
        // The rows start with 31 and 32, but TST must end with 1 and 2, the numbers of the two ST
        // segments, and the second row with 2. In a fixed batch it is the other way round: TST
        // takes its numbers from the rows.
        AddBatchRow("F0000003.EDI", 31);
        AddBatchRow("F0000003.EDI", 32);
        const std::string before = testsupport::ReadFile(path);
        ASSERT_EQ(tables_.Open(), 1);
        ASSERT_EQ(StampEdiBatch(path.c_str(), tables_), 1);
        ASSERT_EQ(tables_.Close(), 1);
        const std::string after = testsupport::ReadFile(path);
        ExpectOnlyPlaceholdersChanged(before, after, '!');
        // Stamped in 2001: the year's last two digits.
        EXPECT_NE(after.find("*REVCANTR       *010305*1407*U*00300*000000123*1*T*:" + end),
                  std::string::npos)
            << after;
        EXPECT_NE(after.find("*010305*1407*000000456*X*003041" + end), std::string::npos);
        // The trailers repeat the header numbers: GE02 equals GS06 and IEA02 equals ISA13, padded
        // to nine digits. The 2 in GE01 counts the returns and is no placeholder.
        EXPECT_NE(after.find("GE*2*000000456" + end + "IEA*1*000000123" + end), std::string::npos);
        EXPECT_EQ(Rows(TABLE_TRANSMIT).at(0).at("NOTRANSMIT"), "7");
        EXPECT_EQ(Rows(TABLE_TISA), (std::vector<Row>{{{"NOTRANSMIT", "7"}, {"NOISA", "123"}}}));
        EXPECT_EQ(Rows(TABLE_TGS).at(0).at("NOGS"), "456");
        const auto tst = Rows(TABLE_TST);
        ASSERT_EQ(tst.size(), 2u);
        EXPECT_EQ(tst[0].at("NOST"), "1");
        EXPECT_EQ(tst[1].at("NOST"), "2");
        const auto batch = Rows(TABLE_BATCH);
        EXPECT_EQ(batch[1].at("NOST"), "2");
        EXPECT_EQ(batch[1].at("NOGS"), "456");
        EXPECT_EQ(batch[1].at("NOGSL"), "0");
        EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 8u);
        EXPECT_EQ(Counter(INI_KEY_ISA_NUMBER), 124u);
        EXPECT_EQ(Counter(INI_KEY_GS_NUMBER), 457u);
        // A batch offered again after it failed to go: its earlier numbers are replaced.
        ASSERT_EQ(tables_.Open(), 1);
        // The file now has digits where the '!' stood, so digits must be accepted there as well.
        // The interchange takes the new number 124 and does not reuse 123.
        ASSERT_EQ(StampEdiBatch(path.c_str(), tables_), 1);
        ASSERT_EQ(tables_.Close(), 1);
        const std::string again = testsupport::ReadFile(path);
        EXPECT_EQ(again.size(), before.size());
        EXPECT_NE(again.find("IEA*1*000000124"), std::string::npos);
    }
}

TEST_F(efile_TransmitStamp, NumbersThatDoNotFitAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        uint32_t isa, gs;
        bool ok;
    };
    // The elements are nine characters wide, so 999999999 still fits and 1000000000 needs a tenth.
    // One number varies while the other stays at 5, which tests the two limits separately.
    for (const Case& c : {Case{999999999, 5, true}, Case{1000000000, 5, false},
                          Case{5, 999999999, true}, Case{5, 1000000000, false}}) {
        SCOPED_TRACE(std::to_string(c.isa) + " " + std::to_string(c.gs));
        reporter_.Clear();
        // An accepted case leaves a row in the transmit table, which would fail the emptiness
        // check of the refused case after it.
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1);
        Settings("", c.isa, c.gs, 3);
        const std::string path = MakeEdi("S0000004.EDI", 1);
        const std::string before = testsupport::ReadFile(path);
        ASSERT_EQ(tables_.Open(), 1);
        EXPECT_EQ(StampEdiBatch(path.c_str(), tables_), c.ok ? 1 : 0);
        ASSERT_EQ(tables_.Close(), 1);
        if (c.ok)
            continue;
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_NUMBER_TOO_LARGE}));
        EXPECT_EQ(testsupport::ReadFile(path), before);
        EXPECT_TRUE(Rows(TABLE_TRANSMIT).empty());
        EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 3u);
        // With interchange 5 and group 1000000000 the interchange number fits, yet its counter
        // stays at 5: both numbers are checked before either is taken.
        EXPECT_EQ(Counter(INI_KEY_ISA_NUMBER), c.isa);
    }
}

TEST_F(efile_TransmitStamp, EdiLayoutsThatCannotBeStamped) {
    const std::string good =
        "ISA*00*          *00*          *ZZ*A*ZZ*B*!!!!!!*!!!!*U*00300*!!!!!!!!!*1*T*:\r"
        "GS*TF*A*B*010305*1407*!!!!!!!!!*X*003041\rST*813*0001\rSE*2*0001\r"
        "GE*1*!!!!!!!!!\rIEA*1*!!!!!!!!!\r";
    // The first entry has eight '!' in ISA13 instead of nine. In the GE02 entry the ISA and GS
    // placeholders are well formed and come before the x, so the unchanged bytes show that the
    // layout is examined to the end before the first write.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"short ISA13",
         "ISA*00*          *00*          *ZZ*A*ZZ*B*!!!!!!*!!!!*U*00300*!!!!!!!!*1*T*:\r"},
        {"no IEA", good.substr(0, good.find("IEA"))},
        {"GS outside ISA", "GS*TF*A*B*010305*1407*!!!!!!!!!*X*003041\r"},
        {"a letter in GE02",
         "ISA*00*          *00*          *ZZ*A*ZZ*B*!!!!!!*!!!!*U*00300*!!!!!!!!!*1*T*:\r"
         "GS*TF*A*B*010305*1407*!!!!!!!!!*X*003041\rGE*1*!!!!x!!!!\rIEA*1*!!!!!!!!!\r"},
        {"empty", ""},
    };
    ASSERT_EQ(tables_.Open(), 1);
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        reporter_.Clear();
        Write("Batch/F0000001.EDI", bytes);
        EXPECT_EQ(StampEdiBatch(Path("Batch/F0000001.EDI").c_str(), tables_), 0);
        EXPECT_EQ(Read("Batch/F0000001.EDI"), bytes);
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_NOT_A_BATCH_LAYOUT}));
    }
    // 0x1A, the DOS end-of-file character, is tolerated after IEA. This is the one accepted file
    // of the test, so the counter goes from 1 to 2.
    Write("Batch/F0000001.EDI", good + "\x1a");
    EXPECT_EQ(StampEdiBatch(Path("Batch/F0000001.EDI").c_str(), tables_), 1);
    ASSERT_EQ(tables_.Close(), 1);
    EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 2u);
}

TEST_F(efile_TransmitStamp, AnswerFoundByElementWhateverTheIdLengths) {
    AddRgsRow(122);
    AddRgsRow(123);
    Settings("", 50, 60, 70);
    // The first pair of ids is padded to 15 characters each, the second has 2 and 6, so the later
    // elements move 13 + 9 = 22 characters towards the front. Fixed offsets would miss them.
    for (const auto& [own, partner] :
         {std::pair<std::string, std::string>{"OURBOX         ", "REVCAN         "},
          {"ME", "REVCAN"}}) {
        SCOPED_TRACE(own);
        const std::string path = MakeAck("F0000005.997", own, partner, 123);
        const std::string before = testsupport::ReadFile(path);
        ASSERT_EQ(tables_.Open(), 1);
        ASSERT_EQ(StampAckFile(path.c_str(), tables_), 1);
        ASSERT_EQ(tables_.Close(), 1);
        const std::string after = testsupport::ReadFile(path);
        ExpectOnlyPlaceholdersChanged(before, after, '!');
        EXPECT_NE(after.find("*" + partner + "*010305*1407*U*00300*0000000"), std::string::npos)
            << after;
    }
    // Settings ran once before the loop and the tables were not recreated, so the second round
    // went on with 71, 51 and 61 and added second rows.
    EXPECT_EQ(Rows(TABLE_TISA), (std::vector<Row>{{{"NOTRANSMIT", "70"}, {"NOISA", "50"}},
                                                  {{"NOTRANSMIT", "71"}, {"NOISA", "51"}}}));
    EXPECT_EQ(Rows(TABLE_TGS).at(1).at("NOGS"), "61");
    EXPECT_EQ(Rows(TABLE_TST).at(1),
              (Row{{"NOGS", "61"}, {"NOST", "1"}, {"ACK", "0"}, {"ACKANSWER", "0"}}));
    const auto rgs = Rows(TABLE_RGS);
    // AK1 names group 123, so that received group is marked as answered and 122 stays at 0.
    EXPECT_EQ(rgs[0].at("ACKSENT"), "0");
    EXPECT_EQ(rgs[1].at("ACKSENT"), "1");
    const std::string after = Read("Batch/F0000005.997");
    EXPECT_NE(after.find("GE*1*000000061\rIEA*1*000000051\r"), std::string::npos);
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_TransmitStamp, AFailureAfterTheNumbersWereTakenLeavesAGapNotADuplicate) {
    // The answer names a received group that rgs.dbf does not know: it fails at AK1, after
    // its transmission, interchange and group numbers were taken.
    const std::string ack = MakeAck("F0000005.997", "ME", "REVCAN", 999);
    const std::string ackBefore = testsupport::ReadFile(ack);
    const std::string edi = MakeEdi("F0000006.EDI", 1);
    ASSERT_EQ(tables_.Open(), 1);
    EXPECT_EQ(StampAckFile(ack.c_str(), tables_), 0);
    EXPECT_EQ(StampEdiBatch(edi.c_str(), tables_), 1);
    ASSERT_EQ(tables_.Close(), 1);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_READ}));
    EXPECT_EQ(reporter_.entries()[0].args[0].AsText(), "rgs.dbf");
    EXPECT_EQ(testsupport::ReadFile(ack), ackBefore);  // nothing of it was written
    const auto transmit = Rows(TABLE_TRANSMIT);
    ASSERT_EQ(transmit.size(), 2u);
    EXPECT_EQ(transmit[0].at("NOTRANSMIT"), "1");
    EXPECT_EQ(transmit[0].at("STATUS"), "99");  // not sent
    EXPECT_EQ(transmit[1].at("NOTRANSMIT"), "2");
    EXPECT_EQ(transmit[1].at("STATUS"), "0");
    const auto tisa = Rows(TABLE_TISA);
    const auto tgs = Rows(TABLE_TGS);
    ASSERT_EQ(tisa.size(), 2u);
    EXPECT_NE(tisa[0].at("NOISA"), tisa[1].at("NOISA"));
    // back() is the group of the second file. Had the failed answer left no row, both sides would
    // be the same row and the check would fail.
    EXPECT_NE(tgs[0].at("NOGS"), tgs.back().at("NOGS"));
    EXPECT_EQ(tisa[1].at("NOISA"), "2");
}

TEST(efile_TransmitX12Elements, FindElementAndItsEnd) {
    const char seg[] = "AK1*TF*000000123";
    // Element 0 is the segment id. The returned pointer runs on to the end of the segment, so
    // FindElementEnd is needed to get a length; it stops at '*' or at the final NUL.
    EXPECT_STREQ(FindElement(0, seg), seg);
    EXPECT_STREQ(FindElement(2, seg), "000000123");
    EXPECT_EQ(FindElement(3, seg), nullptr);
    const char* tf = FindElement(1, seg);
    EXPECT_EQ(FindElementEnd(tf) - tf, 2);
    EXPECT_EQ(*FindElementEnd(FindElement(2, seg)), '\0');
    // An empty element is not skipped: the pointer rests on the '*' that ends it.
    EXPECT_STREQ(FindElement(1, "ISA**x"), "*x");
}

}  // namespace
