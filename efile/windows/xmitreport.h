// The transmission report window: the history of one transmission and, behind up to two
// buttons, the reports of the files that came back for it (xmitreports.h).
//
// The window (resource 30007, 31007 in French, over the task window): button 10 "EDI PRO"
// shows the history, buttons 11 and 12 the reports found for the transmission, Print (13)
// writes the list to "lpt1" without a title, and the frame 14 is the place of the list. The
// report files are R + the transmission number as seven digits + the kind's extension in the
// Received directory (the network status report as .E_M, where the processing of received files
// stores it); by the kind of the batch they are looked for in this order, and each one
// that opens takes the next free button (at most two):
//   X12 batches (kinds 0, 2, 3):           E_M "TSR_OXA" (22), 997 "997", 151 "151"
//   fixed-record batches (kinds 1, 4):     TSR "TSR" (21), EER "EER" (10), ACK "ACK" (7)
// A button keeps the kind of report it shows (7, 10, 21, 22, 151 or 997; 0 while it has none);
// a button without a report stays hidden. The window opens showing the history; after a button
// the focus goes back to the list. Tab goes list -> Print -> EDI PRO -> the report buttons
// shown -> list, back-tab the other way; Esc closes the window. The menus are left as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "efile/windows/reportlistwindow.h"
#include "resources/dialogs/xmitreportids.h"

// The kinds of report a button shows (its data value).
enum ReportKind : int32_t {
    REPORT_NONE = 0,
    REPORT_ACK = 7,
    REPORT_EER = 10,
    REPORT_TSR = 21,
    REPORT_NETWORK_STATUS = 22,
    REPORT_151 = 151,
    REPORT_997 = 997,
};

struct ReportChoice {
    int32_t kind;       // ReportKind
    std::string title;  // the button's title
    std::string path;   // the report file
};

// The report files of the transmission that open, in button order (at most two).
std::vector<ReportChoice> FindTransmissionReports(int32_t transmission, uint16_t batchKind);

class TransmissionReportList : public ReportTextLister {};

class TransmissionReportWindow : public ReportWindow {
public:
    // Keeps the number and the batch name (cut to 12 characters) and makes the window.
    TransmissionReportWindow(int32_t transmission, const char* batch);

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    // Each fills the list with its report (empty after a failure).
    void ShowHistory();
    void ShowReport(int32_t kind);

    TransmissionReportList* List() { return pList_; }
    // The kind of report button 11 or 12 shows.
    int32_t ButtonReport(int32_t id) const;

protected:
    // The list, Print, EDI PRO, then the report buttons that carry a report.
    std::vector<tk::Window> FocusRing() override;

private:
    void ShowText(const std::string& text);

    int32_t transmission_;
    std::string batch_;
    TransmissionReportList* pList_ = nullptr;
    int32_t reports_[2] = {REPORT_NONE, REPORT_NONE};
    std::string paths_[2];
};

// Opens the report window of a transmission. 1 when a window was made.
int OpenTransmissionReport(int32_t transmission, const char* batch);
