// The task window: the program's main window with its menu bar, and its one object.
//
// The toolkit makes the task window when the application starts and sends its first event
// (its creation) to TaskEventHandler, which binds the window to the static TaskWindow object:
// from then on every event of the task window goes through XWindowEventHandler to the
// object's slots. TaskEventHandler then lets OnCreate set up the menu bar, gives the window
// its minimum size (635 x 440 pixels: it can never be made smaller) and shows it maximised.
//
// OnCreate: with the French flag the menu bar becomes menu 2000; every command of the bar
// that the program does not have yet is greyed (commands.h); with transmission mode 2,
// Create Batch > ESP (1134) is greyed; the bar is redrawn once; then what a crash may have
// left is made good (RecoverAfterCrash, recovery.h).
// OnCommand: runs the command of the id through the command table; any other id changes
// nothing.
// OnDestroy (File > Exit, or closing the task window, ends the application): removes the
// exchange files, frees the resource files, deletes every temporary file still registered,
// frees the compression buffer and closes the help pages, in that order.
#pragma once

#include <cstdint>

#include "gui_util/xwindow.h"

constexpr int32_t kTaskMinWidth = 635;
constexpr int32_t kTaskMinHeight = 440;

class TaskWindow : public XWindowBase {
public:
    void OnCommand(int32_t tag, bool shift, bool control) override;
    void OnCreate() override;
    void OnDestroy() override;
};

// The one object, constructed before main runs and destroyed after it returns.
TaskWindow& TheTaskWindow();

// The handler given to the application start for the task window; returns 0.
int32_t TaskEventHandler(tk::Window window, tk::Event* event);
