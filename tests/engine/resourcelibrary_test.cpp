// Resource libraries: look-up by name and type, ResourceStream, the writer and reslib, and
// corrupt libraries.
#include "engine/resourcelibrary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/resourcestream.h"
#include "kernel/kbytes.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;
using test::Res;

// Reads a resource through the libraries open at that moment. A failed look-up gives "<missing>",
// so a test can tell it from a resource of zero bytes, which gives "".
std::string ReadWhole(const char* name, const char* type) {
    ResourceStream r;
    if (!r.OpenResource(name, type))
        return "<missing>";
    // The string gets its full length first because Read fills it in place. For an empty resource
    // this asks for 0 bytes and expects 0 back.
    std::string s(r.Size(), '\0');
    EXPECT_EQ(r.Read(s.data(), static_cast<uint32_t>(s.size())), s.size());
    return s;
}

TEST(engine_ResourceLibrary, ReadsTheHandWrittenGoldenLibrary) {
    test::TempDir dir;
    const Bytes golden = test::GoldenBlock("library.golden", "library");
    // 5 bytes of data (3 + 2), two directory entries of 20, two type entries of 8, an end mark of
    // 8 and the 4-byte offset of the type table: 5 + 40 + 16 + 8 + 4 = 73.
    ASSERT_EQ(golden.size(), 73u);
    test::WriteFile(dir / "GOLD.RES", golden);
    ASSERT_EQ(OpenResourceLibrary((dir / "GOLD.RES").c_str()), 1);
    EXPECT_EQ(ReadWhole("cells", "402 "), "XYZ");
    EXPECT_EQ(ReadWhole("DIAGN", "msg "), "HI");
    // Our writer lays the same resources out byte for byte as the hand-written file.
    ResourceLibraryWriter writer;
    writer.Add("cells", "402 ", test::Text("XYZ"));
    writer.Add("diagn", "MSG ", test::Text("HI"));
    EXPECT_EQ(writer.Image(), golden);
    // The 4 bytes after a name are not read.
    Bytes marked = golden;
    // The data takes bytes 0 to 4, so the first directory entry starts at 5. Its 8-byte name ends
    // at 12, the ignored bytes are 13 to 16, and the start offset follows at 17.
    for (int i = 13; i < 17; ++i)
        marked[static_cast<size_t>(i)] = 0xDE;
    test::WriteFile(dir / "MARK.RES", marked);
    // GOLD.RES must be closed first. It holds the same names and would answer the look-up before
    // MARK.RES, so the changed bytes would not be tested.
    CloseResourceLibraries();
    ASSERT_EQ(OpenResourceLibrary((dir / "MARK.RES").c_str()), 1);
    EXPECT_EQ(ReadWhole("cells", "402 "), "XYZ");
}

TEST(engine_ResourceLibrary, LookUpRules) {
    test::TempDir dir;
    const std::string first = test::WriteLibrary(
        dir, "FIRST.RES",
        {
            {"cells", "402 ", test::Text("first cells")},
            {"asset", "dbf ", test::Text("asset table")},
            {"FORMS", "DBF ", test::Text("forms table")},  // one type with "dbf "
            {"12345678", "402 ", test::Text("eight")},
            {"empty", "402 ", {}},
        });
    const std::string second =
        test::WriteLibrary(dir, "SECOND.RES",
                           {
                               {"cells", "402 ", test::Text("second cells")},
                               {"only2", "402 ", test::Text("in the second")},
                               {"forms", "dbf ", test::Text("second forms")},
                           });
    // The order of these two calls matters: "cells" and "forms" are in both libraries with
    // different texts, and the rows below expect those of FIRST.RES.
    ASSERT_EQ(OpenResourceLibrary(first.c_str()), 1);
    ASSERT_EQ(OpenResourceLibrary(second.c_str()), 1);
    const struct {
        const char* name;
        const char* type;
        const char* found;
    } rows[] =
        {
            {"cells", "402 ", "first cells"},  // the library opened first wins
            {"CELLS", "402 ", "first cells"},  // names without case
            {"only2", "402 ", "in the second"},
            {"asset", "DBF ", "asset table"},  // types without case
            {"FORMS", "dbf ", "forms table"},  // "dbf " and "DBF " are one type
            {"forms", "DbF ", "forms table"},
            {"cells", "402", "<missing>"},  // the blank is part of the type
            {"cells", "402  ", "<missing>"},
            {"12345678", "402 ", "eight"},  // a name of all 8 characters
            {"123456789", "402 ", "<missing>"},
            {"1234567", "402 ", "<missing>"},
            {"empty", "402 ", ""},
            {"nothing", "402 ", "<missing>"},
            {"cells", "RES ", "<missing>"},
        };
    // A row that fails does not stop the loop, so one run reports each broken rule with its name
    // and type.
    for (const auto& row : rows) {
        EXPECT_EQ(ReadWhole(row.name, row.type), row.found)
            << row.name << " of \"" << row.type << '"';
    }
}

TEST(engine_ResourceLibrary, OnlyTheFirstEntryOfATypeIsSearched) {
    test::TempDir dir;
    // Written by hand: two entries "dbf " and "DBF ", the second holding "forms".
    Bytes image = test::Text("AB");
    // Builds a directory entry of 20 bytes: the zero-padded name at 0, 4 unused bytes at 8, then
    // the start and end offsets of the data at 12 and 16. The end is exclusive, so (0, 1) is the
    // single byte "A".
    auto name = [](const char* n, uint32_t start, uint32_t end) {
        Bytes e(20, 0);
        memcpy(e.data(), n, strlen(n));
        PutLE32(e.data() + 12, start);
        PutLE32(e.data() + 16, end);
        return e;
    };
    image = test::Cat({image, name("asset", 0, 1), name("forms", 1, 2)});
    // Builds a type entry of 8 bytes: 4 characters and the offset of the type's directory. The
    // copy takes a fixed 4 bytes, not strlen, because the end mark has a type of four zeros.
    auto type = [](const char* t, uint32_t d) {
        Bytes e(8, 0);
        memcpy(e.data(), t, 4);
        PutLE32(e.data() + 4, d);
        return e;
    };
    // The data fills 0 to 2, the entry of "asset" 2 to 22 and that of "forms" 22 to 42, so the
    // type table starts at 42. A directory ends where the next type's begins; the end mark's 42
    // closes the second one, and the last four bytes locate the table.
    image =
        test::Cat({image, type("dbf ", 2), type("DBF ", 22), type("\0\0\0\0", 42), {42, 0, 0, 0}});
    test::WriteFile(dir / "TWO.RES", image);
    ASSERT_EQ(OpenResourceLibrary((dir / "TWO.RES").c_str()), 1);
    // "DBF " matches the entry "dbf " because case is ignored, and that entry comes first in the
    // table.
    EXPECT_EQ(ReadWhole("asset", "DBF "), "A");
    // The search stops at the first matching type even when the name is not in it, so "forms"
    // under the second entry stays out of reach.
    EXPECT_EQ(ReadWhole("forms", "DBF "), "<missing>");
}

TEST(engine_ResourceLibrary, EmptyLibrariesFindNothing) {
    test::TempDir dir;
    ResourceLibraryWriter none;
    test::WriteFile(dir / "NONE.RES", none.Image());  // only the end mark
    // 8 bytes of end mark and 4 bytes of type table offset, the smallest image the writer makes.
    ASSERT_EQ(none.Image().size(), 12u);
    ASSERT_EQ(OpenResourceLibrary((dir / "NONE.RES").c_str()), 1);
    EXPECT_EQ(ReadWhole("cells", "402 "), "<missing>");
    // A type whose directory offset equals the next one holds no name.
    Bytes image = {'4', '0', '2', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The table offset is 0, so the file begins with its type table. "402 " and the end mark both
    // give directory offset 0, which leaves 0 bytes, and so no entries, between them.
    test::WriteFile(dir / "TYPE.RES", image);
    ASSERT_EQ(OpenResourceLibrary((dir / "TYPE.RES").c_str()), 1);
    // NONE.RES is still open at the head of the list, and a library opened later is linked behind
    // it.
    ASSERT_NE(FirstResourceLibrary()->mpNext, nullptr);
    EXPECT_EQ(FirstResourceLibrary()->mpNext->mTypes.size(), 1u);
    EXPECT_TRUE(FirstResourceLibrary()->mpNext->mTypes[0].names.empty());
    EXPECT_EQ(OpenResourceLibrary((dir / "MISSING.RES").c_str()), 0);
    CloseResourceLibraries();
    EXPECT_EQ(FirstResourceLibrary(), nullptr);
}

TEST(engine_ResourceStream, ReadsStayInsideTheResource) {
    test::TempDir dir;
    // The neighbours are filled with other letters, so a read that ran over either edge of "sixty"
    // would show up in the buffer.
    const std::string lib = test::WriteLibrary(dir, "S.RES",
                                               {
                                                   {"before", "402 ", Bytes(40, 'b')},
                                                   {"sixty", "402 ", Bytes(60, 's')},
                                                   {"after", "402 ", Bytes(40, 'a')},
                                               });
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    ResourceStream r;
    ASSERT_NE(r.OpenResource("sixty", "402 "), 0);
    uint8_t buffer[100];
    // The request for 100 is cut to the 60 bytes that are left, and the return value is the number
    // really copied. At the end the next read gives 0.
    EXPECT_EQ(r.Read(buffer, 100), 60u);
    EXPECT_EQ(r.Read(buffer, 100), 0u);
    EXPECT_EQ(r.Tell(), 60);
    EXPECT_EQ(r.GetLength(), 60);
    EXPECT_EQ(r.Tell(), 60) << "GetLength leaves the position";
    // Counted from the end: 60 - 4 = 56, which leaves 4 bytes for the next read.
    EXPECT_EQ(r.Seek(-4, kSeekEnd), 56);
    EXPECT_EQ(r.Read(buffer, 100), 4u);
    EXPECT_EQ(r.Seek(10, kSeekBegin), 10);
    EXPECT_EQ(r.Seek(5, kSeekCurrent), 15);
    EXPECT_EQ(r.Read(buffer, 0), 0u);
    // Seek applies no bound, but nothing outside the resource is ever read.
    EXPECT_EQ(r.Seek(-10, kSeekBegin), -10);
    EXPECT_EQ(r.Read(buffer, 100), 0u);
    EXPECT_EQ(r.Seek(70, kSeekBegin), 70);
    EXPECT_EQ(r.Read(buffer, 100), 0u);
    // A position outside the resource does no lasting harm: after going back to the start the
    // whole resource can be read again.
    r.SeekToBegin();
    EXPECT_EQ(r.Read(buffer, 100), 60u);
    for (int i = 0; i < 60; ++i)
        ASSERT_EQ(buffer[i], 's');
    r.Write("x", 1);  // does nothing
    EXPECT_EQ(r.Close(), 0);
    // Closing the stream leaves the library open, so a new stream finds the same resource with its
    // content unchanged by the Write.
    EXPECT_EQ(ReadWhole("sixty", "402 "), std::string(60, 's'));
}

// Corrupt libraries are refused whole when they are opened.
TEST(engine_ResourceLibrary, CorruptLibrariesAreRefused) {
    test::TempDir dir;
    ResourceLibraryWriter writer;
    writer.Add("cells", "402 ", Bytes(30, 7));
    writer.Add("local", "402 ", Bytes(16, 1));
    writer.Add("diagn", "MSG ", Bytes(32, 2));
    const Bytes good = writer.Image();  // resources 0..78, directories 78..138, table 138
    // The last 4 bytes of a library hold the offset of its type table. Here 30 + 16 + 32 = 78
    // bytes of data and three entries of 20 bring it to 138.
    const uint32_t table = GetLE32(good.data() + good.size() - 4);
    ASSERT_EQ(table, 138u);
    // Changes one 32-bit word in a fresh copy of the good image, so each patched row carries a
    // single fault and the rows don't affect each other.
    auto patched32 = [&](size_t at, uint32_t v) {
        Bytes b = good;
        PutLE32(b.data() + at, v);
        return b;
    };
    // Offsets used by the patches: table + 4 and table + 12 hold the directory offsets of "402 "
    // (78) and "MSG " (118), table + 20 that of the end mark (138). 78 + 12 and 78 + 16 are the
    // start (0) and end (30) of "cells". In the truncated file the last four bytes read as 0, so
    // the type table seems to start in the data, whose 7s give a directory offset of 0x07070707.
    const struct {
        const char* what;
        Bytes image;
        int status;
    } rows[] = {
        {"empty file", {}, kLibraryTooShort},
        {"three bytes", {1, 2, 3}, kLibraryTooShort},
        {"type table past the end", patched32(good.size() - 4, 1000), kLibraryBadTypeTable},
        {"type table offset at the last word",
         patched32(good.size() - 4, static_cast<uint32_t>(good.size() - 3)), kLibraryBadTypeTable},
        {"huge type table offset", patched32(good.size() - 4, 0xFFFFFFF0u), kLibraryBadTypeTable},
        {"directory past the type table", patched32(table + 4, table + 20), kLibraryBadDirectory},
        {"directories out of order", patched32(table + 12, 10), kLibraryBadDirectory},
        {"end mark before the last directory", patched32(table + 20, 100), kLibraryBadDirectory},
        {"end mark past the type table", patched32(table + 20, 0xFFFFFF00u), kLibraryBadDirectory},
        {"resource end past the file", patched32(78 + 16, 5000), kLibraryBadResource},
        {"resource start after its end", patched32(78 + 12, 31), kLibraryBadResource},
        {"resource end inside the type table", patched32(78 + 16, table + 1), kLibraryBadResource},
        {"truncated file", Bytes(good.begin(), good.end() - 9), kLibraryBadDirectory},
    };
    for (const auto& row : rows) {
        test::WriteFile(dir / "BAD.RES", row.image);
        // Preset to a value no row expects, so a load that fails without storing its status is
        // noticed.
        int status = -1;
        EXPECT_EQ(LoadResourceLibrary((dir / "BAD.RES").c_str(), &status), nullptr) << row.what;
        EXPECT_EQ(status, row.status) << row.what;
        EXPECT_EQ(OpenResourceLibrary((dir / "BAD.RES").c_str()), 0) << row.what;
        // A refused library must not stay on the list, or later look-ups would search it.
        EXPECT_EQ(FirstResourceLibrary(), nullptr) << row.what;
    }
    // The unpatched image opens, which shows that the rows above were refused for their patches
    // and not for the layout they share.
    test::WriteFile(dir / "GOOD.RES", good);
    EXPECT_EQ(OpenResourceLibrary((dir / "GOOD.RES").c_str()), 1);
}

TEST(engine_ResourceLibrary, OpensTheListedLibraries) {
    test::TempDir dir;
    // Builds the content of POINTERS: a 16-bit count, then one zero-padded field of 12 bytes for
    // each name. A name must fit in its field, as the copy has no bound of its own.
    auto pointers = [](std::initializer_list<const char*> names) {
        Bytes b = test::LE16(static_cast<uint16_t>(names.size()));
        for (const char* n : names) {
            Bytes field(12, 0);
            memcpy(field.data(), n, strlen(n));
            b = test::Cat({b, field});
        }
        return b;
    };
    const std::string main = test::WriteLibrary(
        dir, "MAIN.RES",
        {
            {"POINTERS", "RES ",
             pointers({"EXTRA1.RES", "../OUT.RES", "C:\\X.RES", "NOPE.RES", "EXTRA2.RESX"})},
        });
    test::WriteLibrary(dir, "EXTRA1.RES", {{"one", "402 ", test::Text("1")}});
    test::WriteLibrary(dir, "EXTRA2.RESX", {{"two", "402 ", test::Text("2")}});  // all 12 used
    // The main library has to be open before OpenListedLibraries, which takes the names from its
    // POINTERS resource.
    ASSERT_EQ(OpenResourceLibrary(main.c_str()), 1);
    // The result counts the libraries opened, not the names listed. EXTRA2.RESX stands last, after
    // three names that open nothing, so a failure must not end the walk.
    EXPECT_EQ(OpenListedLibraries(), 2);
    EXPECT_EQ(ReadWhole("one", "402 "), "1");
    EXPECT_EQ(ReadWhole("two", "402 "), "2");
    int count = 0;
    for (ResourceLibrary* l = FirstResourceLibrary(); l; l = l->mpNext)
        ++count;
    // MAIN.RES and the two listed libraries; the names that failed left nothing on the list.
    EXPECT_EQ(count, 3);
}

// Look-up ignores case and takes the first match, so a second "CELLS" could not be reached. Names
// outside 1 to 8 characters and types that are not exactly 4 are refused as well.
TEST(engine_ResourceLibraryWriter, RefusesWhatCouldNeverBeFound) {
    ResourceLibraryWriter writer;
    std::string error;
    EXPECT_EQ(writer.Add("cells", "402 ", {}), 1);
    EXPECT_EQ(writer.Add("CELLS", "402 ", {}, &error), 0);
    EXPECT_NE(error.find("already"), std::string::npos);
    EXPECT_EQ(writer.Add("forms", "dbf ", {}), 1);
    EXPECT_EQ(writer.Add("FORMS", "DBF ", {}), 0);
    EXPECT_EQ(writer.Add("", "402 ", {}), 0);
    EXPECT_EQ(writer.Add("123456789", "402 ", {}), 0);
    EXPECT_EQ(writer.Add("x", "402", {}), 0);
    // Just "cells" and "forms" were accepted; a refused Add leaves no entry behind.
    EXPECT_EQ(writer.Count(), 2u);
}

// reslib, the tool: a library written from a text source is read back by name and type.
std::string RunTool(const std::string& arguments, int* status) {
    return test::RunCommand(std::string(TAX_RESLIB) + " " + arguments, status);
}

TEST(engine_ReslibTool, WritesALibraryFromASource) {
    test::TempDir dir;
    test::WriteFile(dir / "blob.bin", Bytes{1, 2, 3});
    // The stream is a temporary that is closed at the end of this statement, so the source is
    // complete on disk before the tool runs.
    std::ofstream(dir / "test.rsrc") << R"(# a test library
resource header "402 "
  u16 402 942
  i16 -1
  u32 0x01020304
  text "ab"
  cstr "cd"
  field 6 "ef"
  zeros 2
  fill 2 0x20
  hex 5A94 49 A5
  u8 255
  i32 -2
  file "blob.bin"
end
resource asset "dbf "
  text "A"
end
resource FORMS "DBF "
  text "F"
end
resource POINTERS "RES "
  u16 1
  field 12 "QB1X.RES"
end
)";
    int status;
    const std::string lib = dir / "OUT.RES";
    EXPECT_EQ(RunTool("-o " + lib + " " + (dir / "test.rsrc"), &status), "");
    ASSERT_EQ(status, 0);
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    const std::string header = ReadWhole("HEADER", "402 ");
    // Numbers are stored low byte first: 402 is 0x0192, so 92 01. "cstr" adds a zero byte and
    // "text" does not, while "field 6" pads "ef" with four zeros. Together the directives give 37
    // bytes, the size that --list prints below.
    const Bytes expect = {0x92, 0x01, 0xAE, 0x03, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01,
                          'a',  'b',  'c',  'd',  0,    'e',  'f',  0,    0,    0,
                          0,    0,    0,    ' ',  ' ',  0x5A, 0x94, 0x49, 0xA5, 0xFF,
                          0xFE, 0xFF, 0xFF, 0xFF, 1,    2,    3};
    EXPECT_EQ(Bytes(header.begin(), header.end()), expect);
    EXPECT_EQ(ReadWhole("asset", "DBF "), "A");
    EXPECT_EQ(ReadWhole("forms", "dbf "), "F");
    // FORMS was declared as "DBF " but is listed under "dbf ", the spelling that came first,
    // because both are one type. POINTERS has 2 + 12 = 14 bytes.
    EXPECT_EQ(RunTool("--list " + lib, &status),
              "\"402 \" header 37\n\"dbf \" asset 1\n\"dbf \" FORMS 1\n\"RES \" POINTERS 14\n");
    EXPECT_EQ(status, 0);
}

TEST(engine_ReslibTool, ReportsBadSourcesAndLibraries) {
    test::TempDir dir;
    // Each message is a part of the expected output. A resource without an end is reported at the
    // line that opened it, and 65536 is one more than a u16 can hold.
    const struct {
        const char* source;
        const char* message;
    } rows[] = {
        {"resource x \"402 \"\n  u16 65536\nend\n", "test.rsrc:2: \"65536\" is not a u16"},
        {"resource x \"402 \"\n  u8 1\n", "test.rsrc:1: resource \"x\" has no end"},
        {"resource x \"402\"\nend\n", "exactly 4 characters"},
        {"resource toolongname \"402 \"\nend\n", "1 to 8 characters"},
        {"resource x \"402 \"\nend\nresource X \"402 \"\nend\n", "test.rsrc:3: resource \"X\""},
        {"resource x \"402 \"\n  field 2 \"abc\"\nend\n", "longer than its field"},
        {"resource x \"402 \"\n  text \"caf\xc3\xa9\"\nend\n", "write it as \\xHH"},
        {"resource x \"402 \"\n  bogus 1\nend\n", "unknown directive \"bogus\""},
        {"resource x \"402 \"\n  file \"nothere.bin\"\nend\n", "cannot read"},
        {"u16 1\n", "test.rsrc:1: expected: resource NAME TYPE"},
    };
    for (const auto& row : rows) {
        std::ofstream(dir / "test.rsrc") << row.source;
        int status;
        const std::string out =
            RunTool("-o " + (dir / "OUT.RES") + " " + (dir / "test.rsrc"), &status);
        EXPECT_EQ(status, 1) << row.source;
        EXPECT_NE(out.find(row.message), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "OUT.RES")) << "nothing is written on an error";
    }
    // The last four bytes, low byte first, give a type table offset of 0x00FFFFFF, far past the
    // end of this 8-byte file.
    test::WriteFile(dir / "BAD.RES", Bytes{0, 0, 0, 0x10, 0xFF, 0xFF, 0xFF, 0x00});
    int status;
    EXPECT_NE(
        RunTool("--list " + (dir / "BAD.RES"), &status).find("type table offset outside the file"),
        std::string::npos);
    EXPECT_EQ(status, 1);
    // A call without arguments is an error too and ends with status 1.
    RunTool("", &status);
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace engine
