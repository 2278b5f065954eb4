/*
 * Lists the records of the transmission table, last record first, and opens the report of the
 * selected one. ReadTransmissionLines formats the records and stores the transmission number with
 * each line. Enter, a double click and the reports button all end in TransmissionList::OnChar,
 * which takes the number from the line's data and the batch name from its text.
 * FormatTransmissionLine and TransmissionLineBatch must therefore agree on where the name stands.
 */
#include "efile/windows/xmitlist.h"

#include <new>

#include "efile/core/efilenames.h"
#include "efile/core/fieldfmt.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/windows/acklist.h"
#include "efile/windows/reportfields.h"
#include "efile/windows/xmitreport.h"
#include "gui_util/guires.h"
#include "gui_util/xdialog.h"
#include "kernel/ktrim.h"

namespace {

// The name and number widths serve both to write a line and to find the batch name in it again, so
// a change applies to both.
constexpr size_t kNameWidth = 12;
constexpr size_t kKindWidth = 20;
constexpr size_t kStatusWidth = 38;
constexpr int kNumberWidth = 4;

}  // namespace

std::string FormatTransmissionLine(int32_t transmission, std::string_view name,
                                   std::string_view kindText, std::string_view date, int32_t time,
                                   std::string_view statusText) {
    std::string line = ZeroPadded(transmission, kNumberWidth);
    line.append("  ").append(field::Text(name, kNameWidth));
    line.append("  ").append(field::Text(kindText, kKindWidth));
    line.append("  ").append(field::Text(ShownDate(date), 10));
    line.append("  ").append(field::Text(ClockText(time), 8));
    // The last column is cut to its width but not padded, as nothing follows it.
    line.append("  ").append(statusText.substr(0, kStatusWidth));
    return line;
}

std::string TransmissionLineBatch(std::string_view line, int32_t transmission) {
    // The start is worked out from the number as written, not from a fixed column, so a number
    // wider than four characters does not shift the name. Transmission 7, written "0007", puts the
    // name at 4 + 2 = 6.
    const size_t at = ZeroPadded(transmission, kNumberWidth).size() + 2;
    // A line that ends before the name gives an empty batch name; substr would throw on a start
    // beyond the end.
    if (line.size() <= at)
        return {};
    return std::string(TrimRight(line.substr(at, kNameWidth)));
}

int ReadTransmissionLines(tk::StringList& lines) {
    lines.Clear();
    DbfTable table;
    if (!OpenTable(table, TABLE_TRANSMIT))
        return 0;  // message 30008 shown
    int ok = 1;
    for (table.Go(1); !table.Eof(); table.Skip()) {
        // continue still runs table.Skip(), so a deleted record cannot stall the loop.
        if (table.IsDeleted())
            continue;
        int32_t transmission = 0;
        int32_t time = 0;
        int32_t status = 0;
        std::string name;
        std::string date;
        if (!table.GetField(FIELD_NOTRANSMIT, transmission) ||
            !table.GetField(FIELD_BATCH_NAME, name) || !table.GetField(FIELD_DATE, date) ||
            !table.GetField(FIELD_TIME, time) || !table.GetField(FIELD_STATUS, status)) {
            // Leaves the loop instead of returning, so that the table is closed before the error
            // is shown.
            ok = 0;
            break;
        }
        const std::string shownName(TrimRight(name));
        const std::string kind =
            GuiLoadString(TEXT_FILE_KINDS, GetFileTypeFromName(shownName.c_str()));
        const std::string statusText =
            GuiLoadString(TEXT_TRANSMIT_STATUS, static_cast<uint16_t>(status));
        // Adding at the front reverses the table's order. The number is given a second time as the
        // line's data, where OnChar finds it as lData.
        lines.AddFront(FormatTransmissionLine(transmission, shownName, kind, TrimRight(date), time,
                                              statusText),
                       transmission);
    }
    table.Close();
    if (!ok) {
        ReportTableError(MSG_TABLE_READ, TABLE_TRANSMIT);
        // The lines read before the failure are dropped, so the caller gets the whole list or none
        // of it.
        lines.Clear();
    }
    return ok;
}

const char* TransmissionPrintTitle() {
    return gbUseFrench ? "Liste des transmissions" : "Transmissions List";
}

// ---- TransmissionList ----

void TransmissionList::OnChar(int32_t ch, bool shift, bool control) {
    // Enter opens the report and is then still passed on to XSelLister below, like any other key.
    if (ch == tk::K_ENTER && nLines > 0) {
        auto* line = static_cast<XSelListerLine*>(GetSelectedLine());
        if (line != nullptr) {
            const int32_t transmission = line->lData;
            const std::string batch = TransmissionLineBatch(GetSelectedText(), transmission);
            OpenTransmissionReport(transmission, batch.c_str());
        }
    }
    XSelLister::OnChar(ch, shift, control);
}

void TransmissionList::OnMouseDbl(tk::Point where, bool shift, bool control, int32_t) {
    XListerLine* line = LineAtPoint(where);
    // A double click counts when it hits the line that is already selected, because OnChar works
    // on the selection and not on the mouse position.
    if (line != nullptr && line == GetSelectedLine())
        OnChar(tk::K_ENTER, shift, control);
}

// ---- TransmissionListWindow ----

TransmissionListWindow::TransmissionListWindow(const tk::StringList& lines)
    : ReportListWindow(XMIT_LIST_PRINT), lines_(lines) {
    CreateWinRes(gbUseFrench ? WIN_TRANSMISSION_LIST_FRENCH : WIN_TRANSMISSION_LIST,
                 tk::TaskWindow());
}

void TransmissionListWindow::OnCreate() {
    ShowWithList(new (std::nothrow) TransmissionList, XMIT_LIST_PLACE, lines_);
    lines_.Clear();
    // The keys of the list work at once, without a click.
    if (mpList != nullptr)
        mpList->SetFocus();
}

void TransmissionListWindow::OnControl(int32_t id, tk::ControlInfo) {
    // Without a list there is nothing to open or print, so both buttons do nothing.
    if (mpList == nullptr)
        return;
    if (id == XMIT_LIST_REPORTS)
        mpList->OnChar(tk::K_ENTER, false, false);
    else if (id == XMIT_LIST_PRINT)
        PrintList(*mpList, TransmissionPrintTitle());
}

// Replaces the base ring to put the reports button between the list and Print; CycleFocus drops
// the null entry when there is no list.
std::vector<tk::Window> TransmissionListWindow::FocusRing() {
    return {mpList != nullptr ? mpList->mWin : tk::kNullWindow, GetCtl(XMIT_LIST_REPORTS),
            GetCtl(XMIT_LIST_PRINT)};
}

int OpenTransmissionList() {
    tk::StringList lines;
    // An empty table still opens a window, with no lines; a failed read opens none, its message
    // having been shown already.
    if (!ReadTransmissionLines(lines))
        return 0;
    return new (std::nothrow) TransmissionListWindow(lines) != nullptr ? 1 : 0;
}
