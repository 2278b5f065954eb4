// Driving a picker dialog (xfiledialog.h) from a test over the headless toolkit: what the
// lists show, choosing files, entering directories, pressing buttons. Meant for the modal
// hooks of tk::headless (OnModal), which hand over the dialog's window while DoModal runs.
//
// Every action goes through the toolkit's input routing, as the user's would, so a refused
// input (a disabled control, a dialog that is not the topmost) answers false. A button
// takes the focus before it is pressed, as a click on it does; the keyboard's Enter is
// PressEnter, which leaves the focus where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/tktypes.h"

class XFileDialogDriver {
public:
    explicit XFileDialogDriver(tk::Window dialog) : mDialog(dialog) {}

    std::vector<std::string> Files() const;        // list 1000
    std::vector<std::string> Directories() const;  // list 1010
    std::vector<std::string> Chosen() const;       // list 1020
    std::string Directory() const;                 // static 1012
    std::string Caption() const;
    std::string Text(int32_t id) const;

    // Selects the file of that name in list 1000 (a single click). False when it is not shown.
    bool Select(std::string_view name);
    // Selects it and presses Add (1032), or double-clicks it.
    bool Choose(std::string_view name, bool byDoubleClick = false);
    // Double-clicks the entry of list 1010 ("..", a name, "[-c-]").
    bool Enter(std::string_view entry);
    // Selects entry index of list 1020 and presses Remove (1033), or double-clicks it.
    bool Remove(int32_t index, bool byDoubleClick = false);
    bool SelectChosen(int32_t index);
    // Moves the focus to the control (a list or a button).
    bool Focus(int32_t id);
    // Clicks button id (1 OK, 2 Cancel, 1030 to 1033).
    bool Press(int32_t id);
    // The Enter key for the control that has the focus.
    bool PressEnter();
    bool PressEscape();

    tk::Window Window() const { return mDialog; }

private:
    static int32_t IndexOf(tk::Window list, std::string_view text);
    tk::Window mDialog;
};
