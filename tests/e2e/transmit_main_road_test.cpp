// File > Create Batch > Federal, then File > Transmit, end to end: sendora (its main,
// headless) on a copy of the sample workspace with the stand-ins for the communication program
// and the encryption step beside it; the pickers and the information boxes answered by
// scripts. The tables are read back by an independent reader (python3-dbfread).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "efile/app/startup.h"
#include "efile/tables/tables.h"
#include "efile/transmission/runprog.h"
#include "gui_util/xdialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "kernel/kappoptions.h"
#include "kernel/kclock.h"
#include "kernel/kdirectory.h"
#include "kernel/kform.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "main/docheader.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win/winexec.h"
#include "resources/dialogs/pickerids.h"
#include "tests/e2e/workspace_test_util.h"
#include "tests/kernel/kernel_test_util.h"
#include "tools/enc/wrapper.h"

namespace {

namespace fs = std::filesystem;

const std::string kStandIns = std::string(TAX_BINARY_DIR) + "/efile";
constexpr KClockTime kClock{2001, 3, 5, 14 * 3600 + 7 * 60 + 9};
// The button of the one-button message box (dialog 106).
constexpr int32_t kBoxOk = 2;

// Every record of a table as "FIELD=value|FIELD=value" in field order, read by dbfread.
std::vector<std::string> DbfRows(const std::string& path) {
    const std::string script =
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], char_decode_errors='replace'):\n"
        "    print('|'.join('%s=%s' % (k, v) for k, v in r.items()))\n";
    int status = 0;
    const std::string out =
        ktest::RunCommand("/usr/bin/python3 -c \"" + script + "\" " + path + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        rows.push_back(out.substr(start, end - start));
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return rows;
}

class e2e_TransmitMainRoad : public e2etest::SampleWorkspaceTest {
protected:
    e2e_TransmitMainRoad() {
        // The program's own current directory, which the pickers move, starts here too.
        KGetCurrentDirectory(&savedDir_);
        KSetCurrentDirectory(KDirectory{Work("")});
        KSetClock(&kClock);
        // The stand-ins stand beside sendora; the test program is elsewhere.
        win::SetProgramDirectories(kStandIns);
        setenv("RAVOT_PEER", "none", 1);
        unsetenv("RAVOT_NETWORK");
        unsetenv("RAVOT_FAULT");
        unsetenv("ENC_FAULT");
        unsetenv("SENDORA_DOWNLOAD_DIR");
    }
    ~e2e_TransmitMainRoad() override {
        win::ReapAllTasks();
        win::ResetProgramDirectories();
        unsetenv("RAVOT_PEER");
        KSetClock(nullptr);
        KSetCurrentDirectory(savedDir_);
    }

    // What a Federal batch reads of a document: its forms 6 and 3.
    // (A document that lacks one is passed over without the reader's message.)
    static bool HoldsForms6And3(const std::string& path) {
        KSilentReporter quiet;
        KReporter* shown = KSetReporter(&quiet);
        KReadForms forms;
        const int ok = ReadDocumentForms(path.c_str(), {6, 3}, forms) && AllFormsRead(forms);
        FreeReadForms(forms);
        KSetReporter(shown);
        return ok;
    }

    // Create Batch > Federal of every document the picker lists, then Transmit of that batch.
    // The names of the documents chosen.
    std::vector<std::string> RunCreateThenTransmit() {
        std::vector<std::string> chosen;
        tk::headless::OnModal({DLG_FEDERAL_BATCH, "", "", nullptr}, [&](tk::Window d) {
            XFileDialogDriver drive(d);
            for (const std::string& name : drive.Files()) {
                if (HoldsForms6And3(Work("Clients/" + name)) && drive.Choose(name))
                    chosen.push_back(name);
            }
            drive.Press(tk::kIdOk);
        });
        tk::headless::Match built;
        built.text = "Federal batch has been created";
        tk::headless::OnModal(built, tk::headless::PressButton(kBoxOk));
        tk::headless::OnModal({DLG_TRANSMIT_BATCH, "", "", nullptr}, [&](tk::Window d) {
            XFileDialogDriver drive(d);
            EXPECT_EQ(drive.Files(), std::vector<std::string>{"F0000001.PRO"});
            EXPECT_TRUE(drive.Choose("F0000001.PRO"));
            drive.Press(tk::kIdOk);
        });
        tk::headless::Match over;
        over.text = "The exchange is over";
        tk::headless::OnModal(over, tk::headless::PressButton(kBoxOk));
        tk::headless::OnIdle([] { tk::headless::Command(tk::TaskWindow(), CMD_BATCH_FEDERAL); });
        tk::headless::OnIdle([] { tk::headless::Command(tk::TaskWindow(), CMD_TRANSMIT); });
        char name[] = "sendora";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(SendoraMain(1, argv), 0);
        // Every dialog was answered by its script: the two pickers and the two boxes.
        EXPECT_EQ(tk::headless::GetCounters().unansweredModals, 0);
        EXPECT_EQ(tk::headless::ModalLog().size(), 4u);
        return chosen;
    }

    KDirectory savedDir_;
};

TEST_F(e2e_TransmitMainRoad, FederalBatchReachesTheOutboxEncryptedAndBooked) {
    const std::vector<std::string> chosen = RunCreateThenTransmit();
    ASSERT_GE(chosen.size(), 3u);

    // The batch reached the network's outbox in the encryption stand-in's marked form, with its
    // group number stamped; the plain batch is gone from the Batch folder.
    const std::string sent = testsupport::ReadFile(dir_ / "ws/network/outbox/Federal/F0000001.PRO");
    ASSERT_EQ(sent.rfind(standin::WrapperLine(133), 0), 0u);
    std::string batch;
    ASSERT_TRUE(standin::Unwrap(sent, batch));
    EXPECT_EQ(batch.substr(0, 8), "01000102");
    EXPECT_EQ(batch.substr(28, 10), "0000000001");
    EXPECT_TRUE(fs::is_empty(Work("Batch")));

    // The rows the preparation books, read by dbfread.
    EXPECT_EQ(DbfRows(Work("transmit.dbf")),
              std::vector<std::string>{
                  "NOTRANSMIT=1|BATCH_NAME=F0000001.PRO|DATE=20010305|TIME=50829|STATUS=0"});
    EXPECT_EQ(DbfRows(Work("tisa.dbf")), std::vector<std::string>{"NOTRANSMIT=1|NOISA=1"});
    EXPECT_EQ(DbfRows(Work("tgs.dbf")),
              std::vector<std::string>{"NOISA=1|NOGS=1|GSSENT=1|ACKREC=0|ACKANSWER=0"});
    const std::vector<std::string> batchRows = DbfRows(Work("batch.dbf"));
    const std::vector<std::string> tst = DbfRows(Work("tst.dbf"));
    ASSERT_EQ(batchRows.size(), chosen.size());
    ASSERT_EQ(tst.size(), chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        const std::string& row = batchRows[i];
        EXPECT_NE(row.find("|NOGS=1|NOGSL=0|"), std::string::npos) << row;
        EXPECT_NE(row.find("|CRYPTED=1"), std::string::npos) << row;
        const size_t at = row.find("|NOST=") + 6;
        const std::string nost = row.substr(at, row.find('|', at) - at);
        EXPECT_EQ(tst[i], "NOGS=1|NOST=" + nost + "|ACK=0|ACKANSWER=0");
    }

    // The documents are marked sent; the counters moved once each.
    for (const std::string& name : chosen) {
        KDocHeader header;
        ASSERT_EQ(ReadDocHeaderFile(Work("Clients/" + name).c_str(), &header), 1);
        EXPECT_EQ(header.bFederalStatus, 3) << name;
    }
    for (const char* key : {"Transmission_Number", "ISA_Number", "GS_Number"}) {
        EXPECT_EQ(ktest::RunCommand("crudini --get " + Work("efile.ini") + " EFile " + key),
                  "0x00000002\n")
            << key;
    }

    // Nothing of the exchange that holds passwords or the session's trace is left.
    for (const auto& e : fs::directory_iterator(Work(""))) {
        const std::string n = e.path().filename().string();
        EXPECT_FALSE(strcasecmp(n.c_str(), "xmit.ini") == 0 || n.rfind("modemtrc.", 0) == 0 ||
                     n.rfind("termtrc.", 0) == 0)
            << n;
    }
}

TEST_F(e2e_TransmitMainRoad, ThePeerAnswersAndTheAnswersAreProcessed) {
    setenv("RAVOT_PEER", TAX_NETPEER, 1);
    const std::vector<std::string> chosen = RunCreateThenTransmit();
    ASSERT_GE(chosen.size(), 3u);
    EXPECT_EQ(DbfRows(Work("transmit.dbf")),
              std::vector<std::string>{
                  "NOTRANSMIT=1|BATCH_NAME=F0000001.PRO|DATE=20010305|TIME=50829|STATUS=2"});
    EXPECT_EQ(DbfRows(Work("tgs.dbf")),
              std::vector<std::string>{"NOISA=1|NOGS=1|GSSENT=1|ACKREC=1|ACKANSWER=1"});
    for (const std::string& row : DbfRows(Work("tst.dbf")))
        EXPECT_NE(row.find("|ACK=1|ACKANSWER=1"), std::string::npos) << row;
    EXPECT_TRUE(fs::is_regular_file(Work("Received/R0000001.ACK")));
    EXPECT_TRUE(fs::is_regular_file(Work("Received/R0000001.TSR")));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "ws/network/delivered/Federal/F0000001.PRO"));
}

}  // namespace
