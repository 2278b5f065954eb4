/*
 * Runs the toolkit without a screen: a backend with fixed metrics answers the core's questions,
 * and injected input is handed to the core's own input functions. The clock, hooks, idle steps and
 * modal log live in one shared state, not in the backend object, so the free functions and the
 * backend see the same data. When a loop waits, WaitForInput answers a modal dialog from the hooks
 * or the main loop from the idle queue, and otherwise tries to jump the clock to the next timer.
 */
#include "platform/toolkit/headless.h"

#include <cstdio>
#include <deque>
#include <set>

#include "platform/toolkit/metrics.h"

namespace tk::headless {
namespace {

struct Hook {
    Match match;
    Action action;
    // Holds the runs left while positive; the run that brings it to 0 erases the hook, whereas a
    // hook stored with 0 is not counted down at all.
    int remaining;  // <= 0: never runs out
};

struct HState {
    uint64_t clock = 0;
    bool autoAdvance = true;
    // Counts clock jumps since the last hook or idle step, either of which sets it back to 0.
    int64_t advanceStreak = 0;
    std::vector<Hook> hooks;
    std::deque<std::function<void()>> idle;
    std::vector<ModalRecord> modals;
    // Dialogs already met by Note, kept because a modal loop can wait many times for the same
    // dialog and the log should hold one record of it.
    std::set<Window> seen;
};

HState& H() {
    static HState state;
    return state;
}

// How many clock jumps in a row a loop may make without any other input before it is
// treated as having nothing left to wait for.
constexpr int64_t kMaxAdvanceStreak = 100000;

bool Contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

// Tests the cheap fields first and calls pred last, so pred sees just the dialogs that passed the
// rest. A resId of 0 or an empty string is a wildcard. The text search covers the title and the
// direct children, not deeper descendants.
bool Matches(const Match& m, Window dlg) {
    core::Node* n = core::Find(dlg);
    if (n == nullptr)
        return false;
    if (m.resId != 0 && n->resId != m.resId)
        return false;
    if (!m.caption.empty() && n->title != m.caption)
        return false;
    if (!m.text.empty()) {
        bool found = Contains(n->title, m.text);
        for (Window c : n->children) {
            if (core::Node* k = core::Find(c); k != nullptr && Contains(k->title, m.text))
                found = true;
        }
        if (!found)
            return false;
    }
    return !m.pred || m.pred(dlg);
}

// Copies the titles at the first wait, so the record outlives the dialog and doesn't follow later
// changes to it.
void Note(Window dlg) {
    HState& h = H();
    if (!h.seen.insert(dlg).second)
        return;
    core::Node* n = core::Find(dlg);
    if (n == nullptr)
        return;
    ModalRecord rec;
    rec.win = dlg;
    rec.resId = n->resId;
    rec.caption = n->title;
    for (Window c : n->children) {
        if (core::Node* k = core::Find(c))
            rec.texts.push_back(k->title);
    }
    h.modals.push_back(std::move(rec));
}

void MarkAnswered(Window dlg) {
    for (auto& rec : H().modals) {
        if (rec.win == dlg)
            rec.answered = true;
    }
}

// A negative timeout means there is no timer to jump to. A timeout of 0 leaves the clock alone but
// still counts towards the streak, so timers that are due again at once can't keep a loop running
// forever.
bool AdvanceToTimer(int64_t timeoutMs) {
    HState& h = H();
    if (!h.autoAdvance || timeoutMs < 0 || h.advanceStreak >= kMaxAdvanceStreak)
        return false;
    ++h.advanceStreak;
    h.clock += static_cast<uint64_t>(timeoutMs);
    return true;
}

class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool RecordsDrawing() const override { return true; }
    Rect ScreenRect() override { return {0, 0, metrics::kScreenWidth, metrics::kScreenHeight}; }
    FontMetrics GetFontMetrics(const FontDesc&) override {
        return {metrics::kLeading, metrics::kAscent, metrics::kDescent};
    }
    int32_t TextWidth(const FontDesc&, std::string_view text) override {
        // Counts bytes, not characters: "Hello" is 5 * 7 = 35 pixels wide in any font.
        return static_cast<int32_t>(text.size()) * metrics::kCharWidth;
    }
    int32_t ScrollBarThickness() override { return metrics::kScrollBarThickness; }
    int32_t StaticTextLineHeight() override { return metrics::kStaticTextLineHeight; }
    FrameMetrics GetFrameMetrics() override {
        return {metrics::kCaptionHeight, metrics::kBorderWidth, metrics::kMenuBarHeight,
                metrics::kInnerCaptionHeight, metrics::kInnerBorderWidth};
    }
    uint64_t NowMs() override { return H().clock; }

    // Returns true when a hook or step ran or the clock moved, false when nothing is left to wait
    // for. A modal loop doesn't touch the idle queue; those steps stay for the main loop.
    bool WaitForInput(LoopKind kind, Window modal, int64_t timeoutMs) override {
        HState& h = H();
        if (kind == LoopKind::kModal) {
            Note(modal);
            for (size_t i = 0; i < h.hooks.size(); ++i) {
                if (!Matches(h.hooks[i].match, modal))
                    continue;
                // The copy keeps the action alive once its hook is erased. Using up the hook
                // before the action runs also means that a second dialog opened by the action
                // can't match a spent hook, and that the action may register new hooks.
                Action action = h.hooks[i].action;
                if (h.hooks[i].remaining > 0 && --h.hooks[i].remaining == 0)
                    h.hooks.erase(h.hooks.begin() + i);
                h.advanceStreak = 0;
                MarkAnswered(modal);
                if (action)
                    action(modal);
                return true;
            }
            return AdvanceToTimer(timeoutMs);
        }
        if (!h.idle.empty()) {
            // Taken off the queue before it runs, so a step may queue further steps or start a
            // nested loop without being run twice.
            auto step = std::move(h.idle.front());
            h.idle.pop_front();
            h.advanceStreak = 0;
            if (step)
                step();
            return true;
        }
        return AdvanceToTimer(timeoutMs);
    }

    void ShowFatal(std::string_view title, std::string_view text) override {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
};

Window Target(Window w) {
    return w != kNullWindow ? w : core::Focus();
}

}  // namespace

std::unique_ptr<Backend> MakeBackend() {
    return std::make_unique<HeadlessBackend>();
}

void Install() {
    core::SetBackend(MakeBackend());
}

// The state is replaced first, so the clock already reads 0 when the core resets. A backend chosen
// earlier is kept, whichever it is.
void Reset() {
    H() = HState();
    if (!core::HasBackend())
        Install();
    core::Reset();
}

uint64_t Now() {
    return H().clock;
}

// Jumps from timer to timer instead of straight to the target, so a tick handler reads its own due
// time from Now. With a tick each 40 ms, AdvanceClock(100) from 0 stops at 40 and 80, finds 120
// past the target and ends at 100.
void AdvanceClock(uint64_t ms) {
    HState& h = H();
    uint64_t target = h.clock + ms;
    for (;;) {
        core::DispatchPending();
        int64_t delay = core::NextTimerDelay();
        if (delay < 0 || h.clock + static_cast<uint64_t>(delay) > target)
            break;
        h.clock += static_cast<uint64_t>(delay);
        core::DispatchPending();
        // Without this exit, a timer with no delay would hold the loop at the target time
        // endlessly.
        if (delay == 0 && h.clock == target)
            break;
    }
    h.clock = target;
    core::DispatchPending();
}

void SetAutoAdvance(bool on) {
    H().autoAdvance = on;
}

bool Click(Window ctl) {
    return core::InputActivate(ctl);
}

bool ClickControl(Window parent, int32_t id) {
    core::Node* c = core::FindControl(parent, id);
    return c != nullptr && core::InputActivate(c->id);
}

bool SelectListItem(Window ctl, int32_t index, bool dblClick) {
    return core::InputListSelect(ctl, index, dblClick);
}

bool TypeText(Window ctl, std::string_view text) {
    return core::InputEditText(ctl, text);
}

// A null target is resolved to the focus at the time of the call.
bool Key(Window target, int32_t ch, bool shift, bool control) {
    return core::InputKey(Target(target), ch, shift, control);
}

bool Mouse(Window w, EventType type, Point where, bool shift, bool control, int32_t button) {
    return core::InputMouse(w, type, where, shift, control, button);
}

bool Close(Window w) {
    return core::InputClose(w);
}

bool Command(Window w, int32_t tag) {
    return core::InputCommand(w, tag);
}

bool Resize(Window w, int32_t width, int32_t height) {
    return core::InputSize(w, width, height);
}

bool Scroll(Window ctl, ScrollAction action, int32_t pos) {
    return core::InputScroll(ctl, action, pos);
}

void OnModal(Match m, Action action, int times) {
    // Zero and negative counts are both stored as 0, the value for a hook that doesn't run out;
    // times = 2 goes 2, 1, 0 and is then erased.
    H().hooks.push_back({std::move(m), std::move(action), times <= 0 ? 0 : times});
}

void OnIdle(std::function<void()> step) {
    H().idle.push_back(std::move(step));
}

void ClearHooks() {
    H().hooks.clear();
    H().idle.clear();
}

Action PressButton(int32_t id) {
    return [id](Window dlg) { ClickControl(dlg, id); };
}

Action CloseBox() {
    return [](Window dlg) { Close(dlg); };
}

// The text and ids are captured by value because the action runs later, when the dialog waits. The
// button is pressed even if the edit isn't found.
Action TypeAndPress(int32_t editId, std::string text, int32_t buttonId) {
    return [editId, text, buttonId](Window dlg) {
        core::Node* e = core::FindControl(dlg, editId);
        if (e != nullptr)
            TypeText(e->id, text);
        ClickControl(dlg, buttonId);
    };
}

const std::vector<ModalRecord>& ModalLog() {
    return H().modals;
}

Counters& GetCounters() {
    return core::GetCounters();
}

std::vector<DrawRecord>& DrawLog() {
    return core::DrawLog();
}

void ClearDrawLog() {
    core::DrawLog().clear();
}

std::string FormatDrawLog(Window w) {
    std::string out;
    char line[160];
    for (const DrawRecord& r : core::DrawLog()) {
        if (w != kNullWindow && r.win != w)
            continue;
        // The record's text is appended after this buffer is used, so a long text isn't cut at 160
        // bytes. The masks keep the low 24 bits, which fit the six hex digits.
        std::snprintf(line, sizeof line, "%s w=%u (%d,%d,%d,%d) fg=%06X bg=%06X v=%d", r.op.c_str(),
                      r.win, r.rect.left, r.rect.top, r.rect.right, r.rect.bottom,
                      r.color & 0xFFFFFFu, r.color2 & 0xFFFFFFu, r.value);
        out += line;
        if (!r.text.empty())
            out += " '" + r.text + "'";
        out += '\n';
    }
    return out;
}

}  // namespace tk::headless
