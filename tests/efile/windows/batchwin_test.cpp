// The Batch List and Batch Content windows over a batch.dbf of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "efile/tables/tables.h"
#include "efile/windows/batchcontent.h"
#include "efile/windows/batchlist.h"
#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// Runs the Batch List and Batch Content windows on a batch.dbf that has one row for each document
// of a batch. Neighbouring rows with the same batch name form a run, and a run becomes one line of
// the list, so the order in which rows are added matters. A test adds its rows before it makes a
// window, because the window reads the table while it is constructed. Keys and clicks then drive
// it, and the results are read from the lister, the table, the batch folder, the printed file and
// the message logs. Answers to message boxes are registered before the key or click that raises
// the box.
struct Row {
    std::string name;
    std::string path;
    std::string file;
    // Eight digits with the year first; 20261219 is shown as 2026/12/19.
    std::string date = "20261221";
    int32_t time = 0;
    bool deleted = false;
};

class efile_BatchWindows : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        tk::headless::Reset();
        gbUseFrench = false;
        UseProductResources();
        // Places the batch files in a folder below the work directory, which is created next
        // because writing a file there needs it to exist.
        WriteEfileIni({"[Path]", "Batch=batch\\"});
        std::filesystem::create_directory(Path("batch"));
        // The table starts out empty, so a test without AddRows sees a valid table with no rows.
        ASSERT_EQ(CreateTable(*FindTableSchema(TABLE_BATCH), Path(TABLE_BATCH)), 1);
        SetPrinterTarget(ParsePrinterSetting("file:" + Path("printer.out")));
    }
    void TearDown() override {
        ResetPrinterTarget();
        tk::headless::Reset();
    }

    // Appends to whatever the table already holds and keeps the order of the vector, which decides
    // the runs.
    void AddRows(const std::vector<Row>& rows) {
        DbfTable t;
        ASSERT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
        for (const Row& r : rows) {
            ASSERT_EQ(t.AppendBlank(), 1);
            ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, r.name), 1);
            ASSERT_EQ(t.PutString(FIELD_PATH, r.path), 1);
            ASSERT_EQ(t.PutString(FIELD_NAME, r.file), 1);
            ASSERT_EQ(t.PutString(FIELD_DATE, r.date), 1);
            ASSERT_EQ(t.PutLong(FIELD_TIME, r.time), 1);
            if (r.deleted) {
                ASSERT_EQ(t.Delete(), 1);
            }
        }
        ASSERT_EQ(t.Close(), 1);
    }
    // BATCH_NAME of every live row.
    std::vector<std::string> LiveNames() {
        std::vector<std::string> names;
        DbfTable t;
        EXPECT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
        // Records count from 1. Deleted rows are still met on this walk, since deletion sets a
        // mark and leaves the record in place, so IsDeleted has to sort them out.
        for (t.Go(1); !t.Eof(); t.Skip()) {
            std::string n;
            EXPECT_EQ(t.GetField(FIELD_BATCH_NAME, n), 1);
            if (!t.IsDeleted())
                names.push_back(n);
        }
        t.Close();
        return names;
    }
    static std::vector<std::string> Lines(XLister* list) {
        std::vector<std::string> out;
        // A line without text of its own takes it from the lister's szEdit.
        for (XListerLine* l = list->pFirstLine; l != nullptr; l = l->Next())
            out.emplace_back(l->pszLine != nullptr ? l->pszLine : list->szEdit);
        return out;
    }
    std::string Printed() {
        std::string s = Read("printer.out");
        // Drops the carriage returns so that the expected texts can be written with plain line
        // feeds.
        s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
        return s;
    }
    // Answers the next message box whose text holds `text` with the button (1 yes, 4 no).
    static void Answer(const std::string& text, int32_t button) {
        // The answer waits for a box to appear, so this call must come before the action that asks
        // the question.
        tk::headless::OnModal({0, "", text, nullptr}, tk::headless::PressButton(button));
    }
    // A destroyed window has no data pointer any more. Callers save the handle first, because the
    // object that holds mWin is deleted with the window.
    static bool Gone(tk::Window w) { return tk::GetData(w) == nullptr; }
    // The window objects alive (a window closed at its creation has deleted its object).
    static int LiveObjects() {
        // Counting the global list avoids the pointer that new returned, which is already dangling
        // when the window has closed itself during construction.
        int n = 0;
        for (XCollectNode* o = gpWindowList; o != nullptr; o = o->GetNext())
            ++n;
        return n;
    }

    // Four rows in two runs: three documents of F0000001.EDI, then one of S0000002.PRO. The first
    // row differs from the next two in date and time, which shows that a line takes both from the
    // first row of its run.
    const std::vector<Row> kThree = {
        {"F0000001.EDI", "c:\\tax\\", "a.95", "20261219", 3723},
        {"F0000001.EDI", "c:\\tax\\", "b.95", "20261220", 99},
        {"F0000001.EDI", "c:\\tax\\", "c.95", "20261220", 99},
        {"S0000002.PRO", "c:\\tax\\", "d.95", "20261221", 86399},
    };
};

TEST_F(efile_BatchWindows, LineLayoutTimeAndKindText) {
    const std::string line = FormatBatchListLine("F0000001.EDI", "20261219", 3723);
    // The name fills 12 columns, the date 10 and the time 8, with two blanks after each, so the
    // time starts at 26 and the kind's text at 36.
    EXPECT_EQ(line, "F0000001.EDI  2026/12/19  01:02:03  Federal EDI batch");
    EXPECT_EQ(FormatBatchListLine("O0000007.ESP", "20260101", 86399).substr(26),
              "23:59:59  ESP file");
    // An unknown name gets the unknown kind's text at column 36.
    EXPECT_EQ(FormatBatchListLine("junk", "", 0).substr(0, 14), "junk          ");
    EXPECT_EQ(FormatBatchListLine("junk", "", 0).substr(36), "Unknown file");
}

TEST_F(efile_BatchWindows, ListsEachRunNewestFirstSkippingDeletedRows) {
    std::vector<Row> rows = kThree;
    // The flag in the last place marks this row as deleted. It lies between the S0000002.PRO run
    // and the later F0000001.EDI row.
    rows.push_back({"F0000003.EDI", "", "", "20261221", 0, true});       // deleted: not listed
    rows.push_back({"F0000001.EDI", "c:\\", "late.95", "20261222", 5});  // a second run
    AddRows(rows);
    tk::StringList lines;
    ASSERT_EQ(BuildBatchListLines(lines), 1);
    // The live rows form the runs F, S and F. The same name gives two lines because the S row
    // separates its runs; grouping by name alone would give two lines in total.
    ASSERT_EQ(lines.Count(), 3u);
    EXPECT_EQ(lines.At(0)->text.substr(0, 24), "F0000001.EDI  2026/12/22");
    EXPECT_EQ(lines.At(1)->text.substr(0, 12), "S0000002.PRO");
    // The oldest run comes last and shows the date and time of a.95, its first row, not the
    // 2026/12/20 of the two rows after it.
    EXPECT_EQ(lines.At(2)->text, "F0000001.EDI  2026/12/19  01:02:03  Federal EDI batch");
}

TEST_F(efile_BatchWindows, TableThatCannotOpenClosesTheWindowAfterMessage30008) {
    std::filesystem::remove(Path(TABLE_BATCH));
    // Each window deletes itself when the open fails, so the count has to return to this value.
    const int before = LiveObjects();
    (void)new BatchListWindow;
    (void)new BatchContentWindow("F0000001.EDI");
    EXPECT_EQ(LiveObjects(), before);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN, MSG_TABLE_OPEN}));
}

TEST_F(efile_BatchWindows, TableWithoutTheFieldsReportsMessage30009) {
    std::filesystem::remove(Path(TABLE_BATCH));
    const TableField only[] = {{"OTHER", 'C', 5}};
    ASSERT_EQ(CreateTable({"batch.dbf", only}, Path(TABLE_BATCH)), 1);
    DbfTable t;
    ASSERT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
    // A record must exist for the missing field to be fetched from.
    ASSERT_EQ(t.AppendBlank(), 1);
    ASSERT_EQ(t.Close(), 1);
    const int before = LiveObjects();
    (void)new BatchListWindow;
    EXPECT_EQ(LiveObjects(), before);
    // Unlike the list window, the content window survives the failed read, so the pointer stays
    // usable and the test has to destroy the window itself.
    auto* c = new BatchContentWindow("F0000001.EDI");
    EXPECT_FALSE(Gone(c->mWin));  // left as it is, unshown
    EXPECT_FALSE(tk::IsVisible(c->mWin));
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_READ, MSG_TABLE_READ}));
    tk::Destroy(c->mWin);
}

TEST_F(efile_BatchWindows, EmptyTableGivesEmptyListOnWhichTheKeysDoNothing) {
    auto* w = new BatchListWindow;
    ASSERT_FALSE(Gone(w->mWin));
    EXPECT_TRUE(tk::IsVisible(w->mWin));
    ASSERT_NE(w->pList, nullptr);
    EXPECT_EQ(w->pList->nLines, 0);
    // With no line selected these keys must not raise a question about a batch.
    for (int32_t key : {int32_t{tk::K_ENTER}, int32_t{'E'}, int32_t{tk::K_DEL}})
        tk::headless::Key(w->pList->mWin, key);
    EXPECT_TRUE(tk::headless::ModalLog().empty());
    const tk::Window win = w->mWin;
    tk::headless::Key(w->pList->mWin, tk::K_ESC);
    EXPECT_TRUE(Gone(win));
}

TEST_F(efile_BatchWindows, ContentWindowShowsTheRunOfThePathsAndPrintsThem) {
    AddRows(kThree);
    auto* w = new BatchListWindow;
    ASSERT_EQ(Lines(w->pList).size(), 2u);
    // The list runs from newest to oldest, so End selects the oldest batch.
    tk::headless::Key(w->pList->mWin, tk::K_END);  // the older batch F0000001.EDI
    tk::headless::ClickControl(w->mWin, BATCH_LIST_SEE_FILES);
    // Nothing returns the new window, so it is found through the focus, which should now be on one
    // of its controls: the parent of that control carries the object as its data. If the focus is
    // still in the list window, dynamic_cast gives null and the next check stops the test.
    auto* c = dynamic_cast<BatchContentWindow*>(static_cast<XWindowBase*>(tk::GetData(
        tk::GetFocus() != tk::kNullWindow ? tk::GetParent(tk::GetFocus()) : tk::kNullWindow)));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->szBatch, "F0000001.EDI");
    EXPECT_TRUE(tk::IsVisible(c->mWin));
    // The documents stand in table order, not newest first as the batches do.
    EXPECT_EQ(Lines(c->pList),
              (std::vector<std::string>{"c:\\tax\\a.95", "c:\\tax\\b.95", "c:\\tax\\c.95"}));
    EXPECT_EQ(c->Print(), 1);
    EXPECT_EQ(Printed(),
              "File List in batch F0000001.EDI\n\nc:\\tax\\a.95\nc:\\tax\\b.95\nc:\\tax\\c.95\n");
    const tk::Window content = c->mWin;
    tk::headless::Key(c->pList->mWin, tk::K_ESC);
    EXPECT_TRUE(Gone(content));
    // Esc closes the content window alone; the list window that opened it stays.
    EXPECT_FALSE(Gone(w->mWin));
    tk::Destroy(w->mWin);
}

TEST_F(efile_BatchWindows, PrintsHeadingEmptyLineAndTheList) {
    AddRows(kThree);
    auto* w = new BatchListWindow;
    tk::headless::ClickControl(w->mWin, BATCH_LIST_PRINT);
    EXPECT_EQ(Printed(),
              "Batch List\n\n"
              "S0000002.PRO  2026/12/21  23:59:59  Send batch\n"
              "F0000001.EDI  2026/12/19  01:02:03  Federal EDI batch\n");
    tk::Destroy(w->mWin);
}

TEST_F(efile_BatchWindows, AnsweringNoToDeleteTouchesNothing) {
    AddRows(kThree);
    Write("batch/F0000001.EDI", "x");
    auto* w = new BatchListWindow;
    tk::headless::Key(w->pList->mWin, tk::K_END);
    // Registers No as the answer to the question that names the selected batch.
    Answer("F0000001.EDI", 4);
    tk::headless::Key(w->pList->mWin, tk::K_DEL);
    ASSERT_EQ(tk::headless::ModalLog().size(), 1u);
    EXPECT_EQ(Lines(w->pList).size(), 2u);
    // The rows are counted in the table and not in the window, so a mark written before the answer
    // would be noticed.
    EXPECT_EQ(LiveNames().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(Path("batch/F0000001.EDI")));
    tk::Destroy(w->mWin);
}

TEST_F(efile_BatchWindows, DeletingTheLastLineMarksRowsRemovesFileAndMovesSelectionUp) {
    AddRows(kThree);
    Write("batch/F0000001.EDI", "x");
    Write("batch/S0000002.PRO", "y");
    auto* w = new BatchListWindow;
    tk::headless::Key(w->pList->mWin, tk::K_END);
    // Two lines give the indexes 0 and 1, so the deletion below removes the line at index 1 and
    // the selection has to fall back to 0.
    ASSERT_EQ(w->pList->nSelected, 1);
    Answer("F0000001.EDI", 1);
    tk::headless::Key(w->pList->mWin, tk::K_DEL);
    EXPECT_EQ(Lines(w->pList).size(), 1u);
    EXPECT_EQ(w->pList->nSelected, 0);
    EXPECT_EQ(w->pList->SelectedBatch(), "S0000002.PRO");
    // The three rows of the run are marked and the fourth stays live, although the window showed
    // the run as a single line.
    EXPECT_EQ(LiveNames(), std::vector<std::string>{"S0000002.PRO"});
    EXPECT_FALSE(std::filesystem::exists(Path("batch/F0000001.EDI")));
    EXPECT_TRUE(std::filesystem::exists(Path("batch/S0000002.PRO")));
    tk::Destroy(w->mWin);
    // Reopened, the list no longer shows it.
    auto* again = new BatchListWindow;
    EXPECT_EQ(Lines(again->pList).size(), 1u);
    tk::Destroy(again->mWin);
}

using efile_BatchWindowsDeathTest = efile_BatchWindows;

// In a child under a file-size limit that ends inside the second row: its mark cannot be
// written back.
[[noreturn]] void DeleteUnderSizeLimit(const KRecordingReporter& reporter, const char* name,
                                       rlim_t limit) {
    // Without this the signal for exceeding the limit would end the process; ignored, the write
    // fails with an error that the code can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim;
    // The hard limit is lowered too, and an ordinary process cannot raise it again. This is why
    // the function belongs in a child process.
    lim.rlim_cur = lim.rlim_max = limit;
    setrlimit(RLIMIT_FSIZE, &lim);
    const int r = DeleteBatchRows(name);
    const bool reported = reporter.entries().size() == 1 &&
                          reporter.entries()[0].id == MSG_TABLE_WRITE &&
                          reporter.entries()[0].args == KFormatArgs{"batch.dbf"};
    // Exit code 7 means that the call returned 0 and reported one write error naming batch.dbf; 8
    // means anything else. Neither is 0, so a normal end of the child cannot pass for success.
    std::exit(r == 0 && reported ? 7 : 8);
}

TEST_F(efile_BatchWindowsDeathTest, MarkThatCannotBeWrittenIsReportedAndStopsTheWalk) {
    AddRows(kThree);
    const uint32_t at = static_cast<uint32_t>(std::filesystem::file_size(Path(TABLE_BATCH)));
    DbfTable t;
    ASSERT_EQ(t.Open(Path(TABLE_BATCH).c_str()), 1);
    // Five bytes into the second record: the first row lies wholly below the limit and can still
    // be marked, while writing the second one in full crosses it.
    const rlim_t limit = t.RecordOffset(2) + 5;
    t.Close();
    // The limit must fall inside the file, otherwise no write would reach it and the test would
    // prove nothing.
    ASSERT_LT(limit, at);
    EXPECT_EXIT(DeleteUnderSizeLimit(reporter_, "F0000001.EDI", limit), testing::ExitedWithCode(7),
                "");
}

TEST_F(efile_BatchWindows, BatchNameFromTheTableNeverLeavesTheBatchDirectory) {
    // The file lies one level above the batch folder, exactly where both spellings of the parent
    // path would lead.
    Write("victim", "keep");
    EXPECT_FALSE(RemoveBatchFile("..\\victim"));
    EXPECT_FALSE(RemoveBatchFile("../victim"));
    EXPECT_FALSE(RemoveBatchFile(".."));
    EXPECT_FALSE(RemoveBatchFile(""));
    EXPECT_TRUE(std::filesystem::exists(Path("victim")));
    Write("batch/F0000009.EDI", "x");
    // A plain name still works, so the refusals above come from the names and not from a function
    // that refuses everything.
    EXPECT_TRUE(RemoveBatchFile("F0000009.EDI"));
}

TEST_F(efile_BatchWindows, SetEligibleWalksTheBatchDocumentsOnlyAfterYes) {
    AddRows(kThree);
    auto* w = new BatchListWindow;
    tk::headless::Key(w->pList->mWin, tk::K_END);
    Answer("F0000001.EDI", 4);
    tk::headless::ClickControl(w->mWin, BATCH_LIST_SET_ELIGIBLE);
    // The question was asked, but after No no document was touched, so no message was reported.
    EXPECT_EQ(tk::headless::ModalLog().size(), 1u);
    EXPECT_TRUE(reporter_.MessageIds().empty());
    // Yes: each of the three documents (missing here) is reported: the walk reached them all.
    Answer("F0000001.EDI", 1);
    tk::headless::Key(w->pList->mWin, 'e');
    // The log keeps the box from the first round, so the second question makes two. This time it
    // is raised by the e key instead of the button.
    EXPECT_EQ(tk::headless::ModalLog().size(), 2u);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>(3, 30013)));
    tk::Destroy(w->mWin);
}

TEST_F(efile_BatchWindows, TabAndBackTabCycleListAndButtons) {
    auto* w = new BatchListWindow;
    const tk::Window list = w->pList->mWin;
    tk::SetFocus(list);
    std::vector<int32_t> forward;
    for (int i = 0; i < 4; ++i) {
        w->OnChar(tk::K_TAB, false, false);
        // The list is recorded as 0 and a button by its control id, so one vector shows the whole
        // round.
        forward.push_back(tk::GetFocus() == list ? 0 : tk::GetControlId(tk::GetFocus()));
    }
    EXPECT_EQ(forward, (std::vector<int32_t>{BATCH_LIST_SEE_FILES, BATCH_LIST_SET_ELIGIBLE,
                                             BATCH_LIST_PRINT, 0}));
    // The fourth Tab has returned to the list, so a step back from there has to wrap around to the
    // last button.
    w->OnChar(tk::K_BTAB, true, false);
    EXPECT_EQ(tk::GetControlId(tk::GetFocus()), BATCH_LIST_PRINT);
    tk::Destroy(w->mWin);
}

}  // namespace
