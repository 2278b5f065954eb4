// Create Batch and a crash: the recovery at the next start finishes a batch that took its name
// and undoes one that did not, and a build killed at any moment leaves no half-made batch and
// no document eligible while its batch can be sent.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "efile/batches/batchcheck.h"
#include "efile/batches/batchcmd.h"
#include "efile/batches/batchrecovery.h"
#include "efile/core/counters.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "kernel/kreplacefile.h"
#include "main/docheader.h"
#include "tests/efile/batches/batch_build_util.h"
#include "tests/support/killchild.h"

namespace {

using batchtest::ScriptedProgress;

class efile_BatchRecovery : public batchtest::BatchDirTest {
protected:
    void SetUp() override {
        BatchDirTest::SetUp();
        WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=11",
                       "Transmission_Type=133", "Batch_Number=0x00000007",
                       "ESP_Number=0x00000005"});
    }

    // Documents of the three golden returns, `copies` times over, in batch order.
    tk::StringList Returns(int copies) {
        tk::StringList list;
        const char* descriptions[] = {"batch_return1.txt", "batch_return2.txt",
                                      "batch_return3.txt"};
        for (int i = 0; i < copies * 3; ++i)
            list.Add(Document(descriptions[i % 3], "r" + std::to_string(i) + ".95"));
        return list;
    }

    uint8_t FederalStatus(const std::string& doc) {
        KDocHeader header;
        EXPECT_EQ(ReadDocHeaderFile(doc.c_str(), &header), 1) << doc;
        return header.bFederalStatus;
    }

    void SetFederalStatus(const tk::StringList& docs, uint8_t status) {
        for (const tk::StringListEntry& e : docs) {
            KDocHeader header;
            ASSERT_EQ(ReadDocHeaderFile(e.text.c_str(), &header), 1);
            header.bFederalStatus = status;
            ASSERT_EQ(WriteDocHeaderFile(e.text.c_str(), header), 1);
        }
    }

    void SetBatchNumber(uint32_t n) {
        ASSERT_EQ(WriteIniHex(INI_SECTION_EFILE, INI_KEY_BATCH_NUMBER, static_cast<int32_t>(n),
                              "efile.ini"),
                  1);
    }

    // The live batch.dbf rows of the batch F0000007.PRO (a kill may leave a blank row of an
    // append under way, which names no batch).
    size_t LiveRows() {
        size_t n = 0;
        DbfTable t;
        EXPECT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
        for (t.Go(1); !t.Eof(); t.Skip()) {
            std::string name;
            if (!t.IsDeleted() && t.GetField(FIELD_BATCH_NAME, name) &&
                std::string(name.c_str()) == "F0000007.PRO")
                ++n;
        }
        return n;
    }
};

TEST_F(efile_BatchRecovery, FinishesOrUndoesWhatTheCounterHasNotPassed) {
    tk::StringList docs = Returns(1);
    ScriptedProgress progress;
    ASSERT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", docs, &progress), 1);
    const std::string batch = Read("batch/F0000007.PRO");
    std::filesystem::remove(Path("batch/F0000007.PRO"));
    const struct {
        const char* what;
        bool keepFile;
        bool passCounter;
        std::vector<uint16_t> messages;
        uint8_t status;    // of the documents afterwards
        uint32_t counter;  // Batch_Number afterwards
        size_t rows;       // live rows afterwards
    } cases[] = {
        {"whole under its name, killed before its documents",
         true,
         false,
         {MSG_BATCH_RECOVERED},
         2,
         8,
         3},
        {"killed before it took its name", false, false, {MSG_BATCH_UNDONE}, 1, 7, 0},
        // The user made the documents of a finished batch eligible again: left as they are.
        {"finished, its documents set eligible later", true, true, {}, 1, 8, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reporter_.Clear();
        std::filesystem::remove(Path("batch/F0000007.PRO"));
        std::filesystem::remove(Path(TABLE_BATCH));
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), Path(TABLE_BATCH)), 1);
        SetBatchNumber(7);
        ASSERT_EQ(CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", docs, &progress), 1);
        SetFederalStatus(docs, 1);
        SetBatchNumber(c.passCounter ? 8 : 7);
        if (!c.keepFile)
            std::filesystem::remove(Path("batch/F0000007.PRO"));
        reporter_.Clear();
        RecoverInterruptedBatches();
        EXPECT_EQ(reporter_.MessageIds(), c.messages);
        for (const tk::StringListEntry& e : docs)
            EXPECT_EQ(FederalStatus(e.text), c.status) << e.text;
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), c.counter);
        EXPECT_EQ(LiveRows(), c.rows);
        if (c.keepFile) {
            EXPECT_EQ(Read("batch/F0000007.PRO"), batch);
        }
    }
}

TEST_F(efile_BatchRecovery, CountersPassEveryFileInUse) {
    // An answer that took its name before Batch_Number passed it, and an ESP file whose counters
    // a crash kept: no later file may take those names or codes.
    Write("batch/F0000009.997", "ISA*...");
    Write("batch/O0000008.ESP", "TYPE: Tirvane+\r\n");
    DbfTable t;
    ASSERT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
    ASSERT_EQ(t.AppendBlank(), 1);
    ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, "O0000008.ESP"), 1);
    ASSERT_EQ(t.PutString(FIELD_NAME, "TE123456.011"), 1);
    ASSERT_EQ(t.Close(), 1);
    Write("batch/F0000003.PRO", "an old batch");
    Write("batch/notes.txt", "not ours");
    RecoverInterruptedBatches();
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_BATCH_RECOVERED});
    EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 10u);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_ESP_NUMBER), 38u);  // past base-36 "011", 37
}

// Builds one batch of the documents, killed `delay` after it started; how long it ran.
std::chrono::microseconds KillBuildAfter(const tk::StringList& docs,
                                         std::chrono::microseconds delay) {
    return testsupport::RunAndKillAfter(
        [&docs] {
            ScriptedProgress progress;
            tk::StringList list = docs;
            CreateBatchFile(FILE_FEDERAL_FIXED, "batch\\F0000007.PRO", list, &progress);
        },
        delay);
}

TEST_F(efile_BatchRecovery, KilledAtAnyMomentNothingHalfMadeNothingEligibleTwice) {
    const tk::StringList docs = Returns(20);
    const std::string table = Read(TABLE_BATCH);
    // One whole build tells how long the kills may wait.
    const auto whole = KillBuildAfter(docs, std::chrono::seconds(30));
    std::mt19937 random(29);
    std::uniform_int_distribution<int64_t> at(0, whole.count());
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        // A fresh start: no batch, every document eligible, counter 7.
        for (const auto& e : std::filesystem::directory_iterator(Path("batch")))
            std::filesystem::remove(e.path());
        Write(TABLE_BATCH, table);
        SetFederalStatus(docs, 1);
        SetBatchNumber(7);
        KillBuildAfter(docs, std::chrono::microseconds(at(random)));

        // The next start.
        RemoveWorkFiles(Path("batch").c_str(), [](std::string_view) { return true; });
        reporter_.Clear();
        RecoverInterruptedBatches();

        const bool made = ktest::Exists(Path("batch/F0000007.PRO"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("batch")),
                                std::filesystem::directory_iterator()),
                  made ? 1 : 0);
        // A batch under its name is whole, and every return in it is marked put into a batch;
        // without one, no row is live and every return is still eligible.
        if (made) {
            EXPECT_TRUE(FixedBatchIsWhole(Read("batch/F0000007.PRO")));
        }
        for (const tk::StringListEntry& e : docs)
            ASSERT_EQ(FederalStatus(e.text), made ? 2 : 1) << e.text;
        EXPECT_EQ(LiveRows(), made ? docs.Count() : 0u);
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), made ? 8u : 7u);
    }
}

}  // namespace
