/*
 * Turns the rows of the received table into fixed-column text lines, then shows and prints them.
 * OpenAcknowledgmentList reads the whole table before a window exists, so a failed read leaves
 * nothing to tear down. The window's constructor keeps the lines until OnCreate passes them to the
 * list control, and printing takes its text from that control without reading the table again.
 */
#include "efile/windows/acklist.h"

#include <new>

#include "efile/core/efilenames.h"
#include "efile/core/fieldfmt.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/windows/reportfields.h"
#include "gui_util/guires.h"
#include "gui_util/xdialog.h"
#include "kernel/ktrim.h"

namespace {

// The widths fix the columns: 4 digits and 2 blanks put the name at 6, 6+12+2 puts the kind at 20,
// 20+39+2 the date at 61, and 61+10+2 the time at 73.
constexpr size_t kNameWidth = 12;
constexpr size_t kKindWidth = 39;

}  // namespace

std::string FormatAcknowledgmentLine(int32_t received, std::string_view name,
                                     std::string_view kindText, std::string_view date,
                                     int32_t time) {
    std::string line = ZeroPadded(received, 4);
    line.append("  ").append(field::Text(name, kNameWidth));
    line.append("  ").append(field::Text(kindText, kKindWidth));
    line.append("  ").append(field::Text(ShownDate(date), 10));
    line.append("  ").append(ClockText(time));
    return line;
}

int ReadAcknowledgmentLines(tk::StringList& lines) {
    lines.Clear();
    DbfTable table;
    if (!OpenTable(table, TABLE_RECEIVED))
        return 0;  // message 30008 shown
    int ok = 1;
    for (table.Go(1); ok && !table.Eof(); table.Skip()) {
        if (table.IsDeleted())
            continue;
        int32_t received = 0;
        int32_t time = 0;
        std::string name;
        std::string date;
        if (!table.GetField(FIELD_NORECEIVED, received) ||
            !table.GetField(FIELD_BATCH_NAME, name) || !table.GetField(FIELD_DATE, date) ||
            !table.GetField(FIELD_TIME, time)) {
            ok = 0;
            break;
        }
        // The copy made from shownName below gives GetFileTypeFromName a terminated string, which
        // a view does not promise.
        const std::string_view shownName = TrimRight(name);
        const std::string kind =
            GuiLoadString(TEXT_FILE_KINDS, GetFileTypeFromName(std::string(shownName).c_str()));
        // Adding at the front reverses the table order: rows 1, 2, 3 are listed as 3, 2, 1.
        lines.AddFront(FormatAcknowledgmentLine(received, shownName, kind, TrimRight(date), time));
    }
    table.Close();
    // A failed read drops the lines already gathered, so the caller gets the full list or an empty
    // one.
    if (!ok) {
        ReportTableError(MSG_TABLE_READ, TABLE_RECEIVED);
        lines.Clear();
    }
    return ok;
}

const char* AcknowledgmentPrintTitle() {
    // The French title carries the e acute of the Windows character set, as the lines do.
    return gbUseFrench ? "Liste des r\xE9"
                         "ceptions"
                       : "Receptions List";
}

AcknowledgmentListWindow::AcknowledgmentListWindow(const tk::StringList& lines)
    : ReportListWindow(ACK_LIST_PRINT), mLines(lines) {
    CreateWinRes(gbUseFrench ? WIN_ACK_LIST_FRENCH : WIN_ACK_LIST, tk::TaskWindow());
}

void AcknowledgmentListWindow::OnCreate() {
    ShowWithList(new (std::nothrow) AcknowledgmentList, ACK_LIST_PLACE, mLines);
    // The copy only bridges the constructor and this call; nothing in this class reads it
    // afterwards.
    mLines.Clear();
}

void AcknowledgmentListWindow::OnControl(int32_t id, tk::ControlInfo) {
    if (id == ACK_LIST_PRINT && mpList != nullptr)
        PrintList(*mpList, AcknowledgmentPrintTitle());
}

int OpenAcknowledgmentList() {
    tk::StringList lines;
    if (!ReadAcknowledgmentLines(lines))
        return 0;
    return new (std::nothrow) AcknowledgmentListWindow(lines) != nullptr ? 1 : 0;
}
