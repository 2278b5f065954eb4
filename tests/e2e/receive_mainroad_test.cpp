// The main road end to end, headless, on a copy of the sample workspace: Create Batch >
// Federal, Transmit with the stand-ins (the communication program, the encryption step and the
// far side answering with a status report and an acknowledgment that rejects one return), then
// Receive (news and statistics); then a 151 of the tax authority comes in and is answered, and
// the answer goes out with the next exchange for an X12 destination (pending answers are sent
// only for those), stamped and booked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "efile/app/startup.h"
#include "efile/batches/batchpick.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/transmission/runprog.h"
#include "gui_util/xdialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "kernel/kappoptions.h"
#include "kernel/kform.h"
#include "kernel/kini.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "main/docheader.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win/winexec.h"
#include "tests/e2e/workspace_test_util.h"
#include "tests/kernel/kernel_test_util.h"

namespace {

namespace fs = std::filesystem;

// A copy of the sample workspace with the stand-ins found by the program runner.
class e2e_MainRoad : public e2etest::SampleWorkspaceTest {
protected:
    e2e_MainRoad() {
        // The stand-ins are built beside sendora.
        win::SetProgramDirectories(std::string(TAX_BINARY_DIR) + "/efile");
        unsetenv("RAVOT_FAULT");
        unsetenv("RAVOT_NETWORK");  // the network folder beside the working directory
        unsetenv("RAVOT_PEER");     // the far side as built
        unsetenv("SENDORA_DOWNLOAD_DIR");
        unsetenv("NETPEER_EER");
        SetProgramWaitClock([](uint64_t) { tk::headless::AdvanceClock(WAIT_TIMER_MS); });
    }
    ~e2e_MainRoad() override {
        SetProgramWaitClock(nullptr);
        win::ResetProgramDirectories();
        unsetenv("NETPEER_REJECT");
        unsetenv("NETPEER_EXTRAS");
    }

    std::string Network(const std::string& name) const { return dir_ / ("ws/network/" + name); }

    // Runs the program with these steps. A message box that no hook answers is closed by the
    // headless toolkit.
    void Run(std::vector<std::function<void()>> steps) {
        for (auto& step : steps)
            tk::headless::OnIdle(std::move(step));
        char name[] = "sendora";
        char* argv[] = {name, nullptr};
        ASSERT_EQ(SendoraMain(1, argv), 0);
    }

    // Eligible for a Federal batch: holding the two forms the batch reads, 6 and 3.
    static bool HoldsForms6And3(const std::string& path) {
        KReadForms forms;
        const int ok = ReadDocumentForms(path.c_str(), {6, 3}, forms) && AllFormsRead(forms);
        FreeReadForms(forms);
        return ok;
    }

    // The picker of a command chooses these names (every eligible document when empty), then
    // OK.
    void Pick(int32_t dialog, std::vector<std::string> names) {
        tk::headless::OnModal({dialog, "", "", nullptr}, [this, names](tk::Window d) {
            XFileDialogDriver drive(d);
            std::vector<std::string> chosen = names;
            if (chosen.empty()) {
                for (const std::string& n : drive.Files()) {
                    if (HoldsForms6And3(Work("Clients/" + n)))
                        chosen.push_back(n);
                }
                chosen_ = chosen;
            }
            for (const std::string& n : chosen)
                EXPECT_TRUE(drive.Choose(n)) << n;
            EXPECT_TRUE(drive.Press(tk::kIdOk));
        });
    }

    // Field values of every row of a table: "F=V F=V" per row for the fields asked.
    std::vector<std::string> Rows(const char* table, const std::vector<const char*>& fields) {
        std::vector<std::string> out;
        DbfTable t;
        EXPECT_EQ(t.Open(Work(table).c_str()), 1) << table;
        for (t.Go(1); !t.Eof(); t.Skip()) {
            std::string row;
            for (const char* f : fields) {
                std::string v;
                int32_t n = 0;
                if (t.GetField(f, v) != 1 && t.GetField(f, n) == 1)
                    v = std::to_string(n);
                while (!v.empty() && v.back() == ' ')
                    v.pop_back();
                row += std::string(row.empty() ? "" : " ") + f + "=" + v;
            }
            out.push_back(row);
        }
        return out;
    }

    std::set<std::string> Folder(const std::string& dir) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(Work(dir)))
            names.insert(e.path().filename().string());
        return names;
    }

    // Federal, Quebec and Send status bytes of a sample document.
    std::string DocStatus(const std::string& path) {
        KDocHeader h;
        if (ReadDocHeaderFile(path.c_str(), &h) != 1)
            return "unreadable";
        return std::to_string(h.bFederalStatus) + " " + std::to_string(h.bQuebecStatus) + " " +
               std::to_string(h.bSendStatus);
    }

    std::vector<std::string> chosen_;  // the documents of the batch
};

TEST_F(e2e_MainRoad, CreateBatchTransmitReceive) {
    // Every round of the far side also brings news and statistics.
    setenv("NETPEER_EXTRAS", "1", 1);
    Pick(DLG_FEDERAL_BATCH, {});
    Pick(DLG_TRANSMIT_BATCH, {"F0000001.PRO"});
    // The far side rejects the batch's first return.
    std::string rejected;
    std::set<std::string> answers;
    auto command = [](int32_t id) { return [id] { tk::headless::Command(tk::TaskWindow(), id); }; };
    Run({command(CMD_BATCH_FEDERAL),
         [&] {
             const std::vector<std::string> rows = Rows(TABLE_BATCH, {FIELD_NOST});
             ASSERT_FALSE(rows.empty());
             rejected = rows[0].substr(rows[0].find('=') + 1);
             setenv("NETPEER_REJECT", rejected.c_str(), 1);
             tk::headless::Command(tk::TaskWindow(), CMD_TRANSMIT);
         },
         command(CMD_RECEIVE),
         // A 151 of the tax authority rejecting the same return of the batch's group comes
         // in: its answer waits in the Batch folder.
         [&] {
             ASSERT_TRUE(testsupport::WriteFile(Work("ack.desc"),
                                                "interchange control=71\n"
                                                "group control=81 ackgroup=1 ackisa=1\n"
                                                "set control=1 return=" +
                                                    rejected + " status=rejected\n"));
             int status = -1;
             const std::string out = ktest::RunCommand(
                 std::string(TAX_BINARY_DIR) + "/tools/netpeer/netpeer gen151 '" +
                     Work("ack.desc") + "' '" + Network("inbox/ack.x12") + "' 2>&1",
                 &status);
             ASSERT_EQ(status, 0) << out;
             tk::headless::Command(tk::TaskWindow(), CMD_RECEIVE);
             answers = Folder("Batch");
         },
         // The next exchange, for an X12 destination, sends the answer and books it.
         [&] {
             ASSERT_TRUE(WriteIniInt(INI_SECTION_EFILE, INI_KEY_FEDERAL_DEST, 13,
                                     Work("efile.ini").c_str()));
             tk::headless::Command(tk::TaskWindow(), CMD_RECEIVE);
         }});

    // The batch went out (the plain batch is gone) and came back acknowledged: STATUS 3, the
    // group acknowledged as rejected, one return accepted and one rejected.
    EXPECT_EQ(Folder("Batch"), std::set<std::string>{});
    EXPECT_EQ(Rows(TABLE_TRANSMIT, {FIELD_NOTRANSMIT, FIELD_BATCH_NAME, FIELD_STATUS})[0],
              "NOTRANSMIT=1 BATCH_NAME=F0000001.PRO STATUS=3");
    // (The answer sent later is the second group and the last transaction set.)
    EXPECT_EQ(
        Rows(TABLE_TGS, {FIELD_NOGS, FIELD_ACKREC, FIELD_ACKANSWER}),
        (std::vector<std::string>{"NOGS=1 ACKREC=1 ACKANSWER=0", "NOGS=2 ACKREC=0 ACKANSWER=0"}));
    std::vector<std::string> tst = Rows(TABLE_TST, {FIELD_NOST, FIELD_ACK, FIELD_ACKANSWER});
    ASSERT_GE(chosen_.size(), 2u);
    ASSERT_EQ(tst.size(), chosen_.size() + 1);
    tst.pop_back();
    for (size_t i = 0; i < tst.size(); ++i) {
        const bool isRejected = tst[i].rfind("NOST=" + rejected + " ", 0) == 0;
        EXPECT_EQ(tst[i].substr(tst[i].find(' ') + 1),
                  isRejected ? "ACK=1 ACKANSWER=0" : "ACK=1 ACKANSWER=1")
            << tst[i];
        EXPECT_EQ(isRejected, i == 0) << tst[i];
    }
    // An acknowledgment leaves the documents of a fixed-record batch at "sent".
    for (const std::string& d : chosen_)
        EXPECT_EQ(DocStatus(Work("Clients/" + d)).substr(0, 1), "3") << d;

    // Everything stored is booked in received.dbf, and nothing is left in the download folder.
    const std::set<std::string> stored = Folder("Received");
    for (const char* name : {"R0000001.ACK", "R0000001.TSR", "R0000000.STA", "R0000001.STA"})
        EXPECT_EQ(stored.count(name), 1u) << name;
    std::set<std::string> booked;
    for (const std::string& row : Rows(TABLE_RECEIVED, {FIELD_BATCH_NAME}))
        booked.insert(row.substr(row.find('=') + 1));
    EXPECT_EQ(booked, stored);
    EXPECT_EQ(Folder("download"), std::set<std::string>{});

    // The 151 was answered, and the answer went out with the next exchange: rgs.dbf tells it
    // was sent, transmit.dbf books it, and the Batch folder is empty again.
    EXPECT_EQ(answers, std::set<std::string>{"F0000002.997"});
    EXPECT_EQ(stored.count("R0000001.151"), 1u);
    EXPECT_EQ(Rows(TABLE_RGS, {FIELD_NOGS, FIELD_ACKGEN, FIELD_ACKSENT}),
              (std::vector<std::string>{"NOGS=81 ACKGEN=1 ACKSENT=1"}));
    const std::vector<std::string> sent = Rows(TABLE_TRANSMIT, {FIELD_BATCH_NAME});
    EXPECT_EQ(sent.back(), "BATCH_NAME=F0000002.997");
    EXPECT_TRUE(fs::exists(Network("delivered/Federal/F0000002.997")) ||
                fs::exists(Network("outbox/Federal/F0000002.997")));
    EXPECT_FALSE(fs::exists(Work("XMIT.INI")));
}

}  // namespace
