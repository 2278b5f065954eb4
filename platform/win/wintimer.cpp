#include "platform/win/wintimer.h"

#include <map>

#include "platform/toolkit/toolkit.h"

namespace win {
namespace {

// The caller's ids and the toolkit's.
std::map<uint32_t, int32_t>& Timers() {
    static std::map<uint32_t, int32_t> timers;
    return timers;
}

}  // namespace

uint32_t SetTimer(uint32_t id, uint32_t ms, TIMERPROC proc) {
    if (proc == nullptr)
        return 0;
    KillTimer(id);
    const int32_t tkId = tk::CreateAppTimer(ms, [id, proc](int32_t) { proc(id); });
    if (tkId == 0)
        return 0;
    Timers()[id] = tkId;
    return id;
}

bool KillTimer(uint32_t id) {
    auto it = Timers().find(id);
    if (it == Timers().end())
        return false;
    tk::KillTimer(it->second);
    Timers().erase(it);
    return true;
}

void EnableWindow(tk::Window w, bool enable) {
    tk::SetEnabled(w, enable);
}

}  // namespace win
