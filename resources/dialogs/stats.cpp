// Window 30008 (31008 in French), the statistics window: Print 10 and the place 11 of the
// list. A document window over the task window, made hidden; texts are CP1252.
#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/statsids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagHidden;

const ItemSpec kStats[] = {
    {WinType::kDocument, WIN_STATISTICS, 0, 0, 220, 130, "Statistics", kFlags, 0, 0},
    {WinType::kPushButton, STATISTICS_PRINT, 90, 110, 40, 14, "Print", 0, 0, 0},
    {WinType::kStatic, STATISTICS_PLACE, 6, 6, 208, 98, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

const ItemSpec kStatsFrench[] = {
    {WinType::kDocument, WIN_STATISTICS_FRENCH, 0, 0, 220, 130, "Statistiques", kFlags, 0, 0},
    {WinType::kPushButton, STATISTICS_PRINT, 90, 110, 40, 14, "Imprime", 0, 0, 0},
    {WinType::kStatic, STATISTICS_PLACE, 6, 6, 208, 98, "", 0, 0, 0},
    {WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};

}  // namespace

const tk::ResourceSpec kStatisticsWindow{tk::ResourceKind::kWindow, WIN_STATISTICS,
                                         tk::Units::kDialogUnits, kStats};
const tk::ResourceSpec kStatisticsWindowFrench{tk::ResourceKind::kWindow, WIN_STATISTICS_FRENCH,
                                               tk::Units::kDialogUnits, kStatsFrench};

}  // namespace resources
