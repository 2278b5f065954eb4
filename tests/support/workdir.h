// Working folders for tests. CwdGuard makes a folder the process's working folder for its
// lifetime and then puts the old one back; WorkDirTest is the fixture of the tests that run
// in a fresh temporary folder of their own as the working folder (the programs find their
// INI and exchange files relative to it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/tempdir.h"

namespace testsupport {

class CwdGuard {
public:
    explicit CwdGuard(const std::string& dir);
    ~CwdGuard();
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    std::filesystem::path saved_;
};

class WorkDirTest : public testing::Test {
protected:
    WorkDirTest() : cwd_(dir_.path()) {}

    // The path of `name` in the working folder.
    std::string Path(const std::string& name) const { return dir_ / name; }
    // Writes the file (a test failure when it cannot be written).
    void Write(const std::string& name, std::string_view bytes);
    std::string Read(const std::string& name) const;

    TempDir dir_;
    CwdGuard cwd_;
};

}  // namespace testsupport
