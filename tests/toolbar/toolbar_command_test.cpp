// Clicks and commands: a click inside reaches the program as WM_COMMAND(id, 0), drags out
// and back, single buttons, the toolbar's filter on notifications, a program that destroys
// the toolbar inside its command, graying (with the repaint table) and button states.
#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace tbtest;

using toolbar_Commands = ToolbarTest;

TEST_F(toolbar_Commands, PressAndReleaseInsideSendTheCommandDraggingOutDoesNot) {
    Make();
    GuitButton* b = Slot(2);  // 1002
    Click(On(b));
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0], (std::pair<WPARAM, LPARAM>{1002, 0}));
    EXPECT_EQ(b->state, 0);
    EXPECT_EQ(GetCapture(), kNoWindow);

    // Down, out, up: nothing, and the button is up again.
    Move(On(b));
    user::test::LeftDown();
    EXPECT_EQ(b->state, kGuitPressed);
    EXPECT_EQ(GetCapture(), b->window);
    EXPECT_EQ(b->tracking, 1);
    Move(Below());
    EXPECT_EQ(b->state, 0);
    user::test::LeftUp();
    EXPECT_EQ(commands_.size(), 1u);
    EXPECT_EQ(GetCapture(), kNoWindow);
    EXPECT_EQ(b->tracking, 0);

    // Down, out, in, up: the command.
    Move(On(b, 3, 3));
    user::test::LeftDown();
    Move(On(Slot(3)));  // over the neighbour: still out of this button
    EXPECT_EQ(b->state, 0);
    Move(On(b, 20, 15));
    EXPECT_EQ(b->state, kGuitPressed);
    user::test::LeftUp();
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[1], (std::pair<WPARAM, LPARAM>{1002, 0}));
}

TEST_F(toolbar_Commands, SingleButtonsSendTheirWindowAndTheToolbarDropsNotifications) {
    GuitButton* b = GUITCREATEBUTTON(host_, kNoObject, 77, GuitRect{50, 60, 24, 22},
                                     GuitRect{0, 0, 16, 15}, app_, 0, 0x11);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(IsWindowVisible(b->window));
    Click(On(b));
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0].first, 77);
    EXPECT_EQ(commands_[0].second, MAKELPARAM(HandleWord(b->window), 0));
    GUITDESTROYBUTTON(b);
    GUITDESTROYBUTTON(nullptr);

    Make();
    SendMessage(tb_->window, WM_COMMAND, 1001, MAKELPARAM(HandleWord(Slot(0)->window), 1));
    EXPECT_EQ(commands_.size(), 1u);
    SendMessage(tb_->window, WM_COMMAND, 1001, MAKELPARAM(HandleWord(Slot(0)->window), 0));
    ASSERT_EQ(commands_.size(), 2u);
    EXPECT_EQ(commands_[1], (std::pair<WPARAM, LPARAM>{1001, 0}));
}

TEST_F(toolbar_Commands, TheProgramMayDestroyTheToolbarInsideItsCommand) {
    Make();
    onCommand_ = [&](WPARAM, LPARAM) {
        GUITDESTROYTOOLBAR(tb_);
        tb_ = nullptr;
    };
    Move(On(Slot(0)));
    user::test::Advance(1000);  // a balloon is up as well
    ASSERT_EQ(Balloons().size(), 1u);
    Click(On(Slot(0)));
    EXPECT_EQ(commands_.size(), 1u);
    EXPECT_EQ(tb_, nullptr);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_TRUE(user::test::WindowsOfClass(toolbar::kButtonClass).empty());
    user::test::Advance(1000);
    // The same from a single button destroying itself.
    GuitButton* single = GUITCREATEBUTTON(host_, kNoObject, 5, GuitRect{10, 100, 24, 22},
                                          GuitRect{0, 0, 16, 15}, app_, 0, 0);
    onCommand_ = [&](WPARAM, LPARAM) { GUITDESTROYBUTTON(single); };
    Click(On(single));
    EXPECT_EQ(commands_.size(), 2u);
    EXPECT_TRUE(user::test::WindowsOfClass(toolbar::kButtonClass).empty());
}

TEST_F(toolbar_Commands, GrayingFollowsItsTableAndRepaintsOnlyOnAChange) {
    Make();
    struct Case {
        int16_t before;
        int16_t gray;
        int16_t after;
        bool repainted;
    } cases[] = {
        {0x0000, 1, 0x0004, true}, {0x0004, 1, 0x0004, false}, {0x0008, 1, 0x0004, true},
        {0x0004, 0, 0x0000, true}, {0x000D, 0, 0x0009, true},  {0x0000, 0, 0x0000, false},
        {0x0041, 1, 0x0004, true}, {0x0045, 0, 0x0041, true},
    };
    GuitButton* b = Slot(2);
    for (const Case& c : cases) {
        GUITSETBUTTONSTATE(b, c.before, 0);
        user::test::Pump();
        int64_t inval = user::test::Invalidations(b->window),
                paints = user::test::Paints(b->window);
        GUITGRAYTOOLBARCOMMAND(tb_, 1002, c.gray);
        user::test::Pump();
        EXPECT_EQ(b->state, c.after) << c.before << " " << c.gray;
        EXPECT_EQ(user::test::Invalidations(b->window) - inval, c.repainted ? 1 : 0)
            << c.before << " " << c.gray;
        EXPECT_EQ(user::test::Paints(b->window) - paints, c.repainted ? 1 : 0)
            << c.before << " " << c.gray;
    }
    // A command no button carries changes nothing.
    std::vector<int16_t> states;
    for (int i : {0, 2, 3})
        states.push_back(Slot(i)->state);
    GUITGRAYTOOLBARCOMMAND(tb_, 4242, 1);
    EXPECT_EQ(states, (std::vector<int16_t>{Slot(0)->state, Slot(2)->state, Slot(3)->state}));
}

TEST_F(toolbar_Commands, OnlyTheFirstButtonWithACommandIdIsGrayed) {
    UseResources(AppResources(ToolbarRecord({{7}, {8}, {7}})));
    Make();
    GUITGRAYTOOLBARCOMMAND(tb_, 7, 1);
    EXPECT_EQ(Slot(0)->state, kGuitGrayed);
    EXPECT_EQ(Slot(2)->state, 0);
    GUITSETBUTTONSTATE(Slot(2), kGuitGrayed, 0);
    GUITGRAYTOOLBARCOMMAND(tb_, 7, 0);
    EXPECT_EQ(Slot(0)->state, 0);
    EXPECT_EQ(Slot(2)->state, kGuitGrayed);
}

TEST_F(toolbar_Commands, AButtonGrayedWhilePressedReleasesTheMouse) {
    Make();
    GuitButton* b = Slot(0);
    Move(On(b));
    user::test::LeftDown();
    ASSERT_EQ(GetCapture(), b->window);
    GUITGRAYTOOLBARCOMMAND(tb_, 1001, 1);
    EXPECT_EQ(b->state, kGuitGrayed);
    Move(On(b, 4, 4));  // tracking still marks it pressed
    EXPECT_EQ(b->state, kGuitGrayed | kGuitPressed);
    user::test::LeftUp();
    EXPECT_EQ(GetCapture(), kNoWindow);
    EXPECT_EQ(b->tracking, 0);
    EXPECT_EQ(b->state, kGuitGrayed);
    EXPECT_TRUE(commands_.empty());
    // The rest of the program gets the mouse again.
    Click(On(Slot(2)));
    EXPECT_EQ(commands_.size(), 1u);
}

TEST_F(toolbar_Commands, GrayedButtonsIgnorePressesAndSetStateKeepsOrRepaints) {
    Make();
    GuitButton* b = Slot(0);
    GUITGRAYTOOLBARCOMMAND(tb_, 1001, 1);
    Move(On(b));
    user::test::Advance(300);
    ASSERT_NE(b->timerId, 0);
    user::test::LeftDown();
    EXPECT_EQ(GetCapture(), kNoWindow);
    EXPECT_EQ(b->timerId, 0);  // the press still stops the balloon timer
    user::test::LeftUp();
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(b->state, kGuitGrayed);

    user::test::Pump();
    int64_t inval = user::test::Invalidations(b->window);
    EXPECT_EQ(GUITSETBUTTONSTATE(b, -1, 1), -1);
    EXPECT_EQ(b->state, kGuitGrayed);
    EXPECT_EQ(user::test::Invalidations(b->window), inval + 1);
    EXPECT_EQ(GUITSETBUTTONSTATE(b, 0x0108, 0), 0x0108);
    EXPECT_EQ(b->state, 0x0108);
    EXPECT_EQ(user::test::Invalidations(b->window), inval + 1);
}

}  // namespace
