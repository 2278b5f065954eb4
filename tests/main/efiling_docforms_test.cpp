// The e-filing program's reading of client documents: wanted forms, the password prompt and
// the messages.

#include <gtest/gtest.h>

#include "kernel/kform.h"
#include "kernel/kformcodes.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "tests/main/doc_test_util.h"

namespace {

// Form 1 (towsnd) with elements 0 S, 2 L, 3 R; form 3 (toasaa) with two copies.
const char kDoc[] = R"(
name "DOE JOHN"
form towsnd
  copy 1
    0 S "X"
    2 L 42
    3 R -1.25
form towefl
form toasaa
  copy 1 logical toaadj
    1 S "" flags 1
  copy 4
    0 L 7
)";

class main_DocForms : public doctest::DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        SetResourceFiles(TAX_BINARY_DIR "/resources/", {"efile.rse"}, "efile.ini");
    }
    void TearDown() override {
        FreeResourceFiles();
        DocTest::TearDown();
    }
    int ReadForms(const std::string& path, std::vector<uint16_t> wanted) {
        return ReadDocumentForms(path.c_str(), wanted, forms_);
    }

    KRecordingReporter reporter_;
    KReadForms forms_;
};

TEST_F(main_DocForms, WantedFormsAreBuiltFromTheirRecords) {
    ASSERT_EQ(ReadForms(Describe(kDoc), {3, 1, 217}), 1);
    ASSERT_EQ(forms_.size(), 3u);
    EXPECT_EQ(AllFormsRead(forms_), 0);  // 217 is not in the document
    EXPECT_EQ(forms_[2], nullptr);
    const KForm& f1 = *forms_[1];
    EXPECT_EQ(f1.GetFormNumber(), 1);
    EXPECT_TRUE(f1.IsMultipage());  // every form read here is multipage
    EXPECT_EQ(f1.GetKind(), 0);
    ASSERT_EQ(f1.GetMaxElems(), 4);
    EXPECT_EQ(f1.e(1)->GetType(), KFlagType::isUndefined);  // no copy holds element 1
    EXPECT_STREQ(*f1.GetString(0), "X");
    EXPECT_EQ(f1.GetLong(2)->GetValue(), 42);
    EXPECT_DOUBLE_EQ(f1.GetReal(3)->GetValue(), -1.25);
    const KForm& f3 = *forms_[0];
    EXPECT_EQ(f3.CountCopies(), 2);
    ASSERT_NE(f3.FindCopy(4), nullptr);
    EXPECT_EQ(f3.FindCopy(4)->GetLong(0)->GetValue(), 7);
    // Element 0's type is that of its last occurrence: the string of copy 1 is not kept.
    EXPECT_EQ(f3.FindCopy(1)->e(0)->GetType(), KFlagType::isLong);
    EXPECT_EQ(f3.FindCopy(1)->GetString(1)->GetFlags(), 1);
    EXPECT_EQ(f3.FindCopy(1)->GetLogicalForm(), FormNameToId("toaadj"));
    EXPECT_TRUE(reporter_.entries().empty());
    FreeReadForms(forms_);
    EXPECT_EQ(forms_.size(), 3u);
    EXPECT_EQ(forms_[0], nullptr);
}

TEST_F(main_DocForms, VersionsTwiceAndSectionsAfterTheFormRecords) {
    // Version 103 copies carry no logical form names.
    ASSERT_EQ(ReadForms(Describe(std::string(kDoc) + "version 103\n"), {3}), 1);
    EXPECT_EQ(forms_[0]->FindCopy(1)->GetLogicalForm(), 0);
    ASSERT_EQ(ReadForms(Describe(std::string(kDoc) + "version 104\n"), {3}), 1);
    EXPECT_EQ(forms_[0]->CountCopies(), 2);
    // A form present twice: the later record is kept.
    ASSERT_EQ(
        ReadForms(Describe(std::string(kDoc) + "form towsnd\n  copy 1\n    0 S \"Y\"\n"), {1}), 1);
    EXPECT_STREQ(*forms_[0]->GetString(0), "Y");
    EXPECT_EQ(forms_[0]->GetMaxElems(), 1);
    // The link table (kind 1) after the forms, and a damaged section after it: never read.
    ASSERT_EQ(ReadForms(Describe(std::string(kDoc) + "section 0 ff ff ff\n"), {1}), 1);
    EXPECT_NE(forms_[0], nullptr);
    // A link table first ends the reading before any form.
    ASSERT_EQ(ReadForms(Describe(std::string(kDoc) + "links-first\n"), {1}), 1);
    EXPECT_EQ(forms_[0], nullptr);
    // Extra header bytes are skipped.
    ASSERT_EQ(ReadForms(Describe(std::string(kDoc) + "length 390\n"), {1}), 1);
    EXPECT_NE(forms_[0], nullptr);
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(main_DocForms, PasswordIsAskedUntilRightOrCancelled) {
    // Written by the product's writer, typed in lower case.
    auto db = NewDatabase();
    db->GetForm(1)->GetString(0)->Assign("SMITH");
    KDocHeader h;
    h.bFlag0 = 1;
    h.wYear = DOC_YEAR;
    h.wVersion = DOC_VERSION_WRITTEN;
    h.bPage = 1;
    SetPlainPassword(&h, "SECRET7");
    const std::string path = dir_ / "secret.95";
    ASSERT_EQ(WriteDocument(*db, path.c_str(), h), 1);

    reporter_.QueueAnswer(1, "guess");
    reporter_.QueueAnswer(1, "secret7x");  // nine characters: compared over eight, differs
    reporter_.QueueAnswer(1, "Secret7");
    ASSERT_EQ(ReadForms(path, {1}), 1);
    ASSERT_NE(forms_[0], nullptr);
    EXPECT_STREQ(*forms_[0]->GetString(0), "SMITH");
    const auto& e = reporter_.entries();
    ASSERT_EQ(e.size(), 5u);  // prompt, 68, prompt, 68, prompt
    for (size_t i : {0u, 2u, 4u}) {
        EXPECT_EQ(e[i].what, KRecordingReporter::What::Prompt);
        EXPECT_EQ(e[i].titleId, 65);
        EXPECT_EQ(e[i].id, 67);
        EXPECT_EQ(e[i].resType, 900);
        EXPECT_EQ(e[i].args, (KFormatArgs{std::string(LoadResString(1100, 1))}));
    }
    EXPECT_EQ(e[1].kind, KMessageKind::Warning);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{68, 68}));
    EXPECT_EQ(std::string(LoadResString(1100, 1)), "the spouse");

    // Cancel: result 0 and no message.
    reporter_.Clear();
    reporter_.QueueAnswer(1, "nope");
    reporter_.QueueAnswer(2);
    EXPECT_EQ(ReadForms(path, {1}), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{68}));
    EXPECT_EQ(forms_[0], nullptr);

    // The description encoder's password, typed as it was given.
    reporter_.Clear();
    reporter_.QueueAnswer(1, "abc");
    EXPECT_EQ(ReadForms(Describe(std::string(kDoc) + "password \"ABC\"\n"), {1}), 1);
    // No password: no prompt.
    reporter_.Clear();
    EXPECT_EQ(ReadForms(Describe(kDoc), {1}), 1);
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(main_DocForms, UnreadableDocumentsShowTheirMessage) {
    struct Case {
        const char* what;
        std::string extra;
        uint16_t message;
    } cases[] = {
        {"another year", "year 1994\n", 28},
        {"another version", "version 106\n", 28},
        {"header shorter than its fields", "length 300\n", 23},
        {"element 1000", "form towsnd\n  copy 1\n    1000 L 1\n", 23},
        {"type byte 7", "form towsnd\n  copy 1\n    0 T7\n", 23},
        {"record longer than its section", "form towsnd length 9999\n  copy 1\n", 23},
        {"record shorter than its copies", "form towsnd length 3\n  copy 1\n", 23},
        {"record longer than its copies", "form towsnd length 12\n  copy 1\n", 23},
        {"logical name of 16", "form toasaa\n  copy 1 logical abcdefghijklmnop\n", 23},
        {"form section past the file", "form-section-length 99999\n", 23},
    };
    for (const Case& c : cases) {
        reporter_.Clear();
        EXPECT_EQ(ReadForms(Describe(std::string(kDoc) + c.extra), {1, 3}), 0) << c.what;
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{c.message})) << c.what;
        EXPECT_EQ(forms_[0], nullptr) << c.what;
        EXPECT_EQ(forms_[1], nullptr) << c.what;
    }
    reporter_.Clear();
    const std::string path = Describe(std::string(kDoc) + "version 104\nyear 1996\n");
    ASSERT_EQ(ReadForms(path, {1}), 0);
    ASSERT_EQ(reporter_.entries().size(), 1u);
    EXPECT_EQ(reporter_.entries()[0].args,
              (KFormatArgs{path, uint16_t{1996}, uint16_t{104}, uint16_t{1995}, uint16_t{105}}));

    reporter_.Clear();
    const std::string missing = dir_ / "missing.95";
    EXPECT_EQ(ReadForms(missing, {1}), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{24}));
}

TEST_F(main_DocForms, TruncatedDocumentsNeverReadPastTheirEnd) {
    const std::string path = Describe(kDoc);
    const std::string whole = testsupport::ReadFile(path);
    // Where the link table's section begins: once its kind byte is there, the forms are whole.
    const size_t links = whole.size() - (5 + 2);
    for (size_t n = 0; n < whole.size(); ++n) {
        reporter_.Clear();
        ASSERT_TRUE(testsupport::WriteFile(path, whole.substr(0, n)));
        const int result = ReadForms(path, {1, 3});
        if (n > links) {
            EXPECT_EQ(result, 1) << n;
            EXPECT_TRUE(reporter_.entries().empty()) << n;
        } else {
            EXPECT_EQ(result, 0) << n;
            EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{23})) << n;
        }
    }
}

// A document is read into memory when it is of a usual size and from the file when it is
// larger; at every size the forms are the same. The bytes after the last section are never
// looked at.
TEST_F(main_DocForms, DocumentsOfEverySizeGiveTheSameForms) {
    const std::string path = Describe(kDoc);
    const std::string whole = testsupport::ReadFile(path);
    ASSERT_LT(whole.size(), 8192u);
    for (const size_t size :
         {whole.size(), size_t{8191}, size_t{8192}, size_t{8193}, size_t{100000}, size_t{4u << 20},
          size_t{(4u << 20) + 1}, size_t{5u << 20}}) {
        reporter_.Clear();
        ASSERT_TRUE(testsupport::WriteFile(path, whole + std::string(size - whole.size(), 'z')));
        ASSERT_EQ(ReadForms(path, {3, 1}), 1) << size;
        EXPECT_TRUE(reporter_.entries().empty()) << size;
        ASSERT_EQ(AllFormsRead(forms_), 1) << size;
        EXPECT_STREQ(*forms_[1]->GetString(0), "X") << size;
        EXPECT_EQ(forms_[1]->GetLong(2)->GetValue(), 42) << size;
        EXPECT_EQ(forms_[0]->FindCopy(4)->GetLong(0)->GetValue(), 7) << size;
        EXPECT_EQ(forms_[0]->FindCopy(1)->GetLogicalForm(), FormNameToId("toaadj")) << size;
    }
}

}  // namespace

// The copies keep their stored numbers and order, repeated or 0 as they may be, and the current
// copy is the one that adding each copy with a free number and then renumbering it makes.
TEST_F(main_DocForms, CopiesKeepTheirStoredNumbersAndOrder) {
    const std::vector<std::vector<uint16_t>> cases = {
        {1}, {4, 1}, {2, 2, 2}, {0, 3}, {0, 0, 7}, {3, 1, 2, 1}, {65535 - 1, 1}};
    for (const auto& numbers : cases) {
        std::string doc = "form toasaa\n";
        KForm expected;
        ASSERT_EQ(expected.Init(3, 0, 1, 0, 0, nullptr, 0), 1);
        for (uint16_t n : numbers) {
            doc += "  copy " + std::to_string(n) + "\n";
            const uint16_t w = expected.AddCopy();
            ASSERT_EQ(expected.RenumberCopy(w, n), 1);
        }
        ASSERT_EQ(ReadForms(Describe(doc), {3}), 1) << doc;
        const KForm& read = *forms_[0];
        std::vector<uint16_t> order;
        int current = -1;
        int i = 0;
        for (const KFormCopy* p = read.GetFirstCopy(); p != nullptr; p = p->GetNext(), ++i) {
            order.push_back(p->GetCopyNumber());
            if (p == read.FindCopy(0))
                current = i;
        }
        int expectedCurrent = -1;
        i = 0;
        for (const KFormCopy* p = expected.GetFirstCopy(); p != nullptr; p = p->GetNext(), ++i) {
            if (p == expected.FindCopy(0))
                expectedCurrent = i;
        }
        EXPECT_EQ(order, numbers) << doc;
        EXPECT_EQ(current, expectedCurrent) << doc;
        EXPECT_EQ(read.GetCurrentCopy(), expected.GetCurrentCopy()) << doc;
    }
}
