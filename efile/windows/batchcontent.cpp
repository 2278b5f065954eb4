/*
 * Finds the run of rows belonging to one batch and writes their document paths into an output,
 * here the window's own list control. The constructor stores the batch name before it creates the
 * window, because OnCreate reads the name from there. OnCreate attaches the control, fills it, and
 * only then measures, lays out and shows it.
 */
#include "efile/windows/batchcontent.h"

#include <cstdio>
#include <cstring>

#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/windows/batchlist.h"
#include "efile/windows/reportlistwindow.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/toolkit.h"

// The opened flag starts false and turns true once the table is open, so a caller receiving 0 can
// tell an open failure from a read failure.
int WriteBatchContent(const std::string& name, KVios& out, bool* opened) {
    if (opened != nullptr)
        *opened = false;
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    if (opened != nullptr)
        *opened = true;
    bool inBatch = false;
    int written = 0;
    for (table.Go(1); !table.Eof(); table.Skip()) {
        std::string row, path, file;
        if (!table.GetField(FIELD_BATCH_NAME, row)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        // Only the first run counts: with rows A, B, B, A and name B, the first A is skipped, both
        // B rows are written and the last A ends the walk.
        if (row != name) {
            if (inBatch)
                break;
            continue;
        }
        inBatch = true;
        if (!table.GetField(FIELD_PATH, path) || !table.GetField(FIELD_NAME, file)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        const std::string line = (path + file).substr(0, MAX_XLISTER_LINE_LENGTH - 1);
        // Line ends go between the lines, so the list ends on its last path, not on an empty line.
        if (written++ > 0)
            out.PutChar('\n');
        out.Printf("%s", line.c_str());
    }
    table.Close();
    return 1;
}

BatchContentWindow::BatchContentWindow(const char* name) {
    // At most 12 characters are copied into the 13 bytes; the last byte keeps its zero from the
    // member's initializer and ends the string.
    std::strncpy(szBatch, name != nullptr ? name : "", sizeof szBatch - 1);
    CreateWinRes(gbUseFrench ? BATCH_CONTENT_WINDOW_FRENCH : BATCH_CONTENT_WINDOW,
                 tk::TaskWindow());
}

void BatchContentWindow::OnCreate() {
    pList = new BatchContentList;
    pList->Attach(this, tk::GetOuterRect(GetCtl(BATCH_CONTENT_PLACE)));
    bool opened = false;
    if (!WriteBatchContent(szBatch, *pList, &opened)) {
        // After Destroy no member may be touched, hence the immediate return. After a read failure
        // the object lives on.
        if (!opened)
            tk::Destroy(mWin);  // deletes this object
        return;
    }
    pList->MeasureAll();
    pList->UpdateLayout(nullptr);
    CenterOnParent();
    Show(true);
    pList->SetFocus();
}

void BatchContentWindow::OnControl(int32_t id, tk::ControlInfo) {
    if (id == BATCH_CONTENT_PRINT)
        Print();
}

int BatchContentWindow::Print() {
    if (pList == nullptr)
        return 0;
    char title[64];
    // The longer French heading has 31 characters before the name, so with 12 more and the
    // terminator it fits in 64.
    std::snprintf(title, sizeof title,
                  gbUseFrench ? "Liste des fichiers dans le lot %s" : "File List in batch %s",
                  szBatch);
    return PrintList(*pList, title);
}

void BatchContentWindow::OnChar(int32_t ch, bool, bool) {
    if (ch == tk::K_ESC)
        tk::Destroy(mWin);
}

void BatchContentWindow::OnUpdate(tk::Rect rect) {
    PaintBatchWindowBackground(mWin, rect);
}
