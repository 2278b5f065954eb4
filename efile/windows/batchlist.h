// The Batch List window: every batch file booked in batch.dbf, newest first, one line each.
//
// A line (BuildBatchListLines) is blank-filled to column 36 and ends after the kind text:
//   column  0  BATCH_NAME of the batch's first row
//          14  its DATE as YYYY/MM/DD
//          26  its TIME (seconds since midnight) as HH:MM:SS
//          36  the name of the file kind of BATCH_NAME (text 30015), at most 39 characters
// The live rows of one batch follow one another; a new line starts wherever BATCH_NAME differs
// (exactly) from that of the previous live row, so a batch whose rows are split by another
// batch's rows is listed once per run.
//
// BatchListWindow (window 30004, 31004 in French, parent the task window): buttons 10 "See
// File List", 11 "Set Eligible", 12 "Print" and the place 13 of the list. While it is open
// the task window's menus 1100-1400 (2100-2400 in French) are disabled; Esc and the close box
// enable them again. When batch.dbf cannot be opened (message 30008) or read (30009) the
// window closes at once.
//
// BatchList keys, acting only when the list has lines; the batch is the first 12 characters of
// the selected line:
//   Enter     opens a BatchContentWindow for the batch (also a double click on the selection)
//   'E', 'e'  after yes to message 30014, the documents of the batch become eligible again
//   Delete    after yes to message 30011, the batch's rows of batch.dbf are marked deleted,
//             its line leaves the list and its file leaves [Path] Batch (DeleteBatch)
#pragma once

#include <cstdint>
#include <string>

#include "gui_util/xsellister.h"
#include "gui_util/xwindow.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/batchlistids.h"

constexpr int BATCH_LIST_LINE_LENGTH = 75;
constexpr int BATCH_LIST_NAME_LENGTH = 12;

// Messages (type 900) with the batch name.
constexpr uint16_t MSG_DELETE_BATCH = 30011;    // yes/no: delete the batch?
constexpr uint16_t MSG_BATCH_ELIGIBLE = 30014;  // yes/no: make its documents eligible again?

// Fills `lines` from batch.dbf as above, newest batch first. 1; or 0 with the message shown
// (30008 the table cannot be opened, 30009 a field cannot be read) and `lines` as it stood.
int BuildBatchListLines(tk::StringList& lines);

// One list line from a row's values.
std::string FormatBatchListLine(const std::string& name, const std::string& date, int32_t time);

// Marks deleted every row of batch.dbf whose BATCH_NAME is `name` (exactly). 1; or 0 after
// message 30008, 30009, or 30010 when a mark cannot be written back (rows marked before a
// failure stay marked).
[[nodiscard]] int DeleteBatchRows(const std::string& name);

// Removes the batch file [Path] Batch + name; the result is not reported. A name holding a
// path separator, a drive colon, or naming "." or "..", is not a batch file name and removes
// nothing (batch.dbf is outside input). True when a file was removed.
bool RemoveBatchFile(const std::string& name);

class BatchList : public XSelLister {
public:
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnMouseDbl(tk::Point where, bool shift, bool control, int32_t button) override;

    // The first 12 characters of the selected line; empty when the list has no lines.
    std::string SelectedBatch();

private:
    void DeleteSelectedBatch(const std::string& name);
};

class BatchListWindow : public XWindow {
public:
    BatchListWindow();
    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnClose() override;
    void OnUpdate(tk::Rect rect) override;

    // Prints the heading, an empty line and the list (PrintList). 1 when it was printed.
    int Print();

    BatchList* pList = nullptr;

private:
    void EnableMenus(bool enable);
};

// The solid light-grey background of the batch windows, without an outline.
void PaintBatchWindowBackground(tk::Window win, const tk::Rect& rect);
