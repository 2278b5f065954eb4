// The toolkit's resources and control models: definitions loaded as mutable copies in
// pixels, menus, list boxes, check and radio buttons, and the software rasteriser.
#include <gtest/gtest.h>

#include "platform/toolkit/headless.h"
#include "platform/toolkit/layoutcheck.h"
#include "platform/toolkit/metrics.h"
#include "platform/toolkit/surface.h"
#include "platform/toolkit/toolkit.h"

namespace {

using namespace tk;

const ItemSpec kDlgItems[] = {
    {WinType::kDialog, 9100, 0, 0, 136, 47, "Caption", kFlagCaption, 0, 0},
    {WinType::kPushButton, 1, 4, 30, 37, 12, nullptr, kFlagDefault, 0, 0},
    {WinType::kIcon, 5, 7, 7, 16, 16, "", 0, kIconHand, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ResourceSpec kDlg{ResourceKind::kDialog, 9100, Units::kDialogUnits, kDlgItems};
const ResourceSpec* const kSpecs[] = {&kDlg};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        RegisterResources(kSpecs, 1);
    }
};

using platform_ToolkitDefinitions = ModelTest;

TEST_F(platform_ToolkitDefinitions, LoadGivesAnIndependentCopyInPixels) {
    WinDef a, b;
    ASSERT_TRUE(LoadDialogDef(9100, &a));
    ASSERT_TRUE(LoadDialogDef(9100, &b));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(DefItemCount(a), 3u);
    EXPECT_EQ(a.back().type, WinType::kNone);
    EXPECT_EQ(a[0].rect, (Rect{0, 0, metrics::DluToPixelX(136), metrics::DluToPixelY(47)}));
    EXPECT_EQ(a[1].rect, (Rect{6, 48, 6 + 55, 48 + 19}));  // 4*6/4, 30*13/8, 37*6/4, 12*13/8
    EXPECT_EQ(a[1].text, "");
    EXPECT_EQ(a[2].iconId, kIconHand);
    a[0].text = "changed";
    EXPECT_EQ(b[0].text, "Caption");
    WinDef untouched;
    untouched.resize(1);
    EXPECT_FALSE(LoadDialogDef(9101, &untouched));
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_FALSE(LoadWindowDef(9100, &untouched));
}

TEST_F(platform_ToolkitDefinitions, MenusFindItemsAndWholeMenusByTag) {
    static const MenuItemSpec items[] = {
        {1100, "&File", 0, false},       {1130, "&Create Batch", 1, false},
        {1131, "&Federal...", 2, false}, {1140, "E&xit", 1, false},
        {1200, "&View", 0, false},       {1210, "&Batch List...", 1, true},
        {0, nullptr, -1, false}};
    static const MenuSpec menu{9200, items};
    static const MenuSpec* menus[] = {&menu};
    RegisterMenus(menus, 1);
    MenuBar bar;
    ASSERT_TRUE(LoadMenuBar(9200, &bar));
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].items[0].items[0].text, "&Federal...");
    EXPECT_FALSE(FindMenuItem(bar, 1210)->enabled);
    Window w = CreateWin(WinType::kDocument, {0, 0, 100, 100}, "m", 9200, kNullWindow, 0, nullptr,
                         nullptr);
    MenuSetItemEnabled(w, 1100, false);
    EXPECT_FALSE(MenuIsItemEnabled(w, 1100));
    EXPECT_TRUE(MenuIsItemEnabled(w, 1131));
    EXPECT_FALSE(MenuIsItemEnabled(w, 4242));
}

using platform_ToolkitControls = ModelTest;

TEST_F(platform_ToolkitControls, ListBoxKeepsItsSelectionThroughInsertsAndRemovals) {
    Window w =
        CreateWin(WinType::kDocument, {0, 0, 200, 200}, "l", 0, kNullWindow, 0, nullptr, nullptr);
    Window list = CreateControl(w, WinType::kListBox, 1000, {0, 0, 100, 100}, "", 0);
    ListAdd(list, -1, "b");
    ListAdd(list, -1, "c");
    ListSetSel(list, 0, true);
    ListAdd(list, 0, "a");  // inserted in front: the selection stays on "b"
    EXPECT_EQ(ListGetSelIndex(list), 1);
    char buf[2];
    EXPECT_TRUE(ListGetFirstSel(list, buf, sizeof buf));
    EXPECT_STREQ(buf, "b");
    ListRemove(list, 0);
    EXPECT_EQ(ListGetSelIndex(list), 0);
    ListRemove(list, 0);  // removing the selected entry leaves no selection
    EXPECT_EQ(ListGetSelIndex(list), -1);
    EXPECT_FALSE(ListGetFirstSel(list, buf, sizeof buf));
    EXPECT_FALSE(ListRemove(list, 5));
    EXPECT_EQ(ListGetAll(list).Count(), 1u);
    EXPECT_EQ(ListGetText(list, 0), "c");
    // A double click arrives after the selection is set.
    ListAdd(list, -1, "d");
    EXPECT_TRUE(headless::SelectListItem(list, 1, true));
    EXPECT_EQ(ListGetSelIndex(list), 1);
}

TEST_F(platform_ToolkitControls, RadioGroupChecksOneAndTitlesCutToTheBuffer) {
    Window w =
        CreateWin(WinType::kDocument, {0, 0, 200, 200}, "r", 0, kNullWindow, 0, nullptr, nullptr);
    Window group[3];
    for (int i = 0; i < 3; ++i)
        group[i] = CreateControl(w, WinType::kRadioButton, 101 + i, {}, "radio", 0);
    SetChecked(group[0], true);
    CheckRadioButton(group[2], group, 3);
    EXPECT_FALSE(IsChecked(group[0]));
    EXPECT_TRUE(IsChecked(group[2]));
    char buf[4];
    EXPECT_EQ(GetTitle(group[1], buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "rad");
    EXPECT_EQ(GetControl(w, 102), group[1]);
    EXPECT_EQ(GetControl(w, 104), kNullWindow);
}

TEST(platform_ToolkitSurface, LinesLeaveOutTheirEndPointAndNothingWritesOutside) {
    Surface s(8, 4, kWhite);
    s.Line({0, 0}, {5, 0}, kBlack);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(s.Pixel(x, 0), x < 5 ? kBlack : kWhite) << x;
    s.FillRect({-100, -100, 100000, 2}, kBlue);  // clipped to the surface
    EXPECT_EQ(s.Pixel(7, 1), kBlue);
    EXPECT_EQ(s.Pixel(7, 2), kWhite);
    s.SetClip({0, 2, 2, 4});
    s.FillRect({0, 0, 8, 4}, kGray);
    EXPECT_EQ(s.Pixel(1, 3), kGray);
    EXPECT_EQ(s.Pixel(2, 3), kWhite);
    s.Line({-50, 3}, {50, 3}, kBlack, 2);
    s.Resize(3, 3);
    EXPECT_EQ(s.Pixel(1, 2), kGray);
    EXPECT_EQ(s.Pixels().size(), 9u);
}

using platform_ToolkitLayout = ModelTest;

TEST_F(platform_ToolkitLayout, OverlapsControlsOutsideAndTextsThatDoNotFitAreFound) {
    // Headless measures: 7 pixels a character, lines 13 high; the room of a static text or a
    // button is its rectangle less 2 pixels a side, a check box's less its box (13 + 4) too.
    auto item = [](WinType type, int32_t id, Rect r, const char* text) {
        LayoutItem i;
        i.type = type;
        i.id = id;
        i.rect = r;
        i.text = text;
        return i;
    };
    struct Case {
        const char* name;
        std::vector<LayoutItem> items;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"fits",
         {item(WinType::kStatic, 1, {0, 0, 39, 17}, "Name:"),
          item(WinType::kPushButton, 2, {40, 0, 82, 17}, "Print")},
         {}},
        {"too wide and too low",
         {item(WinType::kStatic, 1, {0, 0, 38, 17}, "Name:"),
          item(WinType::kCheckBox, 2, {0, 20, 60, 36}, "Zerbin")},
         {"control 1 \"Name:\": text 35 x 13 in 34 x 13",
          "control 2 \"Zerbin\": text 42 x 13 in 39 x 12"}},
        {"a mnemonic's & is not measured, && is one &",
         {item(WinType::kStatic, 1, {0, 0, 74, 17}, "&Directory:"),
          item(WinType::kStatic, 2, {0, 20, 24, 37}, "A&&B")},
         {"control 2 \"A&&B\": text 21 x 13 in 20 x 13"}},
        {"overlap, but a group box may hold controls and a placeholder a list",
         {item(WinType::kGroupBox, 1, {0, 0, 100, 60}, ""),
          item(WinType::kRadioButton, 2, {10, 10, 90, 30}, ""),
          item(WinType::kStatic, 3, {80, 20, 120, 40}, ""),
          item(WinType::kFrame, 4, {0, 70, 100, 120}, ""),
          item(WinType::kChild, 0, {0, 70, 100, 117}, "")},
         {"control 1 \"\": overlaps control 3", "control 2 \"\": overlaps control 3"}},
        {"beyond the window's edge",
         {item(WinType::kPushButton, 1, {150, 130, 210, 150}, "")},
         {"control 1 \"\": lies outside the window (200 x 150)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (const LayoutProblem& p : CheckLayout({{0, 0, 200, 150}, c.items}))
            found.push_back(DescribeProblem(p));
        EXPECT_EQ(found, c.problems) << c.name;
    }
    // A combo box's entries must fit beside its arrow; a definition's combo is measured closed.
    LayoutItem combo = item(WinType::kComboList, 5, {0, 0, 100, 21}, "");
    combo.entries = {"short", "a name far too long"};
    const Layout combos{{0, 0, 200, 150}, {combo}};
    ASSERT_EQ(CheckLayout(combos).size(), 1u);
    EXPECT_EQ(CheckLayout(combos)[0].text, "a name far too long");
    WinDef def(3);
    def[0] = {WinType::kDialog, 1, {0, 0, 200, 200}, "d", 0, 0, 0};
    def[1] = {WinType::kComboList, 5, {0, 0, 100, 150}, "", 0, 0, 0};
    def[2] = {};
    EXPECT_EQ(LayoutOfDefinition(def, FontDesc{}).items[0].rect.Height(),
              GetFontMetrics(FontDesc{}).Height() + 8);
}

}  // namespace
