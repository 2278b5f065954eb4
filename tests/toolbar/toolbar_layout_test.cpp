// Toolbar creation: the layout of buttons and separators for normal and large bars, the
// toolbar resource read within its bounds, missing pieces, failed allocations, resizing.
#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace tbtest;

using toolbar_Layout = ToolbarTest;

struct Placed {
    int16_t x;
    uint16_t commandId;
    int16_t imageX;
};

std::vector<Placed> Buttons(GuitToolbar* t) {
    std::vector<Placed> out;
    for (int i = 0; i < t->itemCount; ++i) {
        if (GuitButton* b = t->slots[i])
            out.push_back({b->place.x, b->commandId, b->image.x});
    }
    return out;
}

bool operator==(const Placed& a, const Placed& b) {
    return a.x == b.x && a.commandId == b.commandId && a.imageX == b.imageX;
}

TEST_F(toolbar_Layout, ButtonsAndSeparatorsForNormalAndLargeBars) {
    struct Case {
        std::vector<Item> items;
        bool large;
        std::vector<Placed> buttons;
        int16_t count, endX, height;
    } cases[] = {
        {{}, false, {}, 0, 2, 29},
        {{}, true, {}, 0, 2, 41},
        {{{1}, {0}, {2}}, false, {{2, 1, 0}, {31, 2, 16}}, 3, 54, 29},
        {{{1}, {0}, {2}}, true, {{2, 1, 0}, {46, 2, 16}}, 3, 81, 41},
        // The third button takes the third image, separators take none.
        {{{1}, {2}, {0}, {0}, {3}}, false, {{2, 1, 0}, {25, 2, 16}, {60, 3, 32}}, 5, 83, 29},
    };
    for (const Case& c : cases) {
        UseResources(AppResources(ToolbarRecord(c.items)));
        GuitToolbar* t = Make(c.large);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Buttons(t), c.buttons);
        EXPECT_EQ(t->itemCount, c.count);
        EXPECT_EQ(t->endX, c.endX);
        EXPECT_EQ(t->separatorWidth, c.large ? 9 : 6);
        EXPECT_EQ(GUITGETTOOLBARHEIGTH(t), c.height);
        RECT r;
        GetWindowRect(t->window, &r);
        POINT origin = user::test::ScreenPoint(host_, 0, 0);
        EXPECT_EQ(r.left, origin.x);
        EXPECT_EQ(r.top, origin.y);
        RECT hostClient;
        GetClientRect(host_, &hostClient);
        EXPECT_EQ(r.right - r.left, hostClient.right);
        EXPECT_EQ(t->parent, host_);
        for (int i = 0; i < t->itemCount; ++i) {
            if (GuitButton* b = t->slots[i]) {
                EXPECT_EQ(b->place.y, 3);
                EXPECT_EQ(b->place.width, c.large ? 36 : 24);
                EXPECT_EQ(b->place.height, c.large ? 34 : 22);
                EXPECT_EQ(b->image.y, 0);
                EXPECT_EQ(b->image.width, 16);
                EXPECT_EQ(b->image.height, 15);
                EXPECT_EQ(b->parent, t->window);
                EXPECT_EQ(GetParent(b->window), t->window);
                EXPECT_EQ(GetDlgCtrlID(b->window), b->commandId);
                EXPECT_TRUE(IsWindowVisible(b->window));
            }
        }
        GUITDESTROYTOOLBAR(t);
        tb_ = nullptr;
    }
}

TEST_F(toolbar_Layout, TheResourceIsReadWithinItsBounds) {
    std::vector<Item> many;
    for (uint16_t i = 1; i <= 51; ++i)
        many.push_back({i});
    Bytes twoByteEnd = ToolbarRecord({{1}, {2}}, false);
    twoByteEnd.push_back(0xFF);
    twoByteEnd.push_back(0xFF);
    Bytes cutItem = ToolbarRecord({{1}, {2}}, false);
    cutItem.insert(cutItem.end(), {3, 0, 0x11, 0});  // half an item
    struct Case {
        const char* what;
        Bytes record;
        int16_t count;
    } cases[] = {
        {"51 items: the first 50", ToolbarRecord(many), 50},
        {"no terminator", ToolbarRecord({{1}, {0}, {2}}, false), 3},
        {"a 2-byte terminator", twoByteEnd, 2},
        {"a cut last item", cutItem, 2},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        UseResources(AppResources(c.record));
        GuitToolbar* t = Make();
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_EQ(t->itemCount, c.count) << c.what;
        if (c.count == 50) {
            EXPECT_EQ(t->slots[49]->commandId, 50);
            EXPECT_EQ(t->endX, 2 + 50 * 23);
        }
        GUITDESTROYTOOLBAR(t);
        tb_ = nullptr;
    }
}

TEST_F(toolbar_Layout, MissingPiecesAndFailedAllocationsAreNotFatal) {
    // No toolbar resource: an empty bar.
    UseResources({});
    GuitToolbar* t = Make();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->itemCount, 0);
    EXPECT_EQ(t->endX, 2);
    EXPECT_EQ(t->strip, kNoObject);
    EXPECT_EQ(GUITGETTOOLBARHEIGTH(t), 29);
    GUITDESTROYTOOLBAR(t);

    // No bitmap: buttons without images.
    UseResources(AppResources(ToolbarRecord(UsualItems()), false));
    t = Make();
    EXPECT_EQ(t->itemCount, 4);
    EXPECT_EQ(t->strip, kNoObject);
    EXPECT_EQ(user::test::Pixel(t->slots[0]->window, 3, 3), tk::kLightGray);
    GUITDESTROYTOOLBAR(t);
    UseResources(AppResources(ToolbarRecord(UsualItems())));

    // The second button's record fails: a gap of a button, and its image is skipped.
    int buttons = 0;
    toolbar::test::SetAllocHook(
        [&](toolbar::AllocKind k) { return k != toolbar::AllocKind::kButton || ++buttons != 2; });
    t = Make();
    EXPECT_EQ(t->itemCount, 4);
    EXPECT_EQ(t->slots[2], nullptr);
    EXPECT_EQ(t->slots[3]->place.x, 2 + 23 + 6 + 23);
    EXPECT_EQ(t->slots[3]->image.x, 32);
    GUITDESTROYTOOLBAR(t);

    // No slot array: no buttons at all.
    toolbar::test::SetAllocHook(
        [](toolbar::AllocKind k) { return k != toolbar::AllocKind::kSlots; });
    t = Make();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->itemCount, 0);
    EXPECT_EQ(t->slots, nullptr);
    GUITGRAYTOOLBARCOMMAND(t, 1001, 1);
    GUITTURNTOOLBARBALLOONOFF(t, 1);
    GUITDESTROYTOOLBAR(t);

    // No record: null, and nothing made.
    toolbar::test::SetAllocHook(
        [](toolbar::AllocKind k) { return k != toolbar::AllocKind::kToolbar; });
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(user::test::WindowsOfClass(toolbar::kToolbarClass).size(), 0u);
    toolbar::test::SetAllocHook(nullptr);
    GUITDESTROYTOOLBAR(nullptr);
    tb_ = nullptr;
}

TEST_F(toolbar_Layout, ResizeFollowsTheParentsWidthAndKeepsTheHeight) {
    GuitToolbar* t = Make();
    MoveWindow(host_, 20, 30, 600, 300, TRUE);
    EXPECT_EQ(GUITRESIZETOOLBAR(t), 1);
    RECT r, host;
    GetClientRect(t->window, &r);
    GetClientRect(host_, &host);
    EXPECT_EQ(r.right, host.right);
    EXPECT_EQ(GUITGETTOOLBARHEIGTH(t), 29);
    // The toolbar paints a white top row and a gray bottom row on its light gray.
    user::test::Pump();
    EXPECT_EQ(user::test::Pixel(t->window, 0, 0), tk::kWhite);
    EXPECT_EQ(user::test::Pixel(t->window, r.right - 1, 0), tk::kWhite);
    EXPECT_EQ(user::test::Pixel(t->window, 300, 28), tk::kGray);
    EXPECT_EQ(user::test::Pixel(t->window, 300, 1), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(t->window, 300, 27), tk::kLightGray);
}

TEST_F(toolbar_Layout, DestroyingAfterTheParentWindowWentFreesOnlyRecords) {
    GuitToolbar* t = Make();
    GuitButton* b = Slot(0);
    DestroyWindow(host_);
    EXPECT_EQ(t->window, kNoWindow);
    EXPECT_EQ(b->window, kNoWindow);
    int64_t stale = user::test::StaleHandleUses();
    GUITDESTROYTOOLBAR(t);
    tb_ = nullptr;
    EXPECT_EQ(user::test::StaleHandleUses(), stale);  // no DestroyWindow on dead handles
    EXPECT_EQ(GUITGETTOOLBARHEIGTH(Make()), 0);       // made on a dead parent: no window
    EXPECT_EQ(tb_->window, kNoWindow);
    EXPECT_EQ(tb_->itemCount, 4);
    EXPECT_EQ(tb_->slots[0]->window, kNoWindow);
}

}  // namespace
