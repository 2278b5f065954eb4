// The three message-box templates, in dialog units. The box fills in the captions of the
// dialog and of its buttons at run time; the static text 6 is copied once per line of the
// message and the icon place 5 becomes the icon. Items: the dialog, the buttons, static
// text 6, icon place 5 (the message box relies on this order).
#include "resources/gui/guidialogs.h"
#include "resources/gui/msgboxids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

// Popup with caption and close box, modal frame; created invisible, the box shows itself
// once it has laid itself out.
constexpr uint32_t kBoxFlags =
    tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame | tk::kFlagHidden;

const ItemSpec k3Button[] = {
    {WinType::kDialog, MSGBOX_3BUTTON, 0, 0, 136, 47, "MsgBox3Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, tk::kIdOk, 4, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, tk::kIdNo, 51, 30, 37, 12, "", 0, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 94, 30, 37, 12, "", 0, 0, 0},
    {WinType::kStatic, MSGBOX_TEXT, 33, 9, 95, 9, "", 0, 0, 0},
    {WinType::kFrame, MSGBOX_ICON, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec k2Button[] = {
    {WinType::kDialog, MSGBOX_2BUTTON, 0, 0, 115, 47, "MsgBox2Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, tk::kIdOk, 15, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 62, 30, 37, 12, "", 0, 0, 0},
    {WinType::kStatic, MSGBOX_TEXT, 33, 9, 74, 9, "", 0, 0, 0},
    {WinType::kFrame, MSGBOX_ICON, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec k1Button[] = {
    {WinType::kDialog, MSGBOX_1BUTTON, 0, 0, 115, 47, "MsgBox1Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 38, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kStatic, MSGBOX_TEXT, 33, 9, 74, 9, "", 0, 0, 0},
    {WinType::kFrame, MSGBOX_ICON, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kMsgBox3Button{tk::ResourceKind::kDialog, MSGBOX_3BUTTON,
                                      tk::Units::kDialogUnits, k3Button};
const tk::ResourceSpec kMsgBox2Button{tk::ResourceKind::kDialog, MSGBOX_2BUTTON,
                                      tk::Units::kDialogUnits, k2Button};
const tk::ResourceSpec kMsgBox1Button{tk::ResourceKind::kDialog, MSGBOX_1BUTTON,
                                      tk::Units::kDialogUnits, k1Button};

}  // namespace resources
