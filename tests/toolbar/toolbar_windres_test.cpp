// A .res compiled by windres (binutils-mingw-w64) from an .rc with the type 500 toolbar
// record, the strip bitmap and the balloon strings gives the same toolbar as our fixture.
#include <sstream>

#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace tbtest;

using toolbar_Windres = ToolbarTest;

// What a toolbar is made of, as seen from outside: its items, and the buttons' pixels.
std::string Describe(GuitToolbar* t) {
    std::stringstream out;
    out << "items " << t->itemCount << " end " << t->endX << "\n";
    for (int i = 0; i < t->itemCount; ++i) {
        GuitButton* b = t->slots[i];
        if (b == nullptr) {
            out << "separator\n";
            continue;
        }
        out << b->commandId << " at " << b->place.x << "," << b->place.y << " image " << b->image.x
            << " style " << b->style << " balloon " << b->balloonStringId << "\n";
        RECT r;
        GetClientRect(b->window, &r);
        for (int y = 0; y < r.bottom; ++y) {
            for (int x = 0; x < r.right; ++x)
                out << std::hex << user::test::Pixel(b->window, x, y) << " ";
            out << std::dec << "\n";
        }
    }
    return out.str();
}

TEST_F(toolbar_Windres, AResFromWindresLoadsTheSameToolbarAsOurFixture) {
    std::string windres = usertest::Windres();
    if (windres.empty())
        GTEST_SKIP() << "windres (binutils-mingw-w64-x86-64) is not installed";
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir / "strip.bmp", EncodeBmpFile(Strip(), 4));
    testsupport::WriteFile(
        dir / "app.rc",
        "100 500 { 1001, 0x0011, 5, 0, 0, 0, 0, 0, 1002, 0x0011, 6, 0, 1003, 0x0011, 7, 0,\n"
        "          0xFFFF, 0, 0, 0 }\n"
        "200 BITMAP \"strip.bmp\"\n"
        "STRINGTABLE\nBEGIN\n"
        "  5, \"Open\"\n  6, \"Save\"\n  7, \"Print\"\n  8, \"Two\\nlines\"\n  1005, \"Ouvrir\"\n"
        "END\n");
    ASSERT_TRUE(usertest::Run("cd " + usertest::Quote(dir.path()) + " && " +
                              usertest::Quote(windres) +
                              " --preprocessor=cpp -c 1252 -i app.rc -O res -o app.res"));

    std::string ours = Describe(Make());
    GUITDESTROYTOOLBAR(tb_);
    tb_ = nullptr;

    std::string error;
    HINSTANCE compiled = LoadResourceModule((dir / "app.res").c_str(), &error);
    ASSERT_NE(compiled, kNoInstance) << error;
    for (UINT id : {5, 6, 7, 8, 1005, 9}) {
        char a[256], b[256];
        EXPECT_EQ(LoadString(compiled, id, a, sizeof a), LoadString(app_, id, b, sizeof b)) << id;
        EXPECT_STREQ(a, b) << id;
    }
    FreeResourceModule(app_);
    app_ = compiled;
    EXPECT_EQ(Describe(Make()), ours);
    EXPECT_EQ(tb_->itemCount, 4);
    // And its balloons read the compiled strings.
    Move(On(Slot(3)));
    user::test::Advance(600);
    ASSERT_NE(Slot(3)->balloon, nullptr);
    EXPECT_STREQ(Slot(3)->balloon->text, "Print");
}

}  // namespace
