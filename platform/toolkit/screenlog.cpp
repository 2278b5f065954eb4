/*
 * Writes what the toolkit shows as text lines to a log file, if one could be opened. The public
 * functions are notifications: each looks up the node, returns quietly if logging is off or the
 * window isn't of a logged kind, and passes finished lines to Line. Layout problems are checked
 * both on showing and on closing, since texts and positions may change in between.
 */
#include "platform/toolkit/screenlog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/toolkit/core.h"
#include "platform/toolkit/layoutcheck.h"

namespace tk::screenlog {

namespace {

FILE* Log() {
    // The variable is read and the file opened once, at the first call; setting the variable later
    // has no effect, and a failed open leaves logging off for the whole run.
    static FILE* file = [] {
        const char* path = std::getenv("TAX_TOOLKIT_LOG");
        return path != nullptr && *path != '\0' ? std::fopen(path, "a") : nullptr;
    }();
    return file;
}

bool IsLogged(const core::Node* n) {
    switch (n->type) {
        case WinType::kTask:
        case WinType::kDialog:
        case WinType::kDocument:
        case WinType::kTopLevel:
            return true;
        default:
            return false;
    }
}

// The logged window that holds w (w itself when it is one), or null.
core::Node* WindowOf(Window w) {
    // Climbs the parents, so focus in a nested child is credited to its nearest logged window;
    // null if the climb reaches the screen or a missing parent first.
    for (core::Node* n = core::Find(w); n != nullptr; n = core::Find(n->parent)) {
        if (IsLogged(n))
            return n;
        if (n->type == WinType::kScreen)
            break;
    }
    return nullptr;
}

std::string Name(const core::Node* n) {
    return std::to_string(n->resId) + " \"" + n->title + "\"";
}

// x y width height of w's client area on the screen.
std::string Where(Window w) {
    Point at = core::ClientToScreen(w, {0, 0});
    Rect r = core::ClientRect(w);
    return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(r.Width()) +
           " " + std::to_string(r.Height());
}

void Line(const std::string& text) {
    if (FILE* f = Log()) {
        std::fprintf(f, "%s\n", text.c_str());
        // Flushed line by line, so another process can follow the log while the program runs.
        std::fflush(f);
    }
}

void Layout(core::Node* n) {
    for (const LayoutProblem& p : CheckLayout(LayoutOfWindow(n->id, true)))
        Line("layout " + Name(n) + " " + DescribeProblem(p));
}

}  // namespace

void Shown(Window w) {
    core::Node* n = core::Find(w);
    // Tested before any measuring, so a run without a log doesn't pay for it.
    if (Log() == nullptr || n == nullptr || !IsLogged(n))
        return;
    Line("shown " + Name(n) + " " + Where(w));
    for (Window c : n->children) {
        core::Node* k = core::Find(c);
        if (k == nullptr || !IsControlType(k->type) || !k->visible)
            continue;
        // The width is that of the text without its mnemonic '&', whereas the quoted title keeps
        // it.
        const int32_t width =
            core::GetBackend().TextWidth(core::ControlFont(k), ShownText(k->title));
        Line("ctl " + std::to_string(n->resId) + " " + std::to_string(k->ctlId) + " " + Where(c) +
             " " + std::to_string(width) + " \"" + k->title + "\"");
    }
    Layout(n);
}

void Placed(Window w) {
    core::Node* n = core::Find(w);
    if (Log() != nullptr && n != nullptr && IsLogged(n) && n->visible)
        Line("placed " + Name(n) + " " + Where(w));
}

void Titled(Window ctl) {
    core::Node* k = core::Find(ctl);
    core::Node* n = k != nullptr ? core::Find(k->parent) : nullptr;
    // A non-null n implies a non-null k, which makes k->type valid here. Titles set while the
    // window is hidden are skipped; Shown writes the current ones for visible controls.
    if (Log() != nullptr && n != nullptr && IsControlType(k->type) && IsLogged(n) && n->visible)
        Line("title " + std::to_string(n->resId) + " " + std::to_string(k->ctlId) + " \"" +
             k->title + "\"");
}

// Must be called while the node and its children still exist, as it measures them once more. The
// task window gets no closing line.
void Closing(Window w) {
    core::Node* n = core::Find(w);
    if (Log() == nullptr || n == nullptr || !IsLogged(n) || n->type == WinType::kTask)
        return;
    Layout(n);
    Line("closed " + Name(n));
}

void Focused(Window w) {
    core::Node* n = core::Find(w);
    core::Node* win = WindowOf(w);
    if (Log() == nullptr || n == nullptr || win == nullptr)
        return;
    // A child that isn't a control is written as "list", whatever its type.
    std::string what = n == win                 ? "window"
                       : IsControlType(n->type) ? "control " + std::to_string(n->ctlId)
                                                : "list";
    Line("focus " + Name(win) + " " + what);
}

}  // namespace tk::screenlog
