// The screen log: when the environment variable TAX_TOOLKIT_LOG names a file, the toolkit
// appends a line there for every window or dialog shown and closed, every move of the
// focus, and every layout problem (layoutcheck.h) of a window or dialog as it is shown and
// as it closes. The on-screen tests read it to learn what the program shows and where the
// keyboard goes; without the variable nothing is written. Lines (texts as the program holds
// them, in the Windows character set):
//   shown 30011 "EFile Transmit Setup"
//   focus 30011 "EFile Transmit Setup" control 102
//   focus 0 "Datapac" list                      (a child window inside the window)
//   focus 0 "Sendora - Electronic Filing" window
//   layout 30012 "Destination Default" control 101 "Mot de passe :": text 150 x 13 in 129 x 14
//   closed 30011 "EFile Transmit Setup"
#pragma once

#include "platform/toolkit/tktypes.h"

namespace tk::screenlog {

void Shown(Window w);
void Placed(Window w);
void Titled(Window ctl);
void Closing(Window w);
void Focused(Window w);

}  // namespace tk::screenlog
