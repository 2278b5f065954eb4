/*
 * Lists the batches booked in the batch table and carries out the actions on the selected one:
 * showing its files, making its documents eligible again, or deleting it. BuildBatchListLines
 * condenses the table to one formatted line per run of rows, and BatchListWindow hands these lines
 * to a BatchList. The batch name is later cut back out of the selected line's text, so the name
 * must stay at the start of the line. The window's buttons send key codes to the list, which keeps
 * keyboard and mouse on the same path.
 */
#include "efile/windows/batchlist.h"

#include <cstdio>

#include "efile/batches/batchmsg.h"
#include "efile/core/docstatus.h"
#include "efile/core/efilenames.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/windows/batchcontent.h"
#include "efile/windows/reportlistwindow.h"
#include "gui_util/msgbox.h"
#include "gui_util/xdialog.h"
#include "kernel/kflagtype.h"
#include "kernel/kresource.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/toolkit.h"
#include "resources/dialogs/menuids.h"

namespace {

// Pads the line with blanks up to the end of the text before overwriting, so replace stays within
// the string. As many characters are replaced as are written, so later columns do not shift.
void Place(std::string& line, size_t column, const std::string& text) {
    if (line.size() < column + text.size())
        line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
}

}  // namespace

// For date 19970415 and time 45296 the line shows 1997/04/15 at column 14 and 12:34:56 at column
// 26: 45296 / 3600 is 12, the remaining 2096 seconds give 34 minutes and 56 seconds.
std::string FormatBatchListLine(const std::string& name, const std::string& date, int32_t time) {
    std::string line(36, ' ');
    Place(line, 0, name.substr(0, 14));
    // "YYYYMMDD" as "YYYY/MM/DD"; a shorter date keeps what it has.
    std::string shown = date.substr(0, 4);
    if (date.size() > 4)
        shown += "/" + date.substr(4, 2);
    if (date.size() > 6)
        shown += "/" + date.substr(6, 2);
    Place(line, 14, shown);
    char clock[16];
    // A negative time is shown as 00:00:00.
    const int32_t t = time < 0 ? 0 : time;
    std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", static_cast<long>(t / 3600),
                  static_cast<long>(t % 3600 / 60), static_cast<long>(t % 60));
    Place(line, 26, std::string(clock).substr(0, 10));
    const char* kind = LoadResString(TEXT_FILE_KIND_NAMES, GetFileTypeFromName(name.c_str()));
    // The clock, cut to 10 characters at column 26, can reach column 36 at most, so the kind text
    // starts there whatever the time. With its 39 characters the line comes to 75, the full line
    // length.
    line.resize(36);
    line += std::string(kind != nullptr ? kind : "").substr(0, 39);
    return line.substr(0, BATCH_LIST_LINE_LENGTH);
}

int BuildBatchListLines(tk::StringList& lines) {
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    // Lines are gathered here and moved to the caller only after the whole walk succeeds, which
    // leaves the caller's list untouched on failure.
    tk::StringList found;
    std::string previous;
    bool first = true;
    for (table.Go(1); !table.Eof(); table.Skip()) {
        if (table.IsDeleted())
            continue;
        std::string name, date;
        int32_t time = 0;
        if (!table.GetField(FIELD_BATCH_NAME, name)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        // The first flag matters when the first live row has an empty name: it would equal the
        // empty initial value of previous and be dropped. Rows A, A, B, A give three lines, in the
        // order A, B, A.
        if (!first && name == previous)
            continue;
        first = false;
        previous = name;
        if (!table.GetField(FIELD_DATE, date) || !table.GetField(FIELD_TIME, time)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        found.AddFront(FormatBatchListLine(name, date, time));
    }
    table.Close();
    lines = std::move(found);
    return 1;
}

int DeleteBatchRows(const std::string& name) {
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    // The loop header has no step because Skip is called in the body, where its result is checked
    // together with that of Delete. For a matching row the mark comes first, while the table still
    // stands on that row.
    for (table.Go(1); !table.Eof();) {
        std::string row;
        if (!table.GetField(FIELD_BATCH_NAME, row)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        // A mark that cannot be written back stops the walk (Skip would not move on).
        if ((row == name && !table.Delete()) || !table.Skip()) {
            table.Close();
            ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
            return 0;
        }
    }
    // Unlike the walks that only read, this one checks Close, since a failure there means the
    // marks may not have reached the table.
    if (!table.Close()) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
        return 0;
    }
    return 1;
}

bool RemoveBatchFile(const std::string& name) {
    // An empty name must be refused too, as the path built below would then be the directory
    // itself.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\/:") != std::string::npos)
        return false;
    KString dir;
    GetBatchDirectory(dir);
    std::string path(static_cast<const char*>(dir));
    if (!path.empty() && !dos::IsSeparator(path.back()))
        path += '\\';
    return dos::RemoveFile(path + name);
}

void PaintBatchWindowBackground(tk::Window win, const tk::Rect& rect) {
    tk::SaveDrawTools(win);
    tk::SetBrush(win, tk::Brush{tk::kLightGray, tk::BrushKind::kSolid});
    tk::SetPen(win, tk::Pen{tk::kLightGray, 1, true});
    tk::DrawRect(win, rect);
    tk::RestoreDrawTools(win);
}

// ---- BatchList ----

std::string BatchList::SelectedBatch() {
    const char* text = nLines > 0 ? GetSelectedText() : nullptr;
    if (text == nullptr)
        return {};
    return std::string(text).substr(0, BATCH_LIST_NAME_LENGTH);
}

// Handles Enter, E and Delete itself and leaves other keys to the base class. The name is taken as
// a copy before a question is asked, so it stays valid when the selected line is later removed.
void BatchList::OnChar(int32_t ch, bool shift, bool control) {
    if (ch != tk::K_ENTER && ch != 'E' && ch != 'e' && ch != tk::K_DEL) {
        XSelLister::OnChar(ch, shift, control);
        return;
    }
    const std::string name = SelectedBatch();
    if (name.empty())
        return;
    if (ch == tk::K_ENTER) {
        (void)new BatchContentWindow(name.c_str());
    } else if (ch == tk::K_DEL) {
        if (MsgBoxYesNo(MSG_DELETE_BATCH, {name.c_str()}) == 1)
            DeleteSelectedBatch(name);
    } else if (MsgBoxYesNo(MSG_BATCH_ELIGIBLE, {name.c_str()}) == 1) {
        SetBatchDocumentsStatus(name.c_str(), DOC_STATUS_ELIGIBLE);
    }
}

// The table comes first: if its rows cannot be marked, the line and the batch file both stay. The
// file goes last, once the list no longer shows the batch.
void BatchList::DeleteSelectedBatch(const std::string& name) {
    if (!DeleteBatchRows(name))
        return;
    XListerLine* line = GetLine(nSelected);
    if (line != nullptr)
        RemoveLines(line, line);
    UpdateLayout(nullptr);
    // Removing the last line leaves the selection one past the end: with five lines and index 4
    // selected, four remain and the selection moves to 3.
    if (nSelected >= nLines && nSelected > 0)
        --nSelected;
    Refresh();
    OnSelChange();
    RemoveBatchFile(name);
}

void BatchList::OnMouseDbl(tk::Point where, bool shift, bool control, int32_t) {
    XListerLine* line = LineAtPoint(where);
    // A double click on empty space or on a line other than the selected one does nothing.
    if (line != nullptr && line == GetSelectedLine())
        OnChar(tk::K_ENTER, shift, control);
}

// ---- BatchListWindow ----

BatchListWindow::BatchListWindow() {
    CreateWinRes(gbUseFrench ? BATCH_LIST_WINDOW_FRENCH : BATCH_LIST_WINDOW, tk::TaskWindow());
}

void BatchListWindow::EnableMenus(bool enable) {
    const int32_t shift = gbUseFrench ? MENU_FRENCH_OFFSET : 0;
    EnableMenuItems(
        this, enable,
        {MENU_FILE + shift, MENU_VIEW + shift, MENU_SETUP + shift, MENU_HELP + shift, 0});
}

void BatchListWindow::OnCreate() {
    tk::StringList lines;
    // The lines are read before the list is made and the menus are disabled, so this early exit
    // has no menu state to restore.
    if (!BuildBatchListLines(lines)) {
        tk::Destroy(mWin);  // deletes this object
        return;
    }
    tk::Rect r = tk::GetOuterRect(GetCtl(BATCH_LIST_PLACE));
    pList = new BatchList;
    pList->AttachList(this, r, lines);
    EnableMenus(false);
    CenterOnParent();
    Show(true);
    pList->SetFocus();
}

void BatchListWindow::OnControl(int32_t id, tk::ControlInfo) {
    switch (id) {
        case BATCH_LIST_SEE_FILES:
            // The list may be missing if OnCreate ended early, hence the null checks here and in
            // Print.
            if (pList != nullptr)
                pList->OnChar(tk::K_ENTER, false, false);
            break;
        case BATCH_LIST_SET_ELIGIBLE:
            if (pList != nullptr)
                pList->OnChar('E', false, false);
            break;
        case BATCH_LIST_PRINT:
            Print();
            break;
        default:
            break;
    }
}

int BatchListWindow::Print() {
    return pList != nullptr ? PrintList(*pList, gbUseFrench ? "Liste des lots" : "Batch List") : 0;
}

void BatchListWindow::OnChar(int32_t ch, bool shift, bool) {
    const tk::Window order[] = {pList != nullptr ? pList->mWin : tk::kNullWindow,
                                GetCtl(BATCH_LIST_SEE_FILES), GetCtl(BATCH_LIST_SET_ELIGIBLE),
                                GetCtl(BATCH_LIST_PRINT)};
    constexpr int kCount = 4;
    if (ch == tk::K_TAB || ch == tk::K_BTAB) {
        const bool back = ch == tk::K_BTAB || shift;
        const tk::Window focus = tk::GetFocus();
        // Focus outside the four stops counts as the list, so Tab then goes to the first button.
        int at = 0;
        for (int i = 0; i < kCount; ++i)
            if (order[i] == focus)
                at = i;
        // Going back adds 3 instead of subtracting 1, which keeps the index from turning negative:
        // from 0 it gives 3, the Print button. Forward from 3, (3 + 1) % 4 returns to the list.
        tk::SetFocus(order[(at + (back ? kCount - 1 : 1)) % kCount]);
    } else if (ch == tk::K_ESC) {
        // The menus are enabled while the object still exists, because Destroy deletes it.
        EnableMenus(true);
        tk::Destroy(mWin);
    }
}

void BatchListWindow::OnClose() {
    // The close box arrives here and not in OnChar, so the menus must be enabled on this path as
    // well.
    EnableMenus(true);
    XWindow::OnClose();
}

void BatchListWindow::OnUpdate(tk::Rect rect) {
    PaintBatchWindowBackground(mWin, rect);
}
