#include "main/document.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "doc_test_util.h"
#include "kernel/kformcodes.h"
#include "main/docheader.h"

namespace {

using doctest::ReadHex;
using doctest::ToBytes;

// The golden document as a description for the fixture writer.
const char kGoldenDescription[] = R"(
name "DOE JOHN"
sin 123456782
password "ABC"
status 0 1 0 0
form towsnd
  copy 1
    0 S "X"
    2 L 42
    3 R -1.25
form towefl
form toasaa
  copy 1 logical toaadj
    1 S "" flags 1
  copy 2
link towsnd 1 2 0 toasaa 2 0
)";

std::string GoldenPath() {
    return std::string(TAX_TEST_DATA) + "/doc105.hex";
}

KDocHeader GoldenHeader() {
    KDocHeader h;
    h.bFlag0 = 1;
    h.wYear = 1995;
    h.wVersion = 105;
    std::strcpy(h.szName, "DOE JOHN");
    h.dwSin = 123456782;
    std::strcpy(h.szFormatFile, "final.fmt");
    SetPlainPassword(&h, "ABC");
    h.bFederalStatus = 1;
    return h;
}

// The files of a directory.
std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        }
        closedir(d);
    }
    return names;
}

class main_Document : public doctest::DocTest {
protected:
    // The golden document's database.  The writer writes a record for every
    // named form number below the database's form count: the count is small.
    std::unique_ptr<KDatabase> GoldenDatabase() {
        std::string err;
        goldenFrms_ = dir_ / "golden.db";
        EXPECT_TRUE(fixtures::WriteFrmsDbFromSource(doctest::kGoldenFrms, goldenFrms_, &err))
            << err;
        auto db = std::make_unique<KDatabase>();
        EXPECT_EQ(db->Load(goldenFrms_.c_str()), 1);
        db->GetStringElement(1, 0)->Assign("X");
        db->GetLongElement(1, 2u << 16)->SetValue(42);
        db->GetRealElement(1, 3u << 16)->SetRounded(-1.25);
        EXPECT_EQ(db->AddCopyFor(3, 357), 1);
        EXPECT_EQ(db->AddCopy(3), 2);
        db->GetElement(3, 1, 1)->SetFlags(1);
        struct OneDb : KPersonDatabases {
            KDatabase* p;
            KDatabase* GetPersonDatabase(int16_t person) override {
                return person == 0 ? p : nullptr;
            }
        } doc;
        doc.p = db.get();
        EXPECT_EQ(LinkCopy(nullptr, &doc, KJumpInfoEx(1, 1, 2, 0), KJumpInfoEx(3, 2, 0, 0)), 1);
        return db;
    }

    std::string goldenFrms_;
};

}  // namespace

TEST_F(main_Document, WriterMatchesTheGoldenFileAndRoundTrips) {
    const fixtures::Bytes golden = ReadHex(GoldenPath());
    ASSERT_EQ(golden.size(), 502u);
    auto db = GoldenDatabase();
    const std::string first = dir_ / "first.95";
    ASSERT_EQ(WriteDocument(*db, first.c_str(), GoldenHeader()), 1);
    EXPECT_EQ(doctest::Difference(ToBytes(testsupport::ReadFile(first)), golden), "same");
    // The fixture writer, written apart from the product's, agrees.
    fixtures::DocSpec desc;
    bool bProfile = false;
    std::string err;
    ASSERT_TRUE(fixtures::ParseDocDescription(kGoldenDescription, &desc, &bProfile, &err)) << err;
    EXPECT_EQ(doctest::Difference(fixtures::EncodeDocument(desc), golden), "same");

    // Read back, linked, written again: the same bytes.
    KDocReadContext c;
    c.frmsDbPath = goldenFrms_;
    ASSERT_EQ(ReadDocument(c, first.c_str()), 1);
    EXPECT_EQ(c.header.wHeaderLength, 364);
    EXPECT_FALSE(c.header.bHasTail);
    EXPECT_STREQ(c.header.szName, "DOE JOHN");
    char plain[9];
    GetPlainPassword(c.header, plain);
    EXPECT_STREQ(plain, "ABC");
    ASSERT_EQ(c.links.size(), 1u);
    EXPECT_EQ(ApplyLinkTable(c), 1);
    EXPECT_STREQ(*c.pDatabase->GetStringElement(1, 0), "X");
    EXPECT_DOUBLE_EQ(c.pDatabase->GetRealElement(1, 3u << 16)->GetValue(), -1.25);
    EXPECT_EQ(c.pDatabase->FindCopy(3, 1)->GetLogicalForm(), 357);
    EXPECT_EQ(c.pDatabase->GetElement(3, 1, 1)->GetFlags(), 1);
    const std::string second = dir_ / "second.95";
    ASSERT_EQ(WriteDocument(*c.pDatabase, second.c_str(), c.header), 1);
    EXPECT_EQ(doctest::Difference(ToBytes(testsupport::ReadFile(second)), golden), "same");
}

TEST_F(main_Document, RefusedDocumentsLeaveNothingInTheContext) {
    const std::string good = kGoldenDescription;
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"Federal status 2", good + "status 0 2 0 0\n"},
        {"Federal status 3", good + "status 0 3 0 0\n"},
        {"Quebec status 2", good + "status 0 1 2 0\n"},
        {"Quebec status 3", good + "status 0 1 3 0\n"},
        {"year 1994", good + "year 1994\n"},
        {"version 102", good + "version 102\n"},
        {"version 106", good + "version 106\n"},
        {"header length 363", good + "length 363\n"},
        {"element index out of range", good + "form towsnd\n copy 1\n  4 S \"x\"\n"},
        {"a single form with two copies", good + "form towsnd\n copy 1\n copy 2\n"},
        {"a form the database does not define", good + "form towefl\n copy 1\n"},
        {"a section length past the end", good + "link-section-length 40\n"},
        {"a section length below its header", good + "form-section-length 4\n"},
        {"a record length past its section", good + "form toasaa length 9999\n copy 4\n"},
        {"a record length short of its copies", good + "form toasaa length 2\n copy 4\n"},
        {"the link table before the form records", good + "links-first\n"},
        {"a second form record section", good + "section 0 00 00 00 00 00 00 00\n"},
        {"a logical form name of 16 characters",
         good + "form toasaa\n copy 5 logical abcdefghijklmnop\n"},
        {"a stored type byte of 7", good + "form toasaa\n copy 5\n  0 T7\n"},
        {"a link count past its section", good + "link-count 3\n"},
        {"a section count past the end", good + "sections 3\n"},
    };
    for (const Case& c : cases) {
        KDocReadContext ctx;
        EXPECT_EQ(Read(ctx, Describe(c.text)), 0) << c.what;
        EXPECT_EQ(ctx.pDatabase, nullptr) << c.what;
        EXPECT_TRUE(ctx.links.empty()) << c.what;
    }
    KDocReadContext ctx;
    EXPECT_EQ(Read(ctx, dir_ / "missing.95"), 0);
    EXPECT_EQ(Read(ctx, Describe(good)), 1) << "the base document is good";
}

TEST_F(main_Document, TruncatedAtEveryOffsetIsRefused) {
    const fixtures::Bytes golden = ReadHex(GoldenPath());
    const std::string path = dir_ / "cut.95";
    for (size_t n = 0; n < golden.size(); ++n) {
        ASSERT_TRUE(
            fixtures::WriteFileBytes(path, fixtures::Bytes(golden.begin(), golden.begin() + n)));
        KDocReadContext c;
        EXPECT_EQ(Read(c, path), 0) << n;
        EXPECT_EQ(c.pDatabase, nullptr) << n;
    }
}

TEST_F(main_Document, ReaderSkipsWhatItDoesNotKeep) {
    KDocReadContext c;
    ASSERT_EQ(Read(c, Describe(std::string(kGoldenDescription) + R"(
form zzzzzz          # not in the form-code table
  copy 1
    0 S "lost"
form toabub          # form 500: above the highest form the reader keeps
  copy 1
form toaefa          # skipped on load
  copy 1
    0 S "lost"
section 7 01 02 03   # an unknown section kind
link towsnd 1 3 0 zzzzzz 1 0
link toaefa 1 1 0 toasaa 1 0
)")),
              1);
    EXPECT_EQ(c.links.size(), 1u) << "entries naming unknown or skipped forms are dropped";
    EXPECT_STREQ(*c.pDatabase->GetStringElement(9, 0), "");
}

TEST_F(main_Document, HeaderLengthsAndVersions) {
    const std::string tail = "tail 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e\n";
    struct Case {
        const char* what;
        std::string extra;
        uint16_t length;
        bool bTail;
    } cases[] = {
        {"no tail", "", 364, false},
        {"tail", tail, 378, true},
        {"tail and 12 more bytes", tail + "length 390\n", 390, true},
        {"too short for a tail", "length 370\n", 370, false},
    };
    for (const Case& c : cases) {
        KDocReadContext ctx;
        ASSERT_EQ(Read(ctx, Describe(std::string(kGoldenDescription) + c.extra)), 1) << c.what;
        EXPECT_EQ(ctx.header.wHeaderLength, c.length) << c.what;
        EXPECT_EQ(ctx.header.bHasTail, c.bTail) << c.what;
        EXPECT_EQ(ctx.header.tail[13], c.bTail ? 0x0e : 0) << c.what;
        EXPECT_EQ(ctx.links.size(), 1u) << c.what << ": landed on the section count";
    }
    // Version 103 copies carry no logical form names.
    KDocReadContext v103;
    ASSERT_EQ(Read(v103, Describe(std::string(kGoldenDescription) + "version 103\n")), 1);
    EXPECT_EQ(v103.pDatabase->FindCopy(3, 1)->GetLogicalForm(), 0);
    EXPECT_EQ(v103.pDatabase->CountCopies(3), 2);
}

TEST_F(main_Document, HeaderRewriteKeepsTheLengthAndTheSections) {
    const std::string tail = "tail 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e\n";
    for (const std::string& extra :
         {std::string(), tail, tail + "length 390\n", std::string("version 103\n"),
          // A header longer than the first read of the rewrite.
          tail + "length 6000\n"}) {
        // Read, then rewritten; and read and rewritten through one open.
        for (const bool update : {false, true}) {
            const std::string path = Describe(std::string(kGoldenDescription) + extra);
            const std::string before = testsupport::ReadFile(path);
            auto change = [](KDocHeader& h) {
                h.bFederalStatus = 2;
                h.bSendStatus = 1;
            };
            if (update) {
                ASSERT_EQ(UpdateDocHeaderFile(path.c_str(), change), 1) << extra;
            } else {
                KDocHeader h;
                ASSERT_EQ(ReadDocHeaderFile(path.c_str(), &h), 1);
                change(h);
                ASSERT_EQ(WriteDocHeaderFile(path.c_str(), h), 1) << extra;
            }
            const std::string after = testsupport::ReadFile(path);
            ASSERT_EQ(after.size(), before.size()) << extra;
            for (size_t i = 0; i < before.size(); ++i) {
                if (i == 367 || i == 369)
                    continue;
                EXPECT_EQ(before[i], after[i]) << extra << " byte " << i;
            }
            EXPECT_EQ(after[367], 2);
            EXPECT_EQ(after[369], 1);
        }
    }
    // The one-open rewrite writes nothing where the header is not read whole.
    const auto unchanged = [](KDocHeader& h) { h.bFederalStatus = 3; };
    EXPECT_EQ(UpdateDocHeaderFile((dir_ / "missing.95").c_str(), unchanged), 0);
    EXPECT_FALSE(ktest::Exists(dir_ / "missing.95"));
    for (const std::string extra : {"year 1994\n", "length 300\n"}) {
        const std::string path = Describe(std::string(kGoldenDescription) + extra);
        const std::string before = testsupport::ReadFile(path);
        EXPECT_EQ(UpdateDocHeaderFile(path.c_str(), unchanged), 0) << extra;
        EXPECT_EQ(testsupport::ReadFile(path), before) << extra;
        ASSERT_TRUE(testsupport::WriteFile(path, before.substr(0, 6 + 364 + 1)));
        EXPECT_EQ(UpdateDocHeaderFile(path.c_str(), unchanged), 0) << "no section count";
        EXPECT_EQ(testsupport::ReadFile(path).size(), 6u + 364 + 1);
    }
    KDocHeader h;
    EXPECT_EQ(WriteDocHeaderFile((dir_ / "missing.95").c_str(), h), 0);
    EXPECT_FALSE(ktest::Exists(dir_ / "missing.95"));
    const std::string shortFile = dir_ / "short.95";
    ASSERT_TRUE(testsupport::WriteFile(shortFile, std::string("QZMDOC\x6c\x01", 8)));
    EXPECT_EQ(WriteDocHeaderFile(shortFile.c_str(), GoldenHeader()), 0);
    EXPECT_EQ(testsupport::ReadFile(shortFile).size(), 8u)
        << "a file shorter than its header is not touched";
}

TEST_F(main_Document, PasswordWrittenByTheWriterCanBeTyped) {
    // The e-filing program's rule: the held password unscrambled once more,
    // compared over 8 bytes with the answer upper-cased.
    auto matches = [](const KDocHeader& h, const char* typed) {
        char plain[9], answer[9] = {};
        GetPlainPassword(h, plain);
        for (size_t i = 0; i < 8 && typed[i]; ++i) {
            answer[i] =
                (typed[i] >= 'a' && typed[i] <= 'z') ? static_cast<char>(typed[i] - 32) : typed[i];
        }
        return std::memcmp(plain, answer, 8) == 0;
    };
    auto db = NewDatabase();
    KDocHeader h = GoldenHeader();
    SetPlainPassword(&h, "SECRET1");
    const std::string path = dir_ / "pw.95";
    ASSERT_EQ(WriteDocument(*db, path.c_str(), h), 1);
    const std::string bytes = testsupport::ReadFile(path);
    EXPECT_NE(bytes.substr(357, 7), "SECRET1") << "never stored plain";
    EXPECT_EQ(bytes.substr(364, 2), std::string(2, '\0'));
    KDocHeader back;
    ASSERT_EQ(ReadDocHeaderFile(path.c_str(), &back), 1);
    EXPECT_TRUE(matches(back, "secret1"));
    EXPECT_TRUE(matches(back, "SECRET1"));
    EXPECT_FALSE(matches(back, "SECRET"));
    // An empty password is nine zero bytes.
    SetPlainPassword(&h, "");
    ASSERT_EQ(WriteDocument(*db, path.c_str(), h), 1);
    EXPECT_EQ(testsupport::ReadFile(path).substr(357, 9), std::string(9, '\0'));
}

TEST_F(main_Document, FailedWriteLeavesTheOldFile) {
    const std::string path = dir_ / "old.95";
    ASSERT_TRUE(testsupport::WriteFile(path, "the old document"));
    auto db = NewDatabase();
    db->GetRealElement(1, 3u << 16)
        ->ForceRounded(1e12);  // a whole part beyond 32 bits cannot be stored
    EXPECT_EQ(WriteDocument(*db, path.c_str(), GoldenHeader()), 0);
    EXPECT_EQ(testsupport::ReadFile(path), "the old document");
    auto names = Listing(dir_.path());
    EXPECT_EQ(names.size(), 2u) << "frms.db and the old document only";
    EXPECT_EQ(WriteDocument(*db, (dir_ / "no/such/dir.95").c_str(), GoldenHeader()), 0);
}

TEST_F(main_Document, EfilingProgramConvertsStoredStrings) {
    ktest::ProfileGuard sendora(KProgram::Sendora);
    auto db = NewDatabase();
    db->GetStringElement(1, 0)->Assign("\xe9");  // e acute in the Windows character set
    const std::string path = dir_ / "fr.95";
    ASSERT_EQ(WriteDocument(*db, path.c_str(), GoldenHeader()), 1);
    {
        ktest::ProfileGuard tessaro(KProgram::Tessaro);
        KDocReadContext c;
        ASSERT_EQ(Read(c, path), 1);
        EXPECT_STREQ(*c.pDatabase->GetStringElement(1, 0), "\x82")
            << "the DOS character set in the file";
    }
    KDocReadContext c;
    ASSERT_EQ(Read(c, path), 1);
    EXPECT_STREQ(*c.pDatabase->GetStringElement(1, 0), "\xe9");
}
