// Preparing files for the exchange (the encryption step and its faults, sending again), the
// wait for an outside program, the booking of what was sent, and whole exchanges with the
// stand-in communication program and its fault switches.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "efile/core/efilemsg.h"
#include "efile/received/process.h"
#include "efile/received/receivemsg.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/runprog.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/transmit.h"
#include "efile/transmission/transmitmsg.h"
#include "efile/transmission/xmitini.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win/winexec.h"
#include "tests/efile/transmission/transmit_test_util.h"
#include "tools/enc/wrapper.h"

namespace {

using transmittest::Row;

const std::string kStandIns = std::string(TAX_BINARY_DIR) + "/efile";

class efile_TransmitExchange : public transmittest::TransmitTest {
protected:
    void SetUp() override {
        TransmitTest::SetUp();
        tk::headless::Install();
        tk::headless::Reset();
        win::SetProgramDirectories(kStandIns);
        // Each rest of the wait moves the toolkit's clock a whole polling period on.
        SetProgramWaitClock([](uint64_t) { tk::headless::AdvanceClock(WAIT_TIMER_MS); });
        // Programs started by a test inherit these variables, so they have to be set before the
        // exchange runs. By default no peer answers; a test that wants answers sets RAVOT_PEER
        // again.
        setenv("RAVOT_NETWORK", Path("network").c_str(), 1);
        setenv("RAVOT_PEER", "none", 1);
        setenv("SENDORA_DOWNLOAD_DIR", Path("download").c_str(), 1);
        // A fault switch already present in the environment of the test run would otherwise turn
        // an ordinary exchange into a failing one.
        unsetenv("RAVOT_FAULT");
        unsetenv("ENC_FAULT");
    }
    // Started tasks are reaped while the directories and clock of this test still stand. The
    // variables belong to the whole process, so whatever stayed set would reach the next test in
    // this binary.
    void TearDown() override {
        win::ReapAllTasks();
        win::ResetProgramDirectories();
        SetProgramWaitClock(nullptr);
        tk::headless::Reset();
        for (const char* v :
             {"RAVOT_NETWORK", "RAVOT_PEER", "SENDORA_DOWNLOAD_DIR", "RAVOT_FAULT", "ENC_FAULT"})
            unsetenv(v);
        TransmitTest::TearDown();
    }

    // Entry texts in list order, so that a comparison checks order as well as content.
    std::vector<std::string> Texts(const tk::StringList& list) {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.text);
        return out;
    }
    // One value per row, in the order Rows gives them. Comparing the whole column therefore also
    // checks how many rows there are.
    std::vector<std::string> Column(const char* table, const char* field) {
        std::vector<std::string> out;
        for (const Row& r : Rows(table))
            out.push_back(r.at(field));
        return out;
    }
    // The ktest:: qualifier is needed: an unqualified call would find this member again and
    // recurse without end.
    bool Exists(const std::string& rel) { return ktest::Exists(Path(rel)); }
};

// Goes through both accepted transmission types in one test. The listed path stays the same, but
// the file under it ends as the wrapper line of that type followed by the stamped batch.
TEST_F(efile_TransmitExchange, FirstSendingReplacesTheBatchByItsEncryptedForm) {
    for (const char* type : {"133", "132"}) {
        SCOPED_TRACE(type);
        // New tables for each type; rows left by the first round would break the one-row columns
        // expected below.
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1);
        // The third argument is the GS counter, whose value the stamp writes into the batch; 70000
        // shows that it is padded and not cut.
        Settings(std::string("Transmission_Type=") + type + "\r\n", 1, 70000, 1);
        const std::string path = MakePro("F0000012.PRO");
        AddBatchRow("F0000012.PRO", 12);
        // The expected bytes are built from the batch before it is prepared: ten characters from
        // offset 28 take the counter with leading zeros, so 70000 becomes 0000070000.
        std::string stamped = testsupport::ReadFile(path);
        stamped.replace(28, 10, "0000070000");
        tk::StringList list;
        list.Add(path);
        ASSERT_EQ(PrepareFilesToSend(list), 1);
        EXPECT_EQ(Texts(list), std::vector<std::string>{path});
        EXPECT_EQ(testsupport::ReadFile(path),
                  standin::WrapperLine(std::string(type) == "133" ? 133 : 132) + stamped);
        // The intermediate .enc file must be gone, its content having taken the place of the .PRO
        // file.
        EXPECT_FALSE(Exists("Batch/F0000012.enc"));
        EXPECT_EQ(Column(TABLE_BATCH, FIELD_CRYPTED), std::vector<std::string>{"1"});
        EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), std::vector<std::string>{"0"});
        // The row names no document: only the status walk's message.
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_DOC_HEADER});
        reporter_.Clear();
    }
}

// Whatever goes wrong in the encryption step, the batch has to leave the list, stay readable in
// its Batch folder, and remain marked as not encrypted, so that plain data never goes out.
TEST_F(efile_TransmitExchange, EncryptionFaultsKeepThePlainBatchOutOfTheExchange) {
    struct Fault {
        const char* name;
        const char* encFault;  // null: no encryption step installed
        bool staleEnc;
        std::vector<uint16_t> messages;
    };
    const Fault faults[] = {
        {"no program", nullptr, false, {MSG_PROGRAM_NOT_STARTED, MSG_NOT_PREPARED}},
        {"no .enc", "none", false, {MSG_NOT_ENCRYPTED, MSG_NOT_PREPARED}},
        {"an empty .enc", "empty", false, {MSG_NOT_ENCRYPTED, MSG_NOT_PREPARED}},
        {"a stale .enc and none made", "none", true, {MSG_NOT_ENCRYPTED, MSG_NOT_PREPARED}},
    };
    // Every round sets up tables, settings and batch anew, because the round before leaves a
    // stamped batch and rows with STATUS 99.
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        reporter_.Clear();
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1);
        Settings("", 1, 5, 1);
        const std::string path = MakePro("F0000012.PRO");
        AddBatchRow("F0000012.PRO", 12);
        std::string plain = testsupport::ReadFile(path);
        // The stamp comes before encryption, so even a failed step leaves the number in the file:
        // counter 5 gives 0000000005.
        plain.replace(28, 10, "0000000005");
        // This leftover has a proper wrapper line, so a check that merely looks for a well-formed
        // .enc would send the old batch under the new name. The expected MSG_NOT_ENCRYPTED shows
        // that it is not taken for this run's output.
        if (f.staleEnc)
            Write("Batch/F0000012.enc", standin::WrapperLine(133) + "an old batch");
        win::SetProgramDirectories(f.encFault ? kStandIns : Path("nothing"));
        if (f.encFault)
            setenv("ENC_FAULT", f.encFault, 1);
        tk::StringList list;
        list.Add(path);
        // The result is 1 although no file is left to send: a batch that fails is dropped from the
        // list and reported, while 0 is kept for a failure such as tables that do not open.
        ASSERT_EQ(PrepareFilesToSend(list), 1);
        EXPECT_TRUE(list.Empty());
        EXPECT_EQ(reporter_.MessageIds(), f.messages);
        EXPECT_EQ(testsupport::ReadFile(path), plain);  // plain, stamped, nothing lost
        EXPECT_FALSE(Exists("Batch/F0000012.enc"));
        EXPECT_EQ(Column(TABLE_BATCH, FIELD_CRYPTED), std::vector<std::string>{"0"});
        // The transmission row was already written when encryption failed, so it is kept and
        // marked 99 instead of being removed.
        EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), std::vector<std::string>{"99"});
        // The next round may need a different fault or none. If an assertion leaves the test
        // early, TearDown unsets the variable.
        unsetenv("ENC_FAULT");
    }
}

// The type is checked before anything is changed: the batch keeps its bytes, no transmission row
// appears and the GS counter still reads 1, so no number is used up.
TEST_F(efile_TransmitExchange, NoEncryptionStepForAnUnknownTransmissionType) {
    Write("efile.ini", "[EFile]\r\nTransmission_Type=134\r\n");
    const std::string path = MakePro("S0000002.PRO");
    const std::string before = testsupport::ReadFile(path);
    tk::StringList list;
    list.Add(path);
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    EXPECT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_SETTING_MISSING, MSG_NOT_PREPARED}));
    EXPECT_EQ(testsupport::ReadFile(path), before);
    EXPECT_TRUE(Rows(TABLE_TRANSMIT).empty());
    EXPECT_EQ(Counter(INI_KEY_GS_NUMBER), 1u);
}

// A batch already encrypted goes out again as it is. It takes a new transmission number, and its
// interchange row is moved to that number so that later answers are booked against the latest
// sending.
TEST_F(efile_TransmitExchange, SendingAgainRepointsTheInterchange) {
    Settings("", 1, 1, 20);
    const std::string path = MakePro("F0000007.PRO");
    const std::string before = testsupport::ReadFile(path);
    AddBatchRow("F0000007.PRO", 1, /*crypted=*/1);
    {
        // Builds the state after a failed first sending: transmission 5 with STATUS 99. The tables
        // are closed again before PrepareFilesToSend opens its own.
        SendTables t;
        ASSERT_EQ(t.Open(), 1);
        ASSERT_EQ(AppendTransmitRow(t.transmit, 5, path.c_str()), 1);
        ASSERT_EQ(MarkNotSent(t.transmit, 1), 1);
        // Interchange row 4 belongs to another transmission and serves as a control: of the pair 4
        // and 5, only 5 may become 20.
        ASSERT_EQ(AppendTisaRow(t.tisa, 4, 3), 1);
        ASSERT_EQ(AppendTisaRow(t.tisa, 5, 3), 1);
        ASSERT_EQ(t.Close(), 1);
    }
    tk::StringList list;
    list.Add(path);
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(testsupport::ReadFile(path), before);  // neither stamped nor encrypted again
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_NOTRANSMIT), (std::vector<std::string>{"5", "20"}));
    // The old row keeps its 99 as a record of the failed attempt; the new attempt is a second row
    // with STATUS 0.
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), (std::vector<std::string>{"99", "0"}));
    EXPECT_EQ(Column(TABLE_TISA, FIELD_NOTRANSMIT), (std::vector<std::string>{"4", "20"}));
    // Number 20 was used for the new row, so the counter moves to 21. The GS counter stays at 1
    // because nothing was stamped.
    EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 21u);
    EXPECT_EQ(Counter(INI_KEY_GS_NUMBER), 1u);
    EXPECT_TRUE(reporter_.entries().empty());

    // Without its interchange row the batch cannot go again.
    ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_TISA), Path(TABLE_TISA)), 1);
    // The list still holds the path from the first call, and the recreated table is empty, so the
    // lookup of the interchange row finds nothing.
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    EXPECT_TRUE(list.Empty());
    ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_READ, MSG_NOT_PREPARED}));
    EXPECT_EQ(reporter_.entries()[0].args[0].AsText(), "tisa.dbf");
}

// One missing table is enough to stop the preparation before a transmission number is spent, even
// though the table removed here is not one this batch is seen to write.
TEST_F(efile_TransmitExchange, TablesMustAllOpen) {
    std::filesystem::remove(Path("risa.dbf"));
    tk::StringList list;
    list.Add(MakeEdi("F0000001.EDI", 1));
    EXPECT_EQ(PrepareFilesToSend(list), 0);
    ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));
    EXPECT_EQ(reporter_.entries()[0].args[0].AsText(), "risa.dbf");
    EXPECT_EQ(Counter(INI_KEY_TRANSMISSION_NUMBER), 1u);
}

TEST_F(efile_TransmitExchange, EspOtherAndAnswerFilesAreBooked) {
    AddRgsRow(44);
    Write("Batch/O0000003.ESP", "ESP\r\n");
    Write("Batch/O0000004.OTR", "other\r\n");
    tk::StringList list;
    list.Add(Path("Batch/O0000003.ESP"));
    list.Add(Path("Batch/O0000004.OTR"));
    list.Add(MakeAck("F0000005.997", "ME", "REVCAN", 44));
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    // All three files stay in the list, yet the .OTR file gets no transmission row and uses no
    // number: the .ESP file takes 1 and the answer takes 2.
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_BATCH_NAME),
              (std::vector<std::string>{"O0000003.ESP", "F0000005.997"}));
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_NOTRANSMIT), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(reporter_.entries().empty());
}

// Booking compares the files that were to go with the list the communication program wrote. Files
// found there are deleted, and the rest stay in the Batch folder.
TEST_F(efile_TransmitExchange, BookingDeletesWhatWasSentAndMarksTheRest) {
    AddRgsRow(44);
    const std::string a = MakeEdi("F0000001.EDI", 1), b = MakeEdi("F0000002.EDI", 1);
    const std::string ack = MakeAck("F0000003.997", "ME", "REVCAN", 44);
    Write("Batch/O0000004.OTR", "other\r\n");
    tk::StringList list;
    for (const std::string& p : {a, b, ack, Path("Batch/O0000004.OTR")})
        list.Add(p);
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    // Folder and letter case differ from the real path on purpose: the match rests on the file
    // name alone, without regard to case.
    Write("FILETRSF.INI", "[FileTransmitted]\r\n1=C:\\ELSEWHERE\\f0000002.edi\r\n");
    tk::StringList notSent;
    // The result counts files not sent, which are F0000001.EDI, the answer and the .OTR file, so
    // 3. The notSent list is shorter by one because the answer is left out of it.
    EXPECT_EQ(BookTransmittedFiles(list, &notSent), 3);
    EXPECT_TRUE(Exists("Batch/F0000001.EDI"));
    EXPECT_FALSE(Exists("Batch/F0000002.EDI"));
    EXPECT_TRUE(Exists("Batch/F0000003.997"));
    // The unsent answer gets STATUS 99 but no line of the window; the .OTR file has no row.
    EXPECT_EQ(Texts(notSent), (std::vector<std::string>{"F0000001.EDI", "O0000004.OTR"}));
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), (std::vector<std::string>{"99", "0", "99"}));
    EXPECT_TRUE(reporter_.entries().empty());
}

// The task window while a program runs, sampled by a timer of the test.
struct Sample {
    int ticks = 0;
    bool sawDisabled = false;
    bool inputRefused = false;
};
// The timer callback captures nothing, so it reaches its results through this global; the test
// resets it before use.
Sample gSample;

TEST_F(efile_TransmitExchange, WaitKeepsTheEventLoopWithTheTaskWindowDisabled) {
    // The sleep keeps the program alive while the wait polls, which gives the timer something to
    // sample.
    Program("ravot", "sleep 0.3\n");
    win::SetProgramDirectories(Path("bin"));
    gSample = Sample();
    // Neither 0 nor 1, the two results seen from RunProgramAndWait, so an idle step that never ran
    // would show up below.
    int result = -1;
    // The wait has to run inside a live application, because the task window exists and timers
    // fire there. Both idle steps are queued before RunApplication: the first does the waiting,
    // the second ends the loop.
    tk::headless::OnIdle([&] {
        const int32_t probe = tk::CreateAppTimer(100, [](int32_t) {
            ++gSample.ticks;
            if (!tk::IsEnabled(tk::TaskWindow()))
                gSample.sawDisabled = true;
            // A command sent to the disabled task window must be turned away; otherwise the user
            // could start a second action in the middle of an exchange.
            if (!tk::headless::Command(tk::TaskWindow(), 1120))
                gSample.inputRefused = true;
        });
        result = RunProgramAndWait(COMMUNICATION_PROGRAM, nullptr, 1);
        tk::KillTimer(probe);
        // Checked inside the idle step, while the task window still exists, to show that the wait
        // enabled it again.
        EXPECT_TRUE(tk::IsEnabled(tk::TaskWindow()));
    });
    tk::headless::OnIdle([] { tk::DestroyApplication(); });
    tk::AppConfig config;
    config.title = "Task";
    config.taskHandler = [](tk::Window, tk::Event*) -> int32_t { return 0; };
    tk::RunApplication(config);
    EXPECT_EQ(result, 1);
    EXPECT_GT(gSample.ticks, 0);
    EXPECT_TRUE(gSample.sawDisabled);
    EXPECT_TRUE(gSample.inputRefused);
    // The wait pumps pending events itself, which is why the timer could fire before
    // RunProgramAndWait returned.
    EXPECT_GT(tk::headless::GetCounters().pendingPumps, 0);

    // A program that cannot be started: its name in a message, no wait.
    EXPECT_EQ(RunProgramAndWait("enc.pif", nullptr, 1), 0);
    ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_PROGRAM_NOT_STARTED});
    EXPECT_EQ(reporter_.entries()[0].args[0].AsText(), "enc.pif");
}

TEST_F(efile_TransmitExchange, WholeExchangeWithTheStandIn) {
    AddRgsRow(44);
    const std::string a = MakeEdi("F0000001.EDI", 2), b = MakeEdi("F0000002.EDI", 1);
    const std::string ack = MakeAck("F0000003.997", "ME", "REVCAN", 44);
    // Two rows for the batch of two returns. Neither names a document, which accounts for the two
    // MSG_DOC_HEADER messages at the end; the other batch has no row and adds none.
    AddBatchRow("F0000001.EDI", 0);
    AddBatchRow("F0000001.EDI", 0);
    Settings("", 1, 1, 1);
    tk::StringList list;
    list.Add(a);
    list.Add(b);
    // Pending answers of a type-1 destination only; this one is listed by hand.
    list.Add(ack);
    // Planted so that the test can tell an exchange that clears old traces from one that merely
    // writes none.
    Write("modemtrc.rc", "an old trace");
    tk::StringList notSent;
    ASSERT_EQ(ExchangeFiles(list, 1, &notSent), 1);
    EXPECT_TRUE(notSent.Empty());
    for (const char* f : {"F0000001.EDI", "F0000002.EDI", "F0000003.997"}) {
        EXPECT_FALSE(Exists(std::string("Batch/") + f)) << f;
        EXPECT_TRUE(Exists(std::string("network/outbox/Federal/") + f)) << f;
    }
    // The interchange trailer carries the stamped number in nine digits, so counter 1 reads
    // 000000001.
    EXPECT_NE(Read("network/outbox/Federal/F0000001.EDI").find("IEA*1*000000001\r"),
              std::string::npos);
    // Both spellings of the ini name are tried because file names on this platform are
    // case-sensitive.
    for (const char* f : {"XMIT.INI", "xmit.ini", "termtrc.qlw", "modemtrc.rc"})
        EXPECT_FALSE(Exists(f)) << f;
    EXPECT_TRUE(Exists("FILETRSF.INI"));
    EXPECT_TRUE(Exists("FILERECV.INI"));
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), (std::vector<std::string>{"0", "0", "0"}));
    // The answer is a group of its own and draws on the same GS counter as the two batches, hence
    // 1, 2 and 3.
    EXPECT_EQ(Column(TABLE_TGS, FIELD_NOGS), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(TABLE_RGS, FIELD_ACKSENT), std::vector<std::string>{"1"});
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>(2, MSG_DOC_HEADER)));
}

// Sends a batch and has the peer program answer it before the exchange is over, then follows the
// answers into the tables.
TEST_F(efile_TransmitExchange, ThePeerAnswersWithinTheSameExchange) {
    setenv("RAVOT_PEER", TAX_NETPEER, 1);
    const std::string pro = MakePro("F0000001.PRO");
    AddBatchRow("F0000001.PRO", 1);
    AddBatchRow("F0000001.PRO", 2);
    tk::StringList list;
    list.Add(pro);
    ASSERT_EQ(ExchangeFiles(list, 1), 1);
    // The exchange just brings the answers into the download folder; this call classifies and
    // books them, so the table checks have to come after it.
    ProcessReceivedFiles();
    EXPECT_FALSE(Exists("Batch/F0000001.PRO"));
    const std::string delivered = Read("network/delivered/Federal/F0000001.PRO");
    // A match of rfind at position 0 means that the delivered file begins with the wrapper line,
    // so the encrypted form went out.
    EXPECT_EQ(delivered.rfind(standin::WrapperLine(133), 0), 0u);
    // The acknowledgment accepts both returns; the status report that follows keeps that.
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), std::vector<std::string>{"2"});
    EXPECT_EQ(Column(TABLE_TGS, FIELD_ACKREC), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(TABLE_TST, FIELD_ACK), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Column(TABLE_TST, FIELD_ACKANSWER), (std::vector<std::string>{"1", "1"}));
    // The order matters: the acknowledgment is booked first, and the status report after it must
    // not put the transmission back to an earlier state. Both share reception number 1 and differ
    // in extension.
    EXPECT_EQ(Column(TABLE_RECEIVED, FIELD_BATCH_NAME),
              (std::vector<std::string>{"R0000001.ACK", "R0000001.TSR"}));
    EXPECT_TRUE(Exists("Received/R0000001.ACK"));
    EXPECT_TRUE(Exists("Received/R0000001.TSR"));
    EXPECT_TRUE(std::filesystem::is_empty(Path("download")));
}

TEST_F(efile_TransmitExchange, ContactLetterHSendsNothingAndItsBatchesComeBackNotSent) {
    Settings("Federal_Dest=18\r\n");
    const std::string pro = MakePro("F0000001.PRO");
    AddBatchRow("F0000001.PRO", 1);
    tk::StringList list, notSent;
    list.Add(pro);
    // The result is 1 although nothing was sent, so a caller has to look at notSent to learn what
    // stayed behind.
    ASSERT_EQ(ExchangeFiles(list, 1, &notSent), 1);
    EXPECT_FALSE(Exists("termtrc.qlw"));
    EXPECT_TRUE(Exists("Batch/F0000001.PRO"));
    EXPECT_EQ(Texts(notSent), std::vector<std::string>{"F0000001.PRO"});
    EXPECT_EQ(Column(TABLE_TRANSMIT, FIELD_STATUS), std::vector<std::string>{"99"});
    // Prepared once: it goes again later with a new transmission row only.
    EXPECT_EQ(Column(TABLE_BATCH, FIELD_CRYPTED), std::vector<std::string>{"1"});
    EXPECT_FALSE(std::filesystem::exists(Path("network/outbox/Federal")));
}

TEST_F(efile_TransmitExchange, AListedPathOutsideTheDownloadFolderIsRefused) {
    setenv("RAVOT_FAULT", "outside-path", 1);
    tk::StringList list;
    // An empty list is allowed: the exchange still runs in order to receive.
    ASSERT_EQ(ExchangeFiles(list, 0), 1);
    ProcessReceivedFiles();
    EXPECT_TRUE(Exists("network/stray.txt"));
    EXPECT_TRUE(Rows(TABLE_RECEIVED).empty());
    ASSERT_FALSE(reporter_.entries().empty());
    EXPECT_EQ(reporter_.entries().back().id, MSG_RECEIVED_OUTSIDE);
}

// Each row breaks the exchange in another way, and the Batch folder, the notSent list and the
// STATUS column must then agree on which batches went.
TEST_F(efile_TransmitExchange, FaultSwitchesOfTheStandInEndWithTheTruth) {
    struct Fault {
        const char* fault;
        std::vector<std::string> left;  // in the Batch folder afterwards
    };
    const Fault faults[] = {
        {"first-only", {"F0000002.EDI"}},
        {"bad-list", {"F0000001.EDI", "F0000002.EDI"}},
        {"no-output", {"F0000001.EDI", "F0000002.EDI"}},
        {nullptr, {"F0000001.EDI", "F0000002.EDI"}},  // the program is missing
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.fault ? f.fault : "missing");
        reporter_.Clear();
        for (const TableSchema& s : BookTables())
            ASSERT_EQ(CreateTable(s, Path(s.name)), 1);
        // Batches that stayed behind in the round before would otherwise be counted among the
        // files left in this one.
        std::filesystem::remove_all(Path("Batch"));
        std::filesystem::remove_all(Path("network"));
        Settings();
        tk::StringList list;
        list.Add(MakeEdi("F0000001.EDI", 1));
        list.Add(MakeEdi("F0000002.EDI", 1));
        if (f.fault)
            setenv("RAVOT_FAULT", f.fault, 1);
        win::SetProgramDirectories(f.fault ? kStandIns : Path("nothing"));
        tk::StringList notSent;
        const int ran = ExchangeFiles(list, 1, &notSent);
        unsetenv("RAVOT_FAULT");
        // A faulty program still counts as having run; 0 is returned when it could not be started.
        EXPECT_EQ(ran, f.fault ? 1 : 0);
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(Path("Batch")))
            left.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, whereas the expected names are sorted.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, f.left);
        EXPECT_EQ(Texts(notSent), f.left);
        std::vector<std::string> statuses;
        for (const Row& r : Rows(TABLE_TRANSMIT)) {
            // The expected STATUS follows from the file's fate: with "first-only", F0000001.EDI
            // gets 0 and F0000002.EDI gets 99.
            const bool kept =
                std::find(f.left.begin(), f.left.end(), r.at("BATCH_NAME")) != f.left.end();
            EXPECT_EQ(r.at("STATUS"), kept ? "99" : "0") << r.at("BATCH_NAME");
        }
        EXPECT_FALSE(Exists("XMIT.INI"));
        if (!f.fault) {
            ASSERT_FALSE(reporter_.entries().empty());
            EXPECT_EQ(reporter_.entries().back().id, MSG_PROGRAM_NOT_STARTED);
        }
    }
}

}  // namespace
