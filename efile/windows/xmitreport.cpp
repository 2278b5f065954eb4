/*
 * Looks up the report files that came back for one transmission and shows each as text in a list
 * window. Creating the window puts the list in place, assigns the files found to the two button
 * slots and shows the history. Later a button's id leads to its slot, the slot's kind chooses the
 * builder and its path the file, and the built text replaces the list's contents. The slots are
 * filled once, at creation, so a file that arrives later gets no button while the window is open.
 */
#include "efile/windows/xmitreport.h"

#include <iterator>
#include <new>

#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/windows/xmitreports.h"
#include "gui_util/xdialog.h"
#include "kernel/kfilehelp.h"

namespace {

// One file kind to look for, with the report kind and button title it gives when the file opens.
struct Candidate {
    uint16_t fileKind;
    int32_t report;
    const char* title;
};

// The network status report is stored under its own kind's name (.E_M), so that the return
// status report (.T_I) of the same transmission never replaces it.
constexpr Candidate kX12Reports[] = {{FILE_NETWORK_STATUS, REPORT_NETWORK_STATUS, "TSR_OXA"},
                                     {FILE_X12_997, REPORT_997, "997"},
                                     {FILE_X12_151, REPORT_151, "151"}};
// The table order is the button order. When TSR and EER both open, the buttons are full and ACK is
// not tried.
constexpr Candidate kFixedReports[] = {{FILE_TRANSMISSION_STATUS, REPORT_TSR, "TSR"},
                                       {FILE_ENCRYPTION_ERROR, REPORT_EER, "EER"},
                                       {FILE_ACKNOWLEDGMENT, REPORT_ACK, "ACK"}};

}  // namespace

// A batch kind outside both tables leaves the two pointers null, so the loop does not run and the
// result is empty.
std::vector<ReportChoice> FindTransmissionReports(int32_t transmission, uint16_t batchKind) {
    std::vector<ReportChoice> found;
    const Candidate* begin = nullptr;
    const Candidate* end = nullptr;
    if (batchKind == FILE_FEDERAL_X12 || batchKind == FILE_QUEBEC_X12 ||
        batchKind == FILE_SEND_X12) {
        begin = std::begin(kX12Reports);
        end = std::end(kX12Reports);
    } else if (batchKind == FILE_FEDERAL_FIXED || batchKind == FILE_SEND_FIXED) {
        begin = std::begin(kFixedReports);
        end = std::end(kFixedReports);
    }
    // The limit of two matches the two slots of reports_ and paths_, which OnCreate fills without
    // a check of its own.
    for (const Candidate* c = begin; c != end && found.size() < 2; ++c) {
        KString path;
        if (!MakeReceivedFileName(c->fileKind, path, static_cast<uint32_t>(transmission)))
            continue;
        if (CanOpenFile(static_cast<const char*>(path)))
            found.push_back({c->report, c->title, static_cast<const char*>(path)});
    }
    return found;
}

// The batch name must not be null, because a std::string is built from it. Both members are set
// before the window is made, since OnCreate reads them.
TransmissionReportWindow::TransmissionReportWindow(int32_t transmission, const char* batch)
    : transmission_(transmission), batch_(std::string(batch).substr(0, EFILE_NAME_LENGTH)) {
    CreateWinRes(gbUseFrench ? WIN_TRANSMISSION_REPORT_FRENCH : WIN_TRANSMISSION_REPORT,
                 tk::TaskWindow());
}

void TransmissionReportWindow::OnCreate() {
    tk::Rect rect = tk::GetOuterRect(GetCtl(XMIT_REPORT_PLACE));
    // When the list cannot be allocated or attached, pList_ stays null and the window works
    // without it. That is why the other methods test pList_ before using it.
    auto* list = new (std::nothrow) TransmissionReportList;
    if (list != nullptr && list->Attach(this, rect))
        pList_ = list;
    else
        delete list;
    const std::vector<ReportChoice> found =
        FindTransmissionReports(transmission_, GetFileTypeFromName(batch_.c_str()));
    for (size_t i = 0; i < found.size(); ++i) {
        // Slot and button share the index: slot 0 belongs to button 11 and slot 1 to button 12, so
        // the two ids must stay consecutive.
        const int32_t id = XMIT_REPORT_FIRST + static_cast<int32_t>(i);
        reports_[i] = found[i].kind;
        paths_[i] = found[i].path;
        SetCtlText(id, found[i].title.c_str());
        tk::SetVisible(GetCtl(id), true);
    }
    CenterOnParent();
    Show(true);
    tk::SetBusyCursor();
    // The history is built after the window is shown, so the window is already visible under the
    // busy cursor while the tables are read.
    ShowHistory();
    if (pList_ != nullptr)
        pList_->SetFocus();
}

int32_t TransmissionReportWindow::ButtonReport(int32_t id) const {
    if (id == XMIT_REPORT_FIRST || id == XMIT_REPORT_SECOND)
        return reports_[id - XMIT_REPORT_FIRST];
    return REPORT_NONE;
}

void TransmissionReportWindow::ShowText(const std::string& text) {
    if (pList_ == nullptr)
        return;
    pList_->RemoveLines(nullptr, nullptr);
    // The cast keeps characters above 127 positive: byte 0xE9 is passed as 233, not as -23 where
    // char is signed. Measuring and layout wait until the whole text is in.
    for (char c : text)
        pList_->PutChar(static_cast<unsigned char>(c));
    pList_->MeasureAll();
    pList_->UpdateLayout(nullptr);
    pList_->Refresh();
}

void TransmissionReportWindow::ShowHistory() {
    std::string text;
    // The result is not tested, because a failed build leaves the text empty and the list is then
    // simply cleared.
    BuildHistory(transmission_, text);
    ShowText(text);
}

void TransmissionReportWindow::ShowReport(int32_t kind) {
    const uint16_t batchKind = GetFileTypeFromName(batch_.c_str());
    std::string path;
    // The path comes from the slot that holds this kind. An unknown kind returns below without
    // touching the list.
    for (int i = 0; i < 2; ++i)
        if (reports_[i] == kind)
            path = paths_[i];
    std::string text;
    switch (kind) {
        case REPORT_ACK:
            BuildAckReport(path.c_str(), batchKind, text);
            break;
        case REPORT_EER:
            BuildEerReport(path.c_str(), text);
            break;
        case REPORT_TSR:
            BuildTsrReport(path.c_str(), text);
            break;
        case REPORT_NETWORK_STATUS:
            BuildNetworkStatusReport(path.c_str(), text);
            break;
        case REPORT_151:
            Build151Report(path.c_str(), batchKind, text);
            break;
        case REPORT_997:
            Build997Report(path.c_str(), text);
            break;
        default:
            return;
    }
    ShowText(text);
}

void TransmissionReportWindow::OnControl(int32_t id, tk::ControlInfo) {
    // Print is handled first and returns, so it neither rebuilds the text nor moves the focus to
    // the list.
    if (id == XMIT_REPORT_PRINT) {
        if (pList_ != nullptr)
            PrintList(*pList_, nullptr);
        return;
    }
    tk::SetBusyCursor();
    if (id == XMIT_REPORT_HISTORY)
        ShowHistory();
    else if (ButtonReport(id) != REPORT_NONE)
        ShowReport(ButtonReport(id));
    else
        return;
    if (pList_ != nullptr)
        pList_->SetFocus();
}

std::vector<tk::Window> TransmissionReportWindow::FocusRing() {
    // A button without a report gives a null window, so the ring always has five entries in a
    // fixed order.
    auto shown = [this](int32_t id) {
        return ButtonReport(id) != REPORT_NONE ? GetCtl(id) : tk::kNullWindow;
    };
    return {pList_ != nullptr ? pList_->mWin : tk::kNullWindow, GetCtl(XMIT_REPORT_PRINT),
            GetCtl(XMIT_REPORT_HISTORY), shown(XMIT_REPORT_FIRST), shown(XMIT_REPORT_SECOND)};
}

int OpenTransmissionReport(int32_t transmission, const char* batch) {
    return new (std::nothrow) TransmissionReportWindow(transmission, batch) != nullptr ? 1 : 0;
}
