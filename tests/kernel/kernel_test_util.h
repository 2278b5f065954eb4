// Helpers shared by the kernel's tests: a private temporary directory per test, whole-file
// reads and writes, and a guard that puts the program profile back.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/kprofile.h"

namespace ktest {

class TempDir {
public:
    explicit TempDir(const char* base = "/tmp") {
        std::string tmpl = std::string(base) + "/kernel_XXXXXX";
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadAll(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

inline bool WriteAll(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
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

}  // namespace ktest

namespace ktest {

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

// Makes dir the working directory for the guard's lifetime (the default INI files are found
// relative to it).
class CwdGuard {
public:
    explicit CwdGuard(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CwdGuard() { std::filesystem::current_path(saved_); }

private:
    std::filesystem::path saved_;
};

}  // namespace ktest
