// The working directory of a batch test: efile.ini, the product's resource files, an empty
// batch.dbf, a Batch folder, a fixed clock, and client documents written by the fixture
// writer (tools/fixtures) from the descriptions in tests/efile/data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/batches/batchprogress.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "platform/toolkit/strlist.h"
#include "tests/efile/efiling_test_util.h"
#include "tools/fixtures/docfile.h"

namespace batchtest {

// A progress window that records what it was told and presses Cancel at a position.
class ScriptedProgress : public BatchProgress {
public:
    explicit ScriptedProgress(int32_t cancelAt = -1) : cancelAt_(cancelAt) {}
    void Open(const std::string& text, int32_t range) override {
        text_ = text;
        range_ = range;
        ++opened_;
    }
    void SetPosition(int32_t position) override { positions_.push_back(position); }
    bool IsCancelled() override { return !positions_.empty() && positions_.back() == cancelAt_; }
    void Close() override { ++closed_; }

    int32_t cancelAt_;
    std::string text_;
    int32_t range_ = 0;
    int opened_ = 0, closed_ = 0;
    std::vector<int32_t> positions_;
};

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

    // Writes the document of a description file into clients/<name>; its path.
    std::string Document(const std::string& description, const std::string& name) {
        return DocumentOf(testsupport::ReadFile(DataFile(description)), name);
    }

    // Writes the document of a description text into clients/<name>; its path.
    std::string DocumentOf(const std::string& description, const std::string& name) {
        const std::string path = Path("clients/" + name);
        std::string err;
        EXPECT_TRUE(fixtures::WriteDocFromDescription(description, path, &err)) << err;
        return path;
    }

    // The rows of batch.dbf as the outside reader sees them, one line each.
    std::string DbfRows() {
        const std::string script =
            "import dbfread\n"
            "for r in dbfread.DBF('" +
            Path(TABLE_BATCH) +
            "', load=True):\n"
            "    print('|'.join(str(r[f]) for f in ('BATCH_NAME','NOGS','NOGSL','NOST',\n"
            "        'NAME','PATH','DATE','TIME','CRYPTED')))\n";
        Write("rows.py", script);
        int status = 0;
        const std::string out =
            ktest::RunCommand("/usr/bin/python3 " + Path("rows.py") + " 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    std::string Row(const char* batch, int nost, const char* name) {
        return std::string(batch) + "|0|1|" + std::to_string(nost) + "|" + name + "|" +
               Path("clients/") + "|19960314|45296|0\n";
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
