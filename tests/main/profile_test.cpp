#include <gtest/gtest.h>

#include <string>

#include "doc_test_util.h"
#include "main/document.h"

namespace {

class main_Profile : public doctest::DocTest {
protected:
    std::string Golden() { return std::string(TAX_TEST_DATA) + "/q7k.hex"; }
};

}  // namespace

TEST_F(main_Profile, ReadsAndWritesTheGoldenFile) {
    const fixtures::Bytes golden = doctest::ReadHex(Golden());
    const std::string path = dir_ / "Q7K.pro";
    ASSERT_TRUE(fixtures::WriteFileBytes(path, golden));
    auto db = NewDatabase();
    ASSERT_EQ(ReadProfileFile(*db, path.c_str()), 1);
    EXPECT_STREQ(*db->GetStringElement(PROFILE_FORM, 0), "MTL");
    EXPECT_EQ(db->GetLongElement(PROFILE_FORM, 1u << 16)->GetValue(), 1995);
    EXPECT_EQ(db->GetElement(PROFILE_FORM, 1, 0)->GetFlags(), 1);
    // Form 217 is an application form: a database loaded later sees the values.
    auto other = NewDatabase();
    EXPECT_STREQ(*other->GetStringElement(PROFILE_FORM, 0), "MTL");
    const std::string out = dir_ / "out.pro";
    ASSERT_EQ(WriteProfileFile(*other, out.c_str()), 1);
    EXPECT_EQ(doctest::Difference(doctest::ToBytes(testsupport::ReadFile(out)), golden), "same");
    // The fixture writer agrees.
    std::string err;
    ASSERT_TRUE(
        fixtures::WriteDocFromDescription("profile\n0 S \"MTL\"\n1 L 1995 flags 1\n", out, &err))
        << err;
    EXPECT_EQ(doctest::Difference(doctest::ToBytes(testsupport::ReadFile(out)), golden), "same");
}

TEST_F(main_Profile, MalformedFileLeavesForm217AsItWas) {
    fixtures::Bytes golden = doctest::ReadHex(Golden());
    auto db = NewDatabase();
    db->GetStringElement(PROFILE_FORM, 0)->Assign("kept");
    const std::string path = dir_ / "Q7K.pro";
    EXPECT_EQ(ReadProfileFile(*db, path.c_str()), 0) << "missing";
    for (size_t n = 0; n < golden.size(); ++n) {
        ASSERT_TRUE(
            fixtures::WriteFileBytes(path, fixtures::Bytes(golden.begin(), golden.begin() + n)));
        EXPECT_EQ(ReadProfileFile(*db, path.c_str()), 0) << n;
    }
    fixtures::Bytes spoiled = golden;
    spoiled[0] = 'X';
    ASSERT_TRUE(fixtures::WriteFileBytes(path, spoiled));
    EXPECT_EQ(ReadProfileFile(*db, path.c_str()), 0) << "wrong magic";
    spoiled = golden;
    spoiled[15] = 6;  // element index 6: beyond form 217's six elements
    ASSERT_TRUE(fixtures::WriteFileBytes(path, spoiled));
    EXPECT_EQ(ReadProfileFile(*db, path.c_str()), 0) << "element out of range";
    EXPECT_STREQ(*db->GetStringElement(PROFILE_FORM, 0), "kept");
    EXPECT_EQ(db->GetLongElement(PROFILE_FORM, 1u << 16)->GetValue(), 0);
}
