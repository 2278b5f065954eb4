// What a Create Batch command leaves behind for a chosen list: the batch file, the batch.dbf
// rows, the documents' status bytes (compared with cmp -l) and Batch_Number (read with
// crudini); and, when the build fails part way, none of these.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/batches/batchcmd.h"
#include "efile/batches/batchmsg.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "tests/efile/batches/batch_build_util.h"

namespace {

using batchtest::DataFile;
using batchtest::ScriptedProgress;

class efile_BatchCommand : public batchtest::BatchDirTest {
protected:
    void SetUp() override {
        BatchDirTest::SetUp();
        WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=11",
                       "Transmission_Type=133", "Batch_Number=0x00000007"});
        list_ = ThreeReturns();
        for (const tk::StringListEntry& e : list_)
            std::filesystem::copy_file(e.text, e.text + ".before");
    }

    // cmp -l of each document against its copy from before the command, joined.
    std::string StatusChanges() {
        std::string all;
        for (const tk::StringListEntry& e : list_) {
            int status = 0;
            const std::string out =
                ktest::RunCommand("cmp -l " + e.text + ".before " + e.text + " 2>&1", &status);
            // cmp -l pads its columns; one blank between them here.
            std::string line;
            for (char c : out)
                if (c != ' ' || (!line.empty() && line.back() != ' ' && line.back() != '\n'))
                    line += c;
            all += std::filesystem::path(e.text).filename().string() + ":" + line;
        }
        return all;
    }

    std::string Counter() {
        return ktest::RunCommand("crudini --get " + Path("efile.ini") + " EFile Batch_Number 2>&1");
    }

    std::vector<std::string> BatchFolder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Path("batch")))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Leaves nothing: no batch file, no live row, documents and counter as they were.
    void ExpectNoTrace() {
        EXPECT_EQ(BatchFolder(), std::vector<std::string>{});
        EXPECT_EQ(DbfRows(), "");
        EXPECT_EQ(StatusChanges(), "smith.95:tremblay.95:nguyen.95:");
        EXPECT_EQ(Counter(), "0x00000007\n");
    }

    tk::StringList list_;
};

TEST_F(efile_BatchCommand, FederalBatchMarksTheDocumentsAndAdvancesTheCounter) {
    ScriptedProgress progress;
    ASSERT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", list_, &progress), 1);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_FEDERAL_BATCH_BUILT});

    EXPECT_EQ(BatchFolder(), std::vector<std::string>{"F0000007.PRO"});
    EXPECT_EQ(Read("batch/F0000007.PRO"), testsupport::ReadFile(DataFile("batch_federal.pro")));
    EXPECT_EQ(DbfRows(), Row("F0000007.PRO", 1, "smith.95") +
                             Row("F0000007.PRO", 2, "tremblay.95") +
                             Row("F0000007.PRO", 3, "nguyen.95"));
    // One byte changed in each header: the Federal status (offset 367, cmp counts from 1),
    // from 1 (or 5, rejected) to 2.
    EXPECT_EQ(StatusChanges(),
              "smith.95:368 1 2\n"
              "tremblay.95:368 5 2\n"
              "nguyen.95:368 1 2\n");
    EXPECT_EQ(Counter(), "0x00000008\n");
}

TEST_F(efile_BatchCommand, SendBatchClearsTheSendStatus) {
    ScriptedProgress progress;
    ASSERT_EQ(CreateBatchFile(FILE_SEND_FIXED, "batch\\S0000007.PRO", list_, &progress), 1);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_SEND_BATCH_BUILT});
    EXPECT_EQ(Read("batch/S0000007.PRO"), testsupport::ReadFile(DataFile("batch_send.pro")));
    EXPECT_EQ(StatusChanges(),
              "smith.95:370 1 0\n"
              "tremblay.95:370 1 0\n"
              "nguyen.95:370 1 0\n");
    EXPECT_EQ(Counter(), "0x00000008\n");
}

TEST_F(efile_BatchCommand, FailureAtTheThirdReturnLeavesNoTrace) {
    // The third document is cut short inside its form records: message 23 from the reader.
    const std::string third = list_.At(2)->text;
    const std::string bytes = testsupport::ReadFile(third);
    ASSERT_TRUE(testsupport::WriteFile(third, bytes.substr(0, bytes.size() - 40)));
    ScriptedProgress progress;
    EXPECT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", list_, &progress), 0);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_READ_ERROR});
    EXPECT_EQ(progress.positions_, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(progress.closed_, 1);
    ASSERT_TRUE(testsupport::WriteFile(third, bytes));  // so that cmp compares the headers only
    ExpectNoTrace();
}

TEST_F(efile_BatchCommand, RowFailureAtTheThirdReturnLeavesNoLiveRow) {
    // NOST of two digits: the third return's number 103 cannot be stored.
    std::filesystem::remove(Path(TABLE_BATCH));
    std::vector<TableField> fields(FindTableSchema(TABLE_BATCH)->fields.begin(),
                                   FindTableSchema(TABLE_BATCH)->fields.end());
    for (TableField& f : fields)
        if (std::string(f.name) == FIELD_NOST)
            f.length = 2;
    ASSERT_EQ(CreateTable(TableSchema{TABLE_BATCH, fields}, Path(TABLE_BATCH)), 1);
    const std::string third = list_.At(2)->text;
    std::string description = testsupport::ReadFile(DataFile("batch_return3.txt"));
    description.replace(description.find("T123400000003"), 13, "T123400000103");
    DocumentOf(description, "nguyen.95");
    std::filesystem::copy_file(third, third + ".before",
                               std::filesystem::copy_options::overwrite_existing);

    const std::string before = Read(TABLE_BATCH);

    ScriptedProgress progress;
    EXPECT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", list_, &progress), 0);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_TABLE_WRITE});
    ExpectNoTrace();
    // The rows are written together once all are filled: the table is as it was.
    EXPECT_EQ(Read(TABLE_BATCH), before);
}

TEST_F(efile_BatchCommand, CancelLeavesNoTrace) {
    ScriptedProgress progress(30);  // Cancel pressed after the last return
    EXPECT_EQ(CreateBatchFile(FILE_SEND_FIXED, "batch\\S0000007.PRO", list_, &progress), 0);
    EXPECT_TRUE(reporter_.entries().empty());
    ExpectNoTrace();
}

TEST_F(efile_BatchCommand, BatchFileThatCannotBeCreated) {
    std::filesystem::remove(Path("batch"));
    EXPECT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", list_, nullptr), 0);
    ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_CANNOT_OPEN});
    EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{"batch\\F0000007.PRO"});
    EXPECT_EQ(DbfRows(), "");
    EXPECT_EQ(StatusChanges(), "smith.95:tremblay.95:nguyen.95:");
    EXPECT_EQ(Counter(), "0x00000007\n");
}

}  // namespace
