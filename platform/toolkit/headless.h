// The headless backend and its test API.
//
// Deterministic and in-process: fixed metrics (metrics.h), a virtual clock, no screen.
// Tests drive it by injecting input (which goes through the same routing as real input,
// so a disabled or blocked window refuses it), by hooks that answer modal dialogs and
// message boxes when they open, and by an idle script for the main loop; they check the
// model through the toolkit API, the draw log, the surfaces, the log of modal dialogs and
// the counters.
//
// A modal dialog that no hook answers is closed (E_CLOSE, then destroyed if it stays) with
// a note on stderr, so that a test that forgot a hook ends instead of hanging. The main
// loop ends (the application is destroyed) when its idle script is used up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/core.h"

namespace tk::headless {

std::unique_ptr<Backend> MakeBackend();
// Makes the headless backend the current one.
void Install();
// A fresh model, clock at 0, no hooks, empty logs and counters; the headless backend becomes
// the current one when none was chosen.
void Reset();

// ---- clock ----

uint64_t Now();
// Moves the virtual clock forward, delivering each due timer tick on the way in order.
void AdvanceClock(uint64_t ms);
// When a loop has nothing else to do but a timer is pending, the clock jumps to it
// (on by default).
void SetAutoAdvance(bool on);

// ---- input; each returns false when the input was refused ----

bool Click(Window ctl);  // push button, check box or radio button (E_CONTROL only)
bool ClickControl(Window parent, int32_t id);
bool SelectListItem(Window ctl, int32_t index, bool dblClick = false);
bool TypeText(Window ctl, std::string_view text);  // replaces an edit's text
// A key for target, or for the focused window or control when target is kNullWindow.
bool Key(Window target, int32_t ch, bool shift = false, bool control = false);
bool Mouse(Window w, EventType type, Point where, bool shift = false, bool control = false,
           int32_t button = 0);
bool Close(Window w);
bool Command(Window w, int32_t tag);
bool Resize(Window w, int32_t width, int32_t height);
bool Scroll(Window ctl, ScrollAction action, int32_t pos);

// ---- modal hooks and the idle script ----

// What a hook matches; every field given must match, an empty Match matches any dialog.
struct Match {
    int32_t resId = 0;    // the definition id (message boxes: their template 104-106)
    std::string caption;  // exact
    std::string text;     // contained in the caption or in some control's text
    std::function<bool(Window)> pred;
};

using Action = std::function<void(Window dialog)>;

// When a modal dialog matching m waits for input, runs action once; `times` hooks are
// consumed in order of registration (times <= 0: the hook never runs out).
void OnModal(Match m, Action action, int times = 1);
// Steps the main loop runs, one each time it has nothing else to do.
void OnIdle(std::function<void()> step);
void ClearHooks();

// Ready-made actions.
Action PressButton(int32_t id);
Action CloseBox();
Action TypeAndPress(int32_t editId, std::string text, int32_t buttonId);

struct ModalRecord {
    Window win = kNullWindow;
    int32_t resId = 0;
    std::string caption;
    std::vector<std::string> texts;  // the controls' texts in order
    bool answered = false;           // a hook ran for it
};
// Every modal dialog that waited for input, in order, as it was when it first waited.
const std::vector<ModalRecord>& ModalLog();

// ---- records ----

Counters& GetCounters();
std::vector<DrawRecord>& DrawLog();
void ClearDrawLog();
// One line per record ("text w=5 (10,20) 'Hello' fg=000000"), only window w's when w is
// given.
std::string FormatDrawLog(Window w = kNullWindow);

}  // namespace tk::headless
