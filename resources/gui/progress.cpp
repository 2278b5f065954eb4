// Window 121, the progress window: Cancel button 1, the message text 2, the frame 3 whose
// outer rectangle the bar fills, the percentage text 4 and the place 5 of the animation icon.
// A top-level window with a caption and no close box, made hidden: XProgress centres it on
// the screen and shows it itself once its controls are set.
#include "resources/gui/guidialogs.h"
#include "resources/gui/progressids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

const ItemSpec kItems[] = {
    {WinType::kTopLevel, WIN_PROGRESS, 0, 0, 180, 74, "Progress",
     tk::kFlagCaption | tk::kFlagModalFrame | tk::kFlagHidden, 0, 0},
    {WinType::kPushButton, PROGRESS_CANCEL, 70, 54, 40, 14, "Cancel", tk::kFlagDefault, 0, 0},
    {WinType::kStatic, PROGRESS_TEXT, 30, 8, 142, 10, "Status Text", 0, 0, 0},
    {WinType::kFrame, PROGRESS_BAR, 30, 24, 142, 10, "", 0, 0, 0},
    {WinType::kStatic, PROGRESS_PERCENT, 30, 38, 40, 10, "0%", 0, 0, 0},
    {WinType::kFrame, PROGRESS_ICON, 6, 8, 16, 16, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kProgressWindow{tk::ResourceKind::kWindow, WIN_PROGRESS,
                                       tk::Units::kDialogUnits, kItems};

}  // namespace resources
