// Help: the program's help pages, in place of the Windows help file EFILE.HLP.
//
// The help is HTML: a help file name such as "EFILE.HLP" stands for the pages
// help\<name without its extension>.en.html (English) and .fr.html (French, with the
// French flag) in the directory of the help file name (the working directory for a bare
// name). The names are found without regard to case.
//
// WinHelp(window, file, command, data):
//   HELP_INDEX  opens the page of the interface language in the desktop's viewer
//               ("xdg-open <page>", started without a shell and not waited for). A page
//               that is missing shows message 30290 with its path; a viewer that cannot be
//               started, message 30291 with the path. Returns 1 when the viewer started.
//   HELP_QUIT   the viewer is the desktop's own program and stays open; only the viewers
//               that have already ended are reaped. Returns 1.
// Other commands do nothing and return 0. The window and data are not used.
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/tktypes.h"

constexpr const char* EFILE_HELP_FILE = "EFILE.HLP";

constexpr uint16_t HELP_QUIT = 2;
constexpr uint16_t HELP_INDEX = 3;

constexpr uint16_t MSG_HELP_PAGE_MISSING = 30290;
constexpr uint16_t MSG_HELP_VIEWER_FAILED = 30291;

int WinHelp(tk::Window window, const char* helpFile, uint16_t command, uint32_t data);

// The page that stands for a help file in the current language (DOS text, not looked up).
std::string HelpPagePath(const char* helpFile);
