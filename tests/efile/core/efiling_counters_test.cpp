// The six counters of efile.ini, checked with crudini as an outside reader.

#include <gtest/gtest.h>

#include "efile/core/counters.h"
#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"
#include "tests/efile/efiling_test_util.h"

namespace {

class efile_Counters : public efiletest::WorkDirTest {
protected:
    // The value is read from the file by another program, so it shows what was really stored, even
    // while a batch holds newer values in memory. The line end that crudini prints is removed.
    std::string Crudini(const char* key) {
        int status = 0;
        std::string out =
            ktest::RunCommand("crudini --get " + Path("efile.ini") + " EFile " + key, &status);
        EXPECT_EQ(status, 0) << key;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
};

TEST_F(efile_Counters, MissingReadsOneAndIncrementsAreStoredInHex) {
    struct Counter {
        int key;
        const char* name;
    } counters[] = {
        {INI_KEY_BATCH_NUMBER, "Batch_Number"},
        {INI_KEY_ISA_NUMBER, "ISA_Number"},
        {INI_KEY_GS_NUMBER, "GS_Number"},
        {INI_KEY_RECEPTION_NUMBER, "Reception_Number"},
        {INI_KEY_TRANSMISSION_NUMBER, "Transmission_Number"},
        {INI_KEY_ESP_NUMBER, "ESP_Number"},
    };
    for (const Counter& c : counters)
        EXPECT_EQ(ReadEFileCounter(c.key), 1u) << c.name;  // no efile.ini at all
    // A missing counter counts as 1, so its first increment stores 2 and creates efile.ini if
    // needed.
    for (const Counter& c : counters)
        ASSERT_EQ(IncrementEFileCounter(c.key), 1) << c.name;
    for (const Counter& c : counters) {
        EXPECT_EQ(Crudini(c.name), "0x00000002");
        EXPECT_EQ(ReadEFileCounter(c.key), 2u) << c.name;
    }
    // Each counter moves alone.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(IncrementEFileCounter(INI_KEY_GS_NUMBER), 1);
    // Nine more steps from 2 give 11, written as eight upper-case hex digits.
    EXPECT_EQ(Crudini("GS_Number"), "0x0000000B");
    EXPECT_EQ(Crudini("ISA_Number"), "0x00000002");
}

TEST_F(efile_Counters, ReadsWhatOthersWroteAndKeepsTheRestOfTheFile) {
    WriteEfileIni({"[Path]", "Batch=C:\\BATCH", "", "[EFile]", "Federal_Dest=15",
                   "Reception_Number=0xfffffffe", "ESP_Number=junk"});
    // Lower-case hex is accepted on reading. The increment below writes the value back in upper
    // case.
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 0xFFFFFFFEu);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_ESP_NUMBER), 1u);  // does not parse: as if missing
    ASSERT_EQ(IncrementEFileCounter(INI_KEY_RECEPTION_NUMBER), 1);
    EXPECT_EQ(Crudini("Reception_Number"), "0xFFFFFFFF");
    // Other keys of the section keep their own spelling and are not turned into hex.
    EXPECT_EQ(Crudini("Federal_Dest"), "15");
    int status = 0;
    EXPECT_EQ(ktest::RunCommand("crudini --get " + Path("efile.ini") + " Path Batch", &status),
              "C:\\BATCH\n");
}

TEST_F(efile_Counters, FailedRewriteLeavesTheCounter) {
    WriteEfileIni({"[EFile]", "Batch_Number=0x00000005"});
    // The rewrite only takes effect through a rename, so a rename that answers false stands for
    // any failure at the last step.
    SetRenameFunctionForTest([](const char*, const char*) { return false; });
    EXPECT_EQ(IncrementEFileCounter(INI_KEY_BATCH_NUMBER), 0);
    SetRenameFunctionForTest(nullptr);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 5u);
}

// A batch reads each counter once and writes every change in one rewrite, when it is flushed.
TEST_F(efile_Counters, BatchWritesItsChangesOnce) {
    WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Batch_Number=0x00000005"});
    int renames = 0;
    // The rename hook is a plain function pointer and its lambda can capture nothing, so it
    // reaches the local count through this static pointer.
    static int* counted = nullptr;
    counted = &renames;
    SetRenameFunctionForTest([](const char* from, const char* to) {
        ++*counted;
        // The real rename is still done, so the file changes as usual while the calls are counted.
        return dos::RenameFile(from, to);
    });
    {
        EFileCounterBatch batch;
        {
            EFileCounterBatch inner;  // adds nothing: the outer one writes
            ASSERT_EQ(IncrementEFileCounter(INI_KEY_BATCH_NUMBER), 1);
        }
        ASSERT_EQ(IncrementEFileCounter(INI_KEY_RECEPTION_NUMBER), 1);
        ASSERT_EQ(IncrementEFileCounter(INI_KEY_RECEPTION_NUMBER), 1);
        // The counter is missing and reads as 1, so it is raised straight to 9.
        ASSERT_EQ(RaiseEFileCounter(INI_KEY_ESP_NUMBER, 9), 1);
        // Reads inside a batch see the pending values, 5 + 1 here, although the file still holds
        // 5.
        EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 6u);
        EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 3u);
        EXPECT_EQ(Crudini("Batch_Number"), "0x00000005") << "nothing written before the flush";
        // The inner batch has already ended at this point, so this also proves that its end wrote
        // nothing.
        EXPECT_EQ(renames, 0);
        // Three counters changed in four calls, and all of them reach the file in one rename.
        ASSERT_EQ(batch.Flush(), 1);
        EXPECT_EQ(renames, 1);
        EXPECT_EQ(Crudini("Batch_Number"), "0x00000006");
        EXPECT_EQ(Crudini("Reception_Number"), "0x00000003");
        EXPECT_EQ(Crudini("ESP_Number"), "0x00000009");
        ASSERT_EQ(batch.Flush(), 1);
        EXPECT_EQ(renames, 1) << "nothing changed since";
        // This change is left unflushed on purpose: the destructor at the end of the block has to
        // write it.
        ASSERT_EQ(IncrementEFileCounter(INI_KEY_BATCH_NUMBER), 1);
    }
    EXPECT_EQ(renames, 2) << "the end of the batch writes what changed";
    EXPECT_EQ(Crudini("Batch_Number"), "0x00000007");
    int status = 0;
    EXPECT_EQ(ktest::RunCommand("crudini --get " + Path("efile.ini") + " Path Batch", &status),
              "batch\n");
    // A failed rewrite: Flush answers 0 and the counters read as the file holds them.
    SetRenameFunctionForTest([](const char*, const char*) { return false; });
    // This batch lives until the end of the test, so the real rename is put back before its
    // destructor runs.
    EFileCounterBatch failing;
    ASSERT_EQ(IncrementEFileCounter(INI_KEY_BATCH_NUMBER), 1);
    EXPECT_EQ(failing.Flush(), 0);
    SetRenameFunctionForTest(nullptr);
    // The failed flush dropped the pending 8. The batch is still open, yet the counter reads 7
    // again, as in the file, so a number that was never stored is not used further.
    EXPECT_EQ(ReadEFileCounter(INI_KEY_BATCH_NUMBER), 7u);
}

}  // namespace
