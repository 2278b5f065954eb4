/*
 * Gives the report windows their shared behaviour: background, keyboard focus, list printing, and
 * greying the task window's menus while a window is open. Keys reach ReportWindow::OnChar, which
 * handles Tab and Esc itself and passes the rest to XWindow. ShowWithList greys the menus, and
 * both OnEscape and OnClose enable them again before the window is destroyed. PrintList stands
 * apart from the windows and needs just a list and an optional title.
 */
#include "efile/windows/reportlistwindow.h"

#include <new>

#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "kernel/kreport.h"
#include "platform/toolkit/draw.h"
#include "resources/dialogs/menuids.h"

namespace {

// kNone shares the not-written message, so a job that failed without a recorded cause still tells
// the user something.
void ReportPrintFailure(const PrinterError& e) {
    switch (e.failure) {
        case PrinterFailure::kSetting:
            KReportError(MSG_PRINT_SETTING, {e.what});
            break;
        case PrinterFailure::kNotStarted:
            KReportError(MSG_PRINT_NOT_STARTED, {e.what});
            break;
        case PrinterFailure::kCommandFailed:
            KReportError(MSG_PRINT_FAILED, {e.what, e.status, e.said});
            break;
        case PrinterFailure::kNotWritten:
        case PrinterFailure::kNone:
            KReportError(MSG_PRINT_NOT_WRITTEN, {e.what});
            break;
    }
}

}  // namespace

int PrintList(XLister& list, const char* title) {
    XPrinter printer;
    printer.Open(REPORT_PRINTER, KVios::out);
    if (printer.good() && title != nullptr) {
        printer.Printf("%s\n", title);
        printer.PutChar('\n');
    }
    if (printer.good())
        list.WriteTo(printer);
    // The state is taken before Close, and Close runs whatever it is; the job counts as printed
    // when both the writing and the closing succeeded.
    const bool written = printer.good();
    const bool closed = printer.Close() == 0;
    if (written && closed)
        return 1;
    ReportPrintFailure(printer.Error());
    return 0;
}

void ReportListWindow::EnableEfileMenus(bool enable) {
    // The language picks the id range, so the flag must be the same when the menus are enabled as
    // when they were greyed.
    const int32_t shift = gbUseFrench ? MENU_FRENCH_OFFSET : 0;
    EnableMenuItems(nullptr, enable,
                    {MENU_FILE + shift, MENU_VIEW + shift, MENU_SETUP + shift, MENU_HELP + shift});
}

void ReportWindow::OnChar(int32_t ch, bool shift, bool control) {
    if (ch == tk::K_TAB || ch == tk::K_BTAB) {
        CycleFocus(FocusRing(), ch == tk::K_BTAB || shift);
        return;
    }
    if (ch == tk::K_ESC) {
        // OnEscape deletes the object, so nothing after this call may touch a member.
        OnEscape();
        return;
    }
    XWindow::OnChar(ch, shift, control);
}

void ReportWindow::OnUpdate(tk::Rect rect) {
    PaintReportBackground(mWin, rect);
}

void ReportWindow::OnEscape() {
    tk::Destroy(mWin);  // deletes the object
}

std::vector<tk::Window> ReportListWindow::FocusRing() {
    return {mpList != nullptr ? mpList->mWin : tk::kNullWindow, GetCtl(mPrintId)};
}

void ReportListWindow::OnEscape() {
    EnableEfileMenus(true);
    ReportWindow::OnEscape();
}

void ReportListWindow::OnClose() {
    EnableEfileMenus(true);
    XWindow::OnClose();  // destroys the window, which deletes the object
}

void PaintReportBackground(tk::Window win, const tk::Rect& rect) {
    tk::SaveDrawTools(win);
    tk::SetBrush(win, tk::Brush{REPORT_BACK_COLOR, tk::BrushKind::kSolid});
    // The pen has the brush's colour, so an edge cannot be told from the fill.
    tk::SetPen(win, tk::Pen{REPORT_BACK_COLOR, 1, true});
    tk::DrawRect(win, rect);
    tk::RestoreDrawTools(win);
}

void CycleFocus(const std::vector<tk::Window>& ring, bool back) {
    std::vector<tk::Window> stops;
    for (tk::Window w : ring)
        if (w != tk::kNullWindow)
            stops.push_back(w);
    // An empty ring must end here: front() and the remainder by n below need at least one stop.
    if (stops.empty())
        return;
    const tk::Window focus = tk::GetFocus();
    // The size serves as "not found": it stays when the focus is on none of the stops.
    size_t at = stops.size();
    for (size_t i = 0; i < stops.size(); ++i)
        if (stops[i] == focus)
            at = i;
    if (at == stops.size()) {
        tk::SetFocus(stops.front());
        return;
    }
    const size_t n = stops.size();
    // Going back adds n - 1 instead of subtracting 1, which keeps the unsigned index from wrapping
    // below zero. With three stops and at = 0, back gives (0 + 2) % 3 = 2, the last stop.
    tk::SetFocus(stops[(at + (back ? n - 1 : 1)) % n]);
}

void ReportListWindow::ShowWithList(XSelLister* list, int32_t placeId,
                                    const tk::StringList& lines) {
    tk::Rect rect = tk::GetOuterRect(GetCtl(placeId));
    if (list != nullptr && list->AttachList(this, rect, lines)) {
        mpList = list;
    } else {
        delete list;
    }
    // The menus are greyed even without a list, because the window is shown all the same and
    // closing it enables them.
    EnableEfileMenus(false);
    CenterOnParent();
    Show(true);
}
