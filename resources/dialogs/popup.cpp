// Dialog 107, the choice list: list box 3 above the buttons OK 1 and Cancel 2. Item order
// is fixed (the dialog, button 1, button 2, list box 3): XPopup grows the dialog, moves the
// buttons and lengthens the list by these indexes, and sets the caption to the list's title
// at run time. The French text record (1200, 107) in resources/choices follows this order.
#include "platform/toolkit/windef.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

const ItemSpec kItems[] = {
    {WinType::kDialog, 107, 0, 0, 150, 70, "Choices",
     tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame, 0, 0},
    {WinType::kPushButton, 1, 25, 50, 40, 14, "OK", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, 2, 85, 50, 40, 14, "Cancel", 0, 0, 0},
    {WinType::kListBox, 3, 6, 6, 138, 40, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

extern const tk::ResourceSpec kChoiceDialog;
const tk::ResourceSpec kChoiceDialog{tk::ResourceKind::kDialog, 107, tk::Units::kDialogUnits,
                                     kItems};

}  // namespace resources
