// The library's start-up and exit, its state, the balloon font and the toolbar class.
#include "toolbar/guitlib.h"

#include <cstdlib>
#include <cstring>

#include "platform/user/user.h"

namespace toolbar {
namespace {

std::function<bool(AllocKind)>& Hook() {
    static std::function<bool(AllocKind)> hook;
    return hook;
}

int16_t RegisterToolbarClass() {
    user::WNDCLASS wc;
    wc.style = user::CS_GLOBALCLASS | user::CS_HREDRAW | user::CS_VREDRAW;
    wc.lpfnWndProc = BTBWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = sizeof(GuitToolbar*);
    wc.hInstance = Lib().instance;
    wc.hCursor = user::LoadCursor(user::kNoInstance, user::MAKEINTRESOURCE(user::IDC_ARROW));
    wc.hbrBackground = user::GetStockObject(user::LTGRAY_BRUSH);
    wc.lpszClassName = kToolbarClass;
    return user::RegisterClass(&wc) != 0 ? 1 : 0;
}

user::HFONT MakeBalloonFont() {
    user::LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 0;
    lf.lfOutPrecision = 7;       // TrueType only
    lf.lfPitchAndFamily = 0x22;  // variable pitch, Swiss
    std::strcpy(lf.lfFaceName, "Helvetica");
    return user::CreateFontIndirect(&lf);
}

}  // namespace

LibraryState& Lib() {
    static LibraryState state;
    return state;
}

uint16_t BitmapIdForColourDepth(uint16_t id) {
    if (id < 1000)
        return id;
    return Lib().colourResolution > 4 ? static_cast<uint16_t>(id + 1) : id;
}

void* Allocate(AllocKind kind, size_t bytes) {
    if (Hook() && !Hook()(kind))
        return nullptr;
    return std::calloc(1, bytes);
}

void Release(void* p) {
    std::free(p);
}

namespace test {

void ResetLibrary() {
    Lib() = LibraryState();
    Hook() = nullptr;
}

void SetAllocHook(std::function<bool(AllocKind)> hook) {
    Hook() = std::move(hook);
}

}  // namespace test
}  // namespace toolbar

using toolbar::Lib;

extern "C" {

int16_t WEP(int16_t exitType) {
    return _WEP(exitType);
}

int16_t _WEP(int16_t) {
    if (!Lib().shutDown)
        SHUTDOWNGUITOOLS();
    return 1;
}

void TESTDLL() {}

int16_t INITGUITOOLS() {
    toolbar::LibraryState& lib = Lib();
    if (lib.initialised)
        return 1;
    user::HWND desktop = user::GetDesktopWindow();
    user::HDC dc = user::GetDC(desktop);
    lib.colourResolution = static_cast<int16_t>(user::GetDeviceCaps(dc, user::COLORRES));
    user::ReleaseDC(desktop, dc);
    lib.balloonFont = toolbar::MakeBalloonFont();
    int16_t button = toolbar::RegisterButtonClass();
    int16_t balloon = toolbar::RegisterBalloonClass();
    int16_t bar = toolbar::RegisterToolbarClass();
    lib.initialised = 1;
    return button && balloon && bar ? 1 : 0;
}

int16_t SHUTDOWNGUITOOLS() {
    toolbar::LibraryState& lib = Lib();
    if (lib.shutDown)
        return 1;
    user::DeleteObject(lib.balloonFont);
    lib.shutDown = 1;
    return 1;
}

int16_t LIBMAIN(user::HINSTANCE instance, uint16_t, uint16_t heapSize, const char*) {
    if (heapSize != 0)
        user::UnlockSegment(0xFFFF);
    Lib().instance = instance;
    INITGUITOOLS();
    return 1;
}

}  // extern "C"
