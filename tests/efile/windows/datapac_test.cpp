// The Datapac window: datapac.tel in a list, Esc, resizing and the advanced-user code.
#include "efile/windows/datapac.h"

#include <gtest/gtest.h>

#include <string>

#include "gui_util/xdialog.h"
#include "kernel/kclock.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// Opens the Datapac window on a datapac.tel and an efile.ini written to the work directory, then
// checks the text shown, the typed code and the resizing. The clock is fixed at 21 December 2026,
// so the day's code is known in advance. Keys are sent to the list, which passes them on to its
// window, and the effect of the code is read back from efile.ini.
class efile_Datapac : public efiletest::WorkDirTest {
protected:
    void SetUp() override {
        tk::headless::Reset();
        gbUseFrench = false;
        UseProductResources();
        WriteEfileIni({"[EFile]", "Advanced_User=0"});
        Write("datapac.tel", kText);
        KSetClock(&clock_);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        KSetClock(nullptr);
        tk::headless::Reset();
    }
    void Type(DatapacWindow* w, const std::string& keys) {
        for (char c : keys)
            tk::headless::Key(w->pList->mWin, static_cast<unsigned char>(c));
    }
    bool Advanced() { return Read("efile.ini").find("Advanced_User=1") != std::string::npos; }

    static constexpr const char* kText = "DATAPAC\r\nMontreal 555-0100\r\nToronto  555-0199\r\n";
    KClockTime clock_{2026, 12, 21, 3600};
};

TEST_F(efile_Datapac, ShowsTheFileUnderItsTitle) {
    auto* w = new DatapacWindow;
    ASSERT_NE(w->pList, nullptr);
    EXPECT_EQ(tk::GetTitle(w->mWin), "Datapac Phone Numbers");
    std::string shown;
    for (XListerLine* l = w->pList->pFirstLine; l != nullptr; l = l->Next())
        shown += std::string(l->pszLine != nullptr ? l->pszLine : w->pList->szEdit) + "|";
    // The three lines with their bars take 8 + 18 + 18 = 44 characters; what the list holds after
    // the last line break is not compared.
    EXPECT_EQ(shown.substr(0, 44), "DATAPAC|Montreal 555-0100|Toronto  555-0199|");
    const tk::Window win = w->mWin;
    tk::headless::Key(w->pList->mWin, tk::K_ESC);  // handed on to the window
    EXPECT_EQ(tk::GetData(win), nullptr);
}

TEST_F(efile_Datapac, TodaysCodeSetsAdvancedUserOtherKeysDoNot) {
    // The code is the day followed by the month, two digits each.
    EXPECT_EQ(AdvancedUserCode(2026, 12, 21), "2112");
    EXPECT_EQ(AdvancedUserCode(2026, 1, 5), "0501");
    auto* w = new DatapacWindow;
    Type(w, "1221x2113");  // yesterday's code, the month first, a near miss
    EXPECT_FALSE(Advanced());
    // The leading 9 shows that the code is found in the last four keys, whatever was typed before
    // it.
    Type(w, "92112");
    EXPECT_TRUE(Advanced());
    EXPECT_EQ(Read("datapac.tel"), kText);
    tk::Destroy(w->mWin);
}

TEST_F(efile_Datapac, ResizingKeepsTheListOverTheClientArea) {
    auto* w = new DatapacWindow;
    ASSERT_TRUE(tk::headless::Resize(w->mWin, 300, 200));
    const tk::Rect client = tk::GetClientRect(w->mWin);
    const tk::Rect list = tk::GetOuterRect(w->pList->mWin);
    EXPECT_EQ(list.right - list.left, client.right - client.left);
    EXPECT_EQ(list.bottom - list.top, client.bottom - client.top);
    tk::Destroy(w->mWin);
}

}  // namespace
