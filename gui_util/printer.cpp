#include "gui_util/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/charset/asciicase.h"

extern char** environ;

namespace {

std::optional<PrinterTarget>& Override() {
    static std::optional<PrinterTarget> target;
    return target;
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

PrinterTarget ParsePrinterSetting(std::string_view value) {
    PrinterTarget t;
    t.setting = std::string(value);
    if (value.empty()) {
        t.kind = PrinterTarget::Kind::kCommand;
        t.argv = {"lp", "-o", "raw"};
        return t;
    }
    if (value.starts_with("file:") && value.size() > 5) {
        t.kind = PrinterTarget::Kind::kFile;
        t.path = std::string(value.substr(5));
    } else if (value.starts_with("command:")) {
        t.argv = SplitWords(value.substr(8));
        if (!t.argv.empty())
            t.kind = PrinterTarget::Kind::kCommand;
    }
    return t;
}

void SetPrinterTarget(const PrinterTarget& target) {
    Override() = target;
}

void ResetPrinterTarget() {
    Override().reset();
}

PrinterTarget GetPrinterTarget() {
    if (Override())
        return *Override();
    const char* env = std::getenv(PRINTER_SETTING);
    return ParsePrinterSetting(env != nullptr ? env : "");
}

bool IsPrinterName(const char* name) {
    if (name == nullptr)
        return false;
    return charset::EqualNoCase(name, "lpt1") || charset::EqualNoCase(name, "lpt1:");
}

XPrinter::~XPrinter() {
    Close();
}

int XPrinter::Fail(PrinterFailure failure, const std::string& what) {
    mError = PrinterError{};
    mError.failure = failure;
    mError.what = what;
    SetBad();
    return 0;
}

int XPrinter::Open(const char* name, int mode) {
    if (!IsPrinterName(name))
        return KTextFile::Open(name, mode);
    if (file_ != nullptr)
        Close();
    mError = PrinterError{};
    name_.Assign(name);
    mode_ = mode;
    PrinterTarget t = GetPrinterTarget();
    if (t.kind == PrinterTarget::Kind::kFile) {
        mTarget = t.path;
        if (KTextFile::Open(t.path.c_str(), KVios::out | KVios::app))
            return 1;
        return Fail(PrinterFailure::kNotWritten, t.path);
    }
    if (t.kind == PrinterTarget::Kind::kCommand) {
        mTarget = t.argv.front();
        return OpenCommand(t.argv);
    }
    return Fail(PrinterFailure::kSetting, t.setting);
}

int XPrinter::OpenCommand(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return Fail(PrinterFailure::kNotStarted, argv.front());
    // What the command says on its standard error is kept for the message; a file, not a pipe,
    // so that a command writing much there never waits for us.
    mChildErrors = std::tmpfile();
    // A command that ends before reading the whole job must not end this program: writes then
    // fail (the stream turns bad) instead of raising SIGPIPE. The command itself gets the
    // default disposition back.
    struct sigaction old {};
    if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    if (mChildErrors != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fileno(mChildErrors), 2);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[0]);
    if (rc != 0) {
        close(fds[1]);
        return Fail(PrinterFailure::kNotStarted, argv.front());
    }
    FILE* f = fdopen(fds[1], "wb");
    if (f == nullptr) {
        close(fds[1]);
        waitpid(pid, nullptr, 0);
        return Fail(PrinterFailure::kNotStarted, argv.front());
    }
    mChild = pid;
    return Attach(f);
}

namespace {

// The first line of what a command wrote on its standard error (at most 120 characters).
std::string FirstLine(FILE* f) {
    std::string line;
    if (f == nullptr || std::fseek(f, 0, SEEK_SET) != 0)
        return line;
    for (int c = std::fgetc(f); c != EOF && c != '\n' && line.size() < 120; c = std::fgetc(f))
        line.push_back(static_cast<char>(c));
    return line;
}

}  // namespace

int XPrinter::Close() {
    const bool open = file_ != nullptr, written = good();
    int result = KTextFile::Close();
    if (open && (!written || result != 0) && mError.failure == PrinterFailure::kNone) {
        mError.failure = PrinterFailure::kNotWritten;
        mError.what = mTarget;
    }
    if (mChild > 0) {
        int status = 0;
        pid_t done;
        do {
            done = waitpid(mChild, &status, 0);
        } while (done < 0 && errno == EINTR);
        mChild = -1;
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result = -1;
            mError.failure = PrinterFailure::kCommandFailed;
            mError.what = mTarget;
            mError.status = done >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            mError.said = FirstLine(mChildErrors);
        }
    }
    if (mChildErrors != nullptr) {
        std::fclose(mChildErrors);
        mChildErrors = nullptr;
    }
    return result;
}
