// The header a rolled return is saved with, read back by clientdoc's lister: the name and the
// SIN from form 199, the second name from the old file, the partner's document only when form
// 216 names one, and the taxpayer's mark on form 267.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/kflagtype.h"
#include "rollfixture.h"
#include "rollforward/rolldriver.h"
#include "rollforward/rollshared.h"

namespace {

using rolltest::ListDocument;
using rolltest::RollFixture;

struct Case {
    const char* partner;      // element 1 of form 216
    const char* keptPartner;  // the header image's partner before
    bool lockMark;            // element 123 of form 267 locked with another text
    const char* listedPartner;
    const char* mark;
};

TEST(rollforward_RollFinish, HeaderFactsOfTheSavedDocument) {
    const Case cases[] = {
        {"SPOUSE", "", false, "SPOUSE.95", "X"},
        {"", "", false, "", "X"},
        {"", "KEPT.95", false, "KEPT.95", "X"},
        {"B", "KEPT.95", true, "B.95", "N"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n));
        RollFixture roll;
        ASSERT_TRUE(roll.Load("first \"OLD FIRST TEXT\"\nsecond \"OLD SECOND\"\n"));
        RollContext& context = roll.Context();
        SetNewText(context, 199, 10, "TREMBLAY MARIE-CLAUDE");
        SetNewLong(context, 199, 11, 261675136);
        SetNewText(context, 216, 1, c.partner);
        std::strcpy(roll.Document().HeaderImage(0).szPartnerFile, c.keptPartner);
        if (c.lockMark) {
            SetNewText(context, 267, 123, "N");
            MarkNewElement(context, 267, 123);
        }
        FinishRolledReturn(context);
        const std::string base = roll.Path("ROLLED" + std::to_string(++n));
        roll.Document().SetFileName(0, KString(base.c_str()));
        ASSERT_EQ(roll.Document().SaveAs(), 1);
        const std::string listing = ListDocument(base + ".95");
        EXPECT_NE(listing.find("name \"TREMBLAY MARIE-CLAUDE\"\n"), std::string::npos) << listing;
        EXPECT_NE(listing.find("name2 \"OLD FIRST TEXT\"\n"), std::string::npos);
        EXPECT_NE(listing.find("sin 261675136\n"), std::string::npos);
        EXPECT_NE(listing.find(std::string("partner \"") + c.listedPartner + "\"\n"),
                  std::string::npos);
        EXPECT_NE(listing.find(std::string("123 S \"") + c.mark + "\""), std::string::npos);
    }
}

TEST(rollforward_RollFinish, ThePartnerNameIsCutAt127Characters) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load(""));
    const std::string longName(200, 'P');
    SetNewText(roll.Context(), 216, 1, longName.c_str());
    FinishRolledReturn(roll.Context());
    EXPECT_EQ(std::strlen(roll.Document().HeaderImage(0).szPartnerFile), 127u);
}

}  // namespace
