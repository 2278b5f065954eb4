// Helpers for the tools' tests: the shared fixtures (a private temporary folder per test,
// whole-file reads and writes), and running a command to capture what it prints.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace tooltest {

using testsupport::TempDir;

inline void WriteFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(testsupport::WriteFile(path, bytes)) << path;
}

using testsupport::ReadFile;

struct RunResult {
    int status = -1;  // the exit code, or -1 when the command did not end normally
    std::string out;  // what it wrote to its standard output
};

// Runs a shell command line built by the test from its own paths.
inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.out.append(buf, n);
    }
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A path quoted for the shell.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

}  // namespace tooltest
