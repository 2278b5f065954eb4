// The test host of libtoolbar.so: loads the library through the layer's LoadLibrary, opens
// a window "Toolbar host" with a toolbar made from its resources (a .res file, or its own
// built-in ones), and prints every WM_COMMAND it gets as "WM_COMMAND <wParam> <lParam>".
//
//   toolbarhost --library PATH [--res FILE] [--large] [--quit-on ID] [--destroy-on ID]
//               [--steps "STEP; STEP; ..."] [--dump FILE]
//
// --quit-on ID closes the window when command ID comes, --destroy-on ID destroys the
// toolbar inside that command's own WM_COMMAND. The backend is chosen at start-up
// (TAX_TOOLKIT); with the headless backend, --steps drives the program instead of a user,
// in the window's client coordinates: "move X Y", "down", "up", "click X Y", "wait MS"
// (the clock moves on), "balloons" (prints "balloons N", the balloons on the screen); and
// --dump FILE writes the toolbar as it looks (its face with its buttons) as a PPM image, so
// that a screenshot of the host on screen can be compared with it.
// At the end it prints "objects N", the GDI objects still alive after FreeLibrary, and
// "done". Exit codes: 0 done, 2 usage, 3 the library or the resources could not be loaded.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/toolkit/fltk/start.h"
#include "platform/user/user.h"
#include "platform/user/usertest.h"
#include "toolbar/toolbar.h"
#include "tools/toolbarhost/demo.h"

namespace {

using namespace user;

struct Library {
    decltype(&GUITCREATETOOLBAR) create = nullptr;
    decltype(&GUITDESTROYTOOLBAR) destroy = nullptr;
    decltype(&GUITRESIZETOOLBAR) resize = nullptr;
};

struct Host {
    Library lib;
    HINSTANCE app{};
    GuitToolbar* toolbar = nullptr;
    long quitOn = -1;
    long destroyOn = -1;
    bool large = false;
};

Host gHost;

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            std::printf("WM_COMMAND %u %ld\n", static_cast<unsigned>(wParam),
                        static_cast<long>(lParam));
            std::fflush(stdout);
            if (wParam == gHost.destroyOn) {
                gHost.lib.destroy(gHost.toolbar);
                gHost.toolbar = nullptr;
            }
            if (wParam == gHost.quitOn)
                DestroyWindow(hwnd);
            return 0;
        case WM_SIZE:
            if (gHost.toolbar != nullptr)
                gHost.lib.resize(gHost.toolbar);
            return 0;
        case WM_DESTROY:
            gHost.lib.destroy(gHost.toolbar);
            gHost.toolbar = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int Balloons() {
    int n = 0;
    for (HWND h : user::test::WindowsOfClass("KOV_ZibBalloons"))
        n += IsWindowVisible(h) ? 1 : 0;
    return n;
}

// Runs the steps on the headless backend; false on a step it does not know.
bool RunSteps(HWND hwnd, const std::string& steps) {
    std::stringstream all(steps);
    std::string step;
    while (std::getline(all, step, ';')) {
        std::stringstream in(step);
        std::string verb;
        if (!(in >> verb))
            continue;
        if (!IsWindow(hwnd))
            break;
        if (verb == "move" || verb == "click") {
            int x = 0, y = 0;
            in >> x >> y;
            POINT p = user::test::ScreenPoint(hwnd, x, y);
            user::test::MoveCursor(p.x, p.y);
            if (verb == "click") {
                user::test::LeftDown();
                user::test::LeftUp();
            }
        } else if (verb == "down") {
            user::test::LeftDown();
        } else if (verb == "up") {
            user::test::LeftUp();
        } else if (verb == "wait") {
            unsigned ms = 0;
            in >> ms;
            user::test::Advance(ms);
        } else if (verb == "balloons") {
            std::printf("balloons %d\n", Balloons());
        } else {
            std::fprintf(stderr, "toolbarhost: unknown step '%s'\n", verb.c_str());
            return false;
        }
        user::test::Pump();
    }
    std::fflush(stdout);
    return true;
}

// The toolbar's client area with its buttons drawn over it, as a binary PPM.
bool DumpToolbar(const GuitToolbar* t, const std::string& path) {
    RECT r;
    if (t == nullptr || !GetClientRect(t->window, &r))
        return false;
    std::vector<tk::Color> px(static_cast<size_t>(r.right) * r.bottom);
    for (int y = 0; y < r.bottom; ++y) {
        for (int x = 0; x < r.right; ++x)
            px[static_cast<size_t>(y) * r.right + x] = user::test::Pixel(t->window, x, y);
    }
    for (int i = 0; i < t->itemCount; ++i) {
        const GuitButton* b = t->slots[i];
        if (b == nullptr || !IsWindowVisible(b->window))
            continue;
        for (int y = 0; y < b->place.height; ++y) {
            for (int x = 0; x < b->place.width; ++x) {
                int tx = b->place.x + x, ty = b->place.y + y;
                if (tx < 0 || ty < 0 || tx >= r.right || ty >= r.bottom)
                    continue;
                px[static_cast<size_t>(ty) * r.right + tx] = user::test::Pixel(b->window, x, y);
            }
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", r.right, r.bottom);
    for (tk::Color c : px) {
        unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16),
                                static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: toolbarhost --library PATH [--res FILE] [--large] [--quit-on ID] [--destroy-on ID] "
        "[--steps STEPS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string library, res, steps, dump;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--large") {
            gHost.large = true;
        } else if (a == "--library" && hasValue) {
            library = argv[++i];
        } else if (a == "--res" && hasValue) {
            res = argv[++i];
        } else if (a == "--dump" && hasValue) {
            dump = argv[++i];
        } else if (a == "--steps" && hasValue) {
            steps = argv[++i];
        } else if (a == "--quit-on" && hasValue) {
            gHost.quitOn = std::strtol(argv[++i], nullptr, 10);
        } else if (a == "--destroy-on" && hasValue) {
            gHost.destroyOn = std::strtol(argv[++i], nullptr, 10);
        } else {
            return Usage();
        }
    }
    if (library.empty())
        return Usage();
    if (!tk::StartBackend())
        return 3;

    HINSTANCE lib = LoadLibrary(library.c_str());
    if (lib == kNoInstance) {
        std::fprintf(stderr, "toolbarhost: %s\n", LastLibraryError());
        return 3;
    }
    gHost.lib.create =
        reinterpret_cast<decltype(&GUITCREATETOOLBAR)>(GetProcAddress(lib, "GUITCREATETOOLBAR"));
    gHost.lib.destroy =
        reinterpret_cast<decltype(&GUITDESTROYTOOLBAR)>(GetProcAddress(lib, "GUITDESTROYTOOLBAR"));
    gHost.lib.resize =
        reinterpret_cast<decltype(&GUITRESIZETOOLBAR)>(GetProcAddress(lib, "GUITRESIZETOOLBAR"));
    if (gHost.lib.create == nullptr || gHost.lib.destroy == nullptr ||
        gHost.lib.resize == nullptr) {
        std::fprintf(stderr, "toolbarhost: %s lacks the toolbar exports\n", library.c_str());
        FreeLibrary(lib);
        return 3;
    }
    std::string error;
    gHost.app = res.empty() ? CreateResourceModule("toolbarhost", host::DemoResources())
                            : LoadResourceModule(res.c_str(), &error);
    if (gHost.app == kNoInstance) {
        std::fprintf(stderr, "toolbarhost: %s\n", error.c_str());
        FreeLibrary(lib);
        return 3;
    }

    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.hCursor = LoadCursor(kNoInstance, MAKEINTRESOURCE(IDC_ARROW));
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "ToolbarHost";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("ToolbarHost", "Toolbar host", WS_OVERLAPPEDWINDOW, 40, 40, 360, 200,
                             kNoWindow, 0, gHost.app, nullptr);
    gHost.toolbar =
        gHost.lib.create(hwnd, gHost.app, host::kToolbarId, host::kStripId, gHost.large ? 1 : 0);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);

    int code = 0;
    if (!dump.empty()) {
        user::test::Pump();
        if (!DumpToolbar(gHost.toolbar, dump)) {
            std::fprintf(stderr, "toolbarhost: cannot write %s\n", dump.c_str());
            code = 3;
        }
        DestroyWindow(hwnd);
    } else if (!steps.empty()) {
        user::test::Pump();
        code = RunSteps(hwnd, steps) ? 0 : 2;
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    } else {
        code = RunMessageLoop();
    }
    FreeResourceModule(gHost.app);
    FreeLibrary(lib);
    // What the library left behind once its WEP ran: its balloon class's brush only.
    std::printf("objects %lld\n", static_cast<long long>(user::test::LiveGdiObjects()));
    std::printf("done\n");
    return code;
}
