// The USER calls that the wait for an outside program makes: timers by the caller's own id
// and enabling a window.
//
// SetTimer(id, ms, proc) starts a timer without a window: proc(id) every ms milliseconds on
// the toolkit's clock, delivered while the toolkit processes its events. The id is the
// caller's (the e-filing program uses 666); setting an id that runs already restarts it.
// KillTimer(id) stops it; false when no such timer runs. EnableWindow passes the state on to
// the toolkit, where a disabled window takes no input, nor do its descendants.
#pragma once

#include <cstdint>

#include "platform/toolkit/tktypes.h"

namespace win {

using TIMERPROC = void (*)(uint32_t id);

uint32_t SetTimer(uint32_t id, uint32_t ms, TIMERPROC proc);
bool KillTimer(uint32_t id);
void EnableWindow(tk::Window w, bool enable);

}  // namespace win
