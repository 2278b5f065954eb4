// File > Create Batch > Federal end to end: sendora (its main, headless) on a copy of the
// sample workspace, the menu command given to the task window, the picker answered by a
// script that chooses every eligible document, the information box closed; the batch is then
// in the Batch folder, booked in batch.dbf, the documents marked and the counter advanced.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "efile/app/startup.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "gui_util/xdialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "kernel/kappoptions.h"
#include "kernel/kform.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "main/docheader.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "resources/dialogs/pickerids.h"
#include "tests/e2e/workspace_test_util.h"
#include "tests/kernel/kernel_test_util.h"

namespace {

class e2e_BatchCreate : public e2etest::SampleWorkspaceTest {
protected:
    // Eligible for a Federal batch: listed by the picker (status 1 or 5) and holding the two
    // forms the batch reads, 6 and 3.
    static bool HoldsForms6And3(const std::string& path) {
        KReadForms forms;
        const int ok = ReadDocumentForms(path.c_str(), {6, 3}, forms) && AllFormsRead(forms);
        FreeReadForms(forms);
        return ok;
    }
};

TEST_F(e2e_BatchCreate, FederalBatchOfEveryEligibleDocument) {
    std::vector<std::string> chosen;
    tk::headless::OnModal({DLG_FEDERAL_BATCH, "", "", nullptr}, [&](tk::Window d) {
        XFileDialogDriver drive(d);
        EXPECT_EQ(drive.Caption(), "Batch F0000001.PRO");
        for (const std::string& name : drive.Files()) {
            if (HoldsForms6And3(Work("Clients/" + name))) {
                EXPECT_TRUE(drive.Choose(name)) << name;
                chosen.push_back(name);
            }
        }
        drive.Press(tk::kIdOk);
    });
    tk::headless::Match built;
    built.text = "Federal batch has been created";
    tk::headless::OnModal(built, tk::headless::PressButton(tk::kIdCancel));
    tk::headless::OnIdle([] { tk::headless::Command(tk::TaskWindow(), CMD_BATCH_FEDERAL); });

    char name[] = "sendora";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(SendoraMain(1, argv), 0);

    // Every hook ran: the picker, then the information box.
    ASSERT_EQ(tk::headless::ModalLog().size(), 2u);
    EXPECT_TRUE(tk::headless::ModalLog()[1].answered);
    ASSERT_GE(chosen.size(), 3u);

    // The batch is in the Batch folder; its trailer counts the returns.
    const std::string batch = testsupport::ReadFile(Work("Batch/F0000001.PRO"));
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch.substr(0, 8), "01000102");
    char trailer[16];
    std::snprintf(trailer, sizeof trailer, "001899%04zu", chosen.size());
    EXPECT_EQ(batch.substr(batch.size() - 20, 10), trailer);

    // One batch.dbf row per chosen document, in the order chosen.
    DbfTable table;
    ASSERT_EQ(table.Open(Work("batch.dbf").c_str()), 1);
    ASSERT_EQ(table.GetRecordCount(), chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
        ASSERT_EQ(table.Go(static_cast<int32_t>(i + 1)), 1);
        std::string batchName, docName;
        table.GetField(FIELD_BATCH_NAME, batchName);
        table.GetField(FIELD_NAME, docName);
        EXPECT_EQ(batchName, "F0000001.PRO");
        EXPECT_EQ(docName, chosen[i]);
    }
    table.Close();

    // Chosen documents are in a Federal batch now; the others are as they were.
    const std::set<std::string> inBatch(chosen.begin(), chosen.end());
    for (const auto& entry : std::filesystem::directory_iterator(Work("Clients"))) {
        KDocHeader header;
        ASSERT_EQ(ReadDocHeaderFile(entry.path().c_str(), &header), 1);
        const bool in = inBatch.count(entry.path().filename().string()) != 0;
        EXPECT_EQ(header.bFederalStatus, in ? 2 : 1) << entry.path();
    }
    const std::string counter =
        ktest::RunCommand("crudini --get " + Work("efile.ini") + " EFile Batch_Number 2>&1");
    EXPECT_EQ(counter, "0x00000002\n");
}

}  // namespace
