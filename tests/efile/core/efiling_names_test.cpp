// File kinds by name, name parts, and the names made from counters.

#include <gtest/gtest.h>

#include <cstring>

#include "efile/core/counters.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "tests/efile/efiling_test_util.h"

namespace {

TEST(efile_FileNamePart, SplitsAtBackslashSlashAndColon) {
    struct Case {
        const char* path;
        const char* part;
    } cases[] = {
        {"C:\\TAX\\BATCH\\F0000001.PRO", "F0000001.PRO"},
        {"C:F0000001.PRO", "F0000001.PRO"},
        {"/srv/tax/batch/f0000001.pro", "f0000001.pro"},
        {"batch/sub\\R0000001.ACK", "R0000001.ACK"},
        {"C:\\TAX/mixed/S0000001.EDI", "S0000001.EDI"},
        {"F0000001.PRO", "F0000001.PRO"},
        {"C:\\TAX\\", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetFileNamePart(c.path), c.part) << c.path;
}

TEST(efile_FileTypeFromName, EveryKindInEitherCaseAndWithEitherSeparator) {
    struct Case {
        const char* name;
        uint16_t kind;
    } cases[] = {
        {"F0000001.EDI", FILE_FEDERAL_X12},
        {"F0000001.PRO", FILE_FEDERAL_FIXED},
        {"F0000001.997", FILE_X12_997},
        {"Q0000001.EDI", FILE_QUEBEC_X12},
        {"S0000001.EDI", FILE_SEND_X12},
        {"S0000001.PRO", FILE_SEND_FIXED},
        {"O0000001.OTR", FILE_OTHER},
        {"O0000001.ESP", FILE_ESP},
        {"R0000001.ACK", FILE_ACKNOWLEDGMENT},
        {"R0000001.151", FILE_X12_151},
        {"R0000001.997", FILE_X12_997},
        {"R0000001.EER", FILE_ENCRYPTION_ERROR},
        {"R0000001.E_M", FILE_NETWORK_STATUS},
        {"R0000001.NEW", FILE_NEWS},
        {"R0000001.STA", FILE_STATISTICS},
        {"R0000001.TSR", FILE_TRANSMISSION_STATUS},
        {"R0000001.T_I", FILE_RETURN_STATUS},
        {"R0000001.UNK", FILE_UNKNOWN},
        // Letters and extensions without regard to case; digits and point never looked at.
        {"f0000012.Pro", FILE_FEDERAL_FIXED},
        {"r0000001.t_i", FILE_RETURN_STATUS},
        {"oABCDEFGxesp", FILE_ESP},
        // Unknown: other lengths, letters, pairs.
        {"F0000012.PRO.BAK", FILE_UNKNOWN},
        {"F12.PRO", FILE_UNKNOWN},
        {"F00000012.PRO", FILE_UNKNOWN},
        {"X0000001.EDI", FILE_UNKNOWN},
        {"Q0000001.PRO", FILE_UNKNOWN},
        {"R0000001.EDI", FILE_UNKNOWN},
        {"F0000001.ACK", FILE_UNKNOWN},
        {"", FILE_UNKNOWN},
    };
    for (const Case& c : cases) {
        for (const char* dir : {"", "C:\\TAX\\BATCH\\", "/srv/tax/batch/", "D:", "a/b\\"}) {
            const std::string path = std::string(dir) + c.name;
            EXPECT_EQ(GetFileTypeFromName(path.c_str()), c.kind) << path;
        }
    }
}

class efile_Names : public efiletest::WorkDirTest {};

TEST_F(efile_Names, DirectoriesFromEfileIni) {
    KString path;
    // No efile.ini: the name alone (the working directory).
    ASSERT_EQ(MakeBatchFileName(FILE_FEDERAL_FIXED, path, 1), 1);
    EXPECT_STREQ(path, "F0000001.PRO");
    ASSERT_EQ(MakeReceivedFileName(FILE_ACKNOWLEDGMENT, path, 12), 1);
    EXPECT_STREQ(path, "R0000012.ACK");

    WriteEfileIni({"[Path]", "Batch=C:\\TAX\\BATCH", "Received=/srv/tax/received/"});
    ASSERT_EQ(MakeBatchFileName(FILE_ESP, path, 7), 1);
    EXPECT_STREQ(path, "C:\\TAX\\BATCH\\O0000007.ESP");
    ASSERT_EQ(MakeReceivedFileName(FILE_STATISTICS, path, 3), 1);
    EXPECT_STREQ(path, "/srv/tax/received/R0000003.STA");

    KString name("R0000009.TSR");
    GetReceivedFilePath(name);
    EXPECT_STREQ(name, "/srv/tax/received/R0000009.TSR");
    KString batch("F0000002.PRO");
    GetBatchFilePath(batch);
    EXPECT_STREQ(batch, "C:\\TAX\\BATCH\\F0000002.PRO");
}

TEST_F(efile_Names, EveryNameClassifiesAsItsKind) {
    WriteEfileIni({"[Path]", "Batch=C:\\TAX\\BATCH\\", "Received=received"});
    KString path;
    for (uint16_t kind : {0, 1, 2, 3, 4, 6, 9, 23}) {
        ASSERT_EQ(MakeBatchFileName(kind, path, 4711), 1) << kind;
        EXPECT_EQ(GetFileTypeFromName(path), kind) << path;
        EXPECT_EQ(std::strlen(GetFileNamePart(path)), 12u);
    }
    for (uint16_t kind : {7, 8, 9, 10, 11, 12, 20, 21, 22, 24}) {
        ASSERT_EQ(MakeReceivedFileName(kind, path, 4711), 1) << kind;
        EXPECT_EQ(GetFileTypeFromName(path), kind) << path;
        EXPECT_EQ(std::strncmp(path, "received\\R0004711.", 18), 0) << path;
    }
    // A kind without a batch name makes none; a received kind without an extension gets none.
    EXPECT_EQ(MakeBatchFileName(FILE_ACKNOWLEDGMENT, path, 1), 0);
    EXPECT_STREQ(path, "");
    ASSERT_EQ(MakeReceivedFileName(FILE_TAX_LETTER, path, 5), 1);
    EXPECT_STREQ(path, "received\\R0000005");
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_Names, CounterBeyondSevenDigitsIsRefused) {
    KString path("old");
    ASSERT_EQ(MakeBatchFileName(FILE_FEDERAL_X12, path, 9999999), 1);
    EXPECT_STREQ(path, "F9999999.EDI");
    EXPECT_EQ(MakeBatchFileName(FILE_FEDERAL_X12, path, 10000000), 0);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(MakeReceivedFileName(FILE_ACKNOWLEDGMENT, path, 0xFFFFFFFFu), 0);
    ASSERT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_COUNTER_TOO_LARGE, MSG_COUNTER_TOO_LARGE}));
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{uint32_t{10000000}}));
}

TEST_F(efile_Names, NamesFromTheBatchCounter) {
    KString path;
    ASSERT_EQ(MakeBatchFileName(FILE_FEDERAL_FIXED, path, ReadEFileCounter(INI_KEY_BATCH_NUMBER)),
              1);
    EXPECT_STREQ(path, "F0000001.PRO");
    WriteEfileIni({"[EFile]", "Batch_Number=0x0098967F"});
    ASSERT_EQ(MakeBatchFileName(FILE_SEND_FIXED, path, ReadEFileCounter(INI_KEY_BATCH_NUMBER)), 1);
    EXPECT_STREQ(path, "S9999999.PRO");
    ASSERT_EQ(IncrementEFileCounter(INI_KEY_BATCH_NUMBER), 1);
    EXPECT_EQ(MakeBatchFileName(FILE_SEND_FIXED, path, ReadEFileCounter(INI_KEY_BATCH_NUMBER)), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_COUNTER_TOO_LARGE}));
}

}  // namespace
