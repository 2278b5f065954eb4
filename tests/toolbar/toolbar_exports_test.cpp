// libtoolbar.so as it ships: exactly the 21 exports of the committed list, nothing needed
// but the layer and the C and C++ run times, and the test host loading it through the
// layer's LoadLibrary (LIBMAIN at load, WEP at unload: the balloon font is gone after it)
// and getting the buttons' commands.
#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/toolbar/toolbar_test_util.h"

namespace {

// What a command line prints on its standard output, and its exit status.
struct Output {
    std::string text;
    int status = -1;
};

Output Capture(const std::string& command) {
    Output out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.text.append(buf, n);
    int status = pclose(p);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty())
            lines.push_back(l);
    }
    return lines;
}

std::string Host(const std::string& args) {
    return "TAX_TOOLKIT=headless " + usertest::Quote(TAX_TOOLBAR_HOST) + " --library " +
           usertest::Quote(TAX_TOOLBAR_SO) + " " + args;
}

TEST(toolbar_SharedLibrary, ExportsExactlyTheCommittedNames) {
    Output nm = Capture("nm -D --defined-only " + usertest::Quote(TAX_TOOLBAR_SO));
    ASSERT_EQ(nm.status, 0);
    std::vector<std::string> names;
    for (const std::string& line : Lines(nm.text)) {
        std::stringstream in(line);
        std::string address, kind, name;
        in >> address >> kind >> name;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    usertest::Bytes list = testsupport::ReadBytes(TAX_TEST_DATA "/exports.txt");
    std::string committed(list.begin(), list.end());
    EXPECT_EQ(names, Lines(committed));
    EXPECT_EQ(names.size(), 21u);
}

TEST(toolbar_SharedLibrary, NeedsOnlyTheLayerAndTheRunTimes) {
    Output elf = Capture("readelf -d " + usertest::Quote(TAX_TOOLBAR_SO));
    ASSERT_EQ(elf.status, 0);
    const std::set<std::string> allowed = {"libtaxuser.so", "libstdc++.so.6", "libm.so.6",
                                           "libgcc_s.so.1", "libc.so.6",      "libasan.so.8",
                                           "libubsan.so.1"};
    int needed = 0;
    for (const std::string& line : Lines(elf.text)) {
        size_t at = line.find("Shared library: [");
        if (at == std::string::npos)
            continue;
        std::string lib = line.substr(at + 17, line.find(']', at) - at - 17);
        EXPECT_EQ(allowed.count(lib), 1u) << lib;
        ++needed;
    }
    EXPECT_GT(needed, 0);
    EXPECT_NE(elf.text.find("[libtaxuser.so]"), std::string::npos);
}

TEST(toolbar_SharedLibrary, TheHostLoadsItAndGetsTheCommands) {
    // Balloon after the delay, a click on 1001, a drag out of 1002, a click on 1003.
    Output out =
        Capture(Host("--steps 'move 14 14; wait 700; balloons; click 14 14; balloons; "
                     "move 37 14; down; move 37 100; up; click 66 14'"));
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(Lines(out.text),
              (std::vector<std::string>{"balloons 1", "WM_COMMAND 1001 0", "balloons 0",
                                        "WM_COMMAND 1003 0", "objects 1", "done"}));
}

TEST(toolbar_SharedLibrary, TheHostDestroysTheToolbarInsideItsCommand) {
    Output out =
        Capture(Host("--destroy-on 1002 --steps 'move 37 14; wait 700; click 37 14; wait 200; "
                     "balloons; click 37 14; click 66 14'"));
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(Lines(out.text),
              (std::vector<std::string>{"WM_COMMAND 1002 0", "balloons 0", "objects 1", "done"}));
    // A click that closes the program's window ends the host as well.
    out = Capture(Host("--quit-on 1004 --steps 'click 89 14; click 14 14'"));
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_EQ(Lines(out.text),
              (std::vector<std::string>{"WM_COMMAND 1004 0", "objects 1", "done"}));
    EXPECT_EQ(Capture(Host("--res /nonexistent.res")).status, 3);
    EXPECT_EQ(Capture("TAX_TOOLKIT=headless " + usertest::Quote(TAX_TOOLBAR_HOST) +
                      " --library nothere.so")
                  .status,
              3);
}

}  // namespace
