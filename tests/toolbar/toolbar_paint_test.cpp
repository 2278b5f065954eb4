// The faces of a button as pixels: idle, pressed, latched and grayed 24 x 22 buttons with
// the bevel, the doubled image of a large button, a bare face without a strip.
//
// Legend: '.' light gray RGB(192,192,192), 'o' gray RGB(128,128,128), 'w' white, '#' black,
// 'R' red, 'B' blue, 'n' the near-gray RGB(191,191,191) of the strip.
#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace tbtest;

using toolbar_Paint = ToolbarTest;

const std::map<tk::Color, char> kLegend = {
    {tk::kLightGray, '.'}, {tk::kGray, 'o'}, {tk::kWhite, 'w'}, {tk::kBlack, '#'},
    {kRed, 'R'},           {kBlueish, 'B'},  {kNearGray, 'n'},
};

// Style 0x0011 (corners and bevel), image 0 at (3, 3).
const std::vector<std::string> kIdle = {
    "........................", ".wwwwwwwwwwwwwwwwwwwww#.", ".w...................o#.",
    ".w.R.................o#.", ".w...................o#.", ".w...................o#.",
    ".w...................o#.", ".w...................o#.", ".w......w............o#.",
    ".w.......n...........o#.", ".w........#..........o#.", ".w...................o#.",
    ".w...................o#.", ".w...................o#.", ".w...................o#.",
    ".w...................o#.", ".w...................o#.", ".w................B..o#.",
    ".w...................o#.", ".woooooooooooooooooooo#.", ".######################.",
    "........................",
};

// Pressed and latched: the bevel inverted and the image one pixel down and right.
const std::vector<std::string> kPressed = {
    "........................", ".#####################w.", ".#oooooooooooooooooooow.",
    ".#o...................w.", ".#o.R.................w.", ".#o...................w.",
    ".#o...................w.", ".#o...................w.", ".#o...................w.",
    ".#o......w............w.", ".#o.......n...........w.", ".#o........#..........w.",
    ".#o...................w.", ".#o...................w.", ".#o...................w.",
    ".#o...................w.", ".#o...................w.", ".#o...................w.",
    ".#o................B..w.", ".#o...................w.", ".wwwwwwwwwwwwwwwwwwwwww.",
    "........................",
};

// Grayed: every image pixel that is neither light gray nor white is gray, one pixel lower
// and further right; the near-gray pixel counts as a colour.
const std::vector<std::string> kGrayed = {
    "........................", ".wwwwwwwwwwwwwwwwwwwww#.", ".w...................o#.",
    ".w...................o#.", ".w..o................o#.", ".w...................o#.",
    ".w...................o#.", ".w...................o#.", ".w...................o#.",
    ".w...................o#.", ".w........o..........o#.", ".w.........o.........o#.",
    ".w...................o#.", ".w...................o#.", ".w...................o#.",
    ".w...................o#.", ".w...................o#.", ".w...................o#.",
    ".w.................o.o#.", ".woooooooooooooooooooo#.", ".######################.",
    "........................",
};

TEST_F(toolbar_Paint, ButtonFacesInEachState) {
    Make();
    GuitButton* b = Slot(0);
    struct Case {
        int16_t state;
        const std::vector<std::string>* face;
    } cases[] = {
        {0, &kIdle},
        {kGuitPressed, &kPressed},
        {kGuitLatched, &kPressed},
        {kGuitGrayed, &kGrayed},
        {kGuitGrayed | kGuitLatched, nullptr},
        {0, &kIdle},
    };
    for (const Case& c : cases) {
        GUITSETBUTTONSTATE(b, c.state, 1);
        user::test::Pump();
        std::vector<std::string> rows = user::test::PixelRows(b->window, kLegend);
        if (c.face != nullptr) {
            EXPECT_EQ(rows, *c.face) << "state " << c.state;
            continue;
        }
        // Grayed and latched: the pressed bevel with the grayed image at (5, 5).
        EXPECT_EQ(rows[1], kPressed[1]);
        EXPECT_EQ(rows[5][5], 'o');
        EXPECT_EQ(rows[4][4], '.');
    }
    EXPECT_EQ(user::test::LiveDcs(), 0);
}

TEST_F(toolbar_Paint, LargeButtonsDoubleTheImageOverTheBevel) {
    Make(true);
    GuitButton* b = Slot(2);  // image 1: its mark at the top-left
    user::test::Pump();
    const tk::Color mark = kImageMark[1];
    HWND w = b->window;
    // 32 x 30 at (3, 3): the mark is a 2 x 2 block, and the image covers the bevel's right
    // and bottom lines (x 33 and 34, y 31 and 32) but for the corners outside it.
    for (auto [x, y] : {std::pair{3, 3}, {4, 3}, {3, 4}, {4, 4}})
        EXPECT_EQ(user::test::Pixel(w, x, y), mark);
    EXPECT_EQ(user::test::Pixel(w, 5, 5), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 34, 10), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 33, 10), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 10, 32), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 34, 1), tk::kBlack);  // above the image
    EXPECT_EQ(user::test::Pixel(w, 34, 0), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 2, 32), tk::kBlack);  // left of the image
    EXPECT_EQ(user::test::Pixel(w, 34, 33), tk::kLightGray);
    EXPECT_EQ(user::test::Pixel(w, 1, 10), tk::kWhite);
    EXPECT_EQ(user::test::Pixel(w, 35, 10), tk::kLightGray);
}

TEST_F(toolbar_Paint, WithoutAStripTheFaceStaysBare) {
    GuitButton* b = GUITCREATEBUTTON(host_, kNoObject, 9, GuitRect{10, 60, 24, 22},
                                     GuitRect{0, 0, 16, 15}, app_, 0,
                                     0x0001);  // corners only, no bevel
    user::test::Pump();
    std::vector<std::string> rows = user::test::PixelRows(b->window, kLegend);
    EXPECT_EQ(rows, std::vector<std::string>(22, std::string(24, '.')));
    GUITSETBUTTONSTATE(b, kGuitGrayed, 1);
    user::test::Pump();
    EXPECT_EQ(user::test::PixelRows(b->window, kLegend), rows);
    GUITDESTROYBUTTON(b);
}

}  // namespace
