// The transmission list and report windows as a user drives them: the lines of transmit.dbf,
// the table's failures, numbers past four digits, Enter and the double click, printing, and
// the keyboard rings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/windows/xmitlist.h"
#include "efile/windows/xmitreport.h"
#include "tests/efile/windows/reportwin_test_util.h"

namespace {

using receivetest::ParseRows;

// Two transmissions of one fixed-record batch, the second past four digits.
const char kTables[] = R"(
transmit NOTRANSMIT=1234 BATCH_NAME=F0000003.PRO DATE=20030301 TIME=3723 STATUS=0
transmit NOTRANSMIT=12345 BATCH_NAME=S0000004.PRO DATE=20030302 TIME=86399 STATUS=3
tisa NOTRANSMIT=1234 NOISA=5
tisa NOTRANSMIT=12345 NOISA=6
tgs NOISA=5 NOGS=9 GSSENT=1
tgs NOISA=6 NOGS=10 GSSENT=1 ACKREC=1
tst NOGS=9 NOST=1
tst NOGS=10 NOST=7 ACK=1 ACKANSWER=0
)";

// Drives both windows through headless keys and clicks, on tables that a test fills before it
// opens the list.
class efile_TransmissionWindows : public reportwintest::ReportWindowTest {
protected:
    // Looks the window up by the number that belongs to the current language, so a test sets
    // `gbUseFrench` before calling this. The callers check the pointer themselves.
    TransmissionListWindow* OpenList() {
        EXPECT_EQ(OpenTransmissionList(), 1);
        return Find<TransmissionListWindow>(gbUseFrench ? WIN_TRANSMISSION_LIST_FRENCH
                                                        : WIN_TRANSMISSION_LIST);
    }
};

TEST_F(efile_TransmissionWindows, EmptyTableGivesAnEmptyListThatOpensNothing) {
    TransmissionListWindow* w = OpenList();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->List(), nullptr);
    EXPECT_EQ(w->List()->nLines, 0);
    // With no line to stand on, both ways to a report do nothing, and do it without a message.
    ASSERT_TRUE(tk::headless::Key(w->List()->mWin, tk::K_ENTER));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, XMIT_LIST_REPORTS));
    EXPECT_EQ(Find(WIN_TRANSMISSION_REPORT), nullptr);
    EXPECT_TRUE(reporter_.MessageIds().empty());
    // Esc destroys the window, so `w` must not be used after this.
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
    EXPECT_EQ(Find(WIN_TRANSMISSION_LIST), nullptr);
}

TEST_F(efile_TransmissionWindows, ATableThatCannotBeReadMakesNoWindow) {
    // The table is missing altogether here, which is a different failure from a table that opens
    // but lacks a field.
    std::filesystem::remove(Path(TABLE_TRANSMIT));
    EXPECT_EQ(OpenTransmissionList(), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));

    // A transmit.dbf without STATUS: a field of its row cannot be read.
    reporter_.Clear();
    const TableField fields[] = {{FIELD_NOTRANSMIT, 'N', 10},
                                 {FIELD_BATCH_NAME, 'C', 13},
                                 {FIELD_DATE, 'C', 8},
                                 {FIELD_TIME, 'N', 6}};
    ASSERT_EQ(CreateTable(TableSchema{TABLE_TRANSMIT, fields}, Path(TABLE_TRANSMIT)), 1);
    {
        // The table is closed and gone before the list opens it again from the same file.
        DbfTable t;
        ASSERT_EQ(t.Open(Path(TABLE_TRANSMIT).c_str()), 1);
        // One blank row gives the list something to read; a table without rows makes an empty
        // list.
        ASSERT_EQ(t.AppendBlank(), 1);
        ASSERT_EQ(t.Close(), 1);
    }
    EXPECT_EQ(OpenTransmissionList(), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_READ}));
    EXPECT_EQ(Find(WIN_TRANSMISSION_LIST), nullptr);
}

TEST_F(efile_TransmissionWindows, ANumberPastFourDigitsOpensItsOwnTransmission) {
    // TIME counts seconds from midnight: 3723 is 3600 + 120 + 3, shown as 01:02:03, and 86399 is
    // the last second of the day. STATUS 0 shows as "Awaiting reply" and 3 as "Rejected"; the
    // first letter of the batch name gives Send or Federal.
    AddRows(ParseRows(kTables));
    // The number in a report's file name has seven digits, and the extension decides which report
    // button the window offers. The two transmissions get different ones, so opening the wrong
    // transmission would show.
    Write("received/R0012345.ACK", "report");
    Write("received/R0001234.TSR", "report");
    TransmissionListWindow* w = OpenList();
    ASSERT_NE(w, nullptr);
    // Newest first; the fifth digit shifts the rest of its line by one column.
    EXPECT_EQ(
        Lines(w->List()),
        (std::vector<std::string>{
            "12345  S0000004.PRO  Send batch            2003/03/02  23:59:59  Rejected",
            "1234  F0000003.PRO  Federal batch         2003/03/01  01:02:03  Awaiting reply"}));

    // Enter on the first line: the report of 12345, with its own batch's report button.
    ASSERT_TRUE(tk::headless::Key(w->List()->mWin, tk::K_ENTER));
    auto* report = Find<TransmissionReportWindow>(WIN_TRANSMISSION_REPORT);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(tk::GetTitle(report->GetCtl(XMIT_REPORT_FIRST)), "ACK");
    EXPECT_EQ(report->ButtonReport(XMIT_REPORT_FIRST), REPORT_ACK);
    // One report was received, so the second button stays hidden.
    EXPECT_FALSE(tk::IsVisible(report->GetCtl(XMIT_REPORT_SECOND)));
    EXPECT_EQ(
        Lines(report->List()),
        (std::vector<std::string>{
            "TRANSMISSION", "",
            "Date     ISA Cntl Nbr GS Cntl Nbr Doc Sent Ack Rcv Type ST Cntl Nbr Ack Type",
            "----     -----------  ----------- -------- ------- ---- ----------- --- ----",
            "03/03/02 000000006    000000010   Yes      Yes     No   000000007   Yes No ", ""}));
    // The first report is closed before the second is opened, so the search further down can find
    // none but the new window.
    ASSERT_TRUE(tk::headless::Key(report->mWin, tk::K_ESC));
    EXPECT_EQ(Find(WIN_TRANSMISSION_REPORT), nullptr);

    // A double click on the selected second line acts as Enter: the report of 1234, whose
    // group has no acknowledgment yet.
    ASSERT_TRUE(tk::headless::Key(w->List()->mWin, tk::K_DOWN));
    // Lines are counted from 0, so 1 is the second. Two pixels inside its corner the click surely
    // falls on that line.
    tk::Rect second;
    w->List()->LineRect(&second, 1);
    ASSERT_TRUE(
        tk::headless::Mouse(w->List()->mWin, tk::E_MOUSE_DBL, {second.left + 2, second.top + 2}));
    report = Find<TransmissionReportWindow>(WIN_TRANSMISSION_REPORT);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(tk::GetTitle(report->GetCtl(XMIT_REPORT_FIRST)), "TSR");
    // Index 4 is the first row after the title, an empty line and two heading lines. The group of
    // 1234 has no ACKREC, so its receipt reads "No" and the columns that depend on an answer stay
    // blank.
    EXPECT_EQ(Lines(report->List())[4],
              "03/03/01 000000005    000000009   Yes      No           000000001          ");
    tk::Destroy(report->mWin);
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

TEST_F(efile_TransmissionWindows, APrintedListHasItsTitleAndAnEmptyLine) {
    AddRows(ParseRows(kTables));
    for (bool french : {false, true}) {
        gbUseFrench = french;
        // The flag and the resources have to change together: the flag picks the window number and
        // the resources hold that window.
        UseProductResources(french);
        // Without this the French round could read the English print if its own printing failed.
        std::filesystem::remove(Path("printed.txt"));
        TransmissionListWindow* w = OpenList();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(tk::GetResourceId(w->mWin),
                  french ? WIN_TRANSMISSION_LIST_FRENCH : WIN_TRANSMISSION_LIST);
        ASSERT_TRUE(tk::headless::ClickControl(w->mWin, XMIT_LIST_PRINT));
        std::string expected =
            french ? "Liste des transmissions\r\n\r\n" : "Transmissions List\r\n\r\n";
        // The expected print is taken from the list itself, so it proves that both agree but not
        // that the words are right. The two searches at the end check the language.
        for (const std::string& l : Lines(w->List()))
            expected += l + "\r\n";
        EXPECT_EQ(Read("printed.txt"), expected) << french;
        EXPECT_NE(expected.find(french ? "Lot Send" : "Send batch"), std::string::npos);
        // The literal is split because "e" is a hexadecimal digit: written in one piece, the
        // escape would swallow it and no longer be the byte E9.
        EXPECT_NE(expected.find(french ? "Rejet\xE9"
                                         "e"
                                       : "Rejected"),
                  std::string::npos);
        // The list of this round must be gone before the next language opens its own.
        tk::Destroy(w->mWin);
    }
}

TEST_F(efile_TransmissionWindows, TabRingsAndTheReportPrintedWithoutTitle) {
    AddRows(ParseRows(kTables));
    Write("received/R0012345.ACK", "report");
    TransmissionListWindow* w = OpenList();
    ASSERT_NE(w, nullptr);
    const tk::Window list = w->List()->mWin;
    const tk::Window reports = w->GetCtl(XMIT_LIST_REPORTS);
    const tk::Window print = w->GetCtl(XMIT_LIST_PRINT);
    // Both rings start from the list. Three steps forward come back to it, so the backward round
    // starts there too.
    tk::SetFocus(list);
    for (tk::Window next : {reports, print, list}) {
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_TAB));
        EXPECT_EQ(tk::GetFocus(), next);
    }
    for (tk::Window next : {print, reports, list}) {
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_BTAB));
        EXPECT_EQ(tk::GetFocus(), next);
    }

    // The report window: list, Print, EDI PRO and the one report button it shows.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, XMIT_LIST_REPORTS));
    auto* report = Find<TransmissionReportWindow>(WIN_TRANSMISSION_REPORT);
    ASSERT_NE(report, nullptr);
    const tk::Window text = report->List()->mWin;
    EXPECT_EQ(tk::GetFocus(), text);
    // The order that Tab follows, ending at the text where it began. The hidden second report
    // button is not a stop.
    const tk::Window ring[] = {report->GetCtl(XMIT_REPORT_PRINT),
                               report->GetCtl(XMIT_REPORT_HISTORY),
                               report->GetCtl(XMIT_REPORT_FIRST), text};
    for (tk::Window next : ring) {
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_TAB));
        EXPECT_EQ(tk::GetFocus(), next);
    }
    // Backwards from the text: indexes 2, 1 and 0 are the report button, EDI PRO and Print, and -1
    // stands for the text again, which closes the circle.
    for (int i = 2; i >= -1; --i) {
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_BTAB));
        EXPECT_EQ(tk::GetFocus(), i >= 0 ? ring[i] : text);
    }
    ASSERT_TRUE(tk::headless::ClickControl(report->mWin, XMIT_REPORT_PRINT));
    // The lines alone, with no title in front as the list has; 14 characters below are
    // "TRANSMISSION" and its CR LF.
    std::string expected;
    for (const std::string& l : Lines(report->List()))
        expected += l + "\r\n";
    EXPECT_EQ(Read("printed.txt"), expected);
    EXPECT_EQ(expected.substr(0, 14), "TRANSMISSION\r\n");
    // Closing the report leaves the list open.
    ASSERT_TRUE(tk::headless::Close(report->mWin));
    EXPECT_EQ(Find(WIN_TRANSMISSION_REPORT), nullptr);
    EXPECT_NE(Find(WIN_TRANSMISSION_LIST), nullptr);
    ASSERT_TRUE(tk::headless::Close(w->mWin));
    EXPECT_EQ(Find(WIN_TRANSMISSION_LIST), nullptr);
}

}  // namespace
