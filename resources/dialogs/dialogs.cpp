#include "resources/dialogs/dialogs.h"

namespace resources {

void RegisterProgramResources() {
    static const tk::ResourceSpec* const kAll[] = {
        &kTransmitSetup,          &kTransmitSetupFrench,  &kDestinationDefault,
        &kModemDefault,           &kDirectoryDialog,      &kBatchListWindow,
        &kBatchListWindowFrench,  &kBatchContentWindow,   &kBatchContentWindowFrench,
        &kAckListWindow,          &kAckListWindowFrench,  &kXmitErrorWindow,
        &kXmitErrorWindowFrench,  &kStatisticsWindow,     &kStatisticsWindowFrench,
        &kXmitListWindow,         &kXmitListWindowFrench, &kXmitReportWindow,
        &kXmitReportWindowFrench, &kNewsWindow,           &kNewsWindowFrench,
    };
    static const bool done = [] {
        tk::RegisterResources(kAll, sizeof kAll / sizeof kAll[0]);
        return true;
    }();
    (void)done;
}

}  // namespace resources
