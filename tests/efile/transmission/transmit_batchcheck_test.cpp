// Batches cut short are never sent: Transmit leaves them out and sends the rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/transmission/transmit.h"
#include "efile/transmission/transmitmsg.h"
#include "platform/win/winexec.h"
#include "tests/efile/transmission/transmit_test_util.h"

namespace {

class efile_TransmitWhole : public transmittest::TransmitTest {
protected:
    void SetUp() override {
        TransmitTest::SetUp();
        win::SetProgramDirectories(std::string(TAX_BINARY_DIR) + "/efile");
    }
    void TearDown() override {
        win::ReapAllTasks();
        win::ResetProgramDirectories();
        TransmitTest::TearDown();
    }
};

TEST_F(efile_TransmitWhole, BatchesCutShortAreLeftOutAndTheRestPrepared) {
    const std::string whole = MakePro("F0000012.PRO");
    const std::string cutPro = MakePro("F0000013.PRO");
    const std::string cutEdi = MakeEdi("F0000014.EDI", 2);
    for (const std::string& path : {cutPro, cutEdi}) {
        const std::string bytes = testsupport::ReadFile(path);
        ASSERT_TRUE(testsupport::WriteFile(path, bytes.substr(0, bytes.size() - 12)));
    }
    const std::string cutProBytes = testsupport::ReadFile(cutPro);
    const std::string cutEdiBytes = testsupport::ReadFile(cutEdi);
    AddBatchRow("F0000012.PRO", 1);
    AddBatchRow("F0000013.PRO", 1);
    tk::StringList list;
    for (const std::string& path : {cutPro, whole, cutEdi})
        list.Add(path);
    ASSERT_EQ(PrepareFilesToSend(list), 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.At(0)->text, whole);
    // The whole batch's rows name no document: the status walk's message between the two.
    EXPECT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_BATCH_NOT_WHOLE, MSG_DOC_HEADER, MSG_BATCH_NOT_WHOLE}));
    EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{cutPro});
    EXPECT_EQ(reporter_.entries()[2].args, KFormatArgs{cutEdi});
    // The cut batches are as they were and nothing was booked for them.
    EXPECT_EQ(testsupport::ReadFile(cutPro), cutProBytes);
    EXPECT_EQ(testsupport::ReadFile(cutEdi), cutEdiBytes);
    const std::vector<transmittest::Row> sent = Rows(TABLE_TRANSMIT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(FIELD_BATCH_NAME), "F0000012.PRO");
}

}  // namespace
