// Set-up of the batch picker tests: a working directory of their own with efile.ini and the
// product's resource files, a fresh headless toolkit, the program's current directory put
// back afterwards, client documents from descriptions, and a runner that answers the
// picker's dialog with a script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui_util/xdialog.h"
#include "gui_util/xfiledialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "kernel/kdirectory.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/efiling_test_util.h"
#include "tools/fixtures/docfile.h"

namespace pickertest {

using Strings = std::vector<std::string>;

class PickerTest : public efiletest::WorkDirTest {
protected:
    PickerTest() {
        tk::headless::Reset();
        gbUseFrench = false;
        KGetCurrentDirectory(&savedDir_);
        KSetCurrentDirectory(KDirectory{dir_.path()});
        UseProductResources();
    }
    ~PickerTest() override {
        tk::headless::Reset();
        gbUseFrench = false;
        KSetCurrentDirectory(savedDir_);
    }

    std::string MakeDir(const std::string& rel) {
        std::filesystem::create_directories(Path(rel));
        return Path(rel);
    }

    // A client document: its status bytes (0, Federal, Quebec, Send) and the description of its
    // forms, under rel.
    std::string Doc(const std::string& rel, const std::string& status, const std::string& forms,
                    const std::string& header = {}) {
        std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
        const std::string text =
            "name \"DOC " + rel + "\"\nstatus " + status + "\n" + header + forms;
        std::string err;
        EXPECT_TRUE(fixtures::WriteDocFromDescription(text, Path(rel), &err)) << err;
        return Path(rel);
    }
    // A Federal document whose form 6 holds the batch key text (element 3).
    std::string FederalDoc(const std::string& rel, const std::string& key,
                           const char* status = "0 1 0 0", const std::string& header = {}) {
        return Doc(rel, status, "form toaefs\n  copy 1\n    1 S \"ID\"\n    3 S \"" + key + "\"\n",
                   header);
    }
    // A Send document whose form 1 holds the batch key text (element 25).
    std::string SendDoc(const std::string& rel, const std::string& key,
                        const char* status = "0 0 0 1") {
        return Doc(rel, status, "form towsnd\n  copy 1\n    25 S \"" + key + "\"\n");
    }

    // Runs the picker with `script` as the user (the dialog of id `dialogId`); DoModal's result.
    int32_t Run(XFileDialog& picker, int32_t dialogId,
                std::function<void(XFileDialogDriver&)> script) {
        tk::headless::OnModal({dialogId, "", "", nullptr}, [script](tk::Window d) {
            XFileDialogDriver drive(d);
            script(drive);
        });
        return picker.DoModal();
    }

    static Strings ChosenOf(const XFileDialog& picker) {
        Strings out;
        if (picker.Chosen() != nullptr) {
            for (const auto& e : *picker.Chosen())
                out.push_back(e.text);
        }
        return out;
    }

    KDirectory savedDir_;
};

}  // namespace pickertest
