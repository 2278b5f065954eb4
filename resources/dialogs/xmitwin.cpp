// Windows 30006 (31006 in French), the transmission list, and 30007 (31007), the transmission
// report, in dialog units: document windows over the task window, made hidden (each shows
// itself once its list is made). The frames 12 and 14 are the places whose outer rectangles
// the lists take. Texts are CP1252.
//
//   Transmission List                      Transmission Report
//   +---------------------------------+    +-----------------------------------+
//   | 12                              |    | 14                                |
//   +---------------------------------+    +-----------------------------------+
//          [Reports]  [Print]              [EDI PRO] [11] [12]          [Print]
//
// Buttons 11 and 12 of the report window have no text and stay hidden until the window gives
// them a report (its kind's name becomes their title).
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/xmitlistids.h"
#include "resources/dialogs/xmitreportids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kXmitList[] = {
    {WinType::kDocument, WIN_TRANSMISSION_LIST, 0, 0, 440, 212, "Transmission List", kFlags, 0, 0},
    {WinType::kPushButton, XMIT_LIST_REPORTS, 150, 192, 60, 14, "Reports", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, XMIT_LIST_PRINT, 230, 192, 60, 14, "Print", 0, 0, 0},
    {WinType::kFrame, XMIT_LIST_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kXmitListFrench[] = {
    {WinType::kDocument, WIN_TRANSMISSION_LIST_FRENCH, 0, 0, 440, 212, "Liste des transmissions",
     kFlags, 0, 0},
    {WinType::kPushButton, XMIT_LIST_REPORTS, 150, 192, 60, 14, "Rapports", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, XMIT_LIST_PRINT, 230, 192, 60, 14, "Imprime", 0, 0, 0},
    {WinType::kFrame, XMIT_LIST_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kXmitReport[] = {
    {WinType::kDocument, WIN_TRANSMISSION_REPORT, 0, 0, 440, 212, "Transmission Report", kFlags, 0,
     0},
    {WinType::kPushButton, XMIT_REPORT_HISTORY, 60, 192, 60, 14, "EDI PRO", 0, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_FIRST, 130, 192, 60, 14, "", tk::kFlagHidden, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_SECOND, 200, 192, 60, 14, "", tk::kFlagHidden, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_PRINT, 320, 192, 60, 14, "Print", 0, 0, 0},
    {WinType::kFrame, XMIT_REPORT_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kXmitReportFrench[] = {
    {WinType::kDocument, WIN_TRANSMISSION_REPORT_FRENCH, 0, 0, 440, 212, "Rapports de transmission",
     kFlags, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_HISTORY, 60, 192, 60, 14, "EDI PRO", 0, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_FIRST, 130, 192, 60, 14, "", tk::kFlagHidden, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_SECOND, 200, 192, 60, 14, "", tk::kFlagHidden, 0, 0},
    {WinType::kPushButton, XMIT_REPORT_PRINT, 320, 192, 60, 14, "Imprime", 0, 0, 0},
    {WinType::kFrame, XMIT_REPORT_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kXmitListWindow{tk::ResourceKind::kWindow, WIN_TRANSMISSION_LIST,
                                       tk::Units::kDialogUnits, kXmitList};
const tk::ResourceSpec kXmitListWindowFrench{tk::ResourceKind::kWindow,
                                             WIN_TRANSMISSION_LIST_FRENCH, tk::Units::kDialogUnits,
                                             kXmitListFrench};
const tk::ResourceSpec kXmitReportWindow{tk::ResourceKind::kWindow, WIN_TRANSMISSION_REPORT,
                                         tk::Units::kDialogUnits, kXmitReport};
const tk::ResourceSpec kXmitReportWindowFrench{tk::ResourceKind::kWindow,
                                               WIN_TRANSMISSION_REPORT_FRENCH,
                                               tk::Units::kDialogUnits, kXmitReportFrench};

}  // namespace resources
