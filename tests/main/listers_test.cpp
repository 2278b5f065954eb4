// The listers of the fixture tools dump client documents, profile files and
// frms.db as text.

#include <gtest/gtest.h>

#include <string>

#include "doc_test_util.h"

TEST(main_Listers, DocumentListingShowsEveryPartButThePassword) {
    const fixtures::Bytes golden = doctest::ReadHex(std::string(TAX_TEST_DATA) + "/doc105.hex");
    std::string listing;
    ASSERT_TRUE(fixtures::ListDocFile(golden, &listing));
    for (const char* line :
         {"document: header length 364, version 105, year 1995\n", "name \"DOE JOHN\"\n",
          "sin 123456782\n", "status 0 1 0 0\n", "# password: 3 characters\n",
          "section 0 length 100\n", "  form towsnd (1) length 30\n", "      3 R -1 -25 raw\n",
          "  form towefl (2) length 2\n", "    copy 1 logical toaadj\n", "      1 S \"\" flags 1\n",
          "  link towsnd 1 2 0 toasaa 2 0\n"}) {
        EXPECT_NE(listing.find(line), std::string::npos) << line << "in\n" << listing;
    }
    EXPECT_EQ(listing.find("ABC"), std::string::npos) << "the password is never shown";
    // A cut document lists what it can and says where it broke.
    ASSERT_FALSE(
        fixtures::ListDocFile(fixtures::Bytes(golden.begin(), golden.begin() + 400), &listing));
    EXPECT_NE(listing.find("malformed at byte"), std::string::npos);
}

TEST(main_Listers, ProfileAndFormsDatabaseListings) {
    std::string listing;
    ASSERT_TRUE(
        fixtures::ListDocFile(doctest::ReadHex(std::string(TAX_TEST_DATA) + "/q7k.hex"), &listing));
    EXPECT_EQ(listing, "profile\n0 S \"MTL\"\n1 L 1995 flags 1\n");
    fixtures::FrmsDb db;
    std::string err;
    ASSERT_TRUE(fixtures::ParseFrmsSource(doctest::kFrmsSource, &db, &err)) << err;
    ASSERT_TRUE(fixtures::ListFrmsDb(fixtures::EncodeFrmsDb(db), &listing));
    EXPECT_EQ(listing,
              "frms.db: 4 records, highest form 217\n"
              "form 1 towsnd kind 1 single elements 4: S*2 L R\n"
              "form 3 toasaa kind 1 multipage elements 3: S*2 L\n"
              "form 9 toaefa kind 1 single skip elements 2: S*2\n"
              "form 217 towdft kind 1 single app elements 6: S L R S*3\n");
}

TEST(main_Listers, SourceErrorsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"form 1 towefl\n", "line 1: form 1 is not named towefl"},
        {"form 1\n  elements 1025\n", "line 2: elements <count up to 1024> [type]"},
        {"form 1\n  elements 4\n  4 S\n", "line 3: element 4 is beyond the form's count"},
        {"  3 S\n", "line 1: element line outside a form"},
    };
    for (const Case& c : cases) {
        fixtures::FrmsDb db;
        std::string err;
        EXPECT_FALSE(fixtures::ParseFrmsSource(c.text, &db, &err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
    fixtures::DocSpec desc;
    bool bProfile = false;
    std::string err;
    EXPECT_FALSE(fixtures::ParseDocDescription("form towsnd\n  copy 1\n    0 Q 1\n", &desc,
                                               &bProfile, &err));
    EXPECT_EQ(err, "line 3: unknown element value");
}
