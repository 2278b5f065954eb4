// Shared set-up of the window utilities' tests: a fresh headless toolkit, a resource file
// of the test's own (written with the resource compiler's writer into a temporary folder)
// and a few test dialogs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui_util/xdialog.h"
#include "kernel/kresource.h"
#include "platform/toolkit/headless.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tools/rescomp/core/qzmreswriter.h"

namespace guitest {

// Dialog 9500: caption; static 10; OK 1; Cancel 2; No 4; buttons 3 and 5; edit 11.
inline const tk::ItemSpec kTestDialogItems[] = {
    {tk::WinType::kDialog, 9500, 0, 0, 200, 100, "Test", tk::kFlagCaption, 0, 0},
    {tk::WinType::kStatic, 10, 5, 5, 100, 10, "Label", 0, 0, 0},
    {tk::WinType::kPushButton, 1, 5, 60, 30, 14, "OK", tk::kFlagDefault, 0, 0},
    {tk::WinType::kPushButton, 2, 40, 60, 30, 14, "Cancel", 0, 0, 0},
    {tk::WinType::kPushButton, 4, 75, 60, 30, 14, "No", 0, 0, 0},
    {tk::WinType::kPushButton, 3, 110, 60, 30, 14, "Three", 0, 0, 0},
    {tk::WinType::kPushButton, 5, 145, 60, 30, 14, "Five", 0, 0, 0},
    {tk::WinType::kEdit, 11, 5, 20, 100, 12, "Edit", 0, 0, 0},
    {tk::WinType::kNone, 0, 0, 0, 0, 0, nullptr, 0, 0, 0},
};
inline const tk::ResourceSpec kTestDialog{tk::ResourceKind::kDialog, 9500, tk::Units::kDialogUnits,
                                          kTestDialogItems};

class GuiTest : public ::testing::Test {
protected:
    GuiTest() : dir_(tmp_.path()) {
        tk::headless::Reset();
        static const tk::ResourceSpec* const specs[] = {&kTestDialog};
        tk::RegisterResources(specs, 1);
        gbUseFrench = false;
    }
    ~GuiTest() override {
        FreeResourceFiles();
        tk::headless::Reset();
        gbUseFrench = false;
    }

    // The records of the test's resource file (texts in the DOS code page).
    void UseRecords(std::vector<rescomp::QzmresRecord> records) {
        std::vector<rescomp::QzmresRecord> all = {{1500, 0, "Sendora"},
                                                  {900, 1, "OK"},
                                                  {900, 2, "Cancel"},
                                                  {900, 3, "Yes"},
                                                  {900, 4, "No"}};
        all.insert(all.end(), records.begin(), records.end());
        std::string image;
        ASSERT_TRUE(rescomp::BuildQzmresImage(all, image));
        ASSERT_TRUE(testsupport::WriteFile(dir_ + "/test.rse", image));
        SetResourceFiles(dir_ + "/", {"test.rse"}, "EFile.ini");
    }

    testsupport::TempDir tmp_;
    std::string dir_;  // tmp_'s path
};

}  // namespace guitest
