// The resource module: both lookup rules, the French twins, texts and their limits, damaged
// files. Fixtures are written with the resource compiler's own writer, then damaged on purpose.
#include "kernel/kresource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/kappoptions.h"
#include "kernel/kreport.h"
#include "kernel_test_util.h"
#include "tools/rescomp/core/qzmreswriter.h"

namespace {

using rescomp::QzmresRecord;
using testing::HasSubstr;
using testing::Not;

// The interface language (the option record's Use_French bit).
void SetFrenchForTest(bool french) {
    TheAppOptions().useFrench = french;
}

class kernel_Resource : public testing::Test {
protected:
    ~kernel_Resource() override {
        FreeResourceFiles();
        SetFrenchForTest(false);
    }

    // Writes a resource file into the test's folder.
    std::string Make(const std::string& name, const std::vector<QzmresRecord>& records) {
        std::string image;
        EXPECT_TRUE(rescomp::BuildQzmresImage(records, image));
        EXPECT_TRUE(testsupport::WriteFile(dir_ / name, image));
        return name;
    }

    void Use(const std::vector<std::string>& names) {
        SetResourceFiles(dir_.path() + "/", names, "EFile.ini");
    }

    std::string Text(uint16_t type, uint16_t id) { return LoadResString(type, id); }

    testsupport::TempDir dir_;
    KRecordingReporter reporter_;
};

// Three files that all hold (900, 5); file 2 alone holds (900, 7) and file 1 alone (900, 9).
class kernel_ResourceThreeFiles : public kernel_Resource {
protected:
    kernel_ResourceThreeFiles() {
        Make("r0.rse", {{900, 5, "zero"}, {900, 1, "OK"}});
        Make("r1.rse", {{900, 5, "one"}, {900, 9, "nine"}});
        Make("r2.rse", {{900, 7, "seven"}, {900, 5, "two"}});
        Use({"r0.rse", "r1.rse", "r2.rse"});
    }
};

TEST_F(kernel_ResourceThreeFiles, SendoraTakesTheFirstFileThatHoldsTheRecord) {
    ktest::ProfileGuard sendora(KProgram::Sendora);
    int index = -1;
    ASSERT_NE(LocateResource(900, 5, &index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Text(900, 5), "zero");
    EXPECT_EQ(Text(900, 7), "seven");  // leaves file 2's directory cached
    EXPECT_EQ(Text(900, 5), "zero");
    EXPECT_EQ(Text(900, 9), "nine");
    EXPECT_EQ(Text(900, 5), "zero");
    EXPECT_EQ(LocateResource(900, 8, &index), nullptr);

    // Every lookup reads the directories again: file 0 rewritten without (900, 5) (same
    // layout, another id) is seen at once.
    Make("r0.rse", {{900, 6, "zero"}, {900, 1, "OK"}});
    EXPECT_EQ(Text(900, 5), "one");
}

TEST_F(kernel_ResourceThreeFiles, TessaroSearchesTheCachedFileFirst) {
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    EXPECT_EQ(Text(900, 5), "zero");   // nothing cached: list order
    EXPECT_EQ(Text(900, 7), "seven");  // file 0 lacks it, then file 1, file 2 holds it
    EXPECT_EQ(Text(900, 5), "two");    // the cached file 2 holds it too
    EXPECT_EQ(Text(900, 9), "nine");   // file 0, then file 1 (file 2, cached, was searched)
    EXPECT_EQ(Text(900, 5), "one");
    int index = -1;
    EXPECT_NE(LocateResource(900, 1, &index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Text(900, 5), "zero");

    // The cached directory is not read again: file 0 rewritten without (900, 5) (same layout,
    // another id) still answers from the directory loaded before.
    Make("r0.rse", {{900, 6, "zero"}, {900, 1, "OK"}});
    EXPECT_EQ(Text(900, 5), "zero");
    FreeResourceDirectory();
    EXPECT_EQ(Text(900, 5), "one");
}

TEST_F(kernel_Resource, FrenchTwinReplacesALowerCaseE) {
    Make("msg.rse", {{900, 5, "English"}});
    Make("msg.rsf", {{900, 5,
                      "Fran\x87"
                      "ais"}});  // code page 850 c cedilla
    Make("UPPER.RSE", {{900, 6, "upper"}});
    Make("plain.res", {{900, 7, "plain"}});
    struct Case {
        KProgram program;
        bool french;
        std::string text5;
    };
    for (const Case& c : {Case{KProgram::Sendora, false, "English"},
                          Case{KProgram::Sendora, true,
                               "Fran\xE7"
                               "ais"},
                          Case{KProgram::Tessaro, true,
                               "Fran\x87"
                               "ais"}}) {
        ktest::ProfileGuard guard(c.program);
        SetFrenchForTest(c.french);
        Use({"msg.rse", "UPPER.RSE", "plain.res"});
        const bool twin = c.program == KProgram::Sendora && c.french;
        EXPECT_EQ(GetResourceFilePath(0), dir_.path() + (twin ? "/msg.rsf" : "/msg.rse"));
        EXPECT_EQ(GetResourceFilePath(1), dir_.path() + "/UPPER.RSE");
        EXPECT_EQ(GetResourceFilePath(2), dir_.path() + "/plain.res");
        EXPECT_EQ(Text(900, 5), twin ? c.text5 : std::string("English"));
        EXPECT_EQ(Text(900, 6), "upper");
        EXPECT_EQ(Text(900, 7), "plain");
    }
    EXPECT_EQ(GetResourceFilePath(3), "");
    EXPECT_EQ(GetResourceFilePath(-1), "");
}

TEST_F(kernel_Resource, StartUpChecksTheFrenchTwinAndEndsWhenItIsMissing) {
    Make("only.rse", {{900, 5, "English"}});
    SetFrenchForTest(true);
    ktest::ProfileGuard sendora(KProgram::Sendora);
    EXPECT_EXIT(Use({"only.rse"}), testing::ExitedWithCode(1),
                HasSubstr("You are missing the file " + dir_.path() +
                          "/only.rsf which\nis ESSENTIAL to this program"));
}

TEST_F(kernel_Resource, StartUpCheckIsSendorasOnly) {
    Make("here.rse", {{900, 5, "here"}});
    {
        ktest::ProfileGuard tessaro(KProgram::Tessaro);
        Use({"gone.rse", "here.rse"});  // a missing file holds no record
        EXPECT_EQ(GetResourceFileCount(), 2);
        EXPECT_EQ(Text(900, 5), "here");
    }
    ktest::ProfileGuard sendora(KProgram::Sendora);
    EXPECT_EXIT(Use({"here.rse", "gone.rse"}), testing::ExitedWithCode(1),
                HasSubstr("You are missing the file " + dir_.path() + "/gone.rse which"));
}

TEST_F(kernel_Resource, TwentiethFileIsIgnoredWithAMessageInSendora) {
    std::vector<std::string> names;
    for (int i = 0; i < 21; ++i) {
        names.push_back(Make("f" + std::to_string(i) + ".rse",
                             {{900, static_cast<uint16_t>(i), "file " + std::to_string(i)}}));
    }
    {
        ktest::ProfileGuard sendora(KProgram::Sendora);
        std::remove((dir_ / "f20.rse").c_str());  // never checked: it is not kept
        Use(names);
        EXPECT_EQ(GetResourceFileCount(), 19);
        ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{19});
        const auto& shown = reporter_.entries().back();
        EXPECT_EQ(shown.kind, KMessageKind::Warning);
        EXPECT_EQ(shown.args, (KFormatArgs{"EFile.ini", 19, "f19.rse"}));
        EXPECT_EQ(Text(900, 18), "file 18");
        EXPECT_EQ(Text(900, 19), "(text 900/19 missing)");
    }
    reporter_.Clear();
    Make("f20.rse", {{900, 20, "file 20"}});
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    Use(names);
    EXPECT_EQ(GetResourceFileCount(), 21);
    EXPECT_TRUE(reporter_.MessageIds().empty());
    EXPECT_EQ(Text(900, 20), "file 20");
}

TEST_F(kernel_Resource, TextsUpTo398BytesLoadAndOthersGiveAPlaceholder) {
    Make("t.rse", {{900, 1, std::string(398, 'x')},
                   {900, 2, std::string(399, 'y')},
                   {900, 3, ""},
                   {900, 4, std::string("ab\0cd", 5)},
                   {1500, 0, "Title"}});
    Use({"t.rse"});
    const char* full = LoadResString(900, 1);
    EXPECT_EQ(strlen(full), 398u);
    EXPECT_EQ(full[398], '\0');
    EXPECT_EQ(Text(900, 2), "(text 900/2 too long)");
    EXPECT_EQ(Text(900, 3), "");
    EXPECT_EQ(Text(900, 4), "ab");
    EXPECT_EQ(Text(1500, 0), "Title");
    EXPECT_EQ(Text(1500, 1), "(text 1500/1 missing)");
    EXPECT_EQ(Text(65535, 1), "(text 65535/1 missing)");
}

TEST_F(kernel_Resource, SixthTextReusesTheFirstBuffer) {
    Make("t.rse", {{900, 1, "a"}, {900, 2, "b"}});
    Use({"t.rse"});
    std::vector<const char*> got;
    for (int i = 0; i < 6; ++i) {
        got.push_back(LoadResString(900, i % 2 == 0 ? 1 : 2));
    }
    EXPECT_EQ(got[5], got[0]);
    for (int i = 1; i < 5; ++i) {
        EXPECT_NE(got[i], got[i - 1]);
    }
    EXPECT_STREQ(got[3], "b");
    EXPECT_STREQ(got[5], "b");  // the first text was overwritten
    EXPECT_STREQ(got[0], "b");
}

TEST_F(kernel_Resource, TextsAreConvertedToTheWindowsCharacterSetInSendoraOnly) {
    // code page 850: e acute 0x82, a grave 0x85, E acute 0x90; Windows: 0xE9, 0xE0, 0xC9.
    Make("t.rse", {{900, 1, "\x82t\x82 \x85 \x90"}});
    {
        ktest::ProfileGuard sendora(KProgram::Sendora);
        Use({"t.rse"});
        EXPECT_EQ(Text(900, 1), "\xE9t\xE9 \xE0 \xC9");
    }
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    Use({"t.rse"});
    EXPECT_EQ(Text(900, 1), "\x82t\x82 \x85 \x90");
}

TEST_F(kernel_Resource, OpenResourcePositionsAtTheRecordAndRewritesInPlace) {
    Make("t.rse", {{30010, 11, "AAAA"}, {30010, 12, "BBBBBB"}});
    Use({"t.rse"});
    const auto before = testsupport::ReadFile(dir_ / "t.rse");

    uint32_t size = 0;
    FILE* f = OpenResource(30010, 12, &size);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(size, 6u);
    char buf[7] = {};
    ASSERT_EQ(fread(buf, 1, 6, f), 6u);
    EXPECT_STREQ(buf, "BBBBBB");
    fclose(f);

    f = OpenResource(30010, 11, &size, "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite("wxyz", 1, 4, f), 4u);
    fclose(f);
    const auto after = testsupport::ReadFile(dir_ / "t.rse");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 36), before.substr(0, 36));
    EXPECT_EQ(after.substr(36, 4), "wxyz");
    EXPECT_EQ(after.substr(40), before.substr(40));

    EXPECT_EQ(OpenResource(30010, 13, &size), nullptr);
}

TEST_F(kernel_Resource, BadMagicEndsTheProgram) {
    std::string image;
    ASSERT_TRUE(rescomp::BuildQzmresImage({{900, 5, "x"}}, image));
    image.replace(0, 6, "QZMREZ");
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "bad.rse", image));
    Make("good.rse", {{900, 5, "good"}});
    {
        ktest::ProfileGuard sendora(KProgram::Sendora);
        Use({"good.rse", "bad.rse"});
        EXPECT_EQ(Text(900, 5), "good");  // file 0 holds it: file 1 is never read
        EXPECT_EXIT(Text(900, 6), testing::ExitedWithCode(1),
                    HasSubstr("Error reading resource header"));
    }
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    Use({"good.rse", "bad.rse"});
    EXPECT_EXIT(Text(900, 6), testing::ExitedWithCode(1), Not(HasSubstr("Error reading")));
}

// A damaged directory never makes the module read outside the file: the bad entry, or the
// whole directory when its table runs past the end, holds no record, and the lookup goes on.
TEST_F(kernel_Resource, DirectoryEntriesArePutAgainstTheFileSize) {
    std::string good;
    ASSERT_TRUE(rescomp::BuildQzmresImage({{900, 5, "five"}, {900, 6, "six"}}, good));
    const size_t dirAt = 36 + 4 + 3;
    const size_t entry1 = dirAt + 2 + 12;  // the entry of (900, 6)
    struct Case {
        const char* what;
        size_t at;       // where to patch
        uint32_t value;  // the value written there (u16 for the count, else u32)
        bool fiveStays;  // (900, 5) still found in the damaged file
    };
    const std::vector<Case> cases = {
        {"size runs past the end", entry1 + 8, 1000, true},
        {"offset past the end", entry1 + 4, 5000, true},
        {"offset + size wraps 32 bits", entry1 + 4, 0xFFFFFFF0u, true},
        {"count runs past the end", dirAt, 0x7777, false},
        {"directory offset past the end", 32, 100000, false},
    };
    Make("next.rse", {{900, 6, "fallback six"}, {900, 5, "fallback five"}});
    for (const auto& c : cases) {
        std::string bad = good;
        if (c.at == dirAt) {
            bad[c.at] = static_cast<char>(c.value & 0xFF);
            bad[c.at + 1] = static_cast<char>(c.value >> 8);
        } else {
            rescomp::SetU32At(bad, c.at, c.value);
        }
        ASSERT_TRUE(testsupport::WriteFile(dir_ / "bad.rse", bad));
        Use({"bad.rse", "next.rse"});
        EXPECT_EQ(Text(900, 6), "fallback six") << c.what;
        EXPECT_EQ(Text(900, 5), c.fiveStays ? "five" : "fallback five") << c.what;
        Use({"bad.rse"});
        EXPECT_EQ(Text(900, 6), "(text 900/6 missing)") << c.what;
        EXPECT_EQ(OpenResource(900, 6), nullptr) << c.what;
    }
    // A file too short for its header holds nothing either.
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "bad.rse", good.substr(0, 20)));
    Use({"bad.rse", "next.rse"});
    EXPECT_EQ(Text(900, 5), "fallback five");
}

TEST_F(kernel_Resource, StoredEndTypeHidesNothingElse) {
    Make("t.rse", {{900, 1, "one"}, {0xFFFF, 5, "end?"}, {900, 2, "two"}});
    Use({"t.rse"});
    EXPECT_EQ(Text(900, 2), "two");
    EXPECT_EQ(OpenResource(0xFFFF, 5), nullptr);
}

}  // namespace
