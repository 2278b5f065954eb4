// Resource dialogs: result codes, running twice, and the French texts of type 1200 records.
#include "gui_util/xdialog.h"

#include <gtest/gtest.h>

#include "gui_test_util.h"

namespace {

using guitest::GuiTest;

using gui_util_Dialog = GuiTest;

TEST_F(gui_util_Dialog, ButtonsAndTheCloseBoxGiveTheirResults) {
    struct Case {
        tk::headless::Action action;
        int32_t expected;
    };
    const Case cases[] = {
        {tk::headless::PressButton(1), 1},
        {tk::headless::PressButton(2), 2},
        {tk::headless::PressButton(4), 4},
        {tk::headless::CloseBox(), 2},
        {[](tk::Window d) { tk::headless::Key(tk::GetControl(d, 11), tk::K_ENTER); }, 1},
    };
    for (const Case& c : cases) {
        XDialog dlg(9500);
        tk::headless::OnModal({9500, "", "", nullptr}, c.action);
        EXPECT_EQ(dlg.DoModal(), c.expected);
        EXPECT_TRUE(tk::headless::ModalLog().back().answered);
    }
}

TEST_F(gui_util_Dialog, OtherControlsDoNothingAndASecondRunGivesItsOwnResult) {
    XDialog dlg(9500);
    tk::headless::OnModal({}, [](tk::Window d) {
        tk::headless::ClickControl(d, 3);
        tk::headless::ClickControl(d, 5);
        EXPECT_NE(tk::GetType(d), tk::WinType::kNone);  // still open
        tk::headless::ClickControl(d, 2);
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    tk::headless::OnModal({}, tk::headless::PressButton(4));
    EXPECT_EQ(dlg.Run(), 4);
}

TEST_F(gui_util_Dialog, CreateCentresTheDialogAndGivesItTheDialogFont) {
    XDialog dlg(9500);
    tk::Rect placed;
    tk::FontDesc font;
    tk::headless::OnModal({}, [&](tk::Window d) {
        placed = tk::GetOuterRect(d);
        font = tk::GetFont(tk::GetControl(d, 10));
        tk::headless::ClickControl(d, 1);
    });
    dlg.DoModal();
    tk::Rect screen = tk::ScreenSize();
    EXPECT_EQ(placed.left, (screen.Width() - placed.Width()) / 2);
    EXPECT_EQ(placed.top, (screen.Height() - placed.Height()) / 2);
    EXPECT_EQ(font, gDialogFont.Font());
}

using gui_util_DialogDeathTest = GuiTest;

TEST_F(gui_util_DialogDeathTest, AMissingDialogResourceStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ XDialog dlg(9599); },
                 "ASSERTION FAILED: Expression mpDlgRes!=NULL, File xwindow");
}

using gui_util_Translate = GuiTest;

TEST_F(gui_util_Translate, FrenchTextsReplaceCaptionAndItemsByPosition) {
    // Items of dialog 9500: 0 caption, 1 "Label", 2 "OK", 3 "Cancel", 4 "No", 5 "Three", 6 "Five",
    // 7 "Edit".
    struct Case {
        const char* name;
        std::string record;
        std::vector<std::string> expected;  // caption and items 1 to 7
    };
    const Case cases[] = {
        {"caption, keep, label",
         std::string("Titre\n") + "\x01" + "\nOui",
         {"Titre", "Label", "Oui", "Cancel", "No", "Three", "Five", "Edit"}},
        {"fewer tokens than items",
         "Essai\nLibell\x82",
         {"Essai", "Libell\xE9", "OK", "Cancel", "No", "Three", "Five", "Edit"}},
        {"more tokens than items",
         "a\nb\nc\nd\ne\nf\ng\nh\ni\nj",
         {"a", "b", "c", "d", "e", "f", "g", "h"}},
        {"CR LF line ends",
         "Titre\r\nEtiquette\r\n",
         {"Titre", "Etiquette", "OK", "Cancel", "No", "Three", "Five", "Edit"}},
        {"lone CR and runs of empty lines",
         "Titre\r\r\n\n\nEtiquette",
         {"Titre", "Etiquette", "OK", "Cancel", "No", "Three", "Five", "Edit"}},
        {"text after the NUL is not read",
         std::string("Titre\0Garbage\nX", 15),
         {"Titre", "Label", "OK", "Cancel", "No", "Three", "Five", "Edit"}},
    };
    for (const Case& c : cases) {
        FreeResourceFiles();
        // The record is the last of its file and has no NUL: it is read whole, and no further.
        UseRecords({{1200, 9500, c.record}});
        gbUseFrench = true;
        XDialog dlg(9500);
        const tk::WinDef& def = dlg.Definition();
        ASSERT_EQ(tk::DefItemCount(def), 8u) << c.name;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(def[i].text, c.expected[i]) << c.name << " item " << i;
    }
}

TEST_F(gui_util_Translate, EnglishOrAMissingRecordKeepsTheDialogsOwnTexts) {
    UseRecords({{1200, 9500, "Titre\nEtiquette"}});
    {
        XDialog english(9500);
        EXPECT_EQ(english.Definition()[0].text, "Test");
    }
    FreeResourceFiles();
    UseRecords({});
    gbUseFrench = true;
    XDialog noRecord(9500);
    EXPECT_EQ(noRecord.Definition()[1].text, "Label");
    // The translated dialog shows the translated texts.
    FreeResourceFiles();
    UseRecords({{1200, 9500, "Titre\nEtiquette"}});
    XDialog french(9500);
    std::string caption, label;
    tk::headless::OnModal({}, [&](tk::Window d) {
        caption = tk::GetTitle(d);
        label = tk::GetTitle(tk::GetControl(d, 10));
        tk::headless::ClickControl(d, 1);
    });
    french.DoModal();
    EXPECT_EQ(caption, "Titre");
    EXPECT_EQ(label, "Etiquette");
}

}  // namespace
