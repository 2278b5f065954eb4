// Module resources of the USER layer: the .res container (ours and windres's), string
// tables, bitmaps decoded from DIBs and BMP files (checked against ImageMagick), and the
// refusal of damaged containers and bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/user/dib.h"
#include "platform/user/user.h"
#include "platform/user/usertest.h"
#include "tests/platform/user_test_util.h"

namespace {

using namespace user;
using testsupport::TempDir;
using usertest::Bytes;
using usertest::Quote;

class UserResourceTest : public ::testing::Test {
protected:
    void SetUp() override { test::Reset(); }
    void TearDown() override { test::Reset(); }
};

using platform_UserResource = UserResourceTest;

DibImage Image(int w, int h, std::vector<tk::Color> pixels) {
    DibImage img;
    img.width = w;
    img.height = h;
    img.pixels = std::move(pixels);
    return img;
}

void Put32At(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(platform_UserResource, ResContainerFindsResourcesByNumberAndName) {
    std::vector<ResEntry> entries;
    entries.push_back(MakeResEntry(500, 100, {1, 2, 3}));
    ResEntry named;
    named.type.text = u"TOOLBAR";
    named.name.text = u"Main";
    named.data = {9};
    entries.push_back(named);
    auto strings = MakeStringTable({{5, "Open"}, {20, "Ouvrir \xE9t\xE9"}});
    entries.insert(entries.end(), strings.begin(), strings.end());
    Bytes file = BuildResFile(entries);
    std::vector<ResEntry> back;
    std::string error;
    ASSERT_TRUE(ParseResFile(file.data(), file.size(), &back, &error)) << error;
    ASSERT_EQ(back.size(), entries.size());

    HINSTANCE inst = CreateResourceModule("app", back);
    HRSRC res = FindResource(inst, MAKEINTRESOURCE(100), MAKEINTRESOURCE(500));
    ASSERT_NE(res, HRSRC{});
    EXPECT_EQ(SizeofResource(inst, res), 3u);
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(inst, res)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[2], 3);
    HRSRC byName = FindResource(inst, "main", "toolbar");  // texts without regard to case
    ASSERT_NE(byName, HRSRC{});
    EXPECT_EQ(SizeofResource(inst, byName), 1u);
    EXPECT_EQ(FindResource(inst, MAKEINTRESOURCE(101), MAKEINTRESOURCE(500)), HRSRC{});
    EXPECT_EQ(SizeofResource(kNoInstance, res), 0u);

    char buf[256];
    EXPECT_EQ(LoadString(inst, 5, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Open");
    EXPECT_EQ(LoadString(inst, 20, buf, sizeof buf), 10);
    EXPECT_STREQ(buf, "Ouvrir \xE9t\xE9");
    // A missing string in a present block, a missing block: 0 and an empty buffer.
    std::strcpy(buf, "junk");
    EXPECT_EQ(LoadString(inst, 6, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    std::strcpy(buf, "junk");
    EXPECT_EQ(LoadString(inst, 1000, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // The buffer takes size - 1 characters and the NUL.
    EXPECT_EQ(LoadString(inst, 5, buf, 3), 2);
    EXPECT_STREQ(buf, "Op");
    EXPECT_TRUE(FreeResourceModule(inst));
    EXPECT_EQ(LoadString(inst, 5, buf, sizeof buf), 0);
}

TEST_F(platform_UserResource, DamagedResFilesAreRefusedWhole) {
    Bytes good = BuildResFile({MakeResEntry(500, 100, {1, 2, 3, 4, 5, 6, 7, 8})});
    const size_t second = 32;  // the marker entry is 32 bytes
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"cut inside a header", [](Bytes& b) { b.erase(b.end() - 12, b.end()); }},
        {"data past the end", [&](Bytes& b) { Put32At(b, second, 1000); }},
        {"header size too short", [&](Bytes& b) { Put32At(b, second + 4, 16); }},
        {"header size past the end", [&](Bytes& b) { Put32At(b, second + 4, 0x7FFFFFF0); }},
        {"a name runs past its header",
         [&](Bytes& b) {
             // A text type that never ends inside the 32-byte header.
             for (size_t i = second + 8; i < second + 32; ++i)
                 b[i] = 'A';
         }},
        {"trailing bytes",
         [](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
         }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        std::vector<ResEntry> out;
        std::string error;
        EXPECT_FALSE(ParseResFile(b.data(), b.size(), &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::vector<ResEntry> out;
    EXPECT_TRUE(ParseResFile(good.data(), good.size(), &out, nullptr));
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(platform_UserResource, WindresStringTableAndRecordsReadAsTheyWereWritten) {
    std::string windres = usertest::Windres();
    if (windres.empty())
        GTEST_SKIP() << "windres (binutils-mingw-w64-x86-64) is not installed";
    TempDir dir;
    testsupport::WriteFile(dir / "t.rc",
                           "100 500 { 1000, 0x0011, 5, 0, 0xFFFF, 0, 0, 0 }\n"
                           "STRINGTABLE\nBEGIN\n"
                           "  5, \"Open\"\n"
                           "  6, \"Enregistrer &&sous \xE9t\xE9\"\n"
                           "  1005, \"Mille cinq\"\n"
                           "END\n");
    ASSERT_TRUE(usertest::Run(Quote(windres) + " --preprocessor=cpp -c 1252 -i " +
                              Quote(dir / "t.rc") + " -O res -o " + Quote(dir / "t.res")));
    std::string error;
    HINSTANCE inst = LoadResourceModule((dir / "t.res").c_str(), &error);
    ASSERT_NE(inst, kNoInstance) << error;
    char buf[256];
    EXPECT_EQ(LoadString(inst, 5, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Open");
    LoadString(inst, 6, buf, sizeof buf);
    EXPECT_STREQ(buf, "Enregistrer &&sous \xE9t\xE9");
    LoadString(inst, 1005, buf, sizeof buf);
    EXPECT_STREQ(buf, "Mille cinq");
    EXPECT_EQ(LoadString(inst, 7, buf, sizeof buf), 0);
    HRSRC res = FindResource(inst, MAKEINTRESOURCE(100), MAKEINTRESOURCE(500));
    ASSERT_EQ(SizeofResource(inst, res), 16u);
    const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(inst, res)));
    EXPECT_EQ(p[0] | (p[1] << 8), 1000);
    EXPECT_EQ(p[2] | (p[3] << 8), 0x11);
    EXPECT_EQ(p[8] | (p[9] << 8), 0xFFFF);
    EXPECT_EQ(LoadResourceModule((dir / "missing.res").c_str(), &error), kNoInstance);
    EXPECT_FALSE(error.empty());
}

TEST_F(platform_UserResource, ImageMagickBitmapsDecodeToItsOwnPixels) {
    std::string convert = usertest::ImageMagick();
    if (convert.empty())
        GTEST_SKIP() << "ImageMagick is not installed";
    TempDir dir;
    struct Case {
        const char* name;
        const char* make;  // ImageMagick arguments before the output
        uint16_t bits;
    } cases[] = {
        {"p1.bmp",
         "-size 19x5 xc:white -fill black -draw 'point 1,1' -draw 'point 18,4' -type Bilevel", 1},
        {"p4.bmp",
         "-size 13x5 xc:white -fill red -draw 'point 1,1' -fill blue -draw 'point 12,4' -fill "
         "'rgb(191,191,191)' "
         "-draw 'point 3,2' -type Palette",
         4},
        {"p8.bmp", "-seed 7 -size 21x9 plasma:fractal -colors 100 -type Palette", 8},
        {"p24.bmp", "-seed 7 -size 17x6 plasma:fractal -type TrueColor", 24},
    };
    for (const Case& c : cases) {
        std::string bmp = dir / c.name, raw = dir / (std::string(c.name) + ".rgb");
        ASSERT_TRUE(
            usertest::Run(Quote(convert) + " " + c.make + " -compress None BMP3:" + Quote(bmp)))
            << c.name;
        ASSERT_TRUE(
            usertest::Run(Quote(convert) + " " + Quote(bmp) + " -depth 8 rgb:" + Quote(raw)))
            << c.name;
        Bytes file = testsupport::ReadBytes(bmp), rgb = testsupport::ReadBytes(raw);
        DibImage img;
        std::string error;
        ASSERT_TRUE(DecodeBmpFile(file.data(), file.size(), &img, &error))
            << c.name << ": " << error;
        EXPECT_EQ(img.bitCount, c.bits) << c.name;
        ASSERT_EQ(rgb.size(), img.pixels.size() * 3) << c.name;
        for (size_t i = 0; i < img.pixels.size(); ++i) {
            ASSERT_EQ(img.pixels[i], tk::MakeColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]))
                << c.name << " pixel " << i;
        }
    }
    // And ImageMagick reads our own writer's files as we do.
    DibImage mine =
        Image(5, 2,
              {tk::kLightGray, tk::kWhite, tk::kBlack, tk::kGray, tk::MakeColor(191, 191, 191),
               tk::MakeColor(1, 2, 3), tk::kLightGray, tk::kLightGray, tk::kWhite, tk::kBlack});
    for (uint16_t bits : {4, 8, 24}) {
        std::string bmp = dir / ("ours" + std::to_string(bits) + ".bmp"), raw = bmp + ".rgb";
        testsupport::WriteBytes(bmp, EncodeBmpFile(mine, bits));
        ASSERT_TRUE(
            usertest::Run(Quote(convert) + " " + Quote(bmp) + " -depth 8 rgb:" + Quote(raw)))
            << bits;
        Bytes rgb = testsupport::ReadBytes(raw);
        ASSERT_EQ(rgb.size(), mine.pixels.size() * 3);
        for (size_t i = 0; i < mine.pixels.size(); ++i) {
            EXPECT_EQ(mine.pixels[i], tk::MakeColor(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]))
                << bits;
        }
    }
}

TEST_F(platform_UserResource, DamagedBitmapsAreRefused) {
    DibImage img =
        Image(3, 2, {tk::kWhite, tk::kBlack, tk::kLightGray, tk::kBlack, tk::kBlack, tk::kWhite});
    const Bytes good = EncodeBmpFile(img, 4);
    const size_t info = 14;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"not BM", [](Bytes& b) { b[0] = 'X'; }},
        {"huge width", [&](Bytes& b) { Put32At(b, info + 4, 100000); }},
        {"negative width", [&](Bytes& b) { Put32At(b, info + 4, 0xFFFFFFFF); }},
        {"height 0", [&](Bytes& b) { Put32At(b, info + 8, 0); }},
        {"rows offset past the end", [&](Bytes& b) { Put32At(b, 10, 100000); }},
        {"rows offset inside the colour table", [&](Bytes& b) { Put32At(b, 10, 14 + 40 + 4); }},
        {"rows cut short", [](Bytes& b) { b.pop_back(); }},
        {"colour table longer than the bits allow", [&](Bytes& b) { Put32At(b, info + 32, 17); }},
        {"compressed", [&](Bytes& b) { Put32At(b, info + 16, 2); }},
        {"OS/2 header", [&](Bytes& b) { Put32At(b, info, 12); }},
        {"index past the colour table", [&](Bytes& b) { Put32At(b, info + 32, 2); }},
        {"five bits per pixel", [&](Bytes& b) { b[info + 14] = 5; }},
        {"two planes", [&](Bytes& b) { b[info + 12] = 2; }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b);
        DibImage out;
        std::string error;
        EXPECT_FALSE(DecodeBmpFile(b.data(), b.size(), &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    DibImage out;
    ASSERT_TRUE(DecodeBmpFile(good.data(), good.size(), &out, nullptr));
    EXPECT_EQ(out.pixels, img.pixels);
    EXPECT_FALSE(DecodeDib(good.data(), 10, &out, nullptr));
}

TEST_F(platform_UserResource, LoadBitmapMakesMonochromeOnlyFromBlackAndWhite) {
    // 1-bit DIBs by hand: 2 x 1, the left pixel index 1.
    auto oneBit = [](tk::Color c0, tk::Color c1) {
        Bytes d(40 + 8 + 4, 0);
        Put32At(d, 0, 40);
        Put32At(d, 4, 2);
        Put32At(d, 8, 1);
        d[12] = 1;
        d[14] = 1;
        Put32At(d, 32, 2);
        auto rgbq = [&](size_t at, tk::Color c) {
            d[at] = static_cast<uint8_t>(c);
            d[at + 1] = static_cast<uint8_t>(c >> 8);
            d[at + 2] = static_cast<uint8_t>(c >> 16);
        };
        rgbq(40, c0);
        rgbq(44, c1);
        d[48] = 0x80;
        return d;
    };
    HINSTANCE inst =
        CreateResourceModule("app", {MakeResEntry(RT_BITMAP, 1, oneBit(tk::kBlack, tk::kWhite)),
                                     MakeResEntry(RT_BITMAP, 2, oneBit(tk::kBlue, tk::kLightGray)),
                                     MakeResEntry(RT_BITMAP, 3, {1, 2})});
    HDC dc = CreateCompatibleDC(kNoDc);
    HBITMAP mono = LoadBitmap(inst, MAKEINTRESOURCE(1));
    HBITMAP colour = LoadBitmap(inst, MAKEINTRESOURCE(2));
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(3)), kNoObject);  // damaged
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(4)), kNoObject);  // missing
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    SelectObject(dc, colour);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
    DeleteObject(colour);
    EXPECT_EQ(test::LiveGdiObjects(), 0);
}

}  // namespace
