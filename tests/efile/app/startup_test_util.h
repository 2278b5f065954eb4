// Helpers of the start-up tests: a private workspace laid out as the program expects it
// (the shared INI files one directory above the working directory, efile.ini and a resource
// file in it), and headless runs of the program's main with an idle script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "efile/app/startup.h"
#include "gui_util/xdialog.h"
#include "kernel/kappoptions.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "tests/kernel/kernel_test_util.h"

namespace startuptest {

inline std::string Rescomp() {
    return std::string(TAX_BINARY_DIR) + "/tools/rescomp/rescomp";
}

// <tmp>/Q7K_SYS.ini, <tmp>/Q7K_USR.ini, <tmp>/temp/ and the working directory <tmp>/work/.
class WorkspaceTest : public testing::Test {
protected:
    WorkspaceTest() {
        std::filesystem::create_directories(Root("work"));
        std::filesystem::create_directories(Root("temp"));
        WriteRoot("Q7K_SYS.ini", "[Path]\r\nTempFiles=" + Root("temp") + "\r\n");
        UseFrench(false);
        WriteWork("efile.ini", "[Path]\r\nResources=res\\\r\n[Resources]\r\n0=test.rse\r\n");
        std::filesystem::create_directories(Work("res"));
        cwd_ = std::make_unique<testsupport::CwdGuard>(Work(""));
        tk::headless::Reset();
        ResetAppOptions();
        gbUseFrench = false;
    }
    ~WorkspaceTest() override {
        tk::headless::Reset();
        FreeResourceFiles();
        KSetReporter(nullptr);
        ResetAppOptions();
        gbUseFrench = false;
    }

    std::string Root(const std::string& name) const { return dir_ / name; }
    std::string Work(const std::string& name) const { return dir_ / ("work/" + name); }
    void WriteRoot(const std::string& name, const std::string& text) {
        ASSERT_TRUE(testsupport::WriteFile(Root(name), text)) << name;
    }
    void WriteWork(const std::string& name, const std::string& text) {
        ASSERT_TRUE(testsupport::WriteFile(Work(name), text)) << name;
    }
    void UseFrench(bool french) {
        WriteRoot("Q7K_USR.ini",
                  std::string("[Application]\r\nUse_French=") + (french ? "1" : "0") + "\r\n");
    }

    // Compiles the English resource file res/test.rse and its French twin res/test.rsf:
    // titles, the message-box captions, the help messages and the transmission mode word.
    void WriteResources(int transmissionMode = 0) {
        const std::string common =
            "string 900 1 \"OK\"\nstring 900 2 \"Cancel\"\nstring 900 3 \"Yes\"\n"
            "string 900 4 \"No\"\nstring 900 30290 \"missing page %s\"\n"
            "string 900 30291 \"no viewer for %s\"\nrecord 30010 300 { u16 " +
            std::to_string(transmissionMode) + " }\n";
        Compile("test.rse", "string 1500 0 \"Test title\"\n" + common);
        Compile("test.rsf", "string 1500 0 \"Titre d'essai\"\n" + common);
    }

    // Runs the program's main with the steps as its idle script; the application ends when
    // they are used up (or when a step ends it).
    int Run(std::vector<std::function<void()>> steps) {
        for (auto& step : steps)
            tk::headless::OnIdle(std::move(step));
        char name[] = "sendora";
        char* argv[] = {name, nullptr};
        return SendoraMain(1, argv);
    }

private:
    void Compile(const std::string& name, const std::string& source) {
        const std::string src = Work("res/" + name + ".rcs");
        ASSERT_TRUE(testsupport::WriteFile(src, "output " + name + "\n" + source));
        int status = 0;
        const std::string out = ktest::RunCommand(
            Rescomp() + " -o " + Work("res/" + name) + " " + src + " 2>&1", &status);
        ASSERT_EQ(status, 0) << out;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::CwdGuard> cwd_;
};

}  // namespace startuptest
