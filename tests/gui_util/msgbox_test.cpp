// Message boxes and the text prompt: wrapping, the box definition and layout, results,
// limits of the formatted texts, the fatal box, the prompt and the reporting seam.
#include "gui_util/msgbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "gui_test_util.h"
#include "kernel/kflagtype.h"
#include "kernel/kreport.h"
#include "platform/toolkit/core.h"
#include "platform/toolkit/metrics.h"
#include "resources/gui/msgboxids.h"
#include "resources/gui/promptids.h"

namespace {

using guitest::GuiTest;

// Wrapping works on the text alone, so this test needs neither the toolkit nor a resource file.
// The result carries the number of lines and the longest one, which the layout of the box is
// computed from.
TEST(gui_util_MsgBoxWrap, WrapTable) {
    struct Case {
        std::string text;
        std::string expected;
        int lines, widest;
    };
    std::string a55(55, 'a');
    std::string w56 =
        std::string(30, 'b') + " " + std::string(25, 'c');  // 56 characters, one blank
    std::string words =
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen";
    std::string hard(80, 'x');
    // 55 characters stay on one line and 56 are broken at a blank, which the line feed replaces:
    // 30 + 1 + 25 becomes lines of 30 and 25. The words up to "eleven" make exactly 55. Without a
    // blank the cut comes after 56, so 80 gives 56 + 24. A line feed at the end counts as starting
    // a second, empty line.
    const Case cases[] = {
        {"short", "short", 1, 5},
        {a55, a55, 1, 55},
        {w56, std::string(30, 'b') + "\n" + std::string(25, 'c'), 2, 30},
        {words, "one two three four five six seven eight nine ten eleven\ntwelve thirteen fourteen",
         2, 55},
        {"first\n" + hard, "first\n" + hard, 2, 80},  // explicit line feeds: never rewrapped
        {"trailing\n", "trailing\n", 2, 8},
        {hard, std::string(56, 'x') + "\n" + std::string(24, 'x'), 2, 56},  // no blank: cut hard
    };
    for (const Case& c : cases) {
        MsgBoxWrapResult r = MsgBoxWrapText(c.text);
        EXPECT_EQ(r.text, c.expected) << c.text;
        EXPECT_EQ(r.lines, c.lines) << c.text;
        EXPECT_EQ(r.widest, c.widest) << c.text;
    }
}

using gui_util_MsgBox = GuiTest;

// The definition is a flat array in a fixed order: the dialog, its buttons, the text lines, the
// icon and an end marker. Later code finds the text lines by ids counting up from MSGBOX_TEXT.
TEST_F(gui_util_MsgBox, DefinitionHoldsButtonsThenOneTextPerLineThenTheIcon) {
    tk::WinDef def = MsgBoxBuildDef(3, {"a", "b"}, tk::kIconQuestion);
    // Asserted, not just expected, because the indexes up to 7 below would otherwise reach outside
    // the array.
    ASSERT_EQ(def.size(), 3u + 2u + 3u);  // buttons + lines + dialog, icon, end
    EXPECT_EQ(def[0].id, MSGBOX_3BUTTON);
    EXPECT_EQ((std::vector<int32_t>{def[1].id, def[2].id, def[3].id}),
              (std::vector<int32_t>{tk::kIdOk, tk::kIdNo, tk::kIdCancel}));
    EXPECT_EQ(def[4].id, MSGBOX_TEXT);
    EXPECT_EQ(def[5].id, MSGBOX_TEXT + 1);
    EXPECT_EQ(def[5].text, "b");
    EXPECT_EQ(def[6].type, tk::WinType::kIcon);
    EXPECT_EQ(def[6].iconId, tk::kIconQuestion);
    EXPECT_EQ(def[7].type, tk::WinType::kNone);
    // The button of a one-button box has the id kIdCancel, not kIdOk. Tests that answer such a box
    // therefore have to press kIdCancel.
    EXPECT_EQ(MsgBoxBuildDef(1, {"x"}, tk::kIconHand)[1].id, tk::kIdCancel);
}

// The geometry of the box once it waits for an answer.
struct Layout {
    // The fields text6 and text7 are the first and second text lines. The box is measured on the
    // screen, the others from the box's own corner, so they can be compared with the template's
    // offsets.
    tk::Rect box, text6, text7, button1, icon;
    std::string title, caption1, line1, line2;
};

// Has to be called while the box is open, before a button is clicked, because its controls are
// gone afterwards. A text of one line has no second text control, so text7 and line2 are to be
// used only when there are more lines.
Layout Capture(tk::Window d) {
    Layout l;
    l.box = tk::GetOuterRect(d);
    l.text6 = tk::GetOuterRect(tk::GetControl(d, MSGBOX_TEXT));
    l.text7 = tk::GetOuterRect(tk::GetControl(d, MSGBOX_TEXT + 1));
    l.button1 = tk::GetOuterRect(tk::GetControl(d, tk::kIdOk));
    l.icon = tk::GetOuterRect(tk::GetControl(d, MSGBOX_ICON));
    l.title = tk::GetTitle(d);
    l.caption1 = tk::GetTitle(tk::GetControl(d, tk::kIdOk));
    l.line1 = tk::GetTitle(tk::GetControl(d, MSGBOX_TEXT));
    l.line2 = tk::GetTitle(tk::GetControl(d, MSGBOX_TEXT + 1));
    return l;
}

// Compares the open box with its template: extra width goes to the text and moves the button by
// half of it, while extra lines move the button down fully and the icon by half.
TEST_F(gui_util_MsgBox, LayoutWidensForTheWidestLineAndGrowsByLines) {
    std::string longText =
        "one two three four five six seven eight nine ten eleven twelve thirteen";
    UseRecords({{900, 100, "Short"}, {900, 101, "%s"}});
    using namespace tk::metrics;
    // The template 105 in pixels.
    const int boxW = DluToPixelX(115), boxH = DluToPixelY(47), textW = DluToPixelX(74);
    const int textLeft = DluToPixelX(33), textTop = DluToPixelY(9), buttonLeft = DluToPixelX(15);
    const int buttonTop = DluToPixelY(30), iconTop = DluToPixelY(7);
    struct Case {
        uint16_t id;
        std::string arg;
        int lines, widest;
    };
    // The long text breaks after "eleven", which gives 2 lines with a widest of 55. The third text
    // brings its own line feeds: more lines but no extra width.
    const Case cases[] = {{100, "", 1, 5}, {101, longText, 2, 55}, {101, "a\nb\nc", 3, 1}};
    for (const Case& c : cases) {
        Layout l;
        // The answer is registered before the box is opened, since MsgBoxYesNo does not return
        // until the box has been answered.
        tk::headless::OnModal({MSGBOX_2BUTTON, "", "", nullptr}, [&](tk::Window d) {
            l = Capture(d);
            tk::headless::ClickControl(d, tk::kIdOk);
        });
        EXPECT_EQ(MsgBoxYesNo(c.id, {c.arg}), 1);
        // A character is reckoned as 7.5 pixels, rounded up: 55 characters need 413 and 5 need 38.
        // The box is widened only by what the template's text width lacks and is not made narrower
        // for short texts. Two lines add one line height, three lines add two.
        int needed = static_cast<int>(std::ceil(c.widest * 7.5));
        int dw = needed > textW ? needed - textW : 0, dh = (c.lines - 1) * kStaticTextLineHeight;
        int w = boxW + dw, h = boxH + dh;
        // The box is centred on the screen. Both halves are rounded alike, so its size stays
        // exact: a width of 301 on a screen of 640 runs from 169 to 470.
        EXPECT_EQ(l.box, (tk::Rect{(kScreenWidth - w) / 2, (kScreenHeight - h) / 2,
                                   (w + kScreenWidth) / 2, (h + kScreenHeight) / 2}))
            << c.arg;
        EXPECT_EQ(l.text6.right - l.text6.left, textW + dw);
        EXPECT_EQ(l.text6.top, textTop);
        EXPECT_EQ(l.text6.left, textLeft);
        EXPECT_EQ(l.button1.left, buttonLeft + dw / 2);
        EXPECT_EQ(l.button1.top, buttonTop + dh);
        EXPECT_EQ(l.icon.top, iconTop + dh / 2);
        EXPECT_EQ(l.title, "Sendora");
        EXPECT_EQ(l.caption1, "Yes");
        if (c.lines > 1) {
            EXPECT_EQ(l.text7.top, textTop + kStaticTextLineHeight) << c.arg;
            // Each line is one line high: the next one meets it without overlapping.
            EXPECT_EQ(l.text6.bottom, l.text7.top) << c.arg;
        }
    }
    // Guards the table above, whose 55 was entered by hand and decides the expected width.
    EXPECT_EQ(MsgBoxWrapText(longText).widest, 55);
}

// The front ends translate the pressed button into their own result, so callers do not see button
// ids. Closing a box counts as its kIdCancel button, whatever that button means in the given box.
TEST_F(gui_util_MsgBox, FrontEndsGiveTheirResults) {
    UseRecords({{900, 100, "Question?"}});
    using tk::headless::CloseBox;
    using tk::headless::PressButton;
    struct Case {
        const char* name;
        tk::headless::Action action;
        std::function<int()> call;
        int expected;
    };
    // In the yes/no box that button is the No, so closing gives 4; with three buttons it is the
    // Cancel and gives 2. MsgBoxCustom returns the caption's id as passed in: 31 for the first
    // button, and 32 when a box of two is closed. The ids 31 to 33 have no record in the test's
    // file, and the result does not need one.
    const Case cases[] = {
        {"yes", PressButton(tk::kIdOk), [] { return MsgBoxYesNo(100); }, 1},
        {"no", PressButton(tk::kIdCancel), [] { return MsgBoxYesNo(100); }, 4},
        {"yes/no closed", CloseBox(), [] { return MsgBoxYesNo(100); }, 4},
        {"three: no", PressButton(tk::kIdNo), [] { return MsgBoxYesNoCancel(100); }, 4},
        {"three: closed", CloseBox(), [] { return MsgBoxYesNoCancel(100); }, 2},
        {"info", PressButton(tk::kIdCancel), [] { return MsgBoxInfo(100); }, 1},
        {"error closed", CloseBox(), [] { return MsgBoxError(100); }, 1},
        {"warning alt", PressButton(tk::kIdCancel), [] { return MsgBoxWarningAlt(100); }, 0},
        {"custom: button 1", PressButton(tk::kIdOk),
         [] { return MsgBoxCustom(100, 31, 32, 33, tk::kIconHand, 3); }, 31},
        {"custom: middle", PressButton(tk::kIdNo),
         [] { return MsgBoxCustom(100, 31, 32, 33, tk::kIconHand, 3); }, 32},
        {"custom: closed", CloseBox(),
         [] { return MsgBoxCustom(100, 31, 32, 0, tk::kIconHand, 2); }, 32},
    };
    for (const Case& c : cases) {
        tk::headless::OnModal({}, c.action);
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
    int16_t result = 0;
    MSGBOX_DESC desc;
    // The captions follow the order of the buttons kIdOk, kIdNo and kIdCancel. Pressing kIdNo
    // therefore stores captions[1], which is 4, in the result, while the return value 1 just
    // reports that the box was shown.
    desc.msgId = 100;
    desc.buttons = 3;
    desc.captions[0] = 3;
    desc.captions[1] = 4;
    desc.captions[2] = 2;
    tk::headless::OnModal({}, PressButton(tk::kIdNo));
    EXPECT_EQ(MsgBoxShow(&desc, &result), 1);
    EXPECT_EQ(result, 4);
}

// The text is cut after its arguments are filled in, and a button caption has a limit of its own.
TEST_F(gui_util_MsgBox, FormattedTextIsCheckedAndCutAndLongTitlesAreCut) {
    UseRecords(
        {{900, 24, "Cannot open %s."}, {900, 25, "%s %s %d"}, {900, 50, std::string(30, 'O')}});
    std::string path(300, 'p');
    std::vector<std::string> seen;
    // The handler answers three boxes, one for each call below, and replaces seen each time. The
    // texts are read from the log while the box is open; index 0 is the button's caption and the
    // text lines follow.
    tk::headless::OnModal(
        {0, "", "", nullptr},
        [&](tk::Window d) {
            seen = tk::headless::ModalLog().back().texts;
            tk::headless::ClickControl(d, tk::kIdCancel);
        },
        3);
    MsgBoxError(24, {path});
    std::string all;
    for (size_t i = 1; i < seen.size(); ++i)
        all += seen[i];  // the lines of the text
    // 199 characters; the blank after "open" became the first line break.
    EXPECT_EQ(all, "Cannot open" + std::string(187, 'p'));
    MsgBoxError(25, {"only one"});  // too few arguments: the missing ones show as written
    EXPECT_EQ(seen[1], "only one %s %d");
    MsgBoxCustom(25, 50, 0, 0, tk::kIconHand, 1);
    EXPECT_EQ(seen[0], std::string(21, 'O'));  // the first button's caption is cut to 21
}

using gui_util_MsgBoxDeathTest = GuiTest;

// Global because an exit clean-up is a plain function without arguments and has no other way to
// learn the file's name.
std::string gFatalMarker;
void RemoveMarker() {
    ::unlink(gFatalMarker.c_str());
}

// The fatal box does not return, so it has to run in a child process. The marker file carries the
// proof of the clean-up back to the parent.
TEST_F(gui_util_MsgBoxDeathTest, FatalBoxEndsTheProgramAfterItsBoxAndRunsTheCleanUps) {
    // Forked, not re-run: the ended program must see this test's own marker file.
    GTEST_FLAG_SET(death_test_style, "fast");
    UseRecords({{900, 43, "Cannot read the print formats in %s."}});
    gFatalMarker = dir_ + "/temporary.tmp";
    // Created before the fork, so the file's absence at the end can only come from its removal.
    // The clean-up is registered inside the child's block and does not become part of the parent's
    // own exit.
    FILE* f = std::fopen(gFatalMarker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EXIT(
        {
            KAddExitCleanup(RemoveMarker);
            tk::headless::OnModal({0, "", "print formats", nullptr}, [](tk::Window d) {
                // The child's error output is matched against this text, which shows that the box
                // was opened and answered before the program ended with code 1.
                std::fprintf(stderr, "box shown\n");
                tk::headless::ClickControl(d, tk::kIdCancel);
            });
            MsgBoxFatal(43, {"C:\\FMTS"});
        },
        testing::ExitedWithCode(1), "box shown");
    EXPECT_NE(::access(gFatalMarker.c_str(), F_OK), 0);  // the clean-up ran in the ended program
}

using gui_util_Prompt = GuiTest;

// PromptString returns 1 for OK and 2 for Cancel or closing, and writes to the target only in the
// first case.
TEST_F(gui_util_Prompt, OkReplacesTheTargetAndCancelKeepsIt) {
    UseRecords({{900, 65, "Password"}, {900, 67, "Password of %s:"}, {900, 70, "Name"}});
    KString target("old");
    std::string shownEdit, shownPrompt, shownTitle;
    // The texts are copied before typing, as the edit field's first content would be lost
    // afterwards. The focus has to be in the edit field so that the user can type at once.
    tk::headless::OnModal({DLG_PROMPT, "", "", nullptr}, [&](tk::Window d) {
        shownEdit = tk::GetTitle(tk::GetControl(d, PROMPT_EDIT));
        shownPrompt = tk::GetTitle(tk::GetControl(d, PROMPT_TEXT));
        shownTitle = tk::GetTitle(d);
        EXPECT_EQ(tk::GetFocus(), tk::GetControl(d, PROMPT_EDIT));
        tk::headless::TypeText(tk::GetControl(d, PROMPT_EDIT), "new text");
        tk::headless::ClickControl(d, tk::kIdOk);
    });
    // Record 70 is the title and 67 the text, whose %s takes the argument. The target ends as "new
    // text" and not "oldnew text", so typing replaces what the field was filled with.
    EXPECT_EQ(PromptString(&target, 70, 67, 900, {"SMITH.T95"}), 1);
    EXPECT_EQ(std::string(target), "new text");
    EXPECT_EQ(shownEdit, "old");
    EXPECT_EQ(shownPrompt, "Password of SMITH.T95:");
    EXPECT_EQ(shownTitle, "Name");
    // Something is typed before Cancel, so the check of the target at the end shows that the typed
    // text was dropped.
    tk::headless::OnModal({DLG_PROMPT, "", "", nullptr},
                          tk::headless::TypeAndPress(PROMPT_EDIT, "typed", tk::kIdCancel));
    EXPECT_EQ(PromptString(&target, 70, 67, 900), 2);
    tk::headless::OnModal({DLG_PROMPT, "", "", nullptr}, tk::headless::CloseBox());
    EXPECT_EQ(PromptString(&target, 70, 67, 900), 2);
    EXPECT_EQ(std::string(target), "new text");
}

// The stored password must not appear in the field, not even masked, while a typed one still
// replaces it on OK. This prompt is titled with record 65, where the test before used 70.
TEST_F(gui_util_Prompt, PasswordPromptIsMaskedAndNotPrefilled) {
    UseRecords({{900, 65, "Password"}, {900, 67, "Password of %s:"}});
    KString stored("secret");
    bool masked = false;
    std::string shown = "?";
    tk::headless::OnModal({DLG_PROMPT, "", "", nullptr}, [&](tk::Window d) {
        tk::Window edit = tk::GetControl(d, PROMPT_EDIT);
        shown = tk::GetTitle(edit);
        // The flag belongs to the edit window, so it is read inside the handler while the prompt
        // is open.
        masked = (tk::core::Find(edit)->flags & tk::kFlagPassword) != 0;
        tk::headless::TypeText(edit, "typed");
        tk::headless::ClickControl(d, tk::kIdOk);
    });
    // KPromptString reaches the dialog through the installed reporter. The reporter is shared by
    // the whole program, so it is removed after the call and later tests do not open boxes through
    // it.
    InstallMessageBoxReporter();
    EXPECT_EQ(KPromptString(&stored, 65, 67, 900, {"DOC.T95"}), 1);
    KSetReporter(nullptr);
    EXPECT_TRUE(masked);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(std::string(stored), "typed");
}

// An error reported by kernel code has to arrive as a one-button box with its argument filled in.
TEST_F(gui_util_Prompt, KernelMessagesGoThroughTheBoxes) {
    UseRecords({{900, 24, "Cannot open %s."}});
    InstallMessageBoxReporter();
    // The handler is tied to the kind of box and its full text, so a box with another message
    // would not be answered by it.
    tk::headless::OnModal({MSGBOX_1BUTTON, "", "Cannot open X.DBF.", nullptr},
                          tk::headless::PressButton(tk::kIdCancel));
    EXPECT_EQ(KReportError(24, {"X.DBF"}), 1);
    KSetReporter(nullptr);
    // One entry in the log means that a single report opened a single box; the size is asserted
    // before the first entry is read.
    ASSERT_EQ(tk::headless::ModalLog().size(), 1u);
    EXPECT_TRUE(tk::headless::ModalLog()[0].answered);
}

}  // namespace
