// The library's start-up and exit: LIBMAIN, the one-way INITGUITOOLS / SHUTDOWNGUITOOLS,
// _WEP, the classes it registers, and the bitmap id for the colour depth.
#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace user;

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::test::Reset();
        toolbar::test::ResetLibrary();
    }
    void TearDown() override {
        toolbar::test::ResetLibrary();
        user::test::Reset();
    }
};

using toolbar_Library = LibraryTest;

TEST_F(toolbar_Library, StartUpRegistersThreeClassesAndMakesTheFontOnce) {
    HINSTANCE inst = CreateResourceModule("toolbar", {});
    int64_t objects = user::test::LiveGdiObjects();
    EXPECT_EQ(LIBMAIN(inst, 0, 4096, ""), 1);
    EXPECT_EQ(toolbar::Lib().instance, inst);
    EXPECT_EQ(toolbar::Lib().initialised, 1);
    EXPECT_NE(toolbar::Lib().balloonFont, kNoObject);
    EXPECT_EQ(user::test::LiveGdiObjects(), objects + 2);  // the font and the balloon brush
    EXPECT_EQ(user::test::LiveDcs(), 0);
    // The classes exist by their names, for any module.
    for (const char* name :
         {toolbar::kButtonClass, toolbar::kBalloonClass, toolbar::kToolbarClass}) {
        HWND w = CreateWindow(name, "", WS_POPUP, 0, 0, 5, 5, kNoWindow, 0, kNoInstance, nullptr);
        EXPECT_NE(w, kNoWindow) << name;
        DestroyWindow(w);
    }
    // Later calls do nothing.
    EXPECT_EQ(INITGUITOOLS(), 1);
    EXPECT_EQ(user::test::LiveGdiObjects(), objects + 2);
    EXPECT_EQ(SHUTDOWNGUITOOLS(), 1);
    EXPECT_EQ(user::test::LiveGdiObjects(), objects + 1);
    EXPECT_EQ(SHUTDOWNGUITOOLS(), 1);
    int64_t stale = user::test::StaleHandleUses();
    EXPECT_EQ(_WEP(0), 1);
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(user::test::StaleHandleUses(), stale);  // the font is not deleted twice
    // No way back after the shut-down.
    EXPECT_EQ(INITGUITOOLS(), 1);
    EXPECT_EQ(user::test::LiveGdiObjects(), objects + 1);
    TESTDLL();
}

TEST_F(toolbar_Library, WepShutsDownWhenTheProgramDidNot) {
    LIBMAIN(CreateResourceModule("toolbar", {}), 0, 0, nullptr);
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(toolbar::Lib().shutDown, 1);
    EXPECT_EQ(user::test::LiveGdiObjects(), 1);  // the balloon brush stays
}

TEST_F(toolbar_Library, ClassesAlreadyTakenMakeInitAnswerZeroButTheLibraryLoads) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = toolbar::kBalloonClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(LIBMAIN(CreateResourceModule("toolbar", {}), 0, 0, ""), 1);
    toolbar::test::ResetLibrary();
    EXPECT_EQ(INITGUITOOLS(), 0);
    SHUTDOWNGUITOOLS();
}

TEST_F(toolbar_Library, BitmapIdForTheColourDepth) {
    struct Case {
        int colourRes;
        uint16_t id;
        uint16_t expected;
    } cases[] = {
        {24, 999, 999},  {24, 1000, 1001}, {24, 2000, 2001},
        {4, 1000, 1000}, {8, 1000, 1001},  {1, 5, 5},
    };
    for (const Case& c : cases) {
        toolbar::test::ResetLibrary();
        user::test::SetColorRes(c.colourRes);
        INITGUITOOLS();
        EXPECT_EQ(toolbar::Lib().colourResolution, c.colourRes);
        EXPECT_EQ(toolbar::BitmapIdForColourDepth(c.id), c.expected) << c.colourRes << " " << c.id;
        SHUTDOWNGUITOOLS();
    }
}

}  // namespace
