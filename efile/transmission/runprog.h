// Starting an outside program and waiting, with the event loop running, until it has ended.
//
// RunProgramAndWait(program, args, show):
//   1. keeps the program's base name (its name without directory and extension);
//   2. starts it by its logical name with the argument vector (platform/win/winexec.h: found
//      beside the program or in the directories of SENDORA_PROGRAMS, never through a shell);
//      a program that cannot be started shows message 30210 with its name and answers 0;
//   3. sets the running flag, disables the task window and starts timer 666, which every
//      1000 ms walks the task list (WaitForProgramTimer): while some task's module name is the
//      base name (without regard to case) or its instance is the one started, the program
//      runs; when none is, the flag is cleared;
//   4. while the flag is set, lets the toolkit process its pending events (repaints, timers),
//      resting between rounds in short waits that end early when the program ends, so that
//      nothing blocks and no processor time is burnt;
//   5. kills the timer, enables the task window and answers 1.
// The exit code is not looked at: callers judge by the files the program leaves. There is no
// time limit, as there is none on the outside program.
//
// The toolkit's timers run on its own clock. On screen that clock is the wall clock; the
// headless backend keeps a clock of its own, which the waits move forward by the milliseconds
// they took, so that timer 666 still ticks. SetProgramWaitClock replaces that step (tests move
// the clock faster); null goes back to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t WAIT_TIMER_ID = 666;
constexpr uint32_t WAIT_TIMER_MS = 1000;

int RunProgramAndWait(const char* program, const std::vector<std::string>* args, int show);

// The timer procedure of RunProgramAndWait.
void WaitForProgramTimer(uint32_t id);

using ProgramWaitClock = void (*)(uint64_t ms);
void SetProgramWaitClock(ProgramWaitClock advance);
