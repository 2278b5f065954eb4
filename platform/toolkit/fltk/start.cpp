/*
 * Chooses between the headless and the on-screen backend from one environment variable, and
 * reports a failed start on stderr.
 */
#include "platform/toolkit/fltk/start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/toolkit/headless.h"

namespace tk {

#ifdef TAX_HAVE_FLTK
namespace fltk {
bool Install();  // fltk_backend.cpp
}
#endif

bool StartBackend() {
    const char* choice = std::getenv("TAX_TOOLKIT");
    // The comparison is exact and case-sensitive; an unset variable or another value, "fltk"
    // included, goes on to the screen.
    if (choice != nullptr && std::strcmp(choice, "headless") == 0) {
        headless::Install();
        return true;
    }
#ifdef TAX_HAVE_FLTK
    if (fltk::Install())
        return true;
    std::fprintf(stderr, "cannot open the display; set DISPLAY, or TAX_TOOLKIT=headless\n");
#else
    std::fprintf(stderr, "this build has no on-screen toolkit; set TAX_TOOLKIT=headless\n");
#endif
    return false;
}

}  // namespace tk
