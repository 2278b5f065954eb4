// The window utilities' own dialogs: the message boxes, the text prompt, the progress window
// and the choice list, the same in every program that uses the utilities.
//
// Each definition is a constant table in its own file of this folder; the utilities call
// RegisterGuiDialogs before they load one (calling it again does nothing), so that a program
// registers only its own dialogs (resources/dialogs). The French texts of these dialogs
// (type 1200) are in dialogs.fr.rcs beside them.
#pragma once

#include "platform/toolkit/windef.h"

namespace resources {

void RegisterGuiDialogs();

extern const tk::ResourceSpec kMsgBox3Button;   // 104 (msgbox.cpp)
extern const tk::ResourceSpec kMsgBox2Button;   // 105
extern const tk::ResourceSpec kMsgBox1Button;   // 106
extern const tk::ResourceSpec kChoiceDialog;    // 107 (popup.cpp)
extern const tk::ResourceSpec kProgressWindow;  // 121 (progress.cpp)
extern const tk::ResourceSpec kStringPrompt;    // 132 (prompt.cpp)

}  // namespace resources
