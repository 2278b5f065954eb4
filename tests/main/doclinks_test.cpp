#include <gtest/gtest.h>

#include <string>

#include "doc_test_util.h"
#include "main/document.h"

namespace {

// A taxpayer's document: copies 1 and 2 of form 3, copy 1 of form 1.
const char kBase[] = R"(
form towsnd
  copy 1
form toasaa
  copy 1
  copy 2
)";

class main_DocLinks : public doctest::DocTest {};

XRelationNode* CopyNode(KDocReadContext& c, uint16_t form, uint16_t copy) {
    return c.pDatabase->FindCopy(form, copy)->GetRelationNode();
}

}  // namespace

TEST_F(main_DocLinks, EntriesBecomeJumpAndChildNodes) {
    KDocReadContext c;
    ASSERT_EQ(Read(c, Describe(std::string(kBase) + R"(
link towsnd 1 2 0 toasaa 2 0    # a copy linked from element 2
link towsnd 1 2 0 toasaa 1 0    # a second child of the same jump
link toasaa 1 1 0 toasaa 2 2    # a child jump node
link towsnd 1 3 1 toasaa 1 0    # the spouse's: not applied here
)")),
              1);
    ASSERT_EQ(c.links.size(), 4u);
    EXPECT_EQ(ApplyLinkTable(c), 1);
    XRelationNode* jump = CopyNode(c, 1, 1)->FindChild(KJumpInfoEx(1, 1, 2, 0));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetNumberOfChildren(), 2);
    EXPECT_EQ(jump->GetFirstChild(), CopyNode(c, 3, 2));
    EXPECT_EQ(CopyNode(c, 1, 1)->GetNumberOfChildren(), 1) << "the spouse's entry made no jump";
    XRelationNode* inner = CopyNode(c, 3, 1)->FindChild(KJumpInfoEx(3, 1, 1, 0));
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->GetFirstChild()->GetKey() == KJumpInfoEx(3, 2, 2, 0));
    // Written again, the same links come back.
    const std::string again = dir_ / "again.95";
    ASSERT_EQ(WriteDocument(*c.pDatabase, again.c_str(), c.header), 1);
    KDocReadContext back;
    ASSERT_EQ(Read(back, again), 1);
    EXPECT_EQ(back.links.size(), 3u);
}

TEST_F(main_DocLinks, CyclesAndMissingCopiesAreLeftOut) {
    KDocReadContext c;
    ASSERT_EQ(Read(c, Describe(std::string(kBase) + R"(
link toasaa 1 1 0 toasaa 1 0    # a copy reached from itself
link towsnd 1 2 0 toasaa 1 0
link toasaa 1 4 0 towsnd 1 0    # closes towsnd 1 -> toasaa 1 -> towsnd 1
link towsnd 1 5 0 toasaa 9 0    # no copy 9
link toasaa 7 1 0 towsnd 1 0    # no copy 7
)")),
              1);
    EXPECT_EQ(ApplyLinkTable(c), 0);
    EXPECT_EQ(CopyNode(c, 3, 1)->GetNumberOfChildren(), 0) << "no jump left behind";
    EXPECT_EQ(CopyNode(c, 3, 1)->GetNumberOfParents(), 1);
    EXPECT_EQ(CopyNode(c, 1, 1)->GetNumberOfParents(), 0);
    EXPECT_EQ(CopyNode(c, 1, 1)->GetNumberOfChildren(), 1);
    // The graph stays walkable: dumping and freeing end.
    SetRelationDumpPath((dir_ / "relatshp.out").c_str());
    EXPECT_EQ(c.pDatabase->DumpRelations(), 1);
    SetRelationDumpPath(nullptr);
    c.Free();
}

TEST_F(main_DocLinks, PartnerLinksCrossTheTwoDatabases) {
    KDocReadContext taxpayer, spouse;
    ASSERT_EQ(Read(taxpayer, Describe(std::string(kBase) + R"(
partner "spouse.95"
link towsnd 1 2 1 toasaa 1 0    # to the spouse's toasaa 1
link towsnd 1 3 0 toasaa 2 0
)",
                                      "taxpayer.95")),
              1);
    ASSERT_EQ(Read(spouse, Describe(std::string(kBase) + R"(
page 1
partner "taxpayer.95"
link toasaa 2 1 0 toasaa 1 0    # to the taxpayer's toasaa 1
)",
                                    "spouse.95")),
              1);
    EXPECT_EQ(ApplyLinkTable(taxpayer), 1);
    EXPECT_EQ(ApplyLinkTable(spouse), 1) << "its only entry is the partner's";
    EXPECT_EQ(CopyNode(spouse, 3, 2), nullptr);
    EXPECT_EQ(ApplyPartnerLinks(taxpayer, spouse), 1);
    XRelationNode* jump = CopyNode(taxpayer, 1, 1)->FindChild(KJumpInfoEx(1, 1, 2, 0));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetFirstChild(), CopyNode(spouse, 3, 1));
    EXPECT_TRUE(CopyNode(spouse, 3, 1)->GetKey() == KJumpInfoEx(3, 1, 0, 1));
    XRelationNode* back = CopyNode(spouse, 3, 2)->FindChild(KJumpInfoEx(3, 2, 1, 1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetFirstChild(), CopyNode(taxpayer, 3, 1));
    // Freed in either order, the shared links unwind.
    taxpayer.Free();
    EXPECT_EQ(CopyNode(spouse, 3, 1)->GetNumberOfParents(), 0);
}
