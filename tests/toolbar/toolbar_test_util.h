// Fixtures of the toolbar tests: toolbar resources and bitmap strips written by our own
// writers, a program module holding them, and a program window that records the commands
// it gets, all on the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/user/dib.h"
#include "platform/user/user.h"
#include "platform/user/usertest.h"
#include "tests/platform/user_test_util.h"
#include "toolbar/guitlib.h"
#include "toolbar/toolbar.h"

namespace tbtest {

using namespace user;
using usertest::Bytes;

struct Item {
    uint16_t commandId;
    uint16_t style = 0x0011;
    uint16_t balloonStringId = 0;
};

inline constexpr uint16_t kToolbarId = 100;
inline constexpr uint16_t kStripId = 200;

// The record of type 500: the items, then the terminator unless `terminated` is false.
inline Bytes ToolbarRecord(const std::vector<Item>& items, bool terminated = true) {
    Bytes b;
    auto word = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    for (const Item& i : items) {
        word(i.commandId);
        word(i.style);
        word(i.balloonStringId);
        word(0);
    }
    if (terminated) {
        word(0xFFFF);
        word(0);
        word(0);
        word(0);
    }
    return b;
}

// Colours of the strip: image k has colour kImageMark[k] at its top-left pixel and light
// gray elsewhere; image 0 also has blue at (15, 14), white at (5, 5), the near-gray
// RGB(191,191,191) at (6, 6) and black at (7, 7).
inline const tk::Color kNearGray = tk::MakeColor(191, 191, 191);
inline const tk::Color kRed = tk::MakeColor(255, 0, 0);
inline const tk::Color kBlueish = tk::MakeColor(0, 0, 255);
inline const std::vector<tk::Color> kImageMark = {
    kRed, tk::MakeColor(0, 160, 0), tk::MakeColor(255, 255, 0), tk::MakeColor(0, 255, 255)};

inline DibImage Strip(int images = 4) {
    DibImage img;
    img.width = 16 * images;
    img.height = 15;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, tk::kLightGray);
    auto at = [&](int x, int y) -> tk::Color& {
        return img.pixels[static_cast<size_t>(y) * img.width + x];
    };
    for (int k = 0; k < images; ++k)
        at(16 * k, 0) = kImageMark[static_cast<size_t>(k) % kImageMark.size()];
    at(15, 14) = kBlueish;
    at(5, 5) = tk::kWhite;
    at(6, 6) = kNearGray;
    at(7, 7) = tk::kBlack;
    return img;
}

// The balloon strings of the fixtures.
inline std::vector<std::pair<uint16_t, std::string>> Strings() {
    return {{5, "Open"}, {6, "Save"}, {7, "Print"}, {1005, "Ouvrir"}, {8, "Two\nlines"}};
}

inline std::vector<ResEntry> AppResources(const Bytes& record, bool withStrip = true) {
    std::vector<ResEntry> res;
    res.push_back(MakeResEntry(500, kToolbarId, record));
    if (withStrip)
        res.push_back(MakeResEntry(RT_BITMAP, kStripId, EncodeDib(Strip(), 4)));
    auto strings = MakeStringTable(Strings());
    res.insert(res.end(), strings.begin(), strings.end());
    return res;
}

// The usual toolbar: buttons 1001 (balloon 5), separator, 1002 (6), 1003 (7).
inline std::vector<Item> UsualItems() {
    return {{1001, 0x11, 5}, {0, 0, 0}, {1002, 0x11, 6}, {1003, 0x11, 7}};
}

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::test::Reset();
        toolbar::test::ResetLibrary();
        current_ = this;
        lib_ = CreateResourceModule("toolbar", {});
        ASSERT_EQ(LIBMAIN(lib_, 0, 0, ""), 1);
        WNDCLASS wc;
        wc.lpfnWndProc = HostProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "TestHost";
        ASSERT_NE(RegisterClass(&wc), 0);
        host_ = CreateWindow("TestHost", "host", WS_OVERLAPPEDWINDOW, 20, 30, 400, 200, kNoWindow,
                             0, kNoInstance, nullptr);
        ShowWindow(host_, SW_SHOW);
        UseResources(AppResources(ToolbarRecord(UsualItems())));
    }

    void TearDown() override {
        GUITDESTROYTOOLBAR(tb_);
        tb_ = nullptr;
        DestroyWindow(host_);
        SHUTDOWNGUITOOLS();
        user::test::Pump();
        EXPECT_EQ(user::test::LiveWindows(), 0);
        EXPECT_EQ(user::test::LiveDcs(), 0);
        // The balloon class keeps its brush for good.
        EXPECT_EQ(user::test::LiveGdiObjects(), 1);
        current_ = nullptr;
        toolbar::test::ResetLibrary();
        user::test::Reset();
    }

    void UseResources(std::vector<ResEntry> res) {
        if (app_ != kNoInstance)
            FreeResourceModule(app_);
        app_ = CreateResourceModule("app", std::move(res));
    }

    GuitToolbar* Make(bool large = false) {
        tb_ = GUITCREATETOOLBAR(host_, app_, kToolbarId, kStripId, large ? 1 : 0);
        user::test::Pump();
        return tb_;
    }

    GuitButton* Slot(int i) { return tb_->slots[i]; }

    // Screen point of a button's client point (default: its middle).
    POINT On(const GuitButton* b, int x = -1, int y = -1) {
        return user::test::ScreenPoint(b->window, x < 0 ? b->place.width / 2 : x,
                                       y < 0 ? b->place.height / 2 : y);
    }
    // A point of the program window well below the toolbar.
    POINT Below() { return user::test::ScreenPoint(host_, 100, 120); }
    void Move(POINT p) { user::test::MoveCursor(p.x, p.y); }
    void Click(POINT p) {
        Move(p);
        user::test::LeftDown();
        user::test::LeftUp();
        user::test::Pump();
    }
    std::vector<HWND> Balloons() {
        std::vector<HWND> out;
        for (HWND h : user::test::WindowsOfClass(toolbar::kBalloonClass)) {
            if (IsWindowVisible(h))
                out.push_back(h);
        }
        return out;
    }

    static LRESULT HostProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_COMMAND && current_ != nullptr) {
            current_->commands_.emplace_back(wp, lp);
            if (current_->onCommand_)
                current_->onCommand_(wp, lp);
            return 0;
        }
        return DefWindowProc(h, msg, wp, lp);
    }

    static inline ToolbarTest* current_ = nullptr;
    HINSTANCE lib_{};
    HINSTANCE app_{};
    HWND host_{};
    GuitToolbar* tb_ = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> commands_;
    std::function<void(WPARAM, LPARAM)> onCommand_;
};

}  // namespace tbtest
