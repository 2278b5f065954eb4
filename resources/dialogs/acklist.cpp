// Windows 30010 (31010 in French), the acknowledgment list: Print 10 and the place 11 of the
// list, wide enough for its 81-character lines in the fixed font; and 30014 (31014), the
// transmission error window: the explanation, one line per static text from 10 on (each as
// high as a line of the window's font), the place 16 of the list and Print 17. Document windows
// over the task window, made hidden: the window centres and shows itself once its list is made.
// Texts are CP1252; the English title is spelled as the program has always spelled it.
#include "resources/dialogs/acklistids.h"
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/xmiterrids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kWindowFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kAckList[] = {
    {WinType::kDocument, WIN_ACK_LIST, 0, 0, 450, 200, "Acknowlegdment List", kWindowFlags, 0, 0},
    {WinType::kPushButton, ACK_LIST_PRINT, 205, 180, 40, 14, "Print", 0, 0, 0},
    {WinType::kStatic, ACK_LIST_PLACE, 6, 6, 438, 168, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kAckListFrench[] = {
    {WinType::kDocument, WIN_ACK_LIST_FRENCH, 0, 0, 450, 200,
     "Liste des accus\xE9s de r\xE9"
     "ception",
     kWindowFlags, 0, 0},
    {WinType::kPushButton, ACK_LIST_PRINT, 205, 180, 40, 14, "Imprime", 0, 0, 0},
    {WinType::kStatic, ACK_LIST_PLACE, 6, 6, 438, 168, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kXmitError[] = {
    {WinType::kDocument, WIN_TRANSMISSION_ERROR, 0, 0, 240, 150, "Transmission Error", kWindowFlags,
     0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST, 6, 6, 130, 11, "Some files were not", 0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 1, 6, 17, 130, 11, "transmitted because the", 0, 0,
     0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 2, 6, 28, 130, 11, "transmission was aborted", 0, 0,
     0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 3, 6, 39, 130, 11, "or because there were a", 0, 0,
     0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 4, 6, 50, 130, 11, "transmission error.", 0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_PLACE, 142, 6, 92, 118, "", 0, 0, 0},
    {WinType::kPushButton, XMIT_ERROR_PRINT, 168, 130, 40, 14, "Print", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kXmitErrorFrench[] = {
    {WinType::kDocument, WIN_TRANSMISSION_ERROR_FRENCH, 0, 0, 240, 150, "Erreur de transmission",
     kWindowFlags, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST, 6, 6, 130, 11, "Certains fichiers n'ont", 0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 1, 6, 17, 130, 11, "pas \xE9t\xE9 transmis parce", 0,
     0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 2, 6, 28, 130, 11, "que la transmission a \xE9t\xE9",
     0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 3, 6, 39, 130, 11,
     "annul\xE9"
     "e ou parce qu'il y",
     0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 4, 6, 50, 130, 11, "a eu une erreur de", 0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_TEXT_FIRST + 5, 6, 61, 130, 11, "transmission.", 0, 0, 0},
    {WinType::kStatic, XMIT_ERROR_PLACE, 142, 6, 92, 118, "", 0, 0, 0},
    {WinType::kPushButton, XMIT_ERROR_PRINT, 168, 130, 40, 14, "Print", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kAckListWindow{tk::ResourceKind::kWindow, WIN_ACK_LIST,
                                      tk::Units::kDialogUnits, kAckList};
const tk::ResourceSpec kAckListWindowFrench{tk::ResourceKind::kWindow, WIN_ACK_LIST_FRENCH,
                                            tk::Units::kDialogUnits, kAckListFrench};
const tk::ResourceSpec kXmitErrorWindow{tk::ResourceKind::kWindow, WIN_TRANSMISSION_ERROR,
                                        tk::Units::kDialogUnits, kXmitError};
const tk::ResourceSpec kXmitErrorWindowFrench{tk::ResourceKind::kWindow,
                                              WIN_TRANSMISSION_ERROR_FRENCH,
                                              tk::Units::kDialogUnits, kXmitErrorFrench};

}  // namespace resources
