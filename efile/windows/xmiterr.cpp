/*
 * Shows a list of names in a window and prints it on request; ShowTransmissionErrors makes the
 * window, and OnCreate moves its copy of the names into the list.
 */
#include "efile/windows/xmiterr.h"

#include <new>

#include "gui_util/xdialog.h"

TransmissionErrorWindow::TransmissionErrorWindow(const tk::StringList& names)
    : ReportListWindow(XMIT_ERROR_PRINT), mNames(names) {
    CreateWinRes(gbUseFrench ? WIN_TRANSMISSION_ERROR_FRENCH : WIN_TRANSMISSION_ERROR,
                 tk::TaskWindow());
}

void TransmissionErrorWindow::OnCreate() {
    ShowWithList(new (std::nothrow) TransmissionErrorList, XMIT_ERROR_PLACE, mNames);
    // Nothing here reads the names again once the list has been made.
    mNames.Clear();
}

void TransmissionErrorWindow::OnControl(int32_t id, tk::ControlInfo) {
    if (id == XMIT_ERROR_PRINT && mpList != nullptr)
        PrintList(*mpList, nullptr);
}

int ShowTransmissionErrors(const tk::StringList& names) {
    if (names.Empty())
        return 0;
    return new (std::nothrow) TransmissionErrorWindow(names) != nullptr ? 1 : 0;
}
