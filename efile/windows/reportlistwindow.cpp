#include "efile/windows/reportlistwindow.h"

#include <new>

#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/draw.h"
#include "resources/dialogs/menuids.h"

int PrintList(XLister& list, const char* title) {
    XPrinter printer;
    printer.Open(REPORT_PRINTER, KVios::out);
    if (printer.good() && title != nullptr) {
        printer.Printf("%s\n", title);
        printer.PutChar('\n');
    }
    if (printer.good())
        list.WriteTo(printer);
    const int ok = printer.good() ? 1 : 0;
    return printer.Close() == 0 && ok ? 1 : 0;
}

void ReportListWindow::EnableEfileMenus(bool enable) {
    const int32_t shift = gbUseFrench ? MENU_FRENCH_OFFSET : 0;
    EnableMenuItems(nullptr, enable,
                    {MENU_FILE + shift, MENU_VIEW + shift, MENU_SETUP + shift, MENU_HELP + shift});
}

void ReportListWindow::OnChar(int32_t ch, bool shift, bool control) {
    if (ch == tk::K_TAB || ch == tk::K_BTAB) {
        // Two stops: the list and the Print button, so both directions toggle.
        if (mpList != nullptr && !mpList->HasFocus()) {
            mpList->SetFocus();
        } else {
            FocusCtl(mPrintId);
        }
        return;
    }
    if (ch == tk::K_ESC) {
        EnableEfileMenus(true);
        tk::Destroy(mWin);  // deletes the object
        return;
    }
    XWindow::OnChar(ch, shift, control);
}

void ReportListWindow::OnClose() {
    EnableEfileMenus(true);
    XWindow::OnClose();  // destroys the window, which deletes the object
}

void ReportListWindow::OnUpdate(tk::Rect rect) {
    tk::SaveDrawTools(mWin);
    tk::SetBrush(mWin, tk::Brush{REPORT_BACK_COLOR, tk::BrushKind::kSolid});
    tk::SetPen(mWin, tk::Pen{REPORT_BACK_COLOR, 1, true});
    tk::DrawRect(mWin, rect);
    tk::RestoreDrawTools(mWin);
}

void ReportListWindow::ShowWithList(XSelLister* list, int32_t placeId,
                                    const tk::StringList& lines) {
    tk::Rect rect = tk::GetOuterRect(GetCtl(placeId));
    if (list != nullptr && list->AttachList(this, rect, lines)) {
        mpList = list;
    } else {
        delete list;
    }
    EnableEfileMenus(false);
    CenterOnParent();
    Show(true);
}
