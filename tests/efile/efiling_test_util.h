// Helpers of the e-filing tests: a private working directory per test (efile.ini and the
// exchange files are found there), the program's resource files or resource files compiled
// from a source text, and whole-file reads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "tests/kernel/kernel_test_util.h"
#include "tests/support/workdir.h"

namespace efiletest {

// The product's resource files as the build made them.
inline std::string BuiltResource(const char* name) {
    return std::string(TAX_BINARY_DIR) + "/resources/" + name;
}

inline std::string Rescomp() {
    return std::string(TAX_BINARY_DIR) + "/tools/rescomp/rescomp";
}

// Runs the test in a fresh temporary working directory; the resource files it opened are
// let go at the end.
class WorkDirTest : public testsupport::WorkDirTest {
protected:
    ~WorkDirTest() override { FreeResourceFiles(); }

    // efile.ini with these lines (each ended by CR LF).
    void WriteEfileIni(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* l : lines)
            text += std::string(l) + "\r\n";
        Write("efile.ini", text);
    }

    // A copy of the built English resource file (with `french`, its French twin) as the
    // program's only resource file.
    void UseProductResources(bool french = false) {
        const char* name = french ? "efile.rsf" : "efile.rse";
        std::filesystem::copy_file(BuiltResource(name), Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        SetResourceFiles(dir_.path() + "/", {name}, "efile.ini");
    }

    // A resource file compiled from source text as the program's only resource file.
    void UseResourceSource(const std::string& source) {
        Write("test.rcs", "output test.rse\n" + source);
        int status = 0;
        const std::string out = ktest::RunCommand(
            Rescomp() + " -o " + Path("test.rse") + " " + Path("test.rcs") + " 2>&1", &status);
        ASSERT_EQ(status, 0) << out;
        SetResourceFiles(dir_.path() + "/", {"test.rse"}, "efile.ini");
    }

    KRecordingReporter reporter_;
};

}  // namespace efiletest
