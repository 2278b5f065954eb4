// A run over several received files, whose tables are held from one file to the next, leaves
// the tables byte for byte as the same files processed one by one with tables of their own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "efile/received/process.h"
#include "efile/tables/tables.h"
#include "tests/efile/receive_test_util.h"

namespace {

using receivetest::Header;
using receivetest::Record;
using testsupport::ReadBytes;

class efile_ReceiveHeldRun : public receivetest::ReceiveTest {
protected:
    // The nine tables' bytes, the Batch and Received folders.
    std::vector<testsupport::Bytes> Tables() {
        std::vector<testsupport::Bytes> out;
        for (const TableSchema& s : BookTables())
            out.push_back(ReadBytes(Path(s.name)));
        return out;
    }
    void Restart() {
        TearDown();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(e.path());
        SetUp();
        EarlierTransmissions();
    }
};

// An acknowledgment of group 9, each return accepted.
std::string AckOfGroup9() {
    std::string out = Record(137, {{4, "01"}, {28, "0000000009"}, {71, "0000"}});
    for (const char* nost : {"00000001", "00000002"})
        out += Record(88, {{4, "05"}, {6, "12345"}, {11, nost}});
    return out + Record(6, {{4, "99"}});
}

// A 997 rejecting group 10 (whose documents are then marked rejected through batch.dbf).
std::string Rejecting997() {
    return "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    *030305*1407*U*"
           "00300*000000051*0*T*:\rGS*FA*REVCAN*TRANSMITTER*030305*1407*61*X*003041\r"
           "ST*997*0001\rAK1*TF*10\rAK2*813*0001\rAK5*A\rAK2*813*0002\rAK5*R\rAK9*R*2*2*1\r"
           "SE*8*0001\rGE*1*61\rIEA*1*000000051\r";
}

TEST_F(efile_ReceiveHeldRun, LeavesTheTablesOfFilesProcessedAlone) {
    using Processor = int (*)(const char*);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.ack", AckOfGroup9()},
        {"b.tsr", Header(68, {{0, "01"}, {22, "0000000012"}, {62, "00"}})},
        {"c.151", receivetest::Make151("REVCAN", 31, 41, 10, 6, {{1, true}, {2, false}})},
        {"d.997", Rejecting997()},
        {"e.eer", Header(56, {{0, "A1"}, {22, "0000000009"}})},
        {"f.151", receivetest::Make151("REVCAN", 32, 42, 11, 7, {{1, true}})},
    };
    const Processor processors[] = {ProcessAckFile, ProcessTsrFile, Process151File,
                                    Process997File, ProcessEerFile, Process151File};

    Restart();
    for (size_t i = 0; i < files.size(); ++i) {
        Write("download/" + files[i].first, files[i].second);
        EXPECT_EQ(processors[i](Path("download/" + files[i].first).c_str()), 1) << files[i].first;
    }
    const auto alone = Tables();
    const std::string aloneBatch = Folder("batch"), aloneReceived = Folder("received");
    const auto aloneMessages = reporter_.MessageIds();
    // Every file was applied and stored under its transmission's number.
    EXPECT_EQ(aloneReceived,
              "R0000007.ACK R0000007.EER R0000008.151 R0000008.997 R0000009.151 R0000010.TSR");

    Restart();
    reporter_.Clear();
    Receive(files);
    EXPECT_EQ(reporter_.MessageIds(), aloneMessages);
    EXPECT_EQ(Folder("batch"), aloneBatch);
    EXPECT_EQ(Folder("received"), aloneReceived);
    const auto run = Tables();
    for (size_t i = 0; i < run.size(); ++i)
        EXPECT_EQ(run[i], alone[i]) << BookTables()[i].name;
}

}  // namespace
