// The working directory of a batch test: efile.ini, the product's resource files, an empty
// batch.dbf, a Batch folder, a fixed clock, and client documents written by the fixture
// writer (tools/clientdoc) from the descriptions in tests/efile/data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/tables.h"
#include "kernel/kclock.h"
#include "platform/toolkit/strlist.h"
#include "tests/efile/efiling_test_util.h"

namespace batchtest {

inline std::string DataFile(const std::string& name) {
    return std::string(TAX_TEST_DATA) + "/" + name;
}

class BatchDirTest : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        UseProductResources();
        WriteEfileIni(
            {"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=11", "Transmission_Type=133"});
        std::filesystem::create_directory(Path("batch"));
        std::filesystem::create_directory(Path("clients"));
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), Path(TABLE_BATCH)), 1);
        KClockTime fixed;
        fixed.year = 1996;
        fixed.month = 3;
        fixed.day = 14;
        fixed.seconds = 45296;  // 12:34:56
        KSetClock(&fixed);
    }
    void TearDown() override { KSetClock(nullptr); }

    // Writes the document of a description into clients/<name>; its path.
    std::string Document(const std::string& description, const std::string& name) {
        const std::string path = Path("clients/" + name);
        int status = 0;
        const std::string out =
            ktest::RunCommand(std::string(TAX_BINARY_DIR) + "/tools/clientdoc/clientdoc write " +
                                  DataFile(description) + " " + path + " 2>&1",
                              &status);
        EXPECT_EQ(status, 0) << out;
        return path;
    }

    // The three returns of the golden Federal batch, in batch order.
    tk::StringList ThreeReturns() {
        tk::StringList list;
        list.Add(Document("batch_return1.txt", "smith.95"));
        list.Add(Document("batch_return2.txt", "tremblay.95"));
        list.Add(Document("batch_return3.txt", "nguyen.95"));
        return list;
    }
};

}  // namespace batchtest
