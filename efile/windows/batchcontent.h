// The Batch Content window: the client documents of one batch, one full path (PATH followed
// by NAME, at most 255 characters) a line; the lines are separated by line ends.
//
// BatchContentWindow (window 30005, 31005 in French, parent the task window): button 10
// "Print" and the place 11 of the list. The rows are those of batch.dbf from the first whose
// BATCH_NAME is the batch name (exactly) for as long as the name stays the same; deleted rows
// are not skipped. batch.dbf cannot be opened: message 30008 and the window closes; a field
// cannot be read: message 30009 and the window stays unshown. Esc closes the window; the menus
// are left as they are.
#pragma once

#include <cstdint>
#include <string>

#include "efile/windows/reportlistwindow.h"
#include "gui_util/xlister.h"
#include "gui_util/xwindow.h"
#include "resources/dialogs/batchcontentids.h"

// Font "fixed" 10, the margin erased with the background, no redraw per character or line.
class BatchContentList : public ReportTextLister {};

// Writes the documents of batch `name` to `out` as above. 1; or 0 after message 30008 (the
// table cannot be opened; *opened false) or 30009 (a field cannot be read; *opened true).
[[nodiscard]] int WriteBatchContent(const std::string& name, KVios& out, bool* opened = nullptr);

class BatchContentWindow : public XWindow {
public:
    // `name` is cut to 12 characters.
    explicit BatchContentWindow(const char* name);
    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnUpdate(tk::Rect rect) override;

    // Prints the heading with the batch name, an empty line and the list (PrintList). 1 when
    // it was printed.
    int Print();

    BatchContentList* pList = nullptr;
    char szBatch[13] = {};
};
