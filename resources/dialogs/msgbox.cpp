// The three message-box templates, in dialog units. The box fills in the captions of the
// dialog and of its buttons at run time; the static text 6 is copied once per line of the
// message and the icon place 5 becomes the icon. Items: the dialog, the buttons, static
// text 6, icon place 5 (the message box relies on this order).
#include "resources/dialogs/dialogs.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

// Popup with caption and close box, modal frame; created invisible, the box shows itself
// once it has laid itself out.
constexpr uint32_t kBoxFlags =
    tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame | tk::kFlagHidden;

const ItemSpec k3Button[] = {
    {WinType::kDialog, 104, 0, 0, 136, 47, "MsgBox3Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, 1, 4, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, 4, 51, 30, 37, 12, "", 0, 0, 0},
    {WinType::kPushButton, 2, 94, 30, 37, 12, "", 0, 0, 0},
    {WinType::kStatic, 6, 33, 9, 95, 9, "", 0, 0, 0},
    {WinType::kFrame, 5, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec k2Button[] = {
    {WinType::kDialog, 105, 0, 0, 115, 47, "MsgBox2Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, 1, 15, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, 2, 62, 30, 37, 12, "", 0, 0, 0},
    {WinType::kStatic, 6, 33, 9, 74, 9, "", 0, 0, 0},
    {WinType::kFrame, 5, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec k1Button[] = {
    {WinType::kDialog, 106, 0, 0, 115, 47, "MsgBox1Button", kBoxFlags, 0, 0},
    {WinType::kPushButton, 2, 38, 30, 37, 12, "", tk::kFlagDefault, 0, 0},
    {WinType::kStatic, 6, 33, 9, 74, 9, "", 0, 0, 0},
    {WinType::kFrame, 5, 7, 7, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kMsgBox3Button{tk::ResourceKind::kDialog, 104, tk::Units::kDialogUnits,
                                      k3Button};
const tk::ResourceSpec kMsgBox2Button{tk::ResourceKind::kDialog, 105, tk::Units::kDialogUnits,
                                      k2Button};
const tk::ResourceSpec kMsgBox1Button{tk::ResourceKind::kDialog, 106, tk::Units::kDialogUnits,
                                      k1Button};

}  // namespace resources
