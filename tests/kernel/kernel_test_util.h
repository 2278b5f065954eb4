// Helpers shared by the kernel's tests: whether a file exists, the open descriptors, a guard
// that puts the program profile back and running a command; with the shared fixtures of
// tests/support (temporary folders, whole-file bytes, working folders).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/kprofile.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/workdir.h"

namespace ktest {

// The device of a file or folder (0 when it cannot be told): tells two file systems apart.
inline dev_t DeviceOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

inline bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// Number of open descriptors of this process.
inline int OpenDescriptors() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

class ProfileGuard {
public:
    explicit ProfileGuard(KProgram p) : saved_(GetKernelProgram()) { SetKernelProgram(p); }
    ~ProfileGuard() { SetKernelProgram(saved_); }

private:
    KProgram saved_;
};

// Runs a command and gives its standard output; *status gets the exit status.
inline std::string RunCommand(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    if (status)
        *status = st;
    return out;
}

}  // namespace ktest
