// Window classes: registered by name (without regard to case), never unregistered.
#include <deque>

#include "platform/charset/asciicase.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {
namespace {

std::deque<WndClass>& Classes() {
    static std::deque<WndClass> classes;
    return classes;
}

// Window extra bytes a class may ask for.
constexpr int16_t kMaxWndExtra = 256;

}  // namespace

const WndClass* FindClass(const char* name) {
    if (name == nullptr)
        return nullptr;
    for (const WndClass& c : Classes()) {
        if (charset::EqualNoCase(c.name, name))
            return &c;
    }
    return nullptr;
}

void ResetClasses() {
    Classes().clear();
}

}  // namespace detail

ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpszClassName[0] == '\0' ||
        wc->lpfnWndProc == nullptr || wc->cbWndExtra < 0 || wc->cbWndExtra > detail::kMaxWndExtra ||
        wc->cbClsExtra < 0 || detail::FindClass(wc->lpszClassName) != nullptr) {
        return 0;
    }
    auto& classes = detail::Classes();
    if (classes.size() >= 0x3FFF)
        return 0;
    detail::WndClass c;
    c.name = wc->lpszClassName;
    c.wc = *wc;
    c.wc.lpszClassName = nullptr;  // the name lives in c.name
    c.wc.lpszMenuName = nullptr;
    classes.push_back(std::move(c));
    return static_cast<ATOM>(0xC000 + classes.size() - 1);
}

HCURSOR LoadCursor(HINSTANCE inst, ResId name) {
    // The system's arrow is the only cursor the backends show.
    return inst == kNoInstance && name.name == nullptr && name.ordinal == IDC_ARROW ? HCURSOR{1}
                                                                                    : HCURSOR{};
}

}  // namespace user
