// The acknowledgment list and the transmission error window: the lines made from
// "received.dbf", the table's failures, printing, and the keys that close the windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/windows/acklist.h"
#include "efile/windows/xmiterr.h"
#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// Writes rows to a real received.dbf in a work directory, lets the code under test turn them into
// lines and windows, and drives those windows through the headless toolkit. The fixture sets the
// toolkit, the language, the table directory and the printer target before a test and resets them
// afterwards, because they are global and would carry over into the next test. Printed output goes
// to printed.txt, which the tests read back. A test that needs rows calls MakeReceived first,
// since the reading code opens the table itself.
struct AckRow {
    int32_t received;
    const char* name;
    const char* date;
    // Seconds since midnight: 3723 is 1 * 3600 + 2 * 60 + 3 and is shown as 01:02:03.
    int32_t time;
    bool deleted;
};

class efile_AckWindows : public efiletest::WorkDirTest {
protected:
    efile_AckWindows() {
        tk::headless::Reset();
        gbUseFrench = false;
        UseProductResources();
        // Points the code under test at the same directory that MakeReceived writes to through
        // TablePath.
        SetTableDirectory(dir_.path());
        PrinterTarget target;
        target.kind = PrinterTarget::Kind::kFile;
        target.path = Path("printed.txt");
        SetPrinterTarget(target);
    }
    ~efile_AckWindows() override {
        tk::headless::Reset();
        gbUseFrench = false;
        ResetTableDirectory();
        ResetPrinterTarget();
    }

    // Appends the rows in the order given, so the last element is the newest record. The ASSERT
    // macros return from this function alone; the calling test goes on after a failure here.
    void MakeReceived(const std::vector<AckRow>& rows) {
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_RECEIVED), TablePath(TABLE_RECEIVED)), 1);
        DbfTable t;
        ASSERT_EQ(t.Open(TablePath(TABLE_RECEIVED).c_str()), 1);
        for (const AckRow& r : rows) {
            ASSERT_EQ(t.AppendBlank(), 1);
            ASSERT_EQ(t.PutLong(FIELD_NORECEIVED, r.received), 1);
            ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, r.name), 1);
            ASSERT_EQ(t.PutString(FIELD_DATE, r.date), 1);
            ASSERT_EQ(t.PutLong(FIELD_TIME, r.time), 1);
            if (r.deleted) {
                // The mark goes on the current record, the one just appended, so it has to be set
                // before the next AppendBlank.
                ASSERT_EQ(t.Delete(), 1);
            }
        }
        // The table is closed before the code under test opens the same file, and the result is
        // checked so that a failed write shows up here.
        ASSERT_EQ(t.Close(), 1);
    }

    static std::vector<std::string> Lines(const tk::StringList& list) {
        std::vector<std::string> out;
        for (size_t i = 0; i < list.Count(); ++i)
            out.push_back(list.At(i)->text);
        return out;
    }
    static std::vector<std::string> Lines(XLister* list) {
        std::vector<std::string> out;
        // Follows the lister's own chain from the first line and takes wLength characters of each
        // text instead of stopping at a terminator.
        for (XListerLine* p = list->pFirstLine; p != nullptr; p = p->Next())
            out.emplace_back(p->pszLine != nullptr ? p->pszLine : "", p->wLength);
        return out;
    }
};

// The number is padded to four digits, the name to 12 characters, the kind to 39 and the date to
// 10, with two blanks between columns. That puts them at 0, 6, 20 and 61, and the time at 73.
TEST(efile_AckLine, ColumnsAndShifts) {
    struct Case {
        int32_t received;
        const char* name;
        const char* kind;
        const char* date;
        int32_t time;
        const char* line;
    };
    const Case cases[] = {
        {7, "R0000007.ACK", "Acknowledgment", "20030305", 3723,
         "0007  R0000007.ACK  Acknowledgment                           2003/03/05  01:02:03"},
        // A fifth digit moves everything after it one column to the right.
        {12345, "R0012345.NEW", "Message", "20031231", 86399,
         "12345  R0012345.NEW  Message                                  2003/12/31  23:59:59"},
        // The kind's text is cut to 39 characters; a date of another shape stands as it is.
        {1, "R0000001.STA", "A kind text that runs well past thirty-nine characters", "", 0,
         "0001  R0000001.STA  A kind text that runs well past thirty-  "
         "            00:00:00"},
    };
    for (const Case& c : cases) {
        const std::string line =
            FormatAcknowledgmentLine(c.received, c.name, c.kind, c.date, c.time);
        EXPECT_EQ(line, c.line) << c.received;
    }
    const std::string first =
        FormatAcknowledgmentLine(7, "R0000007.ACK", "Acknowledgment", "20030305", 3723);
    // With a four-digit number the name starts at 4 + 2 = 6, the kind at 6 + 12 + 2 = 20, the date
    // at 20 + 39 + 2 = 61 and the time at 61 + 10 + 2 = 73.
    EXPECT_EQ(first.find("R0000007"), 6u);
    EXPECT_EQ(first.find("Ack"), 20u);
    EXPECT_EQ(first.find("2003/"), 61u);
    EXPECT_EQ(first.find("01:02"), 73u);
}

TEST_F(efile_AckWindows, LinesNewestFirstWithoutDeletedRows) {
    MakeReceived({{1, "R0000001.ACK", "20030301", 60, false},
                  {2, "R0000002.NEW", "20030302", 61, true},
                  {3, "R0000003.STA", "20030303", 3600, false}});
    tk::StringList lines;
    ASSERT_EQ(ReadAcknowledgmentLines(lines), 1);
    // Row 2 is deleted and drops out, and the other two come back in reverse table order. The
    // kind's text follows from the extension: STA gives Statistics, ACK gives Acknowledgment.
    EXPECT_EQ(Lines(lines),
              (std::vector<std::string>{
                  FormatAcknowledgmentLine(3, "R0000003.STA", "Statistics", "20030303", 3600),
                  FormatAcknowledgmentLine(1, "R0000001.ACK", "Acknowledgment", "20030301", 60)}));
    EXPECT_TRUE(reporter_.MessageIds().empty());
}

TEST_F(efile_AckWindows, EmptyTableGivesEmptyWindow) {
    MakeReceived({});
    tk::StringList lines;
    // A table without rows is a success with no lines, unlike a table that cannot be opened or
    // read, which gives 0.
    ASSERT_EQ(ReadAcknowledgmentLines(lines), 1);
    EXPECT_TRUE(lines.Empty());
    auto* w = new AcknowledgmentListWindow(lines);
    ASSERT_NE(w->List(), nullptr);
    EXPECT_TRUE(Lines(w->List()).empty());
    // Destroying the window also frees the object made with new, so w must not be used or deleted
    // after this.
    tk::Destroy(w->mWin);
}

TEST_F(efile_AckWindows, MissingOrBrokenTableMakesNoWindow) {
    // No table has been made yet, so the open itself fails and is reported once.
    EXPECT_EQ(OpenAcknowledgmentList(), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));

    // A received.dbf without TIME: the field cannot be read.
    reporter_.Clear();
    const TableField fields[] = {
        {FIELD_NORECEIVED, 'N', 10}, {FIELD_BATCH_NAME, 'C', 13}, {FIELD_DATE, 'C', 8}};
    ASSERT_EQ(CreateTable(TableSchema{TABLE_RECEIVED, fields}, TablePath(TABLE_RECEIVED)), 1);
    {
        DbfTable t;
        ASSERT_EQ(t.Open(TablePath(TABLE_RECEIVED).c_str()), 1);
        // One blank row gives the reader a record from which to fetch the absent TIME.
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.Close(), 1);
    }
    tk::StringList lines;
    EXPECT_EQ(ReadAcknowledgmentLines(lines), 0);
    EXPECT_TRUE(lines.Empty());
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_READ}));
}

TEST_F(efile_AckWindows, PrintWritesTitleEmptyLineAndList) {
    MakeReceived(
        {{1, "R0000001.ACK", "20030301", 60, false}, {2, "R0000002.E_M", "20030302", 61, false}});
    for (bool french : {false, true}) {
        gbUseFrench = french;
        // Removed so that the French pass reads its own output and not what the English pass left.
        std::filesystem::remove(Path("printed.txt"));
        tk::StringList lines;
        ASSERT_EQ(ReadAcknowledgmentLines(lines), 1);
        auto* w = new AcknowledgmentListWindow(lines);
        ASSERT_NE(w->List(), nullptr);
        ASSERT_TRUE(tk::headless::ClickControl(w->mWin, ACK_LIST_PRINT));
        // The literal is split after \xE9 because a hex escape takes in all hex digits that follow
        // it, and the c and e of the next letters are such digits.
        std::string expected = french ? "Liste des r\xE9"
                                        "ceptions\r\n\r\n"
                                      : "Receptions List\r\n\r\n";
        for (size_t i = 0; i < lines.Count(); ++i)
            expected += lines.At(i)->text + "\r\n";
        EXPECT_EQ(Read("printed.txt"), expected) << french;
        // This is the kind's text for the E_M row, so it also shows that the second row was
        // printed.
        EXPECT_NE(expected.find("Network status"), std::string::npos);
        // The handle is copied because w is gone once Esc has closed the window.
        tk::Window win = w->mWin;
        ASSERT_TRUE(tk::headless::Key(win, tk::K_ESC));  // destroys the window and the object
        EXPECT_NE(tk::GetResourceId(win), french ? WIN_ACK_LIST_FRENCH : WIN_ACK_LIST);
    }
}

// The names appear in the order given and without a kind or date. The list is freed before the
// window is examined, so the window has to hold its own copy.
TEST_F(efile_AckWindows, TransmissionErrorsKeepTheirOwnNamesAndPrintWithoutTitle) {
    auto names = std::make_unique<tk::StringList>();
    names->Add("F0000001.EDI");
    names->Add("S0000002.PRO");
    names->Add("Q0000003.EDI");
    auto* w = new TransmissionErrorWindow(*names);
    names.reset();  // the caller frees its list at once
    ASSERT_NE(w->List(), nullptr);
    EXPECT_EQ(Lines(w->List()),
              (std::vector<std::string>{"F0000001.EDI", "S0000002.PRO", "Q0000003.EDI"}));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, XMIT_ERROR_PRINT));
    // The output starts with the first name at once, where the acknowledgment list prints a title
    // and an empty line before its lines.
    EXPECT_EQ(Read("printed.txt"), "F0000001.EDI\r\nS0000002.PRO\r\nQ0000003.EDI\r\n");
    tk::Window win = w->mWin;
    ASSERT_TRUE(tk::headless::Close(win));
    EXPECT_NE(tk::GetResourceId(win), WIN_TRANSMISSION_ERROR);
    EXPECT_EQ(ShowTransmissionErrors(tk::StringList{}), 0);
}

}  // namespace
