// The transmission error window: the files offered to the communication program that were
// not sent, one per line, under an explanatory text (window resource 30014, 31014 in
// French, over the task window). Print (button 17) writes the lines to "lpt1" without a
// title.
//
// The window keeps its own copy of the names, so the caller may free its list as soon as
// the constructor returns. The object deletes itself when its window is destroyed.
#pragma once

#include <cstdint>

#include "efile/windows/reportlistwindow.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/xmiterrids.h"

class TransmissionErrorList : public ReportSelLister {};

class TransmissionErrorWindow : public ReportListWindow {
public:
    explicit TransmissionErrorWindow(const tk::StringList& names);

    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;

    TransmissionErrorList* List() { return static_cast<TransmissionErrorList*>(mpList); }

private:
    tk::StringList mNames;
};

// Opens the window over the names when there is at least one. 1 when a window was made.
int ShowTransmissionErrors(const tk::StringList& names);
