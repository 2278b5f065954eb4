// Dialog 5501, the directory chooser of Setup > Client File Path: OK 1 (default), Cancel 2,
// list 5502 (directories and drives), label 5503 and static 5504 (the current directory, across
// the whole dialog: paths are long).
// The French text record (1200, 5501) in resources/setup follows this item order.
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/dirdlgids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

const ItemSpec kItems[] = {
    {WinType::kDialog, DLG_DIRECTORY, 0, 0, 260, 130, "Client File Path",
     tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame, 0, 0},
    {WinType::kPushButton, tk::kIdOk, 210, 30, 44, 14, "OK", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 210, 48, 44, 14, "Cancel", 0, 0, 0},
    {WinType::kListBox, DIR_LIST, 6, 30, 196, 94, "", 0, 0, 0},
    {WinType::kStatic, DIR_LABEL, 6, 6, 196, 9, "&Directory:", 0, 0, 0},
    {WinType::kStatic, DIR_TEXT, 6, 17, 248, 9, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kDirectoryDialog{tk::ResourceKind::kDialog, DLG_DIRECTORY,
                                        tk::Units::kDialogUnits, kItems};

}  // namespace resources
