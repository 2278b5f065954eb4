// The sample workspace as the build made it: laid out where the program looks, every client
// document readable by the program's own reader and eligible for filing, the nine tables
// empty, and the settings the program reads at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "kernel/kini.h"
#include "kernel/kprofile.h"
#include "main/document.h"
#include "platform/dos/dospath.h"

namespace {

// These tests inspect the built sample workspace in place and read it without making a copy. Two
// roots serve them all: the outer folder holds the two Q7K ini files and temp, and its efile
// folder holds the tables, client documents and efile.ini. Relative paths found in the settings
// are joined to the efile folder.
const std::string kWorkspace = std::string(TAX_BINARY_DIR) + "/samples/workspace";
const std::string kWork = kWorkspace + "/efile";

TEST(e2e_SampleWorkspace, LayoutWhereTheProgramLooks) {
    for (const char* file : {"Q7K_SYS.ini", "Q7K_USR.ini"})
        EXPECT_TRUE(std::filesystem::is_regular_file(kWorkspace + "/" + file)) << file;
    for (const char* dir : {"temp", "efile/Batch", "efile/Received", "efile/Clients", "efile/help"})
        EXPECT_TRUE(std::filesystem::is_directory(kWorkspace + "/" + dir)) << dir;
    for (const char* file : {"efile.ini", "frms.db", "datapac.tel", "resource/efile.rse",
                             "resource/efile.rsf", "help/efile.en.html", "help/efile.fr.html"})
        EXPECT_TRUE(std::filesystem::is_regular_file(kWork + "/" + file)) << file;
}

TEST(e2e_SampleWorkspace, SettingsOfTheStartUp) {
    const std::string ini = kWork + "/efile.ini";
    KString value;
    ASSERT_TRUE(ReadIniString(INI_SECTION_RESOURCES, 0, value, ini.c_str()));
    EXPECT_STREQ(static_cast<const char*>(value), "efile.rse");
    // Entry 1 must be absent: the resource list holds efile.rse alone.
    EXPECT_FALSE(ReadIniString(INI_SECTION_RESOURCES, 1, value, ini.c_str()));
    // ASSERT stops at a key that can't be read, because value would still hold the previous key's
    // folder.
    for (int key : {INI_KEY_CLIENTS, INI_KEY_BATCH, INI_KEY_RECEIVED, INI_KEY_RESOURCES}) {
        ASSERT_TRUE(ReadIniString(INI_SECTION_PATH, key, value, ini.c_str())) << key;
        EXPECT_TRUE(dos::IsDirectory(kWork + "/" + static_cast<const char*>(value))) << key;
    }
    const std::string sys = kWorkspace + "/Q7K_SYS.ini";
    ASSERT_TRUE(ReadIniString(INI_SECTION_PATH, INI_KEY_TEMPFILES, value, sys.c_str()));
    // The temp path is resolved against efile, although Q7K_SYS.ini lies one level above it.
    EXPECT_TRUE(dos::IsDirectory(kWork + "/" + static_cast<const char*>(value)));
    // Starts at -1 so that the 0 expected below can only come from the file.
    int16_t french = -1;
    const std::string usr = kWorkspace + "/Q7K_USR.ini";
    ASSERT_TRUE(ReadIniInt(INI_SECTION_APPLICATION, INI_KEY_USE_FRENCH, &french, usr.c_str()));
    EXPECT_EQ(french, 0);
}

TEST(e2e_SampleWorkspace, ClientDocumentsOfThisYearReadyToFile) {
    SetKernelProgram(KProgram::Sendora);
    int count = 0;
    std::set<uint32_t> sins;
    for (const auto& entry : std::filesystem::directory_iterator(kWork + "/Clients")) {
        // A stray file of another extension in Clients ends the test here.
        ASSERT_EQ(entry.path().extension(), ".95") << entry.path();
        KDocReadContext doc;
        doc.frmsDbPath = kWork + "/frms.db";
        ASSERT_EQ(ReadDocument(doc, entry.path().c_str()), 1) << entry.path();
        EXPECT_EQ(doc.header.wYear, 1995);
        EXPECT_EQ(doc.header.wVersion, 105);
        EXPECT_EQ(doc.header.bFederalStatus, 1) << entry.path();
        ASSERT_NE(doc.pDatabase, nullptr);
        sins.insert(doc.header.dwSin);
        ++count;
    }
    // The batch tests need at least three documents to choose from.
    EXPECT_GE(count, 3);
    // The set drops duplicates, so the sizes agree only when every dwSin differs: three documents
    // with two alike give 2 against 3.
    EXPECT_EQ(sins.size(), static_cast<size_t>(count));
}

TEST(e2e_SampleWorkspace, NineEmptyTables) {
    for (const TableSchema& schema : BookTables()) {
        DbfTable table;
        const std::string path = kWork + "/" + schema.name;
        ASSERT_EQ(table.Open(path.c_str()), 1) << schema.name;
        // The batch tests compare whole row counts with the documents chosen, so a leftover row
        // would break them.
        EXPECT_EQ(table.GetRecordCount(), 0u) << schema.name;
    }
}

}  // namespace
