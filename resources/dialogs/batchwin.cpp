// The Batch List window 30004 (31004) and the Batch Content window 30005 (31005), in dialog
// units: document windows with a caption and a close box inside the task window, made
// hidden (they show themselves once their list is filled). The frames 13 and 11 are the
// places whose outer rectangles the lists take; the batch list's is wide enough for its
// 75-character lines in the fixed font.
//
//   Batch List                                     Batch Content
//   +-------------------------------------+        +------------------------------+
//   | 13                                  |        | 11                           |
//   +-------------------------------------+        +------------------------------+
//   [See File List] [Set Eligible] [Print]                    [Print]
#include "resources/dialogs/batchcontentids.h"
#include "resources/dialogs/batchlistids.h"
#include "resources/dialogs/dialogs.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kBatchList[] = {
    {WinType::kDocument, BATCH_LIST_WINDOW, 0, 0, 414, 170, "Batch List", kFlags, 0, 0},
    {WinType::kPushButton, BATCH_LIST_SEE_FILES, 97, 150, 64, 14, "See File List", tk::kFlagDefault,
     0, 0},
    {WinType::kPushButton, BATCH_LIST_SET_ELIGIBLE, 175, 150, 64, 14, "Set Eligible", 0, 0, 0},
    {WinType::kPushButton, BATCH_LIST_PRINT, 253, 150, 64, 14, "Print", 0, 0, 0},
    {WinType::kFrame, BATCH_LIST_PLACE, 6, 6, 402, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchListFrench[] = {
    {WinType::kDocument, BATCH_LIST_WINDOW_FRENCH, 0, 0, 414, 170, "Liste des lots", kFlags, 0, 0},
    {WinType::kPushButton, BATCH_LIST_SEE_FILES, 97, 150, 64, 14, "Voir Fichier", tk::kFlagDefault,
     0, 0},
    {WinType::kPushButton, BATCH_LIST_SET_ELIGIBLE, 175, 150, 64, 14, "Rend Eligible", 0, 0, 0},
    {WinType::kPushButton, BATCH_LIST_PRINT, 253, 150, 64, 14, "Imprime", 0, 0, 0},
    {WinType::kFrame, BATCH_LIST_PLACE, 6, 6, 402, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchContent[] = {
    {WinType::kDocument, BATCH_CONTENT_WINDOW, 0, 0, 414, 170, "Batch Content", kFlags, 0, 0},
    {WinType::kPushButton, BATCH_CONTENT_PRINT, 175, 150, 64, 14, "Print", tk::kFlagDefault, 0, 0},
    {WinType::kFrame, BATCH_CONTENT_PLACE, 6, 6, 402, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
const ItemSpec kBatchContentFrench[] = {
    {WinType::kDocument, BATCH_CONTENT_WINDOW_FRENCH, 0, 0, 414, 170, "Contenu du lot", kFlags, 0,
     0},
    {WinType::kPushButton, BATCH_CONTENT_PRINT, 175, 150, 64, 14, "Imprime", tk::kFlagDefault, 0,
     0},
    {WinType::kFrame, BATCH_CONTENT_PLACE, 6, 6, 402, 136, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kBatchListWindow{tk::ResourceKind::kWindow, BATCH_LIST_WINDOW,
                                        tk::Units::kDialogUnits, kBatchList};
const tk::ResourceSpec kBatchListWindowFrench{tk::ResourceKind::kWindow, BATCH_LIST_WINDOW_FRENCH,
                                              tk::Units::kDialogUnits, kBatchListFrench};
const tk::ResourceSpec kBatchContentWindow{tk::ResourceKind::kWindow, BATCH_CONTENT_WINDOW,
                                           tk::Units::kDialogUnits, kBatchContent};
const tk::ResourceSpec kBatchContentWindowFrench{tk::ResourceKind::kWindow,
                                                 BATCH_CONTENT_WINDOW_FRENCH,
                                                 tk::Units::kDialogUnits, kBatchContentFrench};

}  // namespace resources
