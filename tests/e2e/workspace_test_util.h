// The fixture of the whole-program tests: a private copy of the sample workspace (ws/ in a
// temporary folder) whose efile/ folder is the working folder, with the program's
// process-wide state (profile, toolkit, options, reporter, resource files, table folder)
// fresh at the start and put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "efile/tables/tables.h"
#include "gui_util/xdialog.h"
#include "kernel/kappoptions.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "platform/toolkit/headless.h"
#include "tests/support/tempdir.h"
#include "tests/support/workdir.h"

namespace e2etest {

class SampleWorkspaceTest : public testing::Test {
protected:
    SampleWorkspaceTest() {
        std::filesystem::copy(std::string(TAX_BINARY_DIR) + "/samples/workspace", dir_ / "ws",
                              std::filesystem::copy_options::recursive);
        cwd_.emplace(Work(""));
        SetKernelProgram(KProgram::Sendora);
        tk::headless::Reset();
        ResetAppOptions();
        gbUseFrench = false;
    }
    ~SampleWorkspaceTest() override {
        tk::headless::Reset();
        FreeResourceFiles();
        KSetReporter(nullptr);
        ResetAppOptions();
        ResetTableDirectory();
    }

    // A file of the workspace's efile/ folder.
    std::string Work(const std::string& name) const { return dir_ / ("ws/efile/" + name); }

    testsupport::TempDir dir_;  // the workspace is dir_/ws

private:
    std::optional<testsupport::CwdGuard> cwd_;  // entered once the workspace is there
};

}  // namespace e2etest
