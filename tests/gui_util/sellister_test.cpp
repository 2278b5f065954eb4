// XSelLister: the selected-line list over a string list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui_test_util.h"
#include "gui_util/xsellister.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/metrics.h"
#include "tests/support/filebytes.h"

namespace {

// Feeds keys, clicks, resizes and streams to a list window and checks the selected index, the
// scroll origin and what is drawn. The list holds its rows as linked lines, beside a selected
// index and a scroller; a key that moves the selection changes the index, reports it through
// OnSelChange and scrolls the row into view. Index and origin can also be set apart from each
// other, which some tests do to put the selection outside the view. Attaching a filled list
// already reports one change, so tests reset the counter before the action they measure.
constexpr int32_t kLine = tk::metrics::kLineHeight;

class Owner : public XWindowBase {
public:
    Owner() { CreateWin(tk::WinType::kDocument, {0, 0, 400, 300}, "owner", 0, tk::kNullWindow, 0); }
    ~Owner() override { tk::Destroy(mWin); }
    // Records the keys that the list passes on instead of handling them itself.
    void OnChar(int32_t ch, bool, bool) override { keys.push_back(ch); }
    std::vector<int32_t> keys;
};

class CountingList : public XSelLister {
public:
    // Counts calls, not differences in the index, so a report without a move shows up too.
    void OnSelChange() override { ++changes; }
    int changes = 0;
};

// An output stream that turns bad after `room` lines.
class LimitedStream : public KVios {
public:
    explicit LimitedStream(int room) : room_(room) { ClearState(); }
    int WriteLine(const char* text, char) override {
        // The comparison uses the value before the decrement: with room 2 the first two lines are
        // taken, and the third finds 0, marks the stream bad and is not stored.
        if (room_-- <= 0) {
            SetBad();
            return 0;
        }
        lines.emplace_back(text);
        return 1;
    }
    // The remaining operations store nothing, so rows written by a call other than WriteLine would
    // be missing from lines.
    int64_t Tell() override { return 0; }
    int ReadString(KString&) override { return 0; }
    int ReadByte(void*) override { return 0; }
    int ReadWord(void*) override { return 0; }
    int ReadLong(void*) override { return 0; }
    int ReadDouble(void*) override { return 0; }
    int Read(void*, int) override { return 0; }
    int ReadWords(void*, int) override { return 0; }
    int WriteString(const KString&) override { return 0; }
    int WriteByte(const void*) override { return 0; }
    int WriteWord(const void*) override { return 0; }
    int WriteLong(const void*) override { return 0; }
    int WriteDouble(const void*) override { return 0; }
    int Write(const void*, int) override { return 0; }
    int WriteWords(const void*, int) override { return 0; }
    int GetChar() override { return -1; }
    int PutChar(int) override { return -1; }
    int ReadLine(char*, int, char) override { return 0; }
    std::vector<std::string> lines;

private:
    int room_;
};

// The data starts at 1000, so that a row's data cannot be mistaken for its index.
tk::StringList Numbered(int n) {
    tk::StringList list;
    for (int i = 0; i < n; ++i)
        list.Add("row " + std::to_string(i), 1000 + i);
    return list;
}

class gui_util_SelLister : public guitest::GuiTest {
protected:
    // The default height shows five rows, which the page and scroll expectations count on.
    CountingList* Make(int lines, int32_t height = 5 * kLine) {
        auto* l = new CountingList;
        tk::Rect r{0, 0, 200, height};
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one. The rectangle is a named variable because AttachList writes the cut
        // height back into it.
        EXPECT_EQ(l->AttachList(&owner, r, Numbered(lines)), 1);
        return l;
    }
    Owner owner;
};

TEST_F(gui_util_SelLister, AttachKeepsTheDataAndCutsTheHeightToWholeLines) {
    auto* l = new CountingList;
    tk::StringList list;
    list.Add("first", 7);
    list.Add(std::string(300, 'x'), -3);
    list.Add("", 0x7FFFFFFF);
    // Twelve pixels more than seven rows; AttachList drops the part row.
    tk::Rect r{10, 20, 210, 20 + 7 * kLine + 12};
    ASSERT_EQ(l->AttachList(&owner, r, list), 1);
    EXPECT_EQ(r.bottom, 20 + 7 * kLine);  // the caller's rectangle itself
    EXPECT_EQ(tk::GetOuterRect(l->mWin), r);
    EXPECT_EQ(l->nLines, 3);
    std::vector<int32_t> data;
    // The chain is typed by the base line class, so reading lData needs the cast to the line type
    // this list creates.
    for (XListerLine* p = l->pFirstLine; p != nullptr; p = p->Next())
        data.push_back(static_cast<XSelListerLine*>(p)->lData);
    EXPECT_EQ(data, (std::vector<int32_t>{7, -3, 0x7FFFFFFF}));
    // The text of 300 characters is cut to 255.
    EXPECT_EQ(l->GetLine(1)->wLength, 255);
    EXPECT_EQ(l->nSelected, 0);
    EXPECT_STREQ(l->GetSelectedText(), "first");
    EXPECT_EQ(l->changes, 1);
    EXPECT_GE(l->nMaxWidth, l->pScroller->GetView().right);  // the highlight spans the view

    // Not a stream.
    EXPECT_EQ(l->WriteLine("x", '\n'), 0);
    EXPECT_EQ(l->PutChar('x'), 0);
    EXPECT_EQ(l->Tell(), 0);
    EXPECT_EQ(l->nLines, 3);
}

TEST_F(gui_util_SelLister, SelectionKeys) {
    struct Case {
        const char* name;
        int lines;
        int32_t start;   // selected before the key
        bool scrollEnd;  // the view scrolled to the end (by the bar) first
        int32_t key;
        bool control;
        int32_t want;
        int changes;  // OnSelChange calls by the key
    };
    // The view shows 5 lines.
    const Case cases[] = {
        {"up on the first", 20, 0, false, tk::K_UP, false, 0, 0},
        {"up", 20, 3, false, tk::K_UP, false, 2, 1},
        {"down on the last", 20, 19, true, tk::K_DOWN, false, 19, 0},
        {"down", 20, 3, false, tk::K_DOWN, false, 4, 1},
        {"page down", 20, 1, false, tk::K_NEXT, false, 6, 1},
        {"page down at the end", 20, 16, true, tk::K_NEXT, false, 19, 1},
        {"page up at the top", 20, 3, false, tk::K_PREV, false, 0, 1},
        {"page up", 20, 18, true, tk::K_PREV, false, 13, 1},
        {"home", 20, 12, false, tk::K_HOME, true, 0, 1},
        {"end", 20, 2, false, tk::K_END, false, 19, 1},
        {"page down, selection far above the view", 20, 19, false, tk::K_NEXT, false, 19, 1},
        {"page up, selection far below", 20, 0, true, tk::K_PREV, false, 0, 1},
        {"end on an empty list", 0, 0, false, tk::K_END, false, 0, 0},
        {"page down on an empty list", 0, 0, false, tk::K_NEXT, false, 0, 0},
        {"down with ctrl goes on", 20, 3, false, tk::K_DOWN, true, 3, 0},
    };
    for (const Case& c : cases) {
        CountingList* l = Make(c.lines);
        // Set directly instead of through Select, so the view does not follow and the selection
        // may lie outside it when the key arrives.
        l->nSelected = c.start;
        if (c.scrollEnd)
            l->pScroller->ScrollBottom();
        l->changes = 0;
        owner.keys.clear();
        tk::headless::Key(l->mWin, c.key, false, c.control);
        EXPECT_EQ(l->nSelected, c.want) << c.name;
        EXPECT_EQ(l->changes, c.changes) << c.name;
        if (c.lines == 0) {
            EXPECT_EQ(l->GetSelectedLine(), nullptr) << c.name;
            EXPECT_EQ(l->GetSelectedText(), nullptr) << c.name;
        }
        // The window goes before the next case makes its own list under the same owner.
        tk::Destroy(l->mWin);
    }
    // Ctrl+Down reaches the owner through the list.
    CountingList* l = Make(3);
    owner.keys.clear();
    tk::headless::Key(l->mWin, tk::K_DOWN, false, true);
    EXPECT_EQ(owner.keys, (std::vector<int32_t>{tk::K_DOWN}));
}

TEST_F(gui_util_SelLister, MovingDownPastTheViewScrollsOneLine) {
    CountingList* l = Make(20);
    for (int i = 0; i < 5; ++i)
        tk::headless::Key(l->mWin, tk::K_DOWN);
    // Rows 0 to 4 fit, so the fifth press, onto row 5, is the first that scrolls. End then shows
    // rows 15 to 19, which puts the origin 15 rows down.
    EXPECT_EQ(l->nSelected, 5);
    EXPECT_EQ(l->pScroller->GetOrigin().y, kLine);
    tk::headless::Key(l->mWin, tk::K_END);
    EXPECT_EQ(l->pScroller->GetOrigin().y, 15 * kLine);
}

TEST_F(gui_util_SelLister, ClicksSelectTheLineUnderThePointOnly) {
    CountingList* l = Make(3);
    l->changes = 0;
    // Four pixels into the third row, so the index becomes 2.
    EXPECT_TRUE(tk::headless::Mouse(l->mWin, tk::E_MOUSE_DOWN, {5, 2 * kLine + 4}));
    EXPECT_EQ(l->nSelected, 2);
    EXPECT_EQ(l->changes, 1);
    EXPECT_EQ(tk::GetFocus(), l->mWin);
    // Still inside the five-row window but past the three rows: the click is ignored, not clamped
    // to the last row.
    tk::headless::Mouse(l->mWin, tk::E_MOUSE_DOWN, {5, 3 * kLine + 4});  // below the last line
    EXPECT_EQ(l->nSelected, 2);
    EXPECT_EQ(l->changes, 1);
}

TEST_F(gui_util_SelLister, TheSelectedLineIsLightGreyOnBlackAndTheMarginIsBackground) {
    CountingList* l = Make(2);
    tk::headless::Key(l->mWin, tk::K_DOWN);
    // The whole window is marked here and painted after the log is cleared, so the log holds one
    // complete drawing with the rows in order.
    tk::InvalidateRect(l->mWin, nullptr);
    tk::headless::ClearDrawLog();
    tk::UpdateWindow(l->mWin);
    std::vector<std::pair<std::string, tk::Color>> texts;
    for (const auto& r : tk::headless::DrawLog()) {
        if (r.op == "text")
            texts.push_back({r.text, r.color});
    }
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, tk::Color>>{{"row 0", tk::kBlack},
                                                                     {"row 1", tk::kLightGray}}));
    const tk::Surface* px = tk::GetSurface(l->mWin);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->Pixel(150, kLine + 1), tk::kBlack);  // the selected line's fill, across the view
    EXPECT_EQ(px->Pixel(150, 1), tk::kLightGray);      // an unselected line
    // Samples seven pixels apart at the place of a fifth row, where a list of two has nothing to
    // draw.
    for (int x = 0; x < 100; x += 7)
        EXPECT_EQ(px->Pixel(x, 4 * kLine), tk::kLightGray);  // below the lines
}

TEST_F(gui_util_SelLister, ResizingKeepsTheSelectionInView) {
    CountingList* l = Make(20, 10 * kLine);
    // Row 9 is the last of the ten shown, so selecting it does not scroll.
    l->Select(0, 9);
    EXPECT_EQ(l->pScroller->GetOrigin().y, 0);
    tk::Move(l->mWin, {0, 0, 200, 4 * kLine});
    // The selected line ends at the bottom of the four lines that fit.
    EXPECT_EQ(l->pScroller->GetOrigin().y, 10 * kLine - 4 * kLine);
    l->pScroller->ScrollTop();
    // This moves the selection into the view, not the view to the selection: with rows 0 to 3
    // showing, index 9 becomes 3, the nearest visible row.
    l->EnsureSelVisible();
    EXPECT_EQ(l->nSelected, 3);
}

TEST_F(gui_util_SelLister, WriteToStopsAtABadStreamAndFilesRoundTrip) {
    CountingList* l = Make(4);
    LimitedStream two(2);
    l->WriteTo(two);
    // The third write fails, and WriteTo gets none of the remaining rows through.
    EXPECT_EQ(two.lines, (std::vector<std::string>{"row 0", "row 1"}));
    EXPECT_TRUE(two.bad());
    LimitedStream none(0);
    none.SetBad();
    l->WriteTo(none);
    EXPECT_TRUE(none.lines.empty());

    std::string path = dir_ + "/list.txt";
    ASSERT_EQ(l->SaveFile(path.c_str()), 1);
    // Rows end in CR LF, the last one included.
    EXPECT_EQ(testsupport::ReadFile(path), "row 0\r\nrow 1\r\nrow 2\r\nrow 3\r\n");

    auto* m = new CountingList;
    tk::Rect r{0, 0, 200, 5 * kLine};
    // Attached without rows, so what the list holds afterwards comes from LoadFile.
    ASSERT_EQ(m->AttachText(&owner, r), 1);
    EXPECT_EQ(m->LoadFile(path.c_str()), 1);
    std::vector<std::string> texts;
    for (XListerLine* p = m->pFirstLine; p != nullptr; p = p->Next())
        texts.emplace_back(p->pszLine);
    // The read that met the end adds its empty text as a last line.
    EXPECT_EQ(texts, (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", ""}));
    // The file holds text alone, so the 1000 that the first row carried is not restored and the
    // loaded line has 0.
    EXPECT_EQ(static_cast<XSelListerLine*>(m->pFirstLine)->lData, 0);
}

}  // namespace
