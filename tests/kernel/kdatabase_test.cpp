/*
 * Each test builds a form description from text, spoils it where needed, encodes it into a
 * temporary file and loads that into a KDatabase. The checks then cover lookup by number, refusal
 * of damaged files, copies of multipage forms and the two ways a bad argument ends, by program
 * profile. Ordinary forms belong to one database, while application forms sit in a table shared by
 * the whole process. That table outlives the databases, so it has to be reset around each test.
 */
#include "kernel/kdatabase.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/kreport.h"
#include "kernel_test_util.h"
#include "tools/fixtures/frmsdb.h"

namespace {

// Forms of every kind: single, multipage, an application form (single and
// multipage) and a form skipped on load.
const char kSource[] = R"(
form 1 towsnd single kind 1
  elements 5 S
  2 L   a number
  3 R   an amount
form 3 toasaa multipage kind 2
  elements 4 S
form 9 toaefa single skip
  elements 2
form 217 towdft single app
  elements 6 S
  1 L
form 223 towegq multipage app
  elements 3 L
)";

class kernel_Database : public testing::Test {
protected:
    void SetUp() override {
        // Application forms left by an earlier test would make this one's first Load count as a
        // later file, which may be refused for naming different application forms.
        ResetAppForms();
        ASSERT_TRUE(dir_.ok());
    }
    void TearDown() override { ResetAppForms(); }

    // Writing again under the same name replaces the earlier file. The check is EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string Write(const fixtures::FrmsDb& db, const char* name = "frms.db") {
        std::string path = dir_ / name;
        EXPECT_TRUE(fixtures::WriteFileBytes(path, fixtures::EncodeFrmsDb(db)));
        return path;
    }
    fixtures::FrmsDb Parse(const char* source = kSource) {
        fixtures::FrmsDb db;
        std::string err;
        EXPECT_TRUE(fixtures::ParseFrmsSource(source, &db, &err)) << err;
        return db;
    }

    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(kernel_Database, LoadsEveryFormByNumber) {
    KDatabase db;
    ASSERT_EQ(db.Load(Write(Parse()).c_str()), 1);
    // One more than the highest number in the source: form 223 gives 224, and valid numbers run
    // from 0 to 223.
    EXPECT_EQ(db.GetMaxForms(), 224);
    KForm* f1 = db.GetForm(1);
    EXPECT_TRUE(f1->IsDefined() && f1->IsSingle() && f1->IsKind1() && f1->IsReadOnLoad());
    EXPECT_EQ(f1->GetMaxElems(), 5);
    EXPECT_EQ(db.GetElement(1, 2, 0)->GetType(), KFlagType::isLong);
    EXPECT_EQ(db.GetElement(1, 3, 1)->GetType(), KFlagType::isReal);
    EXPECT_TRUE(db.GetForm(3)->IsMultipage());
    EXPECT_EQ(db.CountCopies(3), 0);
    EXPECT_TRUE(db.GetForm(9)->IsSkippedOnLoad());
    EXPECT_TRUE(db.GetForm(217)->IsAppForm());
    // Numbers the file does not define stay empty entries.
    EXPECT_FALSE(db.GetForm(2)->IsDefined());
    EXPECT_EQ(db.GetForm(2)->GetMaxElems(), 0);
    EXPECT_EQ(db.CountCopies(2), 0);
}

TEST_F(kernel_Database, MalformedFilesLeaveAnEmptyDatabase) {
    struct Case {
        const char* what;
        void (*spoil)(fixtures::FrmsDb&);
    } cases[] = {
        {"form above the highest", [](fixtures::FrmsDb& d) { d.highest = 200; }},
        {"1025 elements", [](fixtures::FrmsDb& d) { d.forms[0].types.assign(1025, 1); }},
        {"a form twice", [](fixtures::FrmsDb& d) { d.forms.push_back(d.forms[1]); }},
        {"type byte 4", [](fixtures::FrmsDb& d) { d.forms[1].types[2] = 4; }},
        {"more records than there are", [](fixtures::FrmsDb& d) { d.recordCount = 6; }},
        {"highest 65535",
         [](fixtures::FrmsDb& d) {
             // The highest number a uint16_t holds: the count, one above it, would be 65536 and no
             // longer fit in 16 bits.
             d.forms[0].wForm = 65535;
             d.highest = 65535;
         }},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so that a refusal comes from that one change and not from
        // an earlier one.
        fixtures::FrmsDb desc = Parse();
        c.spoil(desc);
        KDatabase db;
        EXPECT_EQ(db.Load(Write(desc).c_str()), 0) << c.what;
        EXPECT_EQ(db.GetMaxForms(), 0) << c.what;
        EXPECT_FALSE(AppFormTableExists()) << c.what << ": a failed load takes its table back";
    }
    fixtures::Bytes bytes = fixtures::EncodeFrmsDb(Parse());
    bytes[3] = 'X';
    ASSERT_TRUE(fixtures::WriteFileBytes(dir_ / "magic", bytes));
    KDatabase db;
    EXPECT_EQ(db.Load((dir_ / "magic").c_str()), 0);
    EXPECT_EQ(db.Load((dir_ / "missing").c_str()), 0);
}

TEST_F(kernel_Database, TruncatedAtEveryOffsetIsRefused) {
    const fixtures::Bytes whole = fixtures::EncodeFrmsDb(Parse());
    const std::string path = dir_ / "cut.db";
    // Stops one byte short of the whole file. The complete file is loaded after the loop, which
    // shows that the cut alone caused the refusals.
    for (size_t n = 0; n < whole.size(); ++n) {
        ASSERT_TRUE(
            fixtures::WriteFileBytes(path, fixtures::Bytes(whole.begin(), whole.begin() + n)));
        KDatabase db;
        EXPECT_EQ(db.Load(path.c_str()), 0) << n;
        EXPECT_EQ(db.GetMaxForms(), 0) << n;
    }
    KDatabase db;
    ASSERT_TRUE(fixtures::WriteFileBytes(path, whole));
    EXPECT_EQ(db.Load(path.c_str()), 1);
}

TEST_F(kernel_Database, ApplicationFormsAreOneObjectForEveryDatabase) {
    const std::string path = Write(Parse());
    // Held by pointer so that it can be destroyed halfway through the test while b lives on.
    auto a = std::make_unique<KDatabase>();
    KDatabase b;
    ASSERT_EQ(a->Load(path.c_str()), 1);
    ASSERT_EQ(b.Load(path.c_str()), 1);
    EXPECT_EQ(a->GetForm(217), b.GetForm(217));
    EXPECT_EQ(a->GetForm(217), FindAppForm(217));
    EXPECT_NE(a->GetForm(1), b.GetForm(1));
    // The packed argument carries the element in its high 16 bits and the copy in its low 16: 3u
    // << 16 is element 3, copy 0.
    a->GetStringElement(217, 3u << 16)->Assign("shared");
    EXPECT_STREQ(*b.GetStringElement(217, 3u << 16), "shared");
    // Copies added, selected and removed in one database are the other's.
    EXPECT_EQ(a->AddCopy(223), 1);
    EXPECT_EQ(a->AddCopy(223), 2);
    EXPECT_EQ(b.CountCopies(223), 2);
    // The first copy added became the current one, and adding the second did not change that.
    EXPECT_EQ(b.GetCurrentCopy(223), 1);
    // Remaining copies keep their numbers: with copy 1 gone, copy 2 is still 2 and becomes the
    // current copy.
    EXPECT_EQ(b.RemoveCopy(223, 1), 2);
    EXPECT_EQ(a->GetCurrentCopy(223), 2);
    a->GetLongElement(223, (1u << 16) | 2)->SetValue(42);
    a.reset();  // destroying a database leaves the application forms alone
    // Written through a as element 1, copy 2, and read through b with copy 0, which now resolves
    // to the current copy 2.
    EXPECT_EQ(b.GetLongElement(223, 1u << 16)->GetValue(), 42);
    EXPECT_STREQ(*b.GetStringElement(217, 3u << 16), "shared");
}

TEST_F(kernel_Database, LaterFileWithAnUnknownApplicationFormIsRefused) {
    KDatabase a, b;
    ASSERT_EQ(a.Load(Write(Parse()).c_str()), 1);
    fixtures::FrmsDb other = Parse();
    other.forms[0].app = 1;  // form 1 was not an application form in the first file
    EXPECT_EQ(b.Load(Write(other, "other.db").c_str()), 0);
    EXPECT_EQ(b.GetMaxForms(), 0);
    // The refused load must not take back the table that the first file set up, unlike a failed
    // first load.
    EXPECT_NE(FindAppForm(217), nullptr);
}

TEST_F(kernel_Database, ElementAccessByPackedArgumentAndJumpInfo) {
    KDatabase db;
    ASSERT_EQ(db.Load(Write(Parse()).c_str()), 1);
    ASSERT_EQ(db.AddCopy(3), 1);
    ASSERT_EQ(db.AddCopyFor(3, 357), 2);
    EXPECT_EQ(db.FindCopy(3, 2)->GetLogicalForm(), 357);
    db.GetStringElement(3, (1u << 16) | 2)->Assign("two");
    // KJumpInfo takes form, copy, element, whereas GetElement takes form, element, copy. So (3, 2,
    // 1) names element 1 of copy 2, the same one as (1u << 16) | 2.
    EXPECT_STREQ(*db.GetStringElement(KJumpInfo(3, 2, 1)), "two");
    EXPECT_EQ(db.GetElement(3, 1, 2), db.GetElementAt(3, (1u << 16) | 2));
    // Copy 0 and the current copy's number both name the current copy.
    EXPECT_EQ(db.GetElement(3, 1, 0), db.GetElement(3, 1, 1));
    EXPECT_EQ(db.SelectCopy(3, 2), 2);
    EXPECT_EQ(db.GetElement(3, 1, 0), db.GetElement(3, 1, 2));
    db.GetLongElement(KJumpInfo(1, 0, 2))->SetValue(7);
    EXPECT_EQ(db.GetLongElement(1, 2u << 16)->GetValue(), 7);
    EXPECT_EQ(db.GetRealElement(KJumpInfo(1, 1, 3))->GetValue(), 0.0);
}

TEST_F(kernel_Database, RollForwardGetsNullForBadIndexesAndTypes) {
    // The profile decides what a bad argument does: null under this one, the end of the process
    // under Sendora.
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    KDatabase db;
    ASSERT_EQ(db.Load(Write(Parse()).c_str()), 1);
    EXPECT_EQ(db.GetForm(224), nullptr);
    EXPECT_EQ(db.GetElement(224, 0, 0), nullptr);
    // Form 1 has 5 elements, numbered 0 to 4, so 5 is the first bad index.
    EXPECT_EQ(db.GetElement(1, 5, 0), nullptr);
    EXPECT_EQ(db.GetElement(1, 0, 2), nullptr);   // no copy 2
    EXPECT_EQ(db.GetElement(3, 0, 0), nullptr);   // no current copy
    EXPECT_EQ(db.GetLongElement(1, 0), nullptr);  // element 0 is a string
    // A single form takes no further copies, and 500 is beyond the table. Both give 0, which is no
    // copy's number.
    EXPECT_EQ(db.AddCopy(1), 0);
    EXPECT_EQ(db.AddCopy(500), 0);
}

using kernel_DatabaseDeathTest = kernel_Database;

TEST_F(kernel_DatabaseDeathTest, EfilingProgramEndsWithFatalMessages) {
    ktest::ProfileGuard sendora(KProgram::Sendora);
    KDatabase db;
    ASSERT_EQ(db.Load(Write(Parse()).c_str()), 1);
    struct Case {
        uint16_t form, elem, copy;
        const char* expect;
    } cases[] = {
        {224, 0, 0, "fatal message 15"},  // wForm < wMaxForms
        {1, 5, 0, "fatal message 15"},    // wElem < pForms[wForm].wMaxElems
        {3, 0, 0, "fatal message 15"},    // pForms[wForm].pElem != NULL
        {1, 0, 2, "fatal message 15"},    // pCopy != NULL
    };
    for (const Case& c : cases) {
        // The statement runs in a child process, so its exit leaves this test and its loaded db
        // intact for the next case. The reporter is created in there too, to make the fatal text
        // visible for matching.
        EXPECT_EXIT(
            {
                KRecordingReporter rec;
                db.GetElement(c.form, c.elem, c.copy);
            },
            testing::ExitedWithCode(1), c.expect);
    }
    // The indexes are valid here but element 0 is a string, so the type check fails with message
    // 14 instead of the 15 given for bad indexes.
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            db.GetLongElement(1, 0);
        },
        testing::ExitedWithCode(1), "fatal message 14");
}
