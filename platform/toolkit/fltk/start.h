// Choosing the backend at start-up.
//
// The programs run on screen by default. The environment variable TAX_TOOLKIT=headless
// selects the headless backend (tests and scripted runs); TAX_TOOLKIT=fltk insists on the
// screen. The toolkit core has no backend of its own: tests choose the headless one
// themselves (tk::headless::Install, or tk::headless::Reset when none was chosen).
#pragma once

namespace tk {

// Installs the chosen backend. Returns false, after a message on stderr, when the screen
// was wanted but no display could be opened (or this build has no on-screen backend).
bool StartBackend();

}  // namespace tk
