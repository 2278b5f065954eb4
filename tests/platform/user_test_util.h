// Helpers of the USER/GDI layer's tests and the toolbar's: outside programs (ImageMagick,
// windres) and pixel maps written as text; temporary folders and files come from
// tests/support.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/toolkit/tktypes.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace usertest {

using testsupport::Bytes;

// The first of the paths that is an executable file, or "".
inline std::string FindProgram(const std::vector<std::string>& candidates) {
    for (const std::string& p : candidates) {
        if (access(p.c_str(), X_OK) == 0)
            return p;
    }
    return "";
}

// ImageMagick's own convert (not a wrapper found earlier on PATH).
inline std::string ImageMagick() {
    return FindProgram({"/usr/bin/convert-im6.q16", "/usr/bin/convert"});
}
inline std::string Windres() {
    return FindProgram({"/usr/bin/x86_64-w64-mingw32-windres"});
}

// Runs a shell command line made of quoted paths from this test; true when it exits 0.
inline bool Run(const std::string& command) {
    int status = std::system((command + " > /dev/null 2>&1").c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// An image from rows of characters through a legend (all rows the same length).
struct CharImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<tk::Color> pixels;
};

inline CharImage FromRows(const std::vector<std::string>& rows,
                          const std::map<char, tk::Color>& legend) {
    CharImage img;
    img.height = static_cast<int32_t>(rows.size());
    img.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    for (const std::string& r : rows) {
        for (char c : r)
            img.pixels.push_back(legend.at(c));
    }
    return img;
}

}  // namespace usertest
