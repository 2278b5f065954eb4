#include "efile/app/taskwindow.h"

#include "efile/app/commands.h"
#include "efile/app/recovery.h"
#include "efile/app/startuphelp.h"
#include "efile/core/compress.h"
#include "efile/core/dest.h"
#include "gui_util/xdialog.h"
#include "kernel/kresource.h"
#include "kernel/ktempfile.h"
#include "resources/dialogs/menus.h"

namespace {

TaskWindow gTaskWindow;

// Greys every command of the bar that has no entry in the command table.
void GreyMissingCommands(tk::Window win, int32_t menuBarId) {
    for (int32_t id : MenuBarCommandIds(menuBarId)) {
        if (FindTaskCommand(id) == nullptr)
            tk::MenuSetItemEnabled(win, id, false);
    }
}

}  // namespace

TaskWindow& TheTaskWindow() {
    return gTaskWindow;
}

int32_t TaskEventHandler(tk::Window window, tk::Event* event) {
    (void)event;
    TaskWindow& task = TheTaskWindow();
    tk::SetHandler(window, XWindowEventHandler);
    tk::SetData(window, &task);
    task.mWin = window;
    task.mParentWin = tk::GetParent(window);
    task.OnCreate();
    // In place of the frame's own window procedure: the window can never be made smaller.
    tk::SetMinimumSize(window, kTaskMinWidth, kTaskMinHeight);
    // The application start has made the task window maximised over the screen.
    return 0;
}

void TaskWindow::OnCreate() {
    // The 3-D look of the dialogs is the toolkit's own: nothing to register.
    int32_t bar = MENU_BAR_ENGLISH;
    if (gbUseFrench && tk::MenuSetBar(mWin, MENU_BAR_FRENCH))
        bar = MENU_BAR_FRENCH;
    GreyMissingCommands(mWin, bar);
    if (GetTransmissionMode() == 2)
        tk::MenuSetItemEnabled(mWin, CMD_BATCH_ESP, false);
    tk::MenuUpdate(mWin);
    RecoverAfterCrash();
}

void TaskWindow::OnCommand(int32_t tag, bool, bool) {
    RunTaskCommand(tag, *this);
}

void TaskWindow::OnDestroy() {
    RemoveExchangeFilesAtExit();
    FreeResourceFiles();
    DeleteAllTempFiles();
    FreeCompressBuffer();
    WinHelp(mWin, nullptr, HELP_QUIT, 0);
}
