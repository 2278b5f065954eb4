// Dialog 132, the one-line text prompt: static prompt text 4, edit 3, OK 1 (default) and
// Cancel 2. The caption and the prompt are set at run time. The French text record
// (1200, 132) in resources/gui follows this item order.
#include "resources/gui/guidialogs.h"
#include "resources/gui/promptids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

const ItemSpec kItems[] = {
    {WinType::kDialog, DLG_PROMPT, 0, 0, 200, 62, "Prompt",
     tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame, 0, 0},
    {WinType::kStatic, PROMPT_TEXT, 7, 6, 186, 18, "", 0, 0, 0},
    {WinType::kEdit, PROMPT_EDIT, 7, 26, 186, 12, "", 0, 0, 0},
    {WinType::kPushButton, tk::kIdOk, 52, 44, 44, 14, "OK", tk::kFlagDefault, 0, 0},
    {WinType::kPushButton, tk::kIdCancel, 104, 44, 44, 14, "Cancel", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kStringPrompt{tk::ResourceKind::kDialog, DLG_PROMPT, tk::Units::kDialogUnits,
                                     kItems};

}  // namespace resources
