// Timers per window and id on the core's clock, and the system metrics.
#include <map>
#include <utility>

#include "platform/toolkit/core.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {
namespace {

struct TimerState {
    std::map<std::pair<uint16_t, UINT>, int32_t> byWindow;  // (window, id) -> core timer
    std::map<int32_t, std::pair<uint16_t, UINT>> byCore;
};

TimerState& T() {
    static TimerState s;
    return s;
}

void Forget(int32_t coreId) {
    auto it = T().byCore.find(coreId);
    if (it == T().byCore.end())
        return;
    T().byWindow.erase(it->second);
    T().byCore.erase(it);
}

}  // namespace

UINT TimerIdOfCore(HWND hwnd, int32_t coreId) {
    auto it = T().byCore.find(coreId);
    if (it == T().byCore.end() || it->second.first != static_cast<uint16_t>(hwnd))
        return 0;
    return it->second.second;
}

void DropTimersOf(HWND hwnd) {
    auto& m = T().byWindow;
    for (auto it = m.begin(); it != m.end();) {
        if (it->first.first == static_cast<uint16_t>(hwnd)) {
            tk::core::KillTimer(it->second);
            T().byCore.erase(it->second);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

void ResetTimers() {
    T() = TimerState();
}

}  // namespace detail

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, void* callback) {
    detail::Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr || id == 0 || callback != nullptr)
        return 0;
    auto key = std::make_pair(static_cast<uint16_t>(hwnd), id);
    auto it = detail::T().byWindow.find(key);
    if (it != detail::T().byWindow.end()) {
        tk::core::KillTimer(it->second);
        detail::Forget(it->second);
    }
    int32_t coreId = tk::core::AddTimer(w->core, milliseconds);
    if (coreId == 0)
        return 0;
    detail::T().byWindow[key] = coreId;
    detail::T().byCore[coreId] = key;
    ++detail::GetCounters().setTimers;
    return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = detail::T().byWindow.find(std::make_pair(static_cast<uint16_t>(hwnd), id));
    if (it == detail::T().byWindow.end())
        return FALSE;
    int32_t coreId = it->second;
    tk::core::KillTimer(coreId);
    detail::Forget(coreId);
    ++detail::GetCounters().killTimers;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return tk::core::GetBackend().ScreenRect().Width();
        case SM_CYSCREEN:
            return tk::core::GetBackend().ScreenRect().Height();
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        default:
            return 0;
    }
}

}  // namespace user
