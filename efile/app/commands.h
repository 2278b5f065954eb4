// The task window's menu commands: their ids and the table that says what each one runs.
//
// The two menu bars (1000 English, 2000 French) carry the same command ids. A command runs
// one of three ways:
//   - a command function that runs to completion (Receive, Transmit, Create Batch ...);
//   - a list or report window made with new and constructed over the task window; it
//     deletes itself when its window is destroyed, and a failed allocation does nothing;
//   - a modal dialog on the stack: constructed, run with DoModal, destroyed on return.
//
// The table of commands (kTaskCommands in commands.cpp) lists the commands that exist; a
// command joins it with one line, for example
//     {CMD_RECEIVE, RunFunction<ReceiveFiles>},
//     {CMD_BATCH_LIST, OpenWindow<BatchListWindow>},
//     {CMD_NEWS, OpenWindow<NewsWindow, 17>},
//     {CMD_CLIENT_PATH, RunDialog<ClientPathDialog>},
// An id of the menu bars that the table lacks is greyed in the menu when the task window is
// made, so that nothing is offered that does not run. An id that neither bar nor table has
// (one from the window menu, say) is not handled and changes nothing.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "resources/dialogs/menuids.h"

class XWindowBase;

// What a command runs; it gets the task window's object (its mWin is the task window).
using TaskCommandFn = void (*)(XWindowBase& task);

struct TaskCommand {
    int32_t id;
    TaskCommandFn run;
};

// The adapters the table's lines use.
template <auto Function>
void RunFunction(XWindowBase&) {
    (void)Function();
}

template <class Window, auto... Args>
void OpenWindow(XWindowBase&) {
    // The object deletes itself when its window is destroyed.
    (void)new (std::nothrow) Window(Args...);
}

template <class Dialog, auto... Args>
void RunDialog(XWindowBase&) {
    Dialog dialog(Args...);
    dialog.DoModal();
}

// The table entry of id, or null when the program has no such command.
const TaskCommand* FindTaskCommand(int32_t id);

// Runs the command of id; false (and nothing done) when there is none.
bool RunTaskCommand(int32_t id, XWindowBase& task);

// Every command id of a menu bar (its items that open no submenu), in menu order.
std::vector<int32_t> MenuBarCommandIds(int32_t menuBarId);

// Tests: replaces the table (an empty span puts the program's own back).
void SetTaskCommandsForTest(std::span<const TaskCommand> commands);
