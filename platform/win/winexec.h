// Starting an outside program and watching the task list until it has ended.
//
// The e-filing program starts two outside programs by their Windows names: the communication
// program "ravot.exe" and the encryption step "enc.pif" (or "enc93b.pif"). Here a logical name
// is a plain file name with an extension (".exe", ".pif" or ".com", any case); the program is
// the executable file named by the name without its extension ("ravot", "enc", "enc93b"),
// looked for, in this order:
//   1. in the directories of the setting SENDORA_PROGRAMS (an environment variable, or
//      SetProgramDirectories): absolute directories separated by ':'; an empty or relative
//      entry is ignored;
//   2. beside the running program (the directory of /proc/self/exe).
// The current directory and PATH are never searched, and a name holding a separator, a drive,
// "..", or a character other than letters, digits, '_' and '-' before its extension is
// refused.
//
// WinExec starts the program with an argument vector (argv[0] the program's path, then the
// arguments exactly as given; no shell ever sees them), in the start-up directory (the
// process's working directory unless SetStartupDirectory named another), with standard input
// from /dev/null and no other descriptor of ours than standard output and error. The show
// flag is kept for the callers' sake: programs here have no window to show. It answers an
// instance handle (32 or more, never reused) or an error below 32:
//   2 the program was not found, 5 it is not executable, 11 it could not be started, 0 no
//   resources to start it.
//
// The task list holds the programs started here that have not ended; walking it
// (TaskFirst/TaskNext) first collects those that have ended. A task's module name is its
// logical name without the extension, in upper case ("RAVOT"), as the Windows task list names
// modules. Exit codes are not reported: the callers judge a program by the files it leaves.
//
// WaitForTask blocks at most maxMs, returning early once a started program has ended; it
// answers the milliseconds it waited, so that an event loop can run between short waits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;

// WinExec's errors.
constexpr uint32_t EXEC_NO_RESOURCES = 0;
constexpr uint32_t EXEC_FILE_NOT_FOUND = 2;
constexpr uint32_t EXEC_ACCESS_DENIED = 5;
constexpr uint32_t EXEC_BAD_FORMAT = 11;
constexpr uint32_t EXEC_FIRST_INSTANCE = 32;

// The setting's name.
constexpr const char* PROGRAMS_SETTING = "SENDORA_PROGRAMS";

// Replaces the directories of the setting (the environment's value until then).
void SetProgramDirectories(std::string_view desc);
// Back to the environment's value.
void ResetProgramDirectories();
// The start-up directory given to started programs; empty: the working directory.
void SetStartupDirectory(std::string_view dir);

// The executable's host path for a logical name; empty when the name is refused or no such
// executable exists.
std::string FindProgram(std::string_view logicalName);

uint32_t WinExec(std::string_view logicalName, const std::vector<std::string>& args, int show);

struct TASKENTRY {
    uint32_t hInst = 0;
    std::string szModule;
    size_t next = 0;  // the walk's position
};

// The first (next) running task; false at the end of the list.
bool TaskFirst(TASKENTRY* entry);
bool TaskNext(TASKENTRY* entry);

uint32_t WaitForTask(uint32_t maxMs);

// Waits for every started program to end and forgets them (tests).
void ReapAllTasks();

}  // namespace win
