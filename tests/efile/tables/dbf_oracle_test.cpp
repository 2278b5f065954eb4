// Tables made by `dbf create` and filled through DbfTable (appends, a changed row, deletion
// marks) read back the same through three independent readers: Debian's python3-dbfread, dbview
// and our own `dbf dump`.
#include <gtest/gtest.h>

#include <sstream>

#include "dbf_testutil.h"
#include "efile/tables/tables.h"

using testsupport::TempDir;

namespace {

// The tool is run from the build tree, so it must be built before this suite runs.
const std::string kTool = std::string(TAX_BINARY_DIR) + "/tools/dbf/dbf";
const char kPython[] = "/usr/bin/python3";

// One row as "flag|value|value...", flag ' ' for a live row and '*' for a deleted one.
using Rows = std::vector<std::string>;

// A newline at the end of the text adds no empty line, and empty text gives no lines at all, which
// is how a table without rows compares equal to {}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// dbfread gives the live rows, then the deleted ones; compare in that order.
Rows LiveThenDeleted(const Rows& rows) {
    // One pass for each flag keeps the record order within both groups: rows 1, 2, 3*, 4 come out
    // as 1, 2, 4, 3*.
    Rows out;
    for (char flag : {' ', '*'}) {
        for (const std::string& r : rows) {
            if (r[0] == flag)
                out.push_back(r);
        }
    }
    return out;
}

Rows ReadWithDbfread(const std::string& path) {
    // The script is passed to the shell inside double quotes, so it may use only single quotes
    // itself and nothing the shell expands, such as $ or a backquote. Blank fields that dbfread
    // gives as None are printed as empty, the way the expected rows write them; str(None) would
    // print "None".
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1])\n"
        "for flag, rows in ((' ', t), ('*', t.deleted)):\n"
        "    for r in rows:\n"
        "        print('|'.join([flag] + ['' if v is None else str(v) for v in r.values()]))\n";
    int rc = -1;
    const std::string out =
        dbftest::Run(std::string(kPython) + " -c \"" + script + "\" '" + path + "'", &rc);
    EXPECT_EQ(rc, 0) << out;
    return Lines(out);
}

Rows ReadWithDbview(const std::string& path) {
    int rc = -1;
    Rows rows;
    // A separator also follows the last value, and exactly one is taken off: "a||" must become
    // "a|", or an empty last value would be lost. Run sets rc before the first pass, so checking
    // it after the loop is enough.
    for (std::string line : Lines(dbftest::Run("dbview -b -t -D -d '|' '" + path + "'", &rc))) {
        if (!line.empty() && line.back() == '|')
            line.pop_back();
        rows.push_back(line);
    }
    EXPECT_EQ(rc, 0);
    return rows;
}

Rows ReadWithDump(const std::string& path) {
    int rc = -1;
    std::vector<std::string> lines = Lines(dbftest::Run(kTool + " dump '" + path + "'", &rc));
    EXPECT_EQ(rc, 0);
    Rows rows;
    // Lines after "table" and "fields": number, flag, values, tab-separated.
    for (size_t i = 2; i < lines.size(); ++i) {
        // The record number is read only to get past it, since the expected rows do not carry it.
        // An empty flag column stands for a live row and becomes the blank the other readers give.
        std::istringstream in(lines[i]);
        std::string number, flag, value, row;
        std::getline(in, number, '\t');
        std::getline(in, flag, '\t');
        row = flag.empty() ? " " : flag;
        while (std::getline(in, value, '\t'))
            row += "|" + value;
        // getline yields nothing after a final tab, so an empty last value is put back here: "1",
        // "", "x", "" joined by tabs gives " |x" from the loop and " |x|" after this.
        if (lines[i].back() == '\t')
            row += "|";
        rows.push_back(row);
    }
    return rows;
}

void FillTransmit(const std::string& dir) {
    DbfTable t;
    // The directory has to be set before OpenTable, which is given only the table's name. It is a
    // setting of the whole process, so it is reset at the end for the tests that follow.
    SetTableDirectory(dir);
    ASSERT_EQ(OpenTable(t, TABLE_TRANSMIT), 1);
    for (int32_t i = 1; i <= 4; ++i) {
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.PutLong(FIELD_NOTRANSMIT, i), 1);
        ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, "F000000" + std::to_string(i) + ".PRO"), 1);
        ASSERT_EQ(t.PutString(FIELD_DATE, "19960315"), 1);
        ASSERT_EQ(t.PutLong(FIELD_TIME, 3600 * i + 1), 1);
        ASSERT_EQ(t.PutLong(FIELD_STATUS, TRANSMIT_BOOKED), 1);
    }
    // Going back changes a row that is no longer the last: row 2 must show its new status, 99, in
    // every reader while its neighbours keep 0. Row 3 is only marked, so it stays in the file and
    // is expected with '*'.
    ASSERT_EQ(t.Go(2), 1);
    ASSERT_EQ(t.PutLong(FIELD_STATUS, TRANSMIT_NOT_SENT), 1);
    ASSERT_EQ(t.Go(3), 1);
    ASSERT_EQ(t.Delete(), 1);
    ASSERT_EQ(t.Close(), 1);
    ResetTableDirectory();
}

void FillBatch(const std::string& dir) {
    DbfTable t;
    SetTableDirectory(dir);
    ASSERT_EQ(OpenTable(t, TABLE_BATCH), 1);
    const char* names[] = {"SMITH.T95", "TREMBLAY.T95"};
    for (int32_t i = 1; i <= 2; ++i) {
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, "F0000007.PRO"), 1);
        ASSERT_EQ(t.PutLong(FIELD_NOGS, 0), 1);
        ASSERT_EQ(t.PutLong(FIELD_NOGSL, 1), 1);
        ASSERT_EQ(t.PutLong(FIELD_NOST, i), 1);
        ASSERT_EQ(t.PutString(FIELD_NAME, names[i - 1]), 1);
        ASSERT_EQ(t.PutString(FIELD_PATH, "C:\\TAX\\CLIENTS\\"), 1);
        ASSERT_EQ(t.PutString(FIELD_DATE, "19960401"), 1);
        ASSERT_EQ(t.PutLong(FIELD_TIME, 86399), 1);
        ASSERT_EQ(t.PutLong(FIELD_CRYPTED, 0), 1);
    }
    // A row without a document (a 997 answer), and the batch stamped for sending.
    ASSERT_EQ(t.AppendBlank(), 1);
    ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, "F0000008.997"), 1);
    // The zeros are written out because the expected row has 0 in these columns; dbfread gives a
    // blank number as None, which the script prints as empty.
    for (const char* f : {FIELD_NOGS, FIELD_NOGSL, FIELD_NOST, FIELD_TIME, FIELD_CRYPTED}) {
        ASSERT_EQ(t.PutLong(f, 0), 1);
    }
    // Two empty values side by side check that no reader drops or merges columns: the row is
    // expected with "|0|||19960402".
    ASSERT_EQ(t.PutString(FIELD_NAME, ""), 1);
    ASSERT_EQ(t.PutString(FIELD_PATH, ""), 1);
    ASSERT_EQ(t.PutString(FIELD_DATE, "19960402"), 1);
    // The loop ends on reaching record 3, so the row without a document keeps its zeros.
    // 1999999999 has ten digits and still fits an int32_t, whose largest value is 2147483647.
    for (t.Go(1); t.GetRecordNumber() <= 2; t.Skip(1)) {
        ASSERT_EQ(t.PutLong(FIELD_NOGS, 1999999999), 1);
        ASSERT_EQ(t.PutLong(FIELD_NOGSL, 0), 1);
        ASSERT_EQ(t.PutLong(FIELD_CRYPTED, 1), 1);
    }
    ASSERT_EQ(t.Close(), 1);
    ResetTableDirectory();
}

}  // namespace

TEST(efile_DbfOracles, IndependentReadersSeeTheSameRows) {
    // Only the interpreter is looked for here; if the dbfread module is missing, the script fails
    // and ReadWithDbfread reports its exit code.
    ASSERT_TRUE(dbftest::HaveProgram(kPython) && dbftest::HaveProgram("/usr/bin/dbview"))
        << "python3-dbfread and dbview are needed (Debian packages)";
    TempDir dir;
    int rc = -1;
    dbftest::Run(kTool + " create '" + dir.path() + "'", &rc);
    ASSERT_EQ(rc, 0);
    FillTransmit(dir.path());
    FillBatch(dir.path());

    struct Case {
        const char* table;
        Rows rows;
    };
    // Rows are listed in record order, deleted ones in their place. The dump and dbview are
    // compared as they come; only dbfread needs LiveThenDeleted.
    const Case cases[] = {
        {TABLE_TRANSMIT,
         {" |1|F0000001.PRO|19960315|3601|0", " |2|F0000002.PRO|19960315|7201|99",
          "*|3|F0000003.PRO|19960315|10801|0", " |4|F0000004.PRO|19960315|14401|0"}},
        {TABLE_BATCH,
         {" |F0000007.PRO|1999999999|0|1|SMITH.T95|C:\\TAX\\CLIENTS\\|19960401|86399|1",
          " |F0000007.PRO|1999999999|0|2|TREMBLAY.T95|C:\\TAX\\CLIENTS\\|19960401|86399|1",
          " |F0000008.997|0|0|0|||19960402|0|0"}},
        // Created empty by the tool: every reader sees no row.
        {TABLE_RST, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string path = dir / c.table;
        EXPECT_EQ(ReadWithDump(path), c.rows);
        EXPECT_EQ(ReadWithDbview(path), c.rows);
        EXPECT_EQ(ReadWithDbfread(path), LiveThenDeleted(c.rows));
    }
}

TEST(efile_DbfOracles, ToolReportsBadTablesAndKeepsExistingOnes) {
    TempDir dir;
    int rc = -1;
    dbftest::Run(kTool + " create '" + dir.path() + "'", &rc);
    ASSERT_EQ(rc, 0);
    for (const TableSchema& schema : BookTables()) {
        EXPECT_TRUE(std::filesystem::exists(dir / schema.name)) << schema.name;
    }
    FillTransmit(dir.path());
    // Taken after the fill and compared byte for byte below, so even a rewritten header would be
    // noticed.
    const std::vector<uint8_t> filled = testsupport::ReadBytes(dir / TABLE_TRANSMIT);
    // A table cut short while it was being made (a killed run) holds nothing to keep.
    const std::vector<uint8_t> whole = testsupport::ReadBytes(dir / TABLE_TGS);
    // Twenty bytes are fewer than the 32 of the fixed header, so no row count can be relied on.
    testsupport::WriteBytes(dir / TABLE_TGS,
                            std::vector<uint8_t>(whole.begin(), whole.begin() + 20));
    // A second create leaves the filled table alone and says so; the empty ones, and the one
    // cut short, are made again.
    std::string err = dbftest::Run(kTool + " create '" + dir.path() + "' 2>&1", &rc);
    // One table left alone is enough for exit code 1, although the others are made again in the
    // same run. The message must name transmit.dbf and neither of the two remade tables checked
    // here.
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("transmit.dbf already exists"), std::string::npos) << err;
    EXPECT_EQ(err.find("batch.dbf"), std::string::npos) << err;
    EXPECT_EQ(err.find("tgs.dbf"), std::string::npos) << err;
    EXPECT_EQ(testsupport::ReadBytes(dir / TABLE_TRANSMIT), filled);
    DbfTable remade;
    EXPECT_EQ(remade.Open((dir / TABLE_TGS).c_str()), 1);
    // Sizes are compared, not bytes, because a dBASE header holds the date of its last update,
    // which can differ between two runs.
    EXPECT_EQ(testsupport::ReadBytes(dir / TABLE_TGS).size(), whole.size());

    testsupport::WriteBytes(dir / "bad.dbf", {3, 0, 0, 0, 9, 9, 9, 9});
    err = dbftest::Run(kTool + " dump '" + (dir / "bad.dbf") + "' 2>&1", &rc);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("not a readable dBASE III table"), std::string::npos) << err;
    dbftest::Run(kTool + " dump '" + (dir / "missing.dbf") + "' 2>/dev/null", &rc);
    EXPECT_EQ(rc, 1);
    // The directory itself does not exist: create is expected to fail, not to make it.
    dbftest::Run(kTool + " create '" + (dir / "missing") + "' 2>/dev/null", &rc);
    EXPECT_EQ(rc, 1);
    dbftest::Run(kTool + " 2>/dev/null", &rc);
    // Being called without a command has its own exit code, 2, apart from the 1 given for files
    // that cannot be used.
    EXPECT_EQ(rc, 2);
}
