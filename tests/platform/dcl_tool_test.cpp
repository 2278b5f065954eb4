// The dcl command-line tool: round trip, and a failure that leaves the target as it was.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "dcl_test_support.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

using dcltest::Bytes;

namespace {

class platform_DclTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.ok()); }

    std::string Path(const std::string& name) const { return dir_ / name; }

    // Runs the tool with the arguments (already quoted) and returns its exit status.
    int Run(const std::string& args) const {
        // The tool's stderr goes to a file in the test's folder, written anew by each run; a test
        // can read it afterwards, and it counts as one of the folder's files.
        const std::string command = std::string("'") + TAX_BINARY_DIR + "/tools/dcl/dcl' " + args +
                                    " 2>'" + Path("stderr") + "'";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not an exit code; -1 stands for a shell that did not
        // exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A failed ASSERT leaves only this helper; the calling test goes on.
    static void Write(const std::string& path, const Bytes& data) {
        ASSERT_TRUE(testsupport::WriteBytes(path, data)) << path;
    }
    static Bytes Read(const std::string& path) { return testsupport::ReadBytes(path); }

    testsupport::TempDir dir_;
};

TEST_F(platform_DclTool, ImplodesAndExplodesFiles) {
    const Bytes text = dcltest::Text(100000, 21);
    Write(Path("in.txt"), text);
    // The packed and unpacked files are overwritten in each round, and explode gets no options: it
    // must do without knowing how the data was packed.
    for (const char* options : {"", "--ascii", "--dict 1024", "--ascii --dict 2048"}) {
        SCOPED_TRACE(options);
        ASSERT_EQ(Run(std::string("implode ") + options + " '" + Path("in.txt") + "' '" +
                      Path("packed") + "'"),
                  0);
        const Bytes packed = Read(Path("packed"));
        ASSERT_GE(packed.size(), 4u);
        EXPECT_LT(packed.size(), text.size() / 2);
        ASSERT_EQ(Run("explode '" + Path("packed") + "' '" + Path("out.txt") + "'"), 0);
        EXPECT_TRUE(Read(Path("out.txt")) == text);
    }
}

TEST_F(platform_DclTool, FailuresLeaveTheTargetAlone) {
    const Bytes old = {'o', 'l', 'd'};
    Write(Path("target"), old);
    Bytes packed = dcltest::Implode(dcltest::Text(5000, 22), dcl::kBinary, 4096);
    // Half a stream: explode can begin to decode and fails only when the input runs out, which is
    // when a tool writing straight to the target would have spoiled it.
    packed.resize(packed.size() / 2);
    Write(Path("cut"), packed);
    EXPECT_EQ(Run("explode '" + Path("cut") + "' '" + Path("target") + "'"), 1);
    // The string is built from pointer and length because the bytes have no closing zero; both
    // temporaries live until the whole expression is done.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(Read(Path("stderr")).data()),
                          Read(Path("stderr")).size())
                  .find("unexpected end"),
              std::string::npos);
    EXPECT_TRUE(Read(Path("target")) == old);
    EXPECT_EQ(Run("explode '" + Path("missing") + "' '" + Path("target") + "'"), 1);
    EXPECT_TRUE(Read(Path("target")) == old);
    // Nothing but the files made here remains in the folder.
    EXPECT_EQ(Run("implode --dict 333 a b"), 2);
    // Status 2 is for a command line the tool does not accept, 1 for work that failed.
    EXPECT_EQ(Run("squeeze a b"), 2);
    // The three are target, cut and stderr; a temporary file left by a failed run would make four.
    EXPECT_EQ(std::system(("test $(ls '" + dir_.path() + "' | wc -l) -eq 3").c_str()), 0);
}

}  // namespace
