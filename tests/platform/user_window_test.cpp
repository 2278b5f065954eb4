// USER of the layer over the headless backend: handles and their generations, classes,
// creation, re-entrant destruction, mouse routing and capture with the Win16 packing,
// timers, painting with erase and clip, borders, activation.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/toolkit/metrics.h"
#include "platform/user/user.h"
#include "platform/user/usertest.h"

namespace {

using namespace user;

struct Message {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the test windows get, and what to do with one.
struct Recorder {
    std::vector<Message> log;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;  // true: handled
};
Recorder* gRec = nullptr;

LRESULT RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (gRec != nullptr) {
        gRec->log.push_back({h, msg, wp, lp});
        LRESULT r = 0;
        if (gRec->hook && gRec->hook(h, msg, wp, lp, &r))
            return r;
    }
    return DefWindowProc(h, msg, wp, lp);
}

class UserWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::Reset();
        gRec = &rec_;
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.cbWndExtra = sizeof(void*);
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "TestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        gRec = nullptr;
        test::Reset();
    }

    HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP) {
        HWND hwnd = CreateWindow("TestWindow", "top", style, x, y, w, h, kNoWindow, 0, kNoInstance,
                                 nullptr);
        ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }
    HWND Child(HWND parent, int x, int y, int w, int h, uint16_t id) {
        HWND hwnd = CreateWindow("TestWindow", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, id,
                                 kNoInstance, nullptr);
        return hwnd;
    }
    std::vector<Message> Of(UINT msg) {
        std::vector<Message> out;
        for (const Message& m : rec_.log) {
            if (m.msg == msg)
                out.push_back(m);
        }
        return out;
    }

    Recorder rec_;
};

using platform_UserWindow = UserWindowTest;

TEST_F(platform_UserWindow, HandlesGoStaleAtDestroyAndAreNotSoonReused) {
    HWND first = Top(0, 0, 10, 10);
    ASSERT_NE(first, kNoWindow);
    EXPECT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));
    RECT r{1, 1, 1, 1};
    int64_t stale = test::StaleHandleUses();
    EXPECT_FALSE(GetClientRect(first, &r));
    EXPECT_EQ(r, RECT{});
    EXPECT_EQ(SendMessage(first, 0x0400, 0, 0), 0);
    EXPECT_GT(test::StaleHandleUses(), stale);
    // A thousand windows later the old handle still names nothing.
    std::set<uint16_t> seen{static_cast<uint16_t>(first)};
    for (int i = 0; i < 1000; ++i) {
        HWND h = CreateWindow("TestWindow", "", WS_POPUP, 0, 0, 1, 1, kNoWindow, 0, kNoInstance,
                              nullptr);
        ASSERT_NE(h, kNoWindow);
        EXPECT_TRUE(seen.insert(static_cast<uint16_t>(h)).second);
        DestroyWindow(h);
    }
    EXPECT_EQ(test::LiveWindows(), 0);
}

TEST_F(platform_UserWindow, ClassesAndCreation) {
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "testwindow";  // names compare without regard to case
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "Other";
    wc.cbWndExtra = -1;
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("Nothing", "", WS_POPUP, 0, 0, 1, 1, kNoWindow, 0, kNoInstance, nullptr),
              kNoWindow);
    // A child needs a parent.
    EXPECT_EQ(
        CreateWindow("TestWindow", "", WS_CHILD, 0, 0, 1, 1, kNoWindow, 0, kNoInstance, nullptr),
        kNoWindow);
    // WM_CREATE comes during CreateWindow; answering -1 refuses the window.
    rec_.hook = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_CREATE)
            return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(
        CreateWindow("TestWindow", "", WS_POPUP, 0, 0, 1, 1, kNoWindow, 0, kNoInstance, nullptr),
        kNoWindow);
    EXPECT_EQ(Of(WM_CREATE).size(), 1u);
    EXPECT_EQ(Of(WM_DESTROY).size(), 1u);
    EXPECT_EQ(test::LiveWindows(), 0);
    rec_.hook = nullptr;
    // Window long 0 is pointer-wide and 0 until set; other indexes are refused.
    HWND top = Top(0, 0, 50, 40);
    HWND child = Child(top, 5, 6, 20, 10, 77);
    EXPECT_EQ(GetWindowLongPtr(child, 0), 0);
    int dummy = 0;
    SetWindowLongPtr(child, 0, reinterpret_cast<intptr_t>(&dummy));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(child, 0)), &dummy);
    EXPECT_EQ(SetWindowLongPtr(child, 1, 5), 0);
    EXPECT_EQ(GetWindowLongPtr(child, -4), 0);
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(GetParent(child), top);
    // Windows are hidden until shown.
    HWND hidden =
        CreateWindow("TestWindow", "", WS_CHILD, 0, 0, 5, 5, top, 1, kNoInstance, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(platform_UserWindow, WindowDestroyedInsideItsOwnProcedureIsFreedAfterward) {
    HWND top = Top(10, 10, 100, 50);
    HWND child = Child(top, 0, 0, 30, 30, 1);
    std::vector<HWND> destroyed;
    bool checkedInside = false;
    rec_.hook = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_DESTROY)
            destroyed.push_back(h);
        if (msg == WM_LBUTTONUP && h == child) {
            // The program destroys the whole window from the child's own message.
            DestroyWindow(top);
            checkedInside = !IsWindow(child) && !IsWindow(top) && GetWindowLongPtr(child, 0) == 0 &&
                            SendMessage(child, WM_LBUTTONUP, 0, 0) == 0;
            return true;
        }
        return false;
    };
    POINT p = test::ScreenPoint(child, 5, 5);
    test::MoveCursor(p.x, p.y);
    test::LeftDown();
    test::LeftUp();
    EXPECT_TRUE(checkedInside);
    EXPECT_EQ(destroyed, (std::vector<HWND>{child, top}));  // children first
    EXPECT_EQ(test::LiveWindows(), 0);
    test::Pump();
}

TEST_F(platform_UserWindow, MouseGoesToTheWindowOnTopOrToTheCaptureWithSignedCoordinates) {
    HWND top = Top(100, 100, 200, 100);
    HWND left = Child(top, 10, 10, 40, 30, 1);
    HWND right = Child(top, 49, 10, 40, 30, 2);  // shares column 49 with `left`
    POINT p = test::ScreenPoint(top, 49, 20);
    test::MoveCursor(p.x, p.y);
    ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
    Message m = Of(WM_MOUSEMOVE).back();
    EXPECT_EQ(m.hwnd, right);  // the later sibling lies above
    EXPECT_EQ(LOWORD(m.lParam), 0);
    EXPECT_EQ(HIWORD(m.lParam), 10);
    // The same position again sends nothing.
    test::MoveCursor(p.x, p.y);
    EXPECT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
    // Under capture, moves far left and above arrive with negative client coordinates.
    EXPECT_EQ(SetCapture(left), kNoWindow);
    EXPECT_EQ(GetCapture(), left);
    POINT far = test::ScreenPoint(top, 0, 0);
    test::MoveCursor(far.x - 5, far.y - 3);
    m = Of(WM_MOUSEMOVE).back();
    EXPECT_EQ(m.hwnd, left);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(m.lParam)), -15);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(m.lParam)), -13);
    test::LeftDown();
    EXPECT_EQ(Of(WM_LBUTTONDOWN).back().hwnd, left);
    EXPECT_EQ(Of(WM_LBUTTONDOWN).back().wParam & MK_LBUTTON, MK_LBUTTON);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor, (POINT{static_cast<int16_t>(far.x - 5), static_cast<int16_t>(far.y - 3)}));
    // Destroying the capture window drops the capture.
    DestroyWindow(left);
    EXPECT_EQ(GetCapture(), kNoWindow);
    test::MoveCursor(p.x, p.y + 1);
    EXPECT_EQ(Of(WM_MOUSEMOVE).back().hwnd, right);
    // ChildWindowFromPoint: outside, in a child, in the parent.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-1, 5}), kNoWindow);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 20}), right);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 20}), top);
    EXPECT_EQ(ChildWindowFromPoint(right, POINT{39, 29}), right);
    EXPECT_EQ(ChildWindowFromPoint(right, POINT{40, 29}), kNoWindow);
}

TEST_F(platform_UserWindow, TopmostPopupsTakeTheMouseAndShowingWithoutActivationKeepsTheFocus) {
    HWND top = Top(0, 0, 300, 200, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(test::Focus(), top);
    HWND popup = CreateWindowEx(WS_EX_TOPMOST, "TestWindow", nullptr, WS_POPUP | WS_BORDER, 50, 60,
                                0, 0, kNoWindow, 0, kNoInstance, nullptr);
    MoveWindow(popup, 50, 60, 20, 10, FALSE);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    EXPECT_EQ(test::Focus(), top);
    HWND later = Top(40, 40, 100, 100);  // a later top-level, not topmost
    (void)later;
    test::MoveCursor(55, 65);
    EXPECT_EQ(Of(WM_MOUSEMOVE).back().hwnd, popup);
    // The border is the window's: the client area is 18 x 8 inside it.
    RECT client, window;
    GetClientRect(popup, &client);
    GetWindowRect(popup, &window);
    EXPECT_EQ(client, (RECT{0, 0, 18, 8}));
    EXPECT_EQ(window, (RECT{50, 60, 70, 70}));
    EXPECT_EQ(LOWORD(Of(WM_MOUSEMOVE).back().lParam), 4);  // 55 - 50 - 1
    test::Pump();
    EXPECT_EQ(test::WindowPixel(popup, 0, 0), tk::kBlack);
    EXPECT_EQ(test::WindowPixel(popup, 19, 9), tk::kBlack);
    EXPECT_EQ(test::WindowPixel(popup, 1, 1), tk::kLightGray);
    EXPECT_EQ(test::Pixel(popup, 17, 7), tk::kLightGray);
    // A captioned window's rectangle holds the backend's frame around the client area.
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 300 - 2 * tk::metrics::kBorderWidth);
    EXPECT_EQ(client.bottom, 200 - 2 * tk::metrics::kBorderWidth - tk::metrics::kCaptionHeight);
}

TEST_F(platform_UserWindow, TimersArePerWindowAndIdAndDieWithTheWindow) {
    HWND a = Top(0, 0, 10, 10), b = Top(20, 0, 10, 10);
    EXPECT_EQ(SetTimer(a, 1, 100, nullptr), 1);
    EXPECT_EQ(SetTimer(b, 1, 100, nullptr), 1);
    test::Advance(99);
    EXPECT_TRUE(Of(WM_TIMER).empty());
    test::Advance(1);
    ASSERT_EQ(Of(WM_TIMER).size(), 2u);
    EXPECT_EQ(Of(WM_TIMER)[0].wParam, 1);
    // Setting the same id again restarts its count.
    test::Advance(50);
    SetTimer(a, 1, 100, nullptr);
    test::Advance(50);
    EXPECT_EQ(Of(WM_TIMER).size(), 3u);  // only b's second tick
    EXPECT_EQ(Of(WM_TIMER).back().hwnd, b);
    test::Advance(50);
    EXPECT_EQ(Of(WM_TIMER).back().hwnd, a);
    EXPECT_TRUE(KillTimer(a, 1));
    EXPECT_FALSE(KillTimer(a, 1));
    DestroyWindow(b);
    EXPECT_FALSE(KillTimer(b, 1));
    size_t ticks = Of(WM_TIMER).size();
    test::Advance(1000);
    EXPECT_EQ(Of(WM_TIMER).size(), ticks);
    EXPECT_EQ(SetTimer(b, 1, 100, nullptr), 0);
}

TEST_F(platform_UserWindow, PaintingErasesWithTheClassBrushAndClipsToTheUpdateArea) {
    HWND top = Top(0, 0, 40, 20);
    test::Pump();
    std::vector<UINT> order;
    for (const Message& m : rec_.log) {
        if (m.msg == WM_ERASEBKGND || m.msg == WM_PAINT)
            order.push_back(m.msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));  // BeginPaint erases
    EXPECT_EQ(test::Pixel(top, 39, 19), tk::kLightGray);
    // Painting black everywhere lands only in the invalidated rectangle; no erase asked.
    PAINTSTRUCT seen{};
    rec_.hook = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        seen = ps;
        RECT all{0, 0, 40, 20};
        FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
        EndPaint(h, &ps);
        return true;
    };
    rec_.log.clear();
    RECT r{10, 5, 20, 8};
    InvalidateRect(top, &r, FALSE);
    test::Pump();
    EXPECT_EQ(Of(WM_ERASEBKGND).size(), 0u);
    EXPECT_EQ(seen.rcPaint, r);
    EXPECT_EQ(test::Pixel(top, 10, 5), tk::kBlack);
    EXPECT_EQ(test::Pixel(top, 19, 7), tk::kBlack);
    EXPECT_EQ(test::Pixel(top, 20, 7), tk::kLightGray);
    EXPECT_EQ(test::Pixel(top, 10, 8), tk::kLightGray);
    EXPECT_EQ(test::Paints(top), 2);
    EXPECT_EQ(test::Invalidations(top), 1);
    // A resize of a CS_HREDRAW class repaints all with erase, after WM_SIZE.
    rec_.log.clear();
    rec_.hook = nullptr;
    MoveWindow(top, 0, 0, 50, 20, FALSE);
    ASSERT_EQ(Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(Of(WM_SIZE)[0].lParam, MAKELPARAM(50, 20));
    test::Pump();
    EXPECT_EQ(Of(WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(test::Pixel(top, 15, 6), tk::kLightGray);
    EXPECT_EQ(test::LiveDcs(), 0);
}

TEST_F(platform_UserWindow, CommandPackingKeepsTheWin16Layout) {
    HWND top = Top(0, 0, 10, 10);
    HWND child = Child(top, 0, 0, 5, 5, 1001);
    SendMessage(top, WM_COMMAND, 1001, MAKELPARAM(HandleWord(child), 0));
    Message m = Of(WM_COMMAND).back();
    EXPECT_EQ(m.wParam, 1001);
    EXPECT_EQ(static_cast<HWND>(LOWORD(m.lParam)), child);
    EXPECT_EQ(HIWORD(m.lParam), 0);
}

}  // namespace
