#include "kernel/relation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/kdatabase.h"
#include "kernel/kreport.h"
#include "kernel_test_util.h"
#include "tools/fixtures/frmsdb.h"

namespace {

// Form 124 is the parent form; 134 and 221 are linked forms; 1 is single.
const char kSource[] = R"(
form 1 towsnd single
  elements 4
form 124 torcaa multipage
  elements 40
form 134 toacaa multipage
  elements 10
form 221 toweaa multipage
  elements 10
)";

constexpr uint16_t F = 124, C = 134, G = 221;

struct TwoPersons : KPersonDatabases {
    KDatabase db[2];
    KDatabase* GetPersonDatabase(int16_t person) override { return &db[person]; }
};

class kernel_Relation : public testing::Test {
protected:
    void SetUp() override {
        ResetAppForms();
        ASSERT_TRUE(dir_.ok());
        std::string err, path = dir_ / "frms.db";
        ASSERT_TRUE(fixtures::WriteFrmsDbFromSource(kSource, path, &err)) << err;
        for (KDatabase& d : doc_.db)
            ASSERT_EQ(d.Load(path.c_str()), 1);
        SetRelationDumpPath((dir_ / "relatshp.out").c_str());
    }
    void TearDown() override { SetRelationDumpPath(nullptr); }

    KDatabase& tp() { return doc_.db[0]; }
    XRelationNode* Node(uint16_t form, uint16_t copy, int16_t person = 0) {
        return doc_.db[person].FindCopy(form, copy)->GetRelationNode();
    }
    // The keys of a node's children in list order, as "form,copy,offset,person".
    static std::vector<std::string> Children(const XRelationNode* n) {
        std::vector<std::string> out;
        for (XRelationNode* c = n->GetFirstChild(); c; c = n->GetNextChild(c)) {
            const KJumpInfoEx& k = c->GetKey();
            out.push_back(std::to_string(k.wForm) + "," + std::to_string(k.wCopy) + "," +
                          std::to_string(k.wOffset) + "," + std::to_string(k.wPerson));
        }
        return out;
    }
    using V = std::vector<std::string>;

    testsupport::TempDir dir_;
    TwoPersons doc_;
};

}  // namespace

TEST_F(kernel_Relation, LinkMakesCopyNodeJumpNodeAndChildNode) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    KJumpInfoEx out;
    ASSERT_EQ(LinkCopyEx(&out, &doc_, KJumpInfoEx(F, 0, 5, 0), KJumpInfoEx(C, 0, 0, 0), 357), 1);
    EXPECT_TRUE(out == KJumpInfoEx(C, 1, 0, 0));
    EXPECT_EQ(tp().FindCopy(C, 1)->GetLogicalForm(), 357);
    XRelationNode* copyNode = Node(F, 1);
    ASSERT_NE(copyNode, nullptr);
    EXPECT_TRUE(copyNode->GetKey() ==
                KJumpInfoEx(F, 1, 0, 0));  // the parent's copy 0 made concrete
    EXPECT_FALSE(copyNode->IsAutoDelete());
    EXPECT_EQ(Children(copyNode), V{"124,1,5,0"});
    XRelationNode* jump = copyNode->GetFirstChild();
    EXPECT_TRUE(jump->IsAutoDelete());
    EXPECT_EQ(Children(jump), V{"134,1,0,0"});
    EXPECT_EQ(jump->GetFirstChild(), Node(C, 1));

    // The same link again reuses both nodes.
    ASSERT_EQ(LinkCopy(&out, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 1, 0, 0)), 1);
    EXPECT_EQ(Children(copyNode), V{"124,1,5,0"});
    EXPECT_EQ(Children(jump), V{"134,1,0,0"});
    EXPECT_EQ(Node(C, 1)->GetNumberOfParents(), 1);
}

TEST_F(kernel_Relation, ChildOfTwoElementsLosesItsJumpsWithItsLastParent) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 6, 0), KJumpInfoEx(C, 1, 0, 0)), 1);
    // The child copy links on to a copy of form 221.
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(C, 1, 2, 0), KJumpInfoEx(G, 0, 0, 0)), 1);
    XRelationNode* child = Node(C, 1);
    EXPECT_EQ(child->GetNumberOfParents(), 2);
    EXPECT_EQ(UnlinkFromCopy(&doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(F, 1, 5, 0)), 1);
    EXPECT_EQ(child->GetNumberOfParents(), 1);
    EXPECT_EQ(Children(child), V{"134,1,2,0"});
    EXPECT_EQ(Children(Node(F, 1)), V{"124,1,6,0"});
    // The second unlink orphans the child copy node: it lets go of its jump
    // (deleted with what hangs under it) but stays, owned by its copy.
    EXPECT_EQ(UnlinkFromCopy(&doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(F, 1, 6, 0)), 1);
    EXPECT_EQ(Node(C, 1), child);
    EXPECT_EQ(child->GetNumberOfParents(), 0);
    EXPECT_EQ(child->GetNumberOfChildren(), 0);
    EXPECT_EQ(Node(G, 1)->GetNumberOfParents(), 0);
    EXPECT_EQ(Node(F, 1)->GetNumberOfChildren(), 0);
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    EXPECT_EQ(UnlinkFromCopy(&doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(F, 1, 6, 0)), 0) << "gone";
}

TEST_F(kernel_Relation, OrphanedJumpUnlinksAllItsChildren) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 9, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    }
    XRelationNode* jump = Node(F, 1)->GetFirstChild();
    EXPECT_EQ(jump->GetNumberOfChildren(), 3);
    XRelationNode* copyNode = Node(F, 1);
    copyNode->RemoveChild(KJumpInfoEx(F, 1, 9, 0));
    for (uint16_t c = 1; c <= 3; ++c)
        EXPECT_EQ(Node(C, c)->GetNumberOfParents(), 0) << c;
    EXPECT_EQ(copyNode->GetNumberOfChildren(), 0);
}

TEST_F(kernel_Relation, AddJumpTakesTheLastOffsetInListOrderPlusOne) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    KJumpInfoEx out;
    for (uint16_t offset : {1, 2, 3}) {
        ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, offset, 0), KJumpInfoEx(C, 0, 0, 0)),
                  1);
    }
    ASSERT_EQ(AddJump(&out, &doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(G, 0, 0, 0)), 1);
    EXPECT_EQ(Children(Node(F, 1)).back(), "124,1,4,0");
    EXPECT_TRUE(out == KJumpInfoEx(G, 1, 0, 0));
    // The last jump in list order counts, not the largest offset.
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 10, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 7, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    ASSERT_EQ(AddJump(&out, &doc_, KJumpInfoEx(F, 0, 0, 0), KJumpInfoEx(G, 0, 0, 0)), 1);
    EXPECT_EQ(Children(Node(F, 1)).back(), "124,1,8,0");
    // A copy without jumps starts at 1.
    ASSERT_EQ(tp().AddCopy(F), 2);
    ASSERT_EQ(AddJump(&out, &doc_, KJumpInfoEx(F, 2, 0, 0), KJumpInfoEx(G, 0, 0, 0)), 1);
    EXPECT_EQ(Children(Node(F, 2)), V{"124,2,1,0"});
}

TEST_F(kernel_Relation, SelfLinkAndTwoNodeCycleAreRefused) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    KJumpInfoEx out;
    EXPECT_EQ(LinkCopy(&out, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(F, 1, 0, 0)), 0);
    EXPECT_EQ(Node(F, 1)->GetNumberOfChildren(), 0)
        << "the jump made for the refused link goes again";
    // A links to B, then B to A.
    ASSERT_EQ(LinkCopy(&out, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    EXPECT_EQ(LinkCopy(&out, &doc_, KJumpInfoEx(C, 1, 3, 0), KJumpInfoEx(F, 1, 0, 0)), 0);
    EXPECT_EQ(Node(C, 1)->GetNumberOfChildren(), 0);
    EXPECT_EQ(Node(F, 1)->GetNumberOfParents(), 0);
    // The plain node functions refuse the same.
    XRelationNode a(0, 1, 1, 0, false), b(0, 2, 1, 0, false);
    EXPECT_EQ(LinkRelationNodes(&a, &a), 0);
    EXPECT_EQ(LinkRelationNodes(&b, &a), 1);
    EXPECT_EQ(LinkRelationNodes(&a, &b), 0);
    EXPECT_EQ(a.AddChild(&b), &b) << "an existing child is returned";
    UnlinkRelationNodes(&a, &b);
}

TEST_F(kernel_Relation, DumpWritesOneLinePerNodeIndentedByDepth) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 7, 0), KJumpInfoEx(G, 0, 0, 1)), 1);
    ASSERT_EQ(Node(F, 1)->Dump(0, nullptr), 1);
    const std::string expected =
        "TaxPayer torcaa,1,0\r\n"
        "\tTaxPayer torcaa,1,5\r\n"
        "\t\tTaxPayer toacaa,1,0\r\n"
        "\tTaxPayer torcaa,1,7\r\n"
        "\t\tSpouse toweaa,1,0\r\n";
    EXPECT_EQ(testsupport::ReadFile(dir_ / "relatshp.out"), expected);
    // DumpRelations appends every copy node that has children.
    ASSERT_EQ(tp().DumpRelations(), 1);
    EXPECT_EQ(testsupport::ReadFile(dir_ / "relatshp.out"), expected + expected);
    // A form the table does not name is shown by its number.
    XRelationNode n(1, 9999, 2, 3, false);
    ASSERT_EQ(n.Dump(0, nullptr), 1);
    EXPECT_EQ(testsupport::ReadFile(dir_ / "relatshp.out"),
              expected + expected + "Spouse 9999,2,3\r\n");
}

TEST_F(kernel_Relation, LinkCopyPairLinksTheChildCreatedFirstInTheFourthStep) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    ASSERT_EQ(LinkCopyPair(&doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(F, 1, 6, 0),
                           KJumpInfoEx(C, 0, 0, 0), KJumpInfoEx(G, 0, 0, 0), 357, 222),
              1);
    XRelationNode* node = Node(F, 1);
    EXPECT_EQ(Children(node->FindChild(KJumpInfoEx(F, 1, 5, 0))), (V{"134,1,0,0", "221,1,0,0"}));
    EXPECT_EQ(Children(node->FindChild(KJumpInfoEx(F, 1, 6, 0))), (V{"221,1,0,0", "134,1,0,0"}));
    EXPECT_EQ(tp().CountCopies(C), 1);
    EXPECT_EQ(tp().CountCopies(G), 1);
    EXPECT_EQ(tp().FindCopy(G, 1)->GetLogicalForm(), 222);
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    EXPECT_EQ(LinkCopyPair(&doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(F, 1, 6, 0),
                           KJumpInfoEx(C, 0, 0, 0), KJumpInfoEx(G, 0, 0, 0), 0, 0),
              0)
        << "a first parent without an element";
}

TEST_F(kernel_Relation, FindOrLinkCopyReusesTheLinkedCopy) {
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    ASSERT_EQ(tp().AddCopy(F), 1);
    KJumpInfoEx first, again;
    ASSERT_EQ(FindOrLinkCopy(&first, &doc_, KJumpInfoEx(F, 1, 27, 0), KJumpInfoEx(C, 0, 0, 0), 0),
              1);
    ASSERT_EQ(FindOrLinkCopy(&again, &doc_, KJumpInfoEx(F, 1, 27, 0), KJumpInfoEx(C, 0, 0, 0), 0),
              1);
    EXPECT_TRUE(first == again);
    EXPECT_EQ(tp().CountCopies(C), 1);
    // The walks of the database find it.
    XRelationNode* linked = tp().FindLinked(KJumpInfoEx(C, 0, 0, -1), F, 1, 27);
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->GetKey() == first);
    EXPECT_EQ(tp().FindNextLinked(linked, KJumpInfoEx(), F, 1, 27), nullptr);
    EXPECT_EQ(tp().FindLinked(KJumpInfoEx(), F, 1, 26), nullptr);
    XRelationNode* parent = tp().FindParent(KJumpInfoEx(F, 0, 27, 0), C, 1);
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent->GetKey() == KJumpInfoEx(F, 1, 27, 0));
    EXPECT_EQ(tp().FindNextParent(parent, KJumpInfoEx(), C, 1), nullptr);
    EXPECT_EQ(tp().FindParent(KJumpInfoEx(G, 0, 0, -1), C, 1), nullptr);
    EXPECT_EQ(LinkCopyEx(nullptr, &doc_, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(C, 0, 0, 0), 0), 0)
        << "a parent key without an element is refused quietly in the roll-forward";
}

TEST_F(kernel_Relation, RemoveLinkedCopyRemovesAChildWithOneParent) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 0, 0, 0)), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 6, 0), KJumpInfoEx(G, 0, 0, 0)), 1);
    ASSERT_EQ(LinkCopy(nullptr, &doc_, KJumpInfoEx(F, 1, 8, 0), KJumpInfoEx(G, 1, 0, 0)), 1);
    EXPECT_EQ(RemoveLinkedCopy(&doc_, 0, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(C, 1, 0, 0)), 1);
    EXPECT_EQ(tp().CountCopies(C), 0);
    EXPECT_EQ(Children(Node(F, 1)), (V{"124,1,6,0", "124,1,8,0"}));
    // A child with two parents keeps its copy; only the jump goes.
    EXPECT_EQ(RemoveLinkedCopy(&doc_, 0, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(G, 1, 0, 0)), 1);
    EXPECT_EQ(tp().CountCopies(G), 1);
    EXPECT_EQ(Children(Node(F, 1)), V{"124,1,8,0"});
    EXPECT_EQ(RemoveLinkedCopy(&doc_, 0, KJumpInfoEx(F, 1, 0, 0), KJumpInfoEx(C, 1, 0, 0)), 0);
    // Removing a linked copy directly unlinks its node too.
    EXPECT_EQ(tp().RemoveCopy(G, 1), 0);
    EXPECT_EQ(Node(F, 1)->GetFirstChild()->GetNumberOfChildren(), 0);
}

TEST_F(kernel_Relation, LinksReachTheSpouseDatabase) {
    ASSERT_EQ(tp().AddCopy(F), 1);
    KJumpInfoEx out;
    ASSERT_EQ(LinkCopy(&out, &doc_, KJumpInfoEx(F, 1, 5, 0), KJumpInfoEx(C, 0, 0, 1)), 1);
    EXPECT_EQ(doc_.db[1].CountCopies(C), 1);
    EXPECT_EQ(tp().CountCopies(C), 0);
    EXPECT_TRUE(Node(C, 1, 1)->GetKey() == KJumpInfoEx(C, 1, 0, 1));
    EXPECT_EQ(FindCopyNode(&doc_, KJumpInfoEx(C, 1, 0, 1)), Node(C, 1, 1));
    EXPECT_EQ(GetPersonDatabase(2, &doc_), nullptr);
}
