// The resource compiler's source language: what each statement stores, and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/rescomp/core/rcsource.h"
#include "tooltest.h"

namespace {

using rescomp::Compilation;
using rescomp::CompileSources;
using rescomp::CompileText;
using tooltest::TempDir;

struct Expected {
    uint16_t type;
    uint16_t id;
    std::string bytes;
};

void ExpectRecords(const Compilation& unit, const std::vector<Expected>& want) {
    ASSERT_EQ(unit.records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(unit.records[i].type, want[i].type) << i;
        EXPECT_EQ(unit.records[i].id, want[i].id) << i;
        EXPECT_EQ(unit.records[i].bytes, want[i].bytes) << i;
    }
}

TEST(tools_RescompCompile, StoresWhatEachStatementSays) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<Expected> records;
    };
    const std::vector<Case> cases = {
        {"adjacent strings join, no terminator",
         "output x.rse\nstring 900 5 \"ab\"\n   \"cd\"  # comment \"not a string\"\n",
         {{900, 5, "abcd"}}},
        {"escapes",
         "output x.rse\nstring 1200 7 \"a\\nb\\r\\t\\\\\\\"\\x01\\x00\\xff\"",
         {{1200, 7, std::string("a\nb\r\t\\\"\x01\x00\xff", 10)}}},
        {"French letters in code page 850",
         "output x.rsf\nstring 900 1 \"éèàçÉôêëïûù«»\"",
         {{900, 1, "\x82\x8A\x85\x87\x90\x93\x88\x89\x8B\x96\x97\xAE\xAF"}}},
        {"numbers little-endian, negatives in two's complement",
         "output x.rse\nrecord 500 3 { u16 3 0x1234 -1 u8 255 -128 u32 0x01020304 -2 }",
         {{500, 3,
           std::string("\x03\x00\x34\x12\xff\xff\xff\x80\x04\x03\x02\x01\xfe\xff\xff\xff", 16)}}},
        {"a choice list made item by item",
         "output x.rse\nrecord 500 9 {\n u16 3\n text \"Title\\n\"\n u16 12 text \"Twelve\\n\"\n"
         " u16 -1 text \"Head\\n\"\n u16 0 text \"\\n\"\n}\n",
         {{500, 9, std::string("\x03\x00Title\n\x0c\x00Twelve\n\xff\xffHead\n\x00\x00\n", 27)}}},
        {"bytes and zeros",
         "output x.rse\nrecord 700 1 { bytes 00ff 0a zeros 3 text \"z\" }",
         {{700, 1, std::string("\x00\xff\x0a\x00\x00\x00z", 7)}}},
        {"records keep source order; type 65534 and id 65535 are allowed",
         "output x.rse\nstring 900 2 \"b\"\nstring 900 1 \"a\"\nstring 65534 65535 \"c\"\n"
         "record 1 0 { }",
         {{900, 2, "b"}, {900, 1, "a"}, {65534, 65535, "c"}, {1, 0, ""}}},
    };
    for (const auto& c : cases) {
        Compilation unit;
        std::string error;
        ASSERT_TRUE(CompileText("t.rcs", c.source, {}, unit, error)) << c.what << ": " << error;
        ExpectRecords(unit, c.records);
    }
}

TEST(tools_RescompCompile, RefusesBadSourcesWithThePlace) {
    struct Case {
        std::string source;
        std::string message;  // a part of the error
    };
    const std::vector<Case> cases = {
        {"string 900 1 \"a\"", "t.rcs: error: no output line"},
        {"output x.rse\nstring 900 1 \"a\"\nstring 900 1 \"b\"",
         "t.rcs:3: error: record (900, 1) is already defined at t.rcs:2"},
        {"output x.rse\nstring 65535 1 \"a\"", "t.rcs:2: error: the record type"},
        {"output x.rse\nstring 900 65536 \"a\"", "t.rcs:2: error: the record id"},
        {"output x.rse\nstring 900 -1 \"a\"", "the record id"},
        {"output x.rse\nstring 900 1 \"abc\n\"", "t.rcs:2: error: string not closed"},
        {"output x.rse\nstring 900 1 \"price 5 €\"",
         "code page 850 lacks (shown as '?'): price 5 ?"},
        {"output x.rse\nstring 900 1 \"\xC3\"", "is not UTF-8"},
        {"output x.rse\nstring 900 1 \"\xC0\xA9\"", "is not UTF-8"},
        {"output x.rse\nstring 900 1 \"a\\q\"", "unknown escape \\q"},
        {"output x.rse\nstring 900 1 \"\\x4\"", "\\x needs two hexadecimal digits"},
        {"output x.rse\nstring 900 1 \"a\x01\"", "control character"},
        {"output x.rse\nstring 900 1", "a quoted text is needed"},
        {"output x.rse\noutput y.rse", "t.rcs:2: error: output y.rse differs from x.rse"},
        {"output ../x.rse", "bare file name"},
        {"output x.rse\nrecord 500 1 { u8 256 }", "u8 must be a number from -128 to 255"},
        {"output x.rse\nrecord 500 1 { u16 text \"a\" }", "u16 needs at least one number"},
        {"output x.rse\nrecord 500 1 { bytes abc }", "pairs of hexadecimal digits"},
        {"output x.rse\nrecord 500 1 { u8 1", "record not closed"},
        {"output x.rse\nrecord 500 1 { frob 1 }", "unknown item 'frob'"},
        {"output x.rse\nstrin 900 1 \"a\"", "t.rcs:2: error: unknown statement 'strin'"},
        {"output x.rse\nfile 300 1 \"no-such-file.bin\"", "file not found: no-such-file.bin"},
        {"output x.rse\ninclude \"no-such.rci\"", "file not found: no-such.rci"},
        {"output x.rse\n\"loose\"", "must begin with a keyword"},
    };
    for (const auto& c : cases) {
        Compilation unit;
        std::string error;
        EXPECT_FALSE(CompileText("t.rcs", c.source, {}, unit, error)) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.source << "\n  gave: " << error << "\n  want: " << c.message;
    }
}

// Several sources may fill one resource file; includes and binary records are found beside
// the file that names them, then in the include folders.
TEST(tools_RescompCompile, JoinsSourcesIncludesAndFiles) {
    TempDir dir;
    std::filesystem::create_directories(dir / "sub");
    std::filesystem::create_directories(dir / "extra");
    tooltest::WriteFile(dir / "a.rcs",
                        "output m.rse\nstring 900 1 \"one\"\ninclude \"sub/b.rci\"\n");
    tooltest::WriteFile(dir / "sub/b.rci",
                        "string 900 2 \"two\"\nfile 300 1 \"img.bin\"\n"
                        "record 700 1 { u8 7 file \"lay.bin\" }\n");
    tooltest::WriteFile(dir / "sub/img.bin", std::string("\x00\x01\x02", 3));
    tooltest::WriteFile(dir / "extra/lay.bin", "L");
    tooltest::WriteFile(dir / "c.rcs", "output m.rse\nstring 900 3 \"three\"\n");

    Compilation unit;
    std::string error;
    ASSERT_TRUE(CompileSources({dir / "a.rcs", dir / "c.rcs"}, {dir / "extra"}, unit, error))
        << error;
    EXPECT_EQ(unit.output, "m.rse");
    ExpectRecords(unit, {{900, 1, "one"},
                         {900, 2, "two"},
                         {300, 1, std::string("\x00\x01\x02", 3)},
                         {700, 1, "\x07L"},
                         {900, 3, "three"}});
    EXPECT_EQ(unit.inputs.size(), 5u);  // a, b, img, lay, c

    // The same id in two sources of one file is refused, naming both.
    tooltest::WriteFile(dir / "d.rcs", "output m.rse\n\nstring 900 2 \"again\"\n");
    EXPECT_FALSE(CompileSources({dir / "a.rcs", dir / "d.rcs"}, {dir / "extra"}, unit, error));
    EXPECT_NE(error.find("d.rcs:3: error: record (900, 2) is already defined at"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("b.rci:1"), std::string::npos) << error;

    // Sources that name different resource files cannot be compiled together.
    tooltest::WriteFile(dir / "e.rcs", "output n.rse\n");
    EXPECT_FALSE(CompileSources({dir / "c.rcs", dir / "e.rcs"}, {}, unit, error));
    EXPECT_NE(error.find("differs"), std::string::npos) << error;

    // An include cycle ends with an error instead of running away.
    tooltest::WriteFile(dir / "loop.rci", "include \"loop.rci\"\n");
    tooltest::WriteFile(dir / "f.rcs", "output m.rse\ninclude \"loop.rci\"\n");
    EXPECT_FALSE(CompileSources({dir / "f.rcs"}, {}, unit, error));
    EXPECT_NE(error.find("too deep"), std::string::npos) << error;
}

}  // namespace
