// The e-filing program's start-up and its plain error box.
//
// SendoraMain is the program's main, called once the toolkit's backend is chosen. It reads
// no argument. In this order it:
//   1. loads the option record from the shared INI files (user first, then system);
//   2. keeps KAppOptions::UseFrench as the program-wide French flag (gbUseFrench);
//   3. opens the resource files listed in EFile.ini (a missing or damaged one is shown in
//      the plain error box and ends the program with exit code 1);
//   4. reads the temporary-file directory;
//   5. allocates the compression work buffer;
//   6. registers the program's dialog and window definitions and its menu bars with the
//      toolkit (resources/dialogs);
//   7. runs the application: menu bar 1000, the names "Sendora", the title text (1500, 0)
//      and TaskEventHandler; the event loop runs until the application is destroyed;
//   8. returns 0.
// Before step 1 it makes the message boxes the kernel's reporting seam, with ErrorMessageBox
// as its plain error box.
//
// ErrorMessageBox formats its arguments (at most 1023 characters are kept) and shows the
// text where a user sees it before any window exists: on stderr always, and in an error box
// with the icon of errors when the program runs on screen. Returns 0.
#pragma once

int SendoraMain(int argc, char** argv);

int ErrorMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs the message boxes as the kernel's reporter, with ErrorMessageBox for the plain
// error box (step 0 of SendoraMain; tests call it on its own).
void InstallStartupReporter();

constexpr const char* kApplicationName = "Sendora";
constexpr const char* kProgramIni = "EFile.ini";
