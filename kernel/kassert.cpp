#include "kernel/kassert.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/kformat.h"
#include "kernel/kreport.h"

namespace {

bool DebuggerAttached() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(f);
    return attached;
}

}  // namespace

void KDebugBreak() {
    if (DebuggerAttached())
        std::raise(SIGTRAP);
}

void FpeHandler(int) {
    KDebugBreak();
}

int InstallFpeHandler() {
    static bool installed = false;
    if (installed)
        return 0;
    installed = true;
    std::signal(SIGFPE, FpeHandler);
    return 1;
}

void KAssertFailed(const char* expression, const char* file, int line) {
    KDebugBreak();
    KReportFatalText(
        KFormatString("Assertion Failed : %s\nFile : %s Line : %d\nPlease write this down",
                      {expression, file, line}));
}

void KRtlAssertFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    std::abort();
}
