// Set-up shared by the picker tests: the picker dialogs registered, a tree of files under the
// test's folder, the program's current directory put back afterwards, and client documents
// written with the document header writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "gui_test_util.h"
#include "gui_util/xfiledialogids.h"
#include "kernel/kdirectory.h"
#include "kernel/kfile.h"
#include "main/docheader.h"
#include "resources/dialogs/pickers.h"
#include "tests/support/filebytes.h"

namespace pickertest {

class FileDialogTest : public guitest::GuiTest {
protected:
    FileDialogTest() {
        KGetCurrentDirectory(&savedDir_);
        KSetCurrentDirectory(KDirectory{dir_});
        resources::RegisterPickerDialogs();
    }
    ~FileDialogTest() override { KSetCurrentDirectory(savedDir_); }

    // Makes the file (and its folders) under the test's folder; relative to it.
    std::string MakeFile(const std::string& rel, const std::string& bytes = "x") {
        const std::filesystem::path p = std::filesystem::path(dir_) / rel;
        std::filesystem::create_directories(p.parent_path());
        EXPECT_TRUE(testsupport::WriteFile(p.string(), bytes)) << p;
        return p.string();
    }
    std::string MakeDir(const std::string& rel) {
        const std::filesystem::path p = std::filesystem::path(dir_) / rel;
        std::filesystem::create_directories(p);
        return p.string();
    }

    KDirectory savedDir_;
};

struct DocFields {
    const char* name = "";
    const char* name2 = "";
    uint32_t sin = 0;
    uint8_t status[4] = {0, 1, 0, 1};
};

// A client document of year 1995, version 105, with only a header and no sections.
inline bool WriteDocHeaderOnly(const std::string& path, const DocFields& f) {
    KDocHeader h;
    h.bFlag0 = 1;
    h.wYear = DOC_YEAR;
    h.wVersion = DOC_VERSION_WRITTEN;
    std::strncpy(h.szName, f.name, sizeof h.szName - 1);
    std::strncpy(h.szName2, f.name2, sizeof h.szName2 - 1);
    h.dwSin = f.sin;
    std::strncpy(h.szFormatFile, "final.fmt", sizeof h.szFormatFile - 1);
    h.bStatus0 = f.status[0];
    h.bFederalStatus = f.status[1];
    h.bQuebecStatus = f.status[2];
    h.bSendStatus = f.status[3];
    KFile file(path.c_str(), KVios::out);
    if (!WriteDocMagic(file) || !WriteDocHeader(file, h, false))
        return false;
    const uint16_t sections = 0;
    file.WriteWord(&sections);
    const bool ok = file.good();
    file.Close();
    return ok;
}

}  // namespace pickertest
