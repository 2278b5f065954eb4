/*
 * Starts an outside program and holds the caller until it has ended, while events are still
 * handled. The wait loop and the timer procedure meet in one static WaitState: the loop sets the
 * running flag before the timer starts, and the procedure clears it. That state has room for one
 * wait at a time.
 */
#include "efile/transmission/runprog.h"

#include "efile/transmission/transmitmsg.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win/winexec.h"
#include "platform/win/wintimer.h"

namespace {

// How long one rest between two rounds of events lasts at most.
constexpr uint32_t kRestMs = 50;

struct WaitState {
    bool running = false;
    std::string baseName;
    uint32_t instance = 0;
    ProgramWaitClock clock = nullptr;
};

WaitState& W() {
    static WaitState state;
    return state;
}

std::string BaseName(const char* program) {
    std::string name(dos::FileNamePart(program));
    // The last dot counts: "a.b.exe" gives "a.b".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void WaitForProgramTimer(uint32_t) {
    WaitState& w = W();
    win::TASKENTRY task;
    for (bool more = win::TaskFirst(&task); more; more = win::TaskNext(&task)) {
        // Either match keeps the wait going, so another task of the same module name prolongs it
        // even after the started instance has gone.
        if (charset::EqualNoCase(task.szModule, w.baseName) || task.hInst == w.instance)
            return;
    }
    w.running = false;
}

int RunProgramAndWait(const char* program, const std::vector<std::string>* args, int show) {
    WaitState& w = W();
    w.baseName = BaseName(program);
    const uint32_t instance = win::WinExec(program, args ? *args : std::vector<std::string>{},
                                           show ? win::SW_SHOWNORMAL : win::SW_SHOWMINIMIZED);
    // Nothing has been disabled and no timer set yet, so this return has nothing to undo.
    if (instance < win::EXEC_FIRST_INSTANCE) {
        KReportError(MSG_PROGRAM_NOT_STARTED, {program});
        return 0;
    }
    w.instance = instance;
    w.running = true;
    const tk::Window task = tk::TaskWindow();
    win::EnableWindow(task, false);
    win::SetTimer(WAIT_TIMER_ID, WAIT_TIMER_MS, WaitForProgramTimer);
    while (w.running) {
        tk::ProcessPendingEvents();
        // The timer procedure may just have cleared the flag; without this test one more rest
        // would follow.
        if (!w.running)
            break;
        const uint32_t waited = win::WaitForTask(kRestMs);
        if (w.clock != nullptr)
            w.clock(waited);
        else if (!tk::IsOnScreen())
            tk::headless::AdvanceClock(waited);
    }
    win::KillTimer(WAIT_TIMER_ID);
    win::EnableWindow(task, true);
    return 1;
}

void SetProgramWaitClock(ProgramWaitClock advance) {
    W().clock = advance;
}
