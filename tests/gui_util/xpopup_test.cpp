// The choice dialogs: lines and caption from the type 500 record, the first selection,
// choosing (a heading keeps the dialog open), fitting and widening, and the typed forms.
#include "gui_util/xpopup.h"

#include <gtest/gtest.h>

#include <string>

#include "gui_test_util.h"
#include "kernel/kflagtype.h"
#include "resources/gui/choiceids.h"

namespace {

using guitest::GuiTest;

std::string U16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// List 7: code width 3, a heading, "?" and "!" texts; the title and one entry hold the DOS
// byte 0x82 (an e with acute accent).
std::string ProvinceList() {
    return U16(3) + "Provinces \x82tendues\r\n" + U16(0xFFFF) + "East\r\n" + U16(12) +
           "Ontario    ?ON\r\n" + U16(24) +
           "Qu\x82"
           "bec\r\n" +
           U16(0xFFFF) + "West\r\n" + U16(48) + "Alberta!AB\r\n" + U16(0) + "\r\n";
}

// A list of n entries with codes 1 to n.
std::string LongList(int n, const std::string& text = "Entry") {
    std::string r = U16(0) + "Many\n";
    for (int i = 1; i <= n; ++i) {
        r += U16(static_cast<uint16_t>(i)) + text + std::to_string(i) + "\n";
    }
    return r + U16(0) + "\n";
}

struct Seen {
    std::string caption;
    std::vector<std::string> lines;
    int32_t selected = -2;
    bool listHasFocus = false;
    tk::FontDesc listFont;
};

tk::headless::Action Look(Seen* seen, tk::headless::Action then) {
    return [seen, then](tk::Window d) {
        const tk::Window list = tk::GetControl(d, CHOICE_LIST);
        seen->caption = tk::GetTitle(d);
        for (int32_t i = 0; i < tk::ListCount(list); ++i) {
            seen->lines.push_back(tk::ListGetText(list, i));
        }
        seen->selected = tk::ListGetSelIndex(list);
        seen->listHasFocus = tk::GetFocus() == list;
        seen->listFont = tk::GetFont(list);
        then(d);
    };
}

tk::headless::Action Pick(int32_t index, bool dblClick = false, int32_t button = 1) {
    return [=](tk::Window d) {
        tk::headless::SelectListItem(tk::GetControl(d, CHOICE_LIST), index, dblClick);
        if (!dblClick) {
            tk::headless::ClickControl(d, button);
        }
    };
}

using gui_util_Popup = GuiTest;

TEST_F(gui_util_Popup, ShowsTheListAndSelectsTheCurrentCode) {
    UseRecords({{500, 7, ProvinceList()}});
    XPopup popup(7, 24);
    Seen seen;
    tk::headless::OnModal({DLG_CHOICES, "", "", nullptr},
                          Look(&seen, tk::headless::PressButton(tk::kIdCancel)));
    EXPECT_EQ(popup.DoModal(), 2);
    EXPECT_EQ(seen.caption, "Provinces \xE9tendues");
    const std::vector<std::string> lines = {"  East", " 12:  Ontario     ON",
                                            " 24:  Qu\xE9"
                                            "bec",
                                            "  West", " 48:  Alberta AB"};
    EXPECT_EQ(seen.lines, lines);
    EXPECT_EQ(seen.selected, 2);
    EXPECT_TRUE(seen.listHasFocus);
    EXPECT_EQ(seen.listFont, tk::FixedFont());
    EXPECT_EQ(popup.Code(), 24);  // Cancel keeps the code it started with
    EXPECT_EQ(popup.Widest(), 20);

    XPopup none(7, -1);
    Seen first;
    tk::headless::OnModal({}, Look(&first, tk::headless::PressButton(tk::kIdCancel)));
    none.DoModal();
    EXPECT_EQ(first.selected, 0);
}

TEST_F(gui_util_Popup, ChoosingAnEntry) {
    UseRecords({{500, 7, ProvinceList()}});
    {
        XPopup popup(7, -1);
        tk::headless::OnModal({}, Pick(1));
        EXPECT_EQ(popup.DoModal(), 1);
        EXPECT_EQ(popup.Code(), 12);
        EXPECT_STREQ(popup.Text(), "Ontario");  // the shown text: cut at '?'
        EXPECT_EQ(popup.SelectedIndex(), 1);
    }
    {
        XPopup popup(7, -1);
        tk::headless::OnModal({}, Pick(4, true));  // a double click chooses
        EXPECT_EQ(popup.DoModal(), 1);
        EXPECT_EQ(popup.Code(), 48);
        EXPECT_STREQ(popup.Text(), "Alberta!AB");
    }
}

TEST_F(gui_util_Popup, AHeadingKeepsTheDialogOpen) {
    UseRecords({{500, 7, ProvinceList()}});
    XPopup popup(7, -1);
    bool stillOpen = false;
    tk::headless::OnModal({}, [&](tk::Window d) {
        Pick(3)(d);        // "West"
        Pick(0, true)(d);  // "East", by a double click
        stillOpen = tk::GetType(d) != tk::WinType::kNone;
        Pick(2)(d);
    });
    EXPECT_EQ(popup.DoModal(), 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(popup.Code(), 24);
    EXPECT_STREQ(popup.Text(),
                 "Qu\xE9"
                 "bec");
}

TEST_F(gui_util_Popup, AMissingListMakesNoDialog) {
    UseRecords({});
    XPopup popup(9, -1);
    EXPECT_EQ(popup.DoModal(), 0);
    EXPECT_TRUE(tk::headless::ModalLog().empty());
}

TEST_F(gui_util_Popup, TheListIsFittedToItsEntries) {
    { XPopup registers(1, -1); }  // the first dialog registers definition 107
    tk::WinDef plain;
    ASSERT_TRUE(tk::LoadDialogDef(107, &plain));
    const int32_t listHeight = plain[3].rect.Height();
    for (int n : {3, 12, 20, 30}) {
        FreeResourceFiles();
        UseRecords({{500, 1, LongList(n)}});
        XPopup popup(1, -1);
        const tk::WinDef& def = popup.Definition();
        const int32_t grow = std::max(0, std::min(n, 20) * 7 - listHeight);
        EXPECT_EQ(def[3].rect.Height(), listHeight + grow) << n;
        EXPECT_EQ(def[0].rect.Height(), plain[0].rect.Height() + grow) << n;
        EXPECT_EQ(def[1].rect.top, plain[1].rect.top + grow) << n;
        EXPECT_EQ(def[2].rect.top, plain[2].rect.top + grow) << n;
        EXPECT_EQ(def[1].rect.left, plain[1].rect.left) << n;
    }
}

TEST_F(gui_util_Popup, WidenedOnlyWithACharacterSize) {
    UseRecords({{500, 1, LongList(2, std::string(60, 'w'))}});
    auto widths = [](int32_t* dialog, int32_t* list, int32_t* button2) {
        XPopup popup(1, -1);
        tk::headless::OnModal({}, [=](tk::Window d) {
            *dialog = tk::GetOuterRect(d).Width();
            *list = tk::GetOuterRect(tk::GetControl(d, CHOICE_LIST)).Width();
            *button2 = tk::GetOuterRect(tk::GetControl(d, tk::kIdCancel)).left;
            tk::headless::ClickControl(d, tk::kIdCancel);
        });
        popup.DoModal();
    };
    int32_t d0, l0, b0, d1, l1, b1;
    widths(&d0, &l0, &b0);
    XPopup::SetCharSize();
    widths(&d1, &l1, &b1);
    // 61 characters at 10 pixels wanted; the screen leaves only so much room.
    const int32_t grow = std::min(61 * 10 - l0, tk::ScreenSize().Width() - d0);
    EXPECT_GT(grow, 0);
    EXPECT_EQ(d1, d0 + grow);
    EXPECT_EQ(l1, l0 + grow);
    EXPECT_EQ(b1, b0 + 2 * grow / 3);
}

TEST_F(gui_util_Popup, TypedFormsStoreTheChoice) {
    const std::string list =
        U16(2) + "Status\n" + U16(1) + "1:  Married;spouse\n" + U16(2) + "Single\n" + U16(0) + "\n";
    UseRecords({{500, 4, list}});
    KLong code(2);
    XPopupLong asLong(&code, 4);
    Seen seen;
    tk::headless::OnModal({}, Look(&seen, Pick(0)));
    EXPECT_EQ(asLong.DoModal(), 1);
    EXPECT_EQ(seen.selected, 1);  // started from the value's code
    EXPECT_EQ(code.GetValue(), 1);
    EXPECT_STREQ(asLong.Text(), "Married");

    KString text("2");
    XPopupString asString(&text, 4);
    Seen again;
    tk::headless::OnModal({}, Look(&again, Pick(0)));
    EXPECT_EQ(asString.DoModal(), 1);
    EXPECT_EQ(again.selected, 1);
    EXPECT_STREQ(text, "Married");

    // Cancel stores nothing; a locked value stays as it was.
    KString locked("x");
    locked.SetFlags(1);
    XPopupString lockedForm(&locked, 4);
    tk::headless::OnModal({}, Pick(1));
    EXPECT_EQ(lockedForm.DoModal(), 1);
    EXPECT_STREQ(locked, "x");
    KLong kept(7);
    XPopupLong cancelled(&kept, 4);
    tk::headless::OnModal({}, Pick(1, false, 2));
    EXPECT_EQ(cancelled.DoModal(), 2);
    EXPECT_EQ(kept.GetValue(), 7);
}

TEST_F(gui_util_Popup, FrenchButtons) {
    UseRecords({{500, 7, ProvinceList()}, {1200, 107, "\x01\nOK\nAnnuler\n\x01"}});
    gbUseFrench = true;
    XPopup popup(7, -1);
    EXPECT_EQ(popup.Definition()[0].text, "Provinces \xE9tendues");
    EXPECT_EQ(popup.Definition()[2].text, "Annuler");
}

}  // namespace
