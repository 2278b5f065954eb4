// The Federal and Send batch builders over client documents written by the fixture writer:
// golden batch files, the batch.dbf rows read back by an outside reader, and the failures
// that must leave nothing behind.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "efile/batches/batchbuild.h"
#include "efile/batches/batchmsg.h"
#include "efile/batches/batchprogress.h"
#include "efile/core/efilemsg.h"
#include "efile/tables/tables.h"
#include "kernel/kfile.h"
#include "tests/efile/batches/batch_build_util.h"

namespace {

using batchtest::DataFile;
using batchtest::ScriptedProgress;

// The golden files are written by hand-checked runs; BATCH_UPDATE_GOLDEN=1 rewrites them.
void ExpectGolden(const std::string& actual, const std::string& golden) {
    if (std::getenv("BATCH_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(testsupport::WriteFile(DataFile(golden), actual));
    }
    const std::string expected = testsupport::ReadFile(DataFile(golden));
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(actual, expected) << golden;
}

class efile_BatchBuild : public batchtest::BatchDirTest {
protected:
    // Builds into batch/<name>; the builder's result.
    int Build(bool federal, tk::StringList& list, const std::string& name, BatchProgress* progress,
              std::vector<int32_t>* rows = nullptr) {
        KTextFile stream(Path("batch/" + name).c_str(), KVios::out);
        EXPECT_TRUE(stream.good());
        const int ok = federal ? BuildFederalProBatch(stream, list, progress, rows)
                               : BuildSendProBatch(stream, list, progress, rows);
        stream.Close();
        return ok;
    }
};

TEST_F(efile_BatchBuild, FederalBatchOfThreeReturns) {
    tk::StringList list = ThreeReturns();
    ScriptedProgress progress;
    std::vector<int32_t> rows;
    ASSERT_EQ(Build(true, list, "F0000001.PRO", &progress, &rows), 1);
    EXPECT_TRUE(reporter_.entries().empty());

    const std::string batch = Read("batch/F0000001.PRO");
    ExpectGolden(batch, "batch_federal.pro");
    // Records 01, three 02, two 03, 99; the trailer counts 3, 2 and 5.
    EXPECT_EQ(batch.substr(batch.size() - 20), "001899000300020005\r\n");

    EXPECT_EQ(progress.text_, "Federal batch");
    EXPECT_EQ(progress.range_, 30);
    EXPECT_EQ(progress.positions_, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(progress.closed_, 1);

    // Sequence numbers ride in the list; the rows name the batch and every document.
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(2)->data, 3);
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(DbfRows(), Row("F0000001.PRO", 1, "smith.95") +
                             Row("F0000001.PRO", 2, "tremblay.95") +
                             Row("F0000001.PRO", 3, "nguyen.95"));
}

TEST_F(efile_BatchBuild, SendBatch) {
    tk::StringList list = ThreeReturns();
    ScriptedProgress progress;
    ASSERT_EQ(Build(false, list, "s0000002.pro", &progress), 1);
    EXPECT_TRUE(reporter_.entries().empty());
    ExpectGolden(Read("batch/s0000002.pro"), "batch_send.pro");
    EXPECT_EQ(progress.text_, "Send batch");
    // BATCH_NAME is the name part upper-cased.
    EXPECT_EQ(DbfRows(), Row("S0000002.PRO", 1, "smith.95") +
                             Row("S0000002.PRO", 2, "tremblay.95") +
                             Row("S0000002.PRO", 3, "nguyen.95"));
}

TEST_F(efile_BatchBuild, Destination18PrefixAndCode) {
    // A resource file of our own with destination 18 and its prefix XY.
    UseResourceSource(R"(
record 30010 18 { u16 3 2 1184 1185 }
record 30010 1184 { u16 11 11 2 text "XY" }
record 30010 1185 { u16 12 12 5 text "P9999" }
string 30015 1 "Federal batch"
string 30015 4 "Send batch"
)");
    WriteEfileIni({"[EFile]", "Federal_Dest=18", "Transmission_Type=132"});
    tk::StringList list = ThreeReturns();
    NoBatchProgress none;
    ASSERT_EQ(Build(true, list, "F0000003.PRO", &none), 1) << reporter_.MessageIds().size();
    const std::string batch = Read("batch/F0000003.PRO");
    // Header: Federal, production, the destination's transmitter code.
    EXPECT_EQ(batch.substr(0, 13), "01000101P9999");  // Federal, production
    // Record 02 of the first return: "T1234", "XY", the base-32 code of 123456782.
    const size_t at02 = 102;
    EXPECT_EQ(batch.substr(at02 + 4, 2), "02");
    EXPECT_EQ(batch.substr(at02 + 6, 13), "T1234XY3NRK8E");

    // Send: record 04 codes element 27 of form 1.
    list = ThreeReturns();
    ASSERT_EQ(Build(false, list, "S0000004.PRO", &none), 1);
    const std::string send = Read("batch/S0000004.PRO");
    EXPECT_EQ(send.substr(102 + 6, 13), "S1234XY3NRK8E");

    // A prefix that is not two characters long refuses the batch.
    UseResourceSource(R"(
record 30010 18 { u16 3 1 1184 }
record 30010 1184 { u16 11 11 2 zeros 2 }
)");
    list = ThreeReturns();
    EXPECT_EQ(Build(true, list, "F0000005.PRO", &none), 0);
    EXPECT_EQ(reporter_.MessageIds().back(), MSG_SETTING_MISSING);
}

TEST_F(efile_BatchBuild, SettingsThatRefuseTheBatch) {
    struct Case {
        std::initializer_list<const char*> ini;
        uint16_t message;
    } cases[] = {
        {{"[EFile]", "Federal_Dest=11"}, MSG_SETTING_MISSING},  // no Transmission_Type
        {{"[EFile]", "Federal_Dest=11", "Transmission_Type=134"}, MSG_SETTING_MISSING},
        {{"[EFile]", "Transmission_Type=133"}, MSG_SETTING_MISSING},  // no Federal_Dest
        {{"[EFile]", "Federal_Dest=0", "Transmission_Type=133"}, MSG_SETTING_MISSING},
    };
    for (const Case& c : cases) {
        WriteEfileIni(c.ini);
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        ScriptedProgress progress;
        EXPECT_EQ(Build(true, list, "F0000001.PRO", &progress), 0);
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{c.message});
        EXPECT_EQ(progress.opened_, 0);
        EXPECT_EQ(Read("batch/F0000001.PRO"), "");
    }
    EXPECT_EQ(DbfRows(), "");
}

TEST_F(efile_BatchBuild, FailuresPartWayLeaveNoRows) {
    // The third return lacks form 6: message 23 with its path, the window closed.
    {
        tk::StringList list = ThreeReturns();
        const std::string bad = DocumentOf("version 105\nform toasaa\n", "noform6.95");
        tk::StringList withBad;
        withBad.Add(list.At(0)->text);
        withBad.Add(list.At(1)->text);
        withBad.Add(bad);
        ScriptedProgress progress;
        EXPECT_EQ(Build(true, withBad, "F0000001.PRO", &progress), 0);
        ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_READ_ERROR});
        EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{bad});
        EXPECT_EQ(progress.closed_, 1);
        EXPECT_EQ(withBad.At(0)->data, 0);  // the list is left as it was
    }
    // Cancel after the second return.
    {
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        ScriptedProgress progress(20);
        EXPECT_EQ(Build(true, list, "F0000001.PRO", &progress), 0);
        EXPECT_TRUE(reporter_.entries().empty());
        EXPECT_EQ(progress.positions_, (std::vector<int32_t>{10, 20}));
        EXPECT_EQ(progress.closed_, 1);
    }
    // A path longer than 80 characters.
    {
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        list.Add(std::string(81, 'a'));
        NoBatchProgress none;
        EXPECT_EQ(Build(false, list, "S0000001.PRO", &none), 0);
        ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_PATH_TOO_LONG});
        EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{80});
    }
    EXPECT_EQ(DbfRows(), "");
}

TEST_F(efile_BatchBuild, ARowFailingAtTheThirdReturnAppendsNoRow) {
    // A batch.dbf whose NOST holds two digits: the third return's number 103 does not fit.
    std::filesystem::remove(Path(TABLE_BATCH));
    std::vector<TableField> fields(FindTableSchema(TABLE_BATCH)->fields.begin(),
                                   FindTableSchema(TABLE_BATCH)->fields.end());
    for (TableField& f : fields)
        if (std::string(f.name) == FIELD_NOST)
            f.length = 2;
    ASSERT_EQ(CreateTable(TableSchema{TABLE_BATCH, fields}, Path(TABLE_BATCH)), 1);
    DocumentOf("version 105\nform toasaa\nform toaefs\n  copy 1\n    3 S \"T123400000103\"\n",
               "third.95");

    const std::string before = Read(TABLE_BATCH);

    tk::StringList list = ThreeReturns();
    tk::StringList three;
    three.Add(list.At(0)->text);
    three.Add(list.At(1)->text);
    three.Add(Path("clients/third.95"));
    NoBatchProgress none;
    EXPECT_EQ(Build(true, three, "F0000001.PRO", &none), 0);
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_TABLE_WRITE});
    EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{"batch.dbf"});
    // The rows are written together once all are filled: the table is as it was.
    EXPECT_EQ(DbfRows(), "");
    EXPECT_EQ(Read(TABLE_BATCH), before);
}

TEST(efile_BatchSequence, NumberFromTheSixthCharacter) {
    struct Case {
        const char* id;
        int32_t nost;
    } cases[] = {
        {"T123400000042", 42}, {"T1234000000421234", 42}, {"T1234", 0},
        {"T12345", 5},         {"T1234ABC", 0},           {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReturnSequenceNumber(c.id), c.nost) << c.id;
    EXPECT_EQ(ClientFileDirectory("C:\\CLIENTS\\A.95"), "C:\\CLIENTS\\");
    EXPECT_EQ(ClientFileDirectory("/srv/clients/a.95"), "/srv/clients/");
    EXPECT_EQ(ClientFileDirectory("C:A.95"), "C:");
    EXPECT_EQ(ClientFileDirectory("a.95"), "");
}

}  // namespace
