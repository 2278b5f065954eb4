#include "platform/win/winexec.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/charset/asciicase.h"

extern char** environ;

namespace win {
namespace {

struct Task {
    uint32_t hInst;
    pid_t pid;
    std::string module;
    bool endSeen = false;  // WaitForTask has returned for its end
};

struct RunnerState {
    std::optional<std::string> programDirs;  // set by SetProgramDirectories
    std::string startupDir;
    std::vector<Task> tasks;
    uint32_t nextInstance = 0x100;
};

RunnerState& R() {
    static RunnerState state;
    return state;
}

bool NameCharOk(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The executable's file name for a logical name, or empty when the name is refused.
std::string BaseName(std::string_view logical) {
    const size_t dot = logical.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    const std::string_view ext = logical.substr(dot + 1);
    if (!charset::EqualNoCase(ext, "exe") && !charset::EqualNoCase(ext, "pif") &&
        !charset::EqualNoCase(ext, "com"))
        return {};
    const std::string_view base = logical.substr(0, dot);
    for (char c : base) {
        if (!NameCharOk(c))
            return {};
    }
    return std::string(base);
}

std::string ExecutableDirectory() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> SearchDirectories() {
    std::string desc;
    if (R().programDirs) {
        desc = *R().programDirs;
    } else if (const char* env = std::getenv(PROGRAMS_SETTING)) {
        desc = env;
    }
    std::vector<std::string> dirs;
    size_t start = 0;
    while (start <= desc.size()) {
        size_t end = desc.find(':', start);
        if (end == std::string::npos)
            end = desc.size();
        std::string entry = desc.substr(start, end - start);
        // Relative entries (the empty one included) would mean the current directory.
        if (!entry.empty() && entry[0] == '/')
            dirs.push_back(entry);
        start = end + 1;
    }
    std::string beside = ExecutableDirectory();
    if (!beside.empty())
        dirs.push_back(beside);
    return dirs;
}

bool IsRegular(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Collects the tasks that have ended.
void Reap() {
    auto& tasks = R().tasks;
    for (size_t i = 0; i < tasks.size();) {
        int status = 0;
        const pid_t r = waitpid(tasks[i].pid, &status, WNOHANG);
        if (r == tasks[i].pid || (r < 0 && errno == ECHILD)) {
            tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool FillEntry(TASKENTRY* entry) {
    const auto& tasks = R().tasks;
    if (entry->next >= tasks.size())
        return false;
    entry->hInst = tasks[entry->next].hInst;
    entry->szModule = tasks[entry->next].module;
    ++entry->next;
    return true;
}

// True when a started program has ended since the last wait that saw an end (it is left to
// Reap to collect it, so that the task list still shows it until the next walk).
bool AnyNewlyEnded() {
    bool ended = false;
    for (Task& t : R().tasks) {
        if (t.endSeen)
            continue;
        siginfo_t info{};
        const int r = waitid(P_PID, static_cast<id_t>(t.pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (r < 0 || info.si_pid == t.pid) {
            t.endSeen = true;
            ended = true;
        }
    }
    return ended;
}

}  // namespace

void SetProgramDirectories(std::string_view desc) {
    R().programDirs = std::string(desc);
}

void ResetProgramDirectories() {
    R().programDirs.reset();
}

void SetStartupDirectory(std::string_view dir) {
    R().startupDir = std::string(dir);
}

std::string FindProgram(std::string_view logicalName) {
    const std::string base = BaseName(logicalName);
    if (base.empty())
        return {};
    for (const std::string& dir : SearchDirectories()) {
        std::string path = dir + "/" + base;
        if (IsRegular(path))
            return path;
    }
    return {};
}

uint32_t WinExec(std::string_view logicalName, const std::vector<std::string>& args, int show) {
    (void)show;  // no window to show or minimise
    const std::string path = FindProgram(logicalName);
    if (path.empty())
        return EXEC_FILE_NOT_FOUND;
    if (access(path.c_str(), X_OK) != 0)
        return EXEC_ACCESS_DENIED;

    std::vector<char*> argv;
    std::string arg0 = path;
    std::vector<std::string> copies(args);
    argv.push_back(arg0.data());
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return EXEC_NO_RESOURCES;
    bool ok = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0;
    ok = ok && posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    const std::string& dir = R().startupDir;
    if (ok && !dir.empty())
        ok = posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) == 0;
    pid_t pid = -1;
    int rc = ok ? posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) : ENOMEM;
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (rc == ENOENT)
            return EXEC_FILE_NOT_FOUND;
        if (rc == EACCES)
            return EXEC_ACCESS_DENIED;
        if (rc == ENOMEM || rc == EAGAIN)
            return EXEC_NO_RESOURCES;
        return EXEC_BAD_FORMAT;
    }
    const uint32_t hInst = R().nextInstance++;
    R().tasks.push_back({hInst, pid, charset::UpperCopy(BaseName(logicalName)), false});
    return hInst;
}

bool TaskFirst(TASKENTRY* entry) {
    if (entry == nullptr)
        return false;
    Reap();
    entry->next = 0;
    return FillEntry(entry);
}

bool TaskNext(TASKENTRY* entry) {
    return entry != nullptr && FillEntry(entry);
}

uint32_t WaitForTask(uint32_t maxMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    while (elapsed() < maxMs && !AnyNewlyEnded()) {
        const uint32_t left = maxMs - elapsed();
        const long slice = left < 5 ? static_cast<long>(left) : 5L;
        timespec ts{0, slice * 1000000L};
        nanosleep(&ts, nullptr);
    }
    return elapsed();
}

void ReapAllTasks() {
    for (const Task& t : R().tasks) {
        int status = 0;
        while (waitpid(t.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    R().tasks.clear();
}

}  // namespace win
