// File > Create Batch > Federal and Send as the user runs them: the destination checks, the
// picker (answered by a script over the headless toolkit), the progress window and the
// batch named from Batch_Number.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/batches/batchcmd.h"
#include "efile/batches/batchmsg.h"
#include "efile/core/efilemsg.h"
#include "gui_util/xdialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "gui_util/xprogress.h"
#include "kernel/kdirectory.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/batches/batch_build_util.h"

namespace {

using batchtest::DataFile;

// Each test queues its answer with AnswerPicker and then calls the command, because the modal
// dialog has to be answered while the command is still running. The handler leaves the dialog's
// title in caption_; afterwards the test compares the messages, the files in batch and the counter
// in efile.ini.
class efile_BatchMenu : public batchtest::BatchDirTest {
protected:
    void SetUp() override {
        BatchDirTest::SetUp();
        tk::headless::Reset();
        gbUseFrench = false;
        KGetCurrentDirectory(&savedDir_);
        // The ini paths are relative ("clients", "batch"), so they lead into the test directory
        // only while it is the current one.
        KSetCurrentDirectory(KDirectory{dir_.path()});
        WriteEfileIni({"[Path]", "Clients=clients", "Batch=batch", "[EFile]", "Federal_Dest=11",
                       "Transmission_Type=133", "Batch_Number=0x00000007"});
        ThreeReturns();
    }
    void TearDown() override {
        tk::headless::Reset();
        KSetCurrentDirectory(savedDir_);
        BatchDirTest::TearDown();
    }

    // Answers the picker of dialog id by choosing names in order and pressing OK (or Cancel).
    void AnswerPicker(int32_t dialogId, std::vector<std::string> names, bool ok = true) {
        // The lambda runs later, when the command opens its dialog, so names and ok are captured
        // by value; references to these parameters would dangle by then.
        tk::headless::OnModal({dialogId, "", "", nullptr}, [this, names, ok](tk::Window d) {
            XFileDialogDriver drive(d);
            caption_ = drive.Caption();
            for (const std::string& name : names)
                EXPECT_TRUE(drive.Choose(name)) << name;
            drive.Press(ok ? 1 : 2);
        });
    }

    std::string Counter() {
        // An outside tool reads the ini, so the check does not rest on the program's own ini code.
        // Its output ends in a newline, which the expected texts include, and 2>&1 brings error
        // text into the comparison.
        return ktest::RunCommand("crudini --get " + Path("efile.ini") + " EFile Batch_Number 2>&1");
    }

    KDirectory savedDir_;
    std::string caption_;
};

TEST_F(efile_BatchMenu, FederalPickerProgressAndBatch) {
    AnswerPicker(30001, {"smith.95", "tremblay.95", "nguyen.95"});
    EXPECT_EQ(CreateFederalBatch(), 1);
    EXPECT_EQ(caption_, "Batch F0000007.PRO");
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_FEDERAL_BATCH_BUILT});
    EXPECT_EQ(Read("batch/F0000007.PRO"), testsupport::ReadFile(DataFile("batch_federal.pro")));
    // The batch took number 7, so 8 is stored for the next one, in the same eight-digit hex form.
    EXPECT_EQ(Counter(), "0x00000008\n");
    // The progress window was shown and is gone.
    EXPECT_EQ(gpCurrentProgress, nullptr);
    EXPECT_EQ(DbfRows(), Row("F0000007.PRO", 1, "smith.95") +
                             Row("F0000007.PRO", 2, "tremblay.95") +
                             Row("F0000007.PRO", 3, "nguyen.95"));
}

TEST_F(efile_BatchMenu, SendPickerAndBatch) {
    AnswerPicker(30000, {"smith.95", "tremblay.95", "nguyen.95"});
    EXPECT_EQ(CreateSendBatch(), 1);
    EXPECT_EQ(caption_, "Batch S0000007.PRO");
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_SEND_BATCH_BUILT});
    EXPECT_EQ(Read("batch/S0000007.PRO"), testsupport::ReadFile(DataFile("batch_send.pro")));
}

TEST_F(efile_BatchMenu, CancelInThePickerEndsTheCommand) {
    // A return is chosen before Cancel, so a choice alone must leave no message, no file and the
    // counter still at 7.
    AnswerPicker(30001, {"smith.95"}, false);
    EXPECT_EQ(CreateFederalBatch(), 0);
    EXPECT_TRUE(reporter_.entries().empty());
    EXPECT_TRUE(std::filesystem::is_empty(Path("batch")));
    EXPECT_EQ(Counter(), "0x00000007\n");
}

TEST_F(efile_BatchMenu, DestinationsThatStopTheCommandBeforeThePicker) {
    struct Case {
        const char* dest;
        uint16_t message;
    } cases[] = {
        {"Federal_Dest=13", MSG_DESTINATION_IS_X12},  // Revenue Canada, X12
        {"Federal_Dest=0", MSG_SETTING_MISSING},
        {"Federal_Dest=77", MSG_SETTING_MISSING},  // no such destination
        {"Modem=201", MSG_SETTING_MISSING},        // no Federal_Dest at all
    };
    for (const Case& c : cases) {
        WriteEfileIni({"[Path]", "Clients=clients", "Batch=batch", "[EFile]", c.dest,
                       "Transmission_Type=133"});
        // 0 runs Send and 1 runs Federal. The log is cleared before each call, so both commands
        // must report the message themselves.
        for (int federal = 0; federal < 2; ++federal) {
            reporter_.Clear();
            EXPECT_EQ(federal ? CreateFederalBatch() : CreateSendBatch(), 0) << c.dest;
            EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{c.message}) << c.dest;
        }
    }
    // No dialog opened in any of the eight calls, four settings times two commands.
    EXPECT_TRUE(tk::headless::ModalLog().empty());
    EXPECT_TRUE(std::filesystem::is_empty(Path("batch")));
}

}  // namespace
