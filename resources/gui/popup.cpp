// Dialog 107, the choice list: list box 3 above the buttons OK 1 and Cancel 2. Item order
// is fixed (the dialog, button 1, button 2, list box 3): XPopup grows the dialog, moves the
// buttons and lengthens the list by these indexes, and sets the caption to the list's title
// at run time. The French text record (1200, 107) in resources/choices follows this order.
#include "resources/gui/choiceids.h"
#include "resources/gui/guidialogs.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

const ItemSpec kItems[] = {
    {WinType::kDialog, DLG_CHOICES, 0, 0, 150, 70, "Choices",
     tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame, 0, 0},
    {WinType::kPushButton, tk::kIdOk, 25, 50, 40, 14, "OK", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 85, 50, 40, 14, "Cancel", 0, 0, 0},
    {WinType::kListBox, CHOICE_LIST, 6, 6, 138, 40, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kChoiceDialog{tk::ResourceKind::kDialog, DLG_CHOICES,
                                     tk::Units::kDialogUnits, kItems};

}  // namespace resources
