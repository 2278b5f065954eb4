// Checks of caller errors (programming errors), in the two report styles of the program.
//
// KCHECK(cond) is an expression: it is true when cond holds. When cond fails in Sendora the
// program ends through KAssertFailed, which shows
//     "Assertion Failed : <cond>\nFile : <file> Line : <line>\nPlease write this down"
// in the toolkit's fatal message (the reporter's FatalText) and exits with code 1 after the
// exit clean-ups (kreport.h). In Tessaro, which carries no checks, a failed KCHECK is simply
// false, so every check is written as
//     if (!KCHECK(n > 0)) return 0;   // what the code does when the check cannot stop it
// and the code stays safe in both programs.
//
// KRTL_CHECK(cond) is the same with the C run time's own assertion report
//     "Assertion failed: <cond>, file <file>, line <line>"
// on stderr followed by abort(); the INI key table, the temporary files and the list node use it.
//
// Checks stay on in every build (they do not depend on NDEBUG).
#pragma once

#include "kernel/kprofile.h"

[[noreturn]] void KAssertFailed(const char* expression, const char* file, int line);
[[noreturn]] void KRtlAssertFailed(const char* expression, const char* file, int line);

// Stops in the debugger when one is attached; does nothing otherwise.
void KDebugBreak();

// The floating-point-error signal handler (breaks into the debugger) and its installer: the
// first call installs it and answers 1, later calls do nothing and answer 0.
void FpeHandler(int signal);
int InstallFpeHandler();

#define KCHECK(cond) \
    (static_cast<bool>(cond) || (!IsTessaro() && (KAssertFailed(#cond, __FILE__, __LINE__), false)))

#define KRTL_CHECK(cond)        \
    (static_cast<bool>(cond) || \
     (!IsTessaro() && (KRtlAssertFailed(#cond, __FILE__, __LINE__), false)))
