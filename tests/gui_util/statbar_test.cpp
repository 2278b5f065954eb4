// XStatBar over layouts of type 700 written by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_util.h"
#include "gui_util/xstatbar.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/metrics.h"

namespace {

// A type 700 record, field by field.
class Layout {
public:
    Layout& U8(int v) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Layout& U16(int v) { return U8(v).U8(v >> 8); }
    Layout& Text(const std::string& t) {
        bytes += t;
        bytes.push_back('\0');
        return *this;
    }
    std::string bytes;
};

class Owner : public XWindowBase {
public:
    Owner() { CreateWin(tk::WinType::kDocument, {0, 0, 400, 300}, "owner", 0, tk::kNullWindow, 0); }
    ~Owner() override { tk::Destroy(mWin); }
};

// Items: 40 (type 2, no text), 10 resizable single text, 20 single text of 10 units,
// 30 multiple text of 20 units with two entries (texts in code page 850).
std::string ThreeItems() {
    return Layout()
        .U8(4)
        .U16(40)
        .U8(2)
        .U8(0)
        .U16(10)
        .U8(1)
        .U8(SBF_RESIZE | SBTF_SINGLE_TEXT)
        .U16(501)
        .Text("Ready")
        .U16(20)
        .U8(1)
        .U8(SBTF_SINGLE_TEXT)
        .U16(10)
        .U16(502)
        .Text("NUM")
        .U16(30)
        .U8(1)
        .U8(SBTF_MULTIPLE_TEXT | SBF_NOFRAME)
        .U16(20)
        .U8(2)
        .U16(1)
        .Text(
            "F\x82"
            "d\x82"
            "ral")
        .U16(2)
        .Text(
            "Qu\x82"
            "bec")
        .bytes;
}

class gui_util_StatBar : public guitest::GuiTest {
protected:
    XStatBar* Make(uint16_t id) { return new XStatBar(owner.mWin, id); }
    Owner owner;
};

TEST_F(gui_util_StatBar, ItemsAreLaidOutFromTheRightAlongTheParentsBottom) {
    UseRecords({{700, 7, ThreeItems()}});
    XStatBar* bar = Make(7);
    int32_t height = tk::metrics::kAscent + tk::metrics::kDescent + 4;
    EXPECT_EQ(tk::GetOuterRect(bar->mWin), (tk::Rect{0, 300 - height, 400, 300}));
    EXPECT_TRUE(tk::IsVisible(bar->mWin));
    ASSERT_EQ(bar->Items().size(), 4u);
    // Widths in units of half the width of "WII", rounded down after the product.
    const int32_t w30 = 20 * 3 * tk::metrics::kCharWidth / 2;
    const int32_t w20 = 10 * 3 * tk::metrics::kCharWidth / 2;
    struct Case {
        int32_t index;
        tk::Rect rect;
    };
    const int32_t last = 400 - 7;
    const int32_t num = last - w30 - 5;
    const int32_t ready = num - w20 - 8;
    const Case cases[] = {
        {3, {last - w30, 3, last, height - 3}},
        {2, {num - w20, 3, num, height - 3}},
        {1, {8, 3, ready, height - 3}},      // the resizable item fills the rest from 8 on
        {0, {8 - 5, 3, 8 - 5, height - 3}},  // no width, left of the resizable item's start
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar->ItemRect(c.index), c.rect) << c.index;
    EXPECT_EQ(bar->ItemRect(4), tk::Rect{});

    // Painted: the texts at their items, the item without width not at all.
    tk::headless::ClearDrawLog();
    tk::UpdateWindow(bar->mWin);
    std::vector<std::pair<std::string, tk::Point>> texts;
    for (const auto& r : tk::headless::DrawLog()) {
        if (r.op == "text")
            texts.push_back({r.text, {r.rect.left, r.rect.top}});
    }
    int32_t baseline = height - 3 - tk::metrics::kDescent;
    EXPECT_EQ(texts,
              (std::vector<std::pair<std::string, tk::Point>>{{"Ready", {9, baseline}},
                                                              {"NUM", {num - w20 + 1, baseline}},
                                                              {"F\xE9"
                                                               "d\xE9"
                                                               "ral",
                                                               {last - w30 + 1, baseline}}}));
    const tk::Surface* px = tk::GetSurface(bar->mWin);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->Pixel(100, 0), tk::kWhite);                 // the line along the top
    EXPECT_EQ(px->Pixel(7, 5), tk::kDarkGray);                // the sunken frame's left edge
    EXPECT_EQ(px->Pixel(last - w30 - 1, 5), tk::kLightGray);  // item 30 has no frame

    tk::Move(owner.mWin, {0, 0, 500, 200});
    bar->Reposition();
    EXPECT_EQ(tk::GetOuterRect(bar->mWin), (tk::Rect{0, 200 - height, 500, 200}));
}

TEST_F(gui_util_StatBar, TextsAndEntries) {
    UseRecords({{700, 7, ThreeItems()}});
    XStatBar* bar = Make(7);
    EXPECT_STREQ(bar->GetText(10), "Ready");
    EXPECT_EQ(bar->GetTextId(10), 501);
    EXPECT_STREQ(bar->GetText(30),
                 "F\xE9"
                 "d\xE9"
                 "ral");  // converted to the Windows set
    EXPECT_EQ(bar->GetTextId(30), 1);
    EXPECT_EQ(bar->GetText(40), nullptr);
    EXPECT_EQ(bar->GetTextId(40), -1);  // neither multiple nor single text

    bar->SelectText(30, 2);
    EXPECT_STREQ(bar->GetText(30),
                 "Qu\xE9"
                 "bec");
    bar->SelectText(30, 99);  // unknown: nothing changes
    EXPECT_EQ(bar->GetTextId(30), 2);

    std::string longText(100, 'x');
    bar->SetText(10, longText.c_str());
    EXPECT_EQ(std::string(bar->GetText(10)), std::string(SB_TEXT_LENGTH, 'x'));
    bar->SetText(10, nullptr);
    EXPECT_STREQ(bar->GetText(10), "");

    // Reloading keeps the selected entry, and the record's single text comes back.
    tk::headless::Command(bar->mWin, XStatBar::kReloadCommand);
    EXPECT_EQ(bar->GetTextId(30), 2);
    EXPECT_STREQ(bar->GetText(10), "Ready");
}

TEST_F(gui_util_StatBar, MalformedLayoutsLoseOnlyWhatIsMissing) {
    std::string longText(100, 'L');
    struct Case {
        const char* name;
        std::string record;
        std::vector<uint16_t> ids;
    };
    const Case cases[] = {
        {"cut inside the second item", ThreeItems().substr(0, 20), {40, 10}},
        {"count larger than the items", Layout().U8(9).U16(5).U8(2).U8(0).bytes, {5}},
        {"empty record", "", {}},
        {"text without its NUL",
         Layout().U8(1).U16(5).U8(1).U8(SBF_RESIZE | SBTF_SINGLE_TEXT).U16(1).bytes + "abc",
         {}},
        {"over-long text",
         Layout()
             .U8(2)
             .U16(5)
             .U8(1)
             .U8(SBF_RESIZE | SBTF_SINGLE_TEXT)
             .U16(1)
             .Text(longText)
             .U16(6)
             .U8(3)
             .U8(0)
             .bytes,
         {5, 6}},
        {"multiple text without entries",
         Layout().U8(1).U16(5).U8(1).U8(SBTF_MULTIPLE_TEXT).U16(3).U8(0).bytes,
         {5}},
    };
    for (const Case& c : cases) {
        UseRecords({{700, 8, c.record}});
        XStatBar* bar = Make(8);
        std::vector<uint16_t> ids;
        for (const XStatBarItem& it : bar->Items())
            ids.push_back(it.wId);
        EXPECT_EQ(ids, c.ids) << c.name;
        tk::Destroy(bar->mWin);
    }
    UseRecords({{700, 8,
                 Layout()
                     .U8(2)
                     .U16(5)
                     .U8(1)
                     .U8(SBF_RESIZE | SBTF_SINGLE_TEXT)
                     .U16(1)
                     .Text(longText)
                     .U16(6)
                     .U8(1)
                     .U8(SBTF_MULTIPLE_TEXT)
                     .U16(3)
                     .U8(0)
                     .bytes}});
    XStatBar* bar = Make(8);
    EXPECT_EQ(std::string(bar->GetText(5)), std::string(79, 'L'));
    EXPECT_EQ(bar->Items()[1].bCurrent, SB_NO_ENTRY);
    EXPECT_EQ(bar->GetText(6), nullptr);
    EXPECT_EQ(bar->GetTextId(6), -1);
    XStatBar* none = Make(99);  // no such record
    EXPECT_TRUE(none->Items().empty());
}

using gui_util_StatBarDeathTest = gui_util_StatBar;

TEST_F(gui_util_StatBarDeathTest, AnUnknownItemIdStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UseRecords({{700, 7, ThreeItems()}});
    XStatBar* bar = Make(7);
    EXPECT_EXIT(bar->SetText(77, "x"), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(bar->GetTextId(77), testing::ExitedWithCode(1), "");
}

}  // namespace
