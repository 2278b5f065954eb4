// Window 30009 (31009 in French), the news window, in dialog units: a document window over
// the task window, made hidden (it shows itself once its list is made). The frame 14 is the
// place whose outer rectangle the list takes. Texts are CP1252.
//
//   +---------------------------------------------+
//   | 14                                          |
//   +---------------------------------------------+
//     [Previous]   [Next]   [Print]   [Delete]
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/newsids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kNews[] = {
    {WinType::kDocument, WIN_NEWS, 0, 0, 440, 212, "News", kFlags, 0, 0},
    {WinType::kPushButton, NEWS_PREVIOUS, 70, 192, 60, 14, "Previous", 0, 0, 0},
    {WinType::kPushButton, NEWS_NEXT, 150, 192, 60, 14, "Next", 0, 0, 0},
    {WinType::kPushButton, NEWS_PRINT, 230, 192, 60, 14, "Print", 0, 0, 0},
    {WinType::kPushButton, NEWS_DELETE, 310, 192, 60, 14, "Delete", 0, 0, 0},
    {WinType::kFrame, NEWS_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kNewsFrench[] = {
    {WinType::kDocument, WIN_NEWS_FRENCH, 0, 0, 440, 212, "Nouvelles", kFlags, 0, 0},
    {WinType::kPushButton, NEWS_PREVIOUS, 70, 192, 60, 14, "Avant", 0, 0, 0},
    {WinType::kPushButton, NEWS_NEXT, 150, 192, 60, 14, "Apr\xE8s", 0, 0, 0},
    {WinType::kPushButton, NEWS_PRINT, 230, 192, 60, 14, "Imprime", 0, 0, 0},
    {WinType::kPushButton, NEWS_DELETE, 310, 192, 60, 14, "Efface", 0, 0, 0},
    {WinType::kFrame, NEWS_PLACE, 6, 6, 428, 178, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kNewsWindow{tk::ResourceKind::kWindow, WIN_NEWS, tk::Units::kDialogUnits,
                                   kNews};
const tk::ResourceSpec kNewsWindowFrench{tk::ResourceKind::kWindow, WIN_NEWS_FRENCH,
                                         tk::Units::kDialogUnits, kNewsFrench};

}  // namespace resources
