// The rescomp program: what it writes is what the source says, as its own lister, an
// independent Python lister and the kernel's directory reader all see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/rescomp/core/rcsource.h"
#include "tooltest.h"

namespace {

using tooltest::Quote;
using tooltest::ReadFile;
using tooltest::RunCommand;
using tooltest::TempDir;
using tooltest::WriteFile;

const std::string kRescomp = TAX_RESCOMP;
const std::string kPythonLister = std::string(TAX_TEST_DATA) + "/qzmres_list.py";

// Writes dir/a.rcs and compiles it into dir/<out>; the exit code and what was printed.
tooltest::RunResult CompileA(const TempDir& dir, const std::string& source,
                             const std::string& out = "a.rse", const std::string& extra = "") {
    WriteFile(dir / "a.rcs", source);
    return RunCommand(kRescomp + extra + " -o " + Quote(dir / out) + " " + Quote(dir / "a.rcs") +
                      " 2>&1");
}

const char* const kSource = R"(# a bit of everything
output list.rse
string 900 5 "Le fichier %s est introuvable.\n" "Veuillez réessayer."
string 1500 0 "Sendora"
record 500 12 {
    u16 3
    text "Provinces\n"
    u16 10 text "Québec\n"
    u16 -1 text "Autres\n"
    u16 0 text "\n"
}
file 300 1 "blob.bin"
string 900 6 ""
string 30011 65535 "last"
)";

TEST(tools_RescompProgram, ListingEqualsTheSourceRecords) {
    TempDir dir;
    WriteFile(dir / "list.rcs", kSource);
    WriteFile(dir / "blob.bin", std::string(1000, '\x5a'));

    const auto built = RunCommand(kRescomp + " -o " + Quote(dir / "list.rse") + " " +
                                  Quote(dir / "list.rcs") + " 2>&1");
    ASSERT_EQ(built.status, 0) << built.out;

    // What the source holds, compiled in process.
    rescomp::Compilation unit;
    std::string error;
    ASSERT_TRUE(rescomp::CompileSources({dir / "list.rcs"}, {}, unit, error)) << error;
    std::string expected;
    for (const auto& r : unit.records) {
        expected += std::to_string(r.type) + " " + std::to_string(r.id) + " " +
                    std::to_string(r.bytes.size()) + "\n";
    }
    EXPECT_EQ(expected, "900 5 50\n1500 0 7\n500 12 33\n300 1 1000\n900 6 0\n30011 65535 4\n");

    const auto listed = RunCommand(kRescomp + " --list " + Quote(dir / "list.rse"));
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, expected);

    const auto oracle =
        RunCommand("/usr/bin/python3 " + Quote(kPythonLister) + " " + Quote(dir / "list.rse"));
    EXPECT_EQ(oracle.status, 0);
    EXPECT_EQ(oracle.out, expected);

    // The records' bytes are where the directory says.
    const std::string file = ReadFile(dir / "list.rse");
    EXPECT_EQ(file.substr(0, 6), "QZMRES");
    EXPECT_NE(file.find(unit.records[2].bytes), std::string::npos);
    EXPECT_EQ(file.substr(file.find("Le fichier"), 50), unit.records[0].bytes);
}

TEST(tools_RescompProgram, FailedCompilationLeavesTheOldFileAndNamesThePlace) {
    TempDir dir;
    ASSERT_EQ(CompileA(dir, "output a.rse\nstring 900 1 \"ok\"\n").status, 0);
    const std::string before = ReadFile(dir / "a.rse");

    const auto r = CompileA(dir, "output a.rse\nstring 900 1 \"ok\"\nstring 900 1 \"twice\"\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("a.rcs:3: error: record (900, 1) is already defined"), std::string::npos)
        << r.out;
    EXPECT_EQ(ReadFile(dir / "a.rse"), before);

    // The output's name must be the one the sources give.
    EXPECT_EQ(CompileA(dir, "output a.rse\n", "b.rse").status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.rse"));
}

TEST(tools_RescompProgram, DependencyFileListsEveryInput) {
    TempDir dir;
    WriteFile(dir / "part.rci", "file 300 1 \"pic.bin\"\n");
    WriteFile(dir / "pic.bin", "P");
    ASSERT_EQ(
        CompileA(dir, "output a.rse\ninclude \"part.rci\"\n", "a.rse", " -M " + Quote(dir / "a.d"))
            .status,
        0);
    const std::string dep = ReadFile(dir / "a.d");
    EXPECT_EQ(dep, (dir / "a.rse") + ": " + (dir / "a.rcs") + " " + (dir / "part.rci") + " " +
                       (dir / "pic.bin") + "\n");
}

TEST(tools_RescompProgram, ListerRefusesDamagedFiles) {
    TempDir dir;
    ASSERT_EQ(CompileA(dir, "output a.rse\nstring 900 1 \"hello\"\n").status, 0);
    const std::string good = ReadFile(dir / "a.rse");
    const size_t dirOffset = 36 + 5;  // header, then the one record

    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string pastEnd = good;
    pastEnd[dirOffset + 2 + 8] = 100;  // the entry's size: 100 bytes from offset 36
    std::string cutDirectory = good.substr(0, good.size() - 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    for (const Case& c : {Case{"magic", badMagic, "not a resource file"},
                          Case{"past", pastEnd, "record (900, 1) lies outside the file"},
                          Case{"cut", cutDirectory, "the directory lies outside the file"},
                          Case{"empty", "", "not a resource file"}}) {
        WriteFile(dir / c.name, c.bytes);
        const auto r = RunCommand(kRescomp + " --list " + Quote(dir / c.name) + " 2>&1");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
}

}  // namespace
