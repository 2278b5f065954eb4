// The processing of received files beyond single files: the confinement of FILERECV.INI's
// paths, several files in one exchange, the received.dbf row, and the 151's answer on paths
// that do not end in a stored 151.

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/efilemsg.h"
#include "efile/received/heldreceived.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/received/receivedpath.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "kernel/kini.h"
#include "tests/efile/receive_test_util.h"
#include "tools/netpeer/core/interchange151.h"

namespace {

using receivetest::Header;

class efile_ReceivePaths : public receivetest::ReceiveTest {};

TEST_F(efile_ReceivePaths, OnlyRegularFilesDirectlyInTheDownloadFolder) {
    Write("download/IN.ACK", "x");
    Write("outside.ack", "x");
    std::filesystem::create_directory(Path("download/sub"));
    Write("download/sub/deep.ack", "x");
    ASSERT_EQ(symlink(Path("outside.ack").c_str(), Path("download/link.ack").c_str()), 0);
    ASSERT_EQ(symlink(Path("download/sub").c_str(), Path("download/sublink").c_str()), 0);
    const struct {
        std::string path;
        int in;
    } cases[] = {
        {Path("download/IN.ACK"), 1},
        {Path("download/in.ack"), 1},  // found without regard to case
        {"download\\IN.ACK", 1},       // relative, DOS separators
        {Path("download") + "\\IN.ACK", 1},
        {Path("outside.ack"), 0},                // beside the folder
        {Path("download/../outside.ack"), 0},    // climbs out
        {Path("download/./IN.ACK"), 0},          // a dot component
        {Path("download/sub/deep.ack"), 0},      // a subfolder
        {Path("download/sublink/deep.ack"), 0},  // through a link to a subfolder
        {Path("download/link.ack"), 0},          // a link out of the folder
        {Path("download/sub"), 0},               // a folder
        {Path("download/missing.ack"), 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInDownloadFolder(c.path.c_str()), c.in) << c.path;
    // Without a download folder nothing passes.
    SetDownloadDirectory(Path("nowhere"));
    EXPECT_EQ(IsInDownloadFolder(Path("download/IN.ACK").c_str()), 0);
}

TEST_F(efile_ReceivePaths, RefusedEntriesAreReportedAndLeftInPlace) {
    Write("outside.txt", "Hello\r\n");
    ASSERT_EQ(symlink(Path("outside.txt").c_str(), Path("download/link.txt").c_str()), 0);
    Receive({{"in.txt", "Hello\r\n"}},
            {Path("download/in.txt"), Path("download/../outside.txt"), Path("download/link.txt")});
    EXPECT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_RECEIVED_OUTSIDE, MSG_RECEIVED_OUTSIDE}));
    EXPECT_EQ(reporter_.entries()[0].args,
              (KFormatArgs{Path("download/../outside.txt"), Path("download")}));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    EXPECT_EQ(Read("outside.txt"), "Hello\r\n");
    EXPECT_EQ(Folder("download"), "link.txt");
}

// Each entry of FILERECV.INI that cannot be processed has its own message, and the entries
// after it are processed: lines of any length are read whole.
TEST_F(efile_ReceivePaths, EveryRefusedEntryHasItsOwnMessage) {
    const std::string longName = std::string(240, 'n') + ".txt";
    const std::string tooLong = Path("download/") + std::string(PATH_MAX, 'd') + "/X.TXT";
    Write("download/a.txt", "first\r\n");
    Write("download/" + longName, "long\r\n");
    Write("download/c.txt", "last\r\n");
    const struct {
        std::string entry;
        uint16_t message;  // 0: processed
        KFormatArgs args;
    } cases[] = {
        {Path("download/a.txt"), 0, {}},
        {"", MSG_RECEIVED_EMPTY_ENTRY, {2, "FILERECV.INI"}},
        {"   ", MSG_RECEIVED_EMPTY_ENTRY, {3, "FILERECV.INI"}},
        {Path("download/a.txt"), MSG_RECEIVED_TWICE, {Path("download/a.txt"), "FILERECV.INI"}},
        {Path("download/../download/A.TXT"),
         MSG_RECEIVED_TWICE,
         {Path("download/../download/A.TXT"), "FILERECV.INI"}},
        {Path("download/gone.txt"),
         MSG_RECEIVED_MISSING,
         {Path("download/gone.txt"), "FILERECV.INI"}},
        {tooLong, MSG_RECEIVED_PATH_TOO_LONG, {"FILERECV.INI", PATH_MAX - 1, "X.TXT"}},
        {Path("download/" + longName), 0, {}},
        {Path("download/c.txt"), 0, {}},
    };
    std::string ini = "[FileReceived]\r\n";
    std::vector<uint16_t> messages;
    std::vector<KFormatArgs> args;
    int n = 0;
    for (const auto& c : cases) {
        ini += std::to_string(++n) + "=" + c.entry + "\r\n";
        if (c.message != 0) {
            messages.push_back(c.message);
            args.push_back(c.args);
        }
    }
    Write("FILERECV.INI", ini);
    ProcessReceivedFiles();
    ASSERT_EQ(reporter_.MessageIds(), messages);
    for (size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(reporter_.entries()[i].args, args[i]) << i;
    EXPECT_EQ(Folder("download"), "");
    EXPECT_EQ(Folder("received"), "R0000005.UNK R0000006.UNK R0000007.UNK");
    EXPECT_EQ(Read("received/R0000006.UNK"), "long\r\n");
}

// What an interrupted exchange left in the download folder is processed at the next one, in
// name order; what is not a file of the folder stays, with its message.
TEST_F(efile_ReceivePaths, LeftoversOfAnEarlierExchange) {
    Write("download/b.txt", "second\r\n");
    Write("download/a.txt", "first\r\n");
    Write("outside.txt", "x");
    std::filesystem::create_directory(Path("download/sub"));
    ASSERT_EQ(symlink(Path("outside.txt").c_str(), Path("download/link.txt").c_str()), 0);
    ProcessLeftoverDownloads();
    EXPECT_EQ(reporter_.MessageIds(),
              (std::vector<uint16_t>{MSG_LEFTOVER_NOT_PROCESSED, MSG_LEFTOVER_NOT_PROCESSED}));
    EXPECT_EQ(Folder("download"), "link.txt sub");
    EXPECT_EQ(Read("received/R0000005.UNK"), "first\r\n");
    EXPECT_EQ(Read("received/R0000006.UNK"), "second\r\n");
}

class efile_ReceiveExchange : public receivetest::ReceiveTest {};

TEST_F(efile_ReceiveExchange, SeveralFilesInListOrder) {
    Receive({{"1.sta", Header(33, {{0, "HR9"}, {10, "first"}})},
             {"2.new", Header(60, {{0, "0104"}, {6, "00"}})},
             {"3.txt", Header(60, {{0, "00"}, {47, "SAMPLE"}})},
             {"4.txt", "something else\r\n"},
             {"5.sta", Header(33, {{0, "HR9"}, {10, "second"}})},
             {"6.sta", Header(33, {{0, "HR8"}})}});
    EXPECT_TRUE(reporter_.entries().empty());
    // The sample is gone and booked nowhere; the second HR9 replaced the first.
    EXPECT_EQ(Folder("download"), "");
    EXPECT_EQ(Folder("received"), "R0000000.STA R0000001.STA R0000006.NEW R0000007.UNK");
    EXPECT_EQ(Read("received/R0000000.STA").substr(10, 6), "second");
    EXPECT_EQ(Dump(), receivetest::RenderRows(receivetest::ParseRows(R"(
        received NOTRANSMIT=0 NORECEIVED=5 BATCH_NAME=R0000000.STA
        received NOTRANSMIT=0 NORECEIVED=6 BATCH_NAME=R0000006.NEW
        received NOTRANSMIT=0 NORECEIVED=7 BATCH_NAME=R0000007.UNK
        received NOTRANSMIT=0 NORECEIVED=8 BATCH_NAME=R0000000.STA
        received NOTRANSMIT=0 NORECEIVED=9 BATCH_NAME=R0000001.STA)")));
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 10u);
}

// The tables a run holds open: what a processor wrote is in the file once it is done, as after
// a close; a row another writer appends in between, and a table replaced under its name, are
// seen by the next processor; a second user of a table in use has a table of its own.
TEST_F(efile_ReceiveExchange, HeldTablesFollowTheFilesOnDisk) {
    AddRows(receivetest::ParseRows("tgs NOGS=7 NOISA=1"));
    auto value = [&](int32_t nogs, const char* field) {
        DbfTable t;
        int32_t v = -1;
        EXPECT_EQ(t.Open(Path(TABLE_TGS).c_str()), 1);
        if (FindRecordByLong(t, FIELD_NOGS, nogs, true)) {
            EXPECT_EQ(t.GetField(field, v), 1);
        }
        t.Close();
        return v;
    };
    // One processor: the row of that group gets the field set to 1.
    auto mark = [](int32_t nogs, const char* field, uint32_t rows) {
        ProcessTables tables;
        ASSERT_EQ(tables.Open({TABLE_TGS}), 1);
        EXPECT_EQ(tables[TABLE_TGS].GetRecordCount(), rows);
        ASSERT_EQ(FindRecordByLong(tables[TABLE_TGS], FIELD_NOGS, nogs, true), 1);
        ASSERT_EQ(tables[TABLE_TGS].PutLong(field, 1), 1);
        ProcessTables second;
        ASSERT_EQ(second.Open({TABLE_TGS}), 1);
        EXPECT_NE(&second[TABLE_TGS], &tables[TABLE_TGS]);
        ASSERT_EQ(second.Close(), 1);
        ASSERT_EQ(tables.Close(), 1);
    };
    HeldTables held;
    mark(7, FIELD_ACKREC, 1);
    EXPECT_EQ(value(7, FIELD_ACKREC), 1);

    AddRows(receivetest::ParseRows("tgs NOGS=8 NOISA=2"));
    mark(8, FIELD_ACKANSWER, 2);
    EXPECT_EQ(value(8, FIELD_ACKANSWER), 1);

    ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_TGS), Path(TABLE_TGS)), 1);
    AddRows(receivetest::ParseRows("tgs NOGS=9 NOISA=3"));
    mark(9, FIELD_ACKREC, 1);
    EXPECT_EQ(value(9, FIELD_ACKREC), 1);
    EXPECT_EQ(value(7, FIELD_ACKREC), -1);
}

TEST_F(efile_ReceiveExchange, ReceivedRowCarriesTheClock) {
    Write("received/R0000042.ACK", "x");
    EXPECT_EQ(AddReceivedRow("received\\r0000042.ack", 42), 5);
    DbfTable t;
    ASSERT_EQ(t.Open(Path(TABLE_RECEIVED).c_str()), 1);
    std::string name, date;
    int32_t time = 0, tx = 0, rx = 0;
    ASSERT_EQ(t.GetField(FIELD_BATCH_NAME, name), 1);
    ASSERT_EQ(t.GetField(FIELD_DATE, date), 1);
    ASSERT_EQ(t.GetField(FIELD_TIME, time), 1);
    ASSERT_EQ(t.GetField(FIELD_NOTRANSMIT, tx), 1);
    ASSERT_EQ(t.GetField(FIELD_NORECEIVED, rx), 1);
    EXPECT_EQ(name, "R0000042.ACK");
    EXPECT_EQ(date, "20030305");
    EXPECT_EQ(time, 14 * 3600 + 7 * 60 + 9);
    EXPECT_EQ(tx, 42);
    EXPECT_EQ(rx, 5);
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 6u);
}

// A run holds Reception_Number and writes it when it ends: a run cut short leaves rows whose
// numbers efile.ini never got, and the next run starts past them (the rows at the table's end
// from the counter on, deleted ones too), so that no number is handed out twice.
TEST_F(efile_ReceiveExchange, NextRunStartsPastTheBookedReceptions) {
    const struct {
        const char* rows;  // received.dbf, Reception_Number being 5
        uint32_t counter;  // afterwards
    } cases[] = {
        {"", 5},
        {"received NORECEIVED=3\nreceived NORECEIVED=4", 5},
        {"received NORECEIVED=4\nreceived NORECEIVED=5\nreceived NORECEIVED=6", 7},
        {"received NORECEIVED=4\nreceived * NORECEIVED=5\nreceived * NORECEIVED=8", 9},
        {"received NORECEIVED=9\nreceived NORECEIVED=4", 5},  // not a run's tail: left alone
        {"received NORECEIVED=6\nreceived BATCH_NAME=", 7},   // a blank row a crash left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_RECEIVED), Path(TABLE_RECEIVED)), 1);
        AddRows(receivetest::ParseRows(c.rows));
        WriteEfileIni({"[EFile]", "Reception_Number=0x00000005"});
        EXPECT_EQ(RecoverReceptionNumber(), c.counter);
        EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), c.counter);
    }
    // Without received.dbf nothing is said: its first use reports it.
    std::filesystem::remove(Path(TABLE_RECEIVED));
    WriteEfileIni({"[EFile]", "Reception_Number=0x00000005"});
    EXPECT_EQ(RecoverReceptionNumber(), 5u);
    EXPECT_TRUE(reporter_.entries().empty());

    // A run after one that was cut short: its files are booked after the earlier rows.
    WriteEfileIni({"[Path]", "Received=received\\", "[EFile]", "Reception_Number=0x00000005"});
    ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_RECEIVED), Path(TABLE_RECEIVED)), 1);
    AddRows(
        receivetest::ParseRows("received NOTRANSMIT=42 NORECEIVED=5 BATCH_NAME=R0000042.ACK\n"
                               "received NOTRANSMIT=43 NORECEIVED=6 BATCH_NAME=R0000043.TSR"));
    Receive({{"1.txt", "what\r\n"}, {"2.txt", "else\r\n"}});
    EXPECT_TRUE(reporter_.entries().empty());
    EXPECT_EQ(Folder("received"), "R0000007.UNK R0000008.UNK");
    EXPECT_EQ(Dump(), receivetest::RenderRows(receivetest::ParseRows(R"(
        received NOTRANSMIT=42 NORECEIVED=5 BATCH_NAME=R0000042.ACK
        received NOTRANSMIT=43 NORECEIVED=6 BATCH_NAME=R0000043.TSR
        received NOTRANSMIT=0 NORECEIVED=7 BATCH_NAME=R0000007.UNK
        received NOTRANSMIT=0 NORECEIVED=8 BATCH_NAME=R0000008.UNK)")));
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 9u);
}

// The file being processed is read from the disk once: its kind and its processing see the
// same bytes, and once it has left its name nothing is read from the held copy.
TEST_F(efile_ReceiveExchange, HeldFileGivesOneContents) {
    auto read = [](const std::string& path) {
        ReceivedStream s;
        if (!s.OpenReceived(path.c_str()))
            return std::string("(cannot open)");
        std::string text;
        for (int c; (c = s.GetChar()) != -1;)
            text += static_cast<char>(c);
        EXPECT_STREQ(s.GetName(), path.c_str());
        return text;
    };
    const std::string held = Path("download/a.ack"), other = Path("download/b.ack");
    Write("download/a.ack", "first\r\n");
    Write("download/b.ack", "other\r\n");
    {
        const HeldReceivedFile scope(held.c_str());
        Write("download/a.ack", "rewritten\r\n");
        EXPECT_EQ(read(held), "first\n");
        EXPECT_EQ(read(other), "other\n");
        ForgetHeldFile(held.c_str());
        EXPECT_EQ(read(held), "rewritten\n");
    }
    {
        const HeldReceivedFile scope(held.c_str());
        Write("download/a.ack", "after\r\n");
    }
    EXPECT_EQ(read(held), "after\n");
    // Files that are not held: the streams open them as they are.
    Write("download/empty.ack", "");
    const std::string missing = Path("download/missing.ack"), empty = Path("download/empty.ack");
    const HeldReceivedFile none(missing.c_str());
    EXPECT_EQ(read(missing), "(cannot open)");
    const HeldReceivedFile zero(empty.c_str());
    EXPECT_EQ(read(empty), "");
}

// Over held bytes a stream answers every read as it does over the file: characters with their
// line ends, lines cut at the buffer, blocks past the end, positions and the end's state.
TEST_F(efile_ReceiveExchange, HeldStreamReadsAsTheFile) {
    const std::string contents[] = {
        "ISA*00\rGS*FA\rST*997\r",
        "0137 header\r\n0005 x\r\n",
        "lone\rcr\r\r\nend\r",
        "no line end",
        std::string(300, 'x') + "\n" + std::string(10, 'y'),
        "\r",
        "a\r\n\r\n",
        "ab*cd\r\nef*\r",
    };
    // One pass of each kind of read the processors make, written down as it goes.
    auto trace = [](ReceivedStream& s) {
        std::string out;
        auto state = [&] { out += "[" + std::to_string(s.eof()) + std::to_string(s.bad()) + "]"; };
        char line[8];
        out += std::to_string(s.ReadLine(line, sizeof line, '\n')) + line;
        state();
        out += std::to_string(s.GetChar()) + "," + std::to_string(s.GetChar());
        out += "@" + std::to_string(s.Tell());
        char block[5] = {};
        out += std::to_string(s.Read(block, 4)) + std::string(block, 4);
        state();
        s.Seek(1, SEEK_SET);
        state();
        for (int c; (c = s.GetChar()) != -1;)
            out += static_cast<char>(c);
        state();
        out += std::to_string(s.Read(block, 1)) + "@" + std::to_string(s.Tell());
        s.Seek(-2, SEEK_END);
        out += std::to_string(s.GetChar()) + "@" + std::to_string(s.Tell());
        state();
        s.Seek(-1, SEEK_SET);
        state();
        // Lines one after the other to the end and past it, cut at other delimiters too.
        s.Seek(0, SEEK_SET);
        for (int i = 0; i < 8; ++i) {
            out += "|" +
                   std::to_string(s.ReadLine(line, i == 3 ? 1 : sizeof line, i % 2 ? '*' : '\n')) +
                   line;
            state();
        }
        out += "#" + std::to_string(s.Length());
        return out;
    };
    const std::string path = Path("download/held.151");
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(bytes);
        Write("download/held.151", bytes);
        ReceivedStream plain;
        ASSERT_EQ(plain.OpenReceived(path.c_str()), 1);
        const std::string fromFile = trace(plain);
        const HeldReceivedFile scope(path.c_str());
        Write("download/held.151", "");  // the held bytes answer, not the file
        ReceivedStream held;
        ASSERT_EQ(held.OpenReceived(path.c_str()), 1);
        EXPECT_EQ(trace(held), fromFile);
    }
}

TEST_F(efile_ReceiveExchange, MissingTableIsReported) {
    std::filesystem::remove(Path(TABLE_RECEIVED));
    Receive({{"1.txt", "what\r\n"}});
    // Stored, but received.dbf cannot be opened: the counter stays.
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{TABLE_RECEIVED}));
    EXPECT_EQ(Folder("received"), "R0000005.UNK");
    EXPECT_EQ(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 5u);
}

}  // namespace
