// The Batch List window 30004 (31004) and the Batch Content window 30005 (31005), in dialog
// units: top-level windows with a caption and a close box inside the task window, made
// hidden (they show themselves once their list is filled). The frames 13 and 11 are the
// places whose outer rectangles the lists take.
//
//   Batch List                                     Batch Content
//   +-------------------------------------+        +------------------------------+
//   | 13                                  |        | 11                           |
//   +-------------------------------------+        +------------------------------+
//   [See File List] [Set Eligible] [Print]                    [Print]
#include "resources/dialogs/dialogs.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kBatchList[] = {
    {WinType::kTopLevel, 30004, 0, 0, 300, 170, "Batch List", kFlags, 0, 0},
    {WinType::kPushButton, 10, 40, 150, 64, 14, "See File List", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, 11, 118, 150, 64, 14, "Set Eligible", 0, 0, 0},
    {WinType::kPushButton, 12, 196, 150, 64, 14, "Print", 0, 0, 0},
    {WinType::kFrame, 13, 6, 6, 288, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchListFrench[] = {
    {WinType::kTopLevel, 31004, 0, 0, 300, 170, "Liste des lots", kFlags, 0, 0},
    {WinType::kPushButton, 10, 40, 150, 64, 14, "Voir Fichier", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, 11, 118, 150, 64, 14, "Rend Eligible", 0, 0, 0},
    {WinType::kPushButton, 12, 196, 150, 64, 14, "Imprime", 0, 0, 0},
    {WinType::kFrame, 13, 6, 6, 288, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchContent[] = {
    {WinType::kTopLevel, 30005, 0, 0, 300, 170, "Batch Content", kFlags, 0, 0},
    {WinType::kPushButton, 10, 118, 150, 64, 14, "Print", tk::kFlagDefault, 0, 0},
    {WinType::kFrame, 11, 6, 6, 288, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchContentFrench[] = {
    {WinType::kTopLevel, 31005, 0, 0, 300, 170, "Contenu du lot", kFlags, 0, 0},
    {WinType::kPushButton, 10, 118, 150, 64, 14, "Imprime", tk::kFlagDefault, 0, 0},
    {WinType::kFrame, 11, 6, 6, 288, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kBatchListWindow{tk::ResourceKind::kWindow, 30004, tk::Units::kDialogUnits,
                                        kBatchList};
const tk::ResourceSpec kBatchListWindowFrench{tk::ResourceKind::kWindow, 31004,
                                              tk::Units::kDialogUnits, kBatchListFrench};
const tk::ResourceSpec kBatchContentWindow{tk::ResourceKind::kWindow, 30005,
                                           tk::Units::kDialogUnits, kBatchContent};
const tk::ResourceSpec kBatchContentWindowFrench{tk::ResourceKind::kWindow, 31005,
                                                 tk::Units::kDialogUnits, kBatchContentFrench};

}  // namespace resources
