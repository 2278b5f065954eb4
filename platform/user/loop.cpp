// The message loop and PostQuitMessage; the layer's counters.
#include "platform/toolkit/core.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {
namespace {

struct LoopState {
    bool quit = false;
    int code = 0;
    Counters counters;
};

LoopState& L() {
    static LoopState s;
    return s;
}

}  // namespace

Counters& GetCounters() {
    return L().counters;
}

void NoteStale(uint16_t) {
    ++L().counters.staleHandleUses;
}

void ResetLoop() {
    L() = LoopState();
}

}  // namespace detail

void PostQuitMessage(int code) {
    detail::L().quit = true;
    detail::L().code = code;
}

int RunMessageLoop() {
    detail::LoopState& s = detail::L();
    s.quit = false;
    s.code = 0;
    while (!s.quit) {
        if (tk::core::DispatchPending())
            continue;
        if (s.quit)
            break;
        tk::core::EndBusy();
        if (!tk::core::GetBackend().WaitForInput(tk::LoopKind::kMain, tk::kNullWindow,
                                                 tk::core::NextTimerDelay())) {
            break;
        }
    }
    return s.code;
}

}  // namespace user
