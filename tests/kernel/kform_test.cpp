#include "kernel/kform.h"

#include <gtest/gtest.h>

#include <vector>

#include "kernel/kreport.h"
#include "kernel_test_util.h"

namespace {

const uint8_t kTypes[] = {KFlagType::isString, KFlagType::isReal, KFlagType::isLong, 0};

// A multipage form 40 of four elements with copies numbered as given.
void MakeMultipage(KForm* f, std::initializer_list<uint16_t> copies) {
    ASSERT_EQ(f->Init(40, 1, 1, 0, 0, kTypes, 4), 1);
    for (uint16_t c : copies) {
        uint16_t n = f->AddCopy();
        ASSERT_NE(n, 0);
        f->RenumberCopy(n, c);
    }
}

std::vector<uint16_t> ListOrder(const KForm& f) {
    std::vector<uint16_t> order;
    for (KFormCopy* p = f.GetFirstCopy(); p; p = p->GetNext())
        order.push_back(p->GetCopyNumber());
    return order;
}

}  // namespace

TEST(kernel_Form, SingleFormHasCopyOneAndElementsByType) {
    KForm f;
    ASSERT_EQ(f.Init(7, 2, 0, 0, 0, kTypes, 4), 1);
    EXPECT_TRUE(f.IsSingle());
    EXPECT_TRUE(f.IsKind2());
    EXPECT_EQ(f.GetTypes(), nullptr);
    EXPECT_EQ(f.CountCopies(), 1);
    EXPECT_EQ(f.GetCurrentCopy(), 1);
    ASSERT_NE(f.GetString(0), nullptr);
    EXPECT_TRUE(f.GetString(0)->IsSharedEmpty());
    EXPECT_EQ(f.GetReal(1)->GetValue(), 0.0);
    EXPECT_EQ(f.GetLong(2)->GetValue(), 0);
    EXPECT_EQ(f.e(3)->GetType(), KFlagType::isUndefined);
}

// The type of an element is known before and after it is made, the same as the made one's; an
// unknown type byte and an element past the last read as undefined. A copy of more than eight
// elements keeps each one's made state apart.
TEST(kernel_Form, TypeOfAnswersWithoutMakingAndMatchesTheMadeElement) {
    const uint8_t types[] = {KFlagType::isString,
                             KFlagType::isReal,
                             KFlagType::isLong,
                             0,
                             9,
                             KFlagType::isLong,
                             0,
                             0,
                             0,
                             0,
                             KFlagType::isString};
    KFormCopy copy(types, 11, 40, 0, 1, nullptr);
    const uint8_t expected[] = {1, 2, 3, 0, 0, 3, 0, 0, 0, 0, 1};
    for (uint16_t i = 0; i < 11; ++i)
        EXPECT_EQ(copy.TypeOf(i), expected[i]) << i;
    EXPECT_EQ(copy.TypeOf(11), KFlagType::isUndefined);
    for (uint16_t i : {10, 0, 5, 4}) {
        ASSERT_NE(copy.e(i), nullptr);
        EXPECT_EQ(copy.e(i)->GetType(), expected[i]) << i;
        EXPECT_EQ(copy.TypeOf(i), expected[i]) << i;
    }
    copy.GetString(10)->Assign("kept");
    EXPECT_STREQ(static_cast<const char*>(*copy.GetString(10)), "kept");
    EXPECT_EQ(copy.GetLong(2)->GetValue(), 0);
}

TEST(kernel_Form, RemovingCopiesMovesTheCurrentCopyByTheListRule) {
    KForm f;
    MakeMultipage(&f, {1, 2, 3});
    EXPECT_EQ(f.RemoveCopy(2), 1);  // further down: the copy before becomes current
    EXPECT_EQ(f.GetCurrentCopy(), 1);
    EXPECT_EQ(f.RemoveCopy(1), 3);  // the first: its successor becomes current
    EXPECT_EQ(f.GetCurrentCopy(), 3);
    EXPECT_EQ(f.RemoveCopy(9), 0);  // unknown: nothing changes
    EXPECT_EQ(f.GetCurrentCopy(), 3);
    EXPECT_EQ(f.RemoveCopy(3), 0);  // the last
    EXPECT_EQ(f.GetCurrentCopy(), 0);
    EXPECT_EQ(f.FindCopy(0), nullptr);
    EXPECT_EQ(f.CountCopies(), 0);
}

TEST(kernel_Form, AddCopyTakesTheLowestFreeNumberAndAppends) {
    KForm f;
    MakeMultipage(&f, {1, 3});
    EXPECT_EQ(f.GetFreeCopyNumber(), 2);
    EXPECT_EQ(f.AddCopy(357), 2);
    EXPECT_EQ(ListOrder(f), (std::vector<uint16_t>{1, 3, 2}));
    EXPECT_EQ(f.FindCopy(2)->GetLogicalForm(), 357);
    EXPECT_EQ(f.GetNextCopyNumber(3), 2);
    EXPECT_EQ(f.GetPrevCopyNumber(2), 3);
    EXPECT_EQ(f.GetNextCopyNumber(2), 0);
    EXPECT_EQ(f.GetPrevCopyNumber(1), 0);
    EXPECT_EQ(f.GetNextCopyNumber(8), 0);
    EXPECT_EQ(f.GetPrevCopy(f.FindCopy(2)), f.FindCopy(3));
    EXPECT_EQ(f.GetPrevCopy(f.FindCopy(1)), nullptr);
    // Hundreds of copies: the lowest free number all the same.
    KForm many;
    MakeMultipage(&many, {});
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(many.AddCopy(), i + 1);
    EXPECT_EQ(many.GetFreeCopyNumber(), 301);
    many.RemoveCopy(270);
    EXPECT_EQ(many.GetFreeCopyNumber(), 270);
    many.RemoveCopy(64);
    EXPECT_EQ(many.AddCopy(), 64);
}

// Copies made after others went (their blocks are used again) start as new ones: every element
// of its own type and empty, whatever the copies before held, for forms smaller, as large and
// larger than those.
TEST(kernel_Form, CopiesMadeAfterOthersWentStartEmpty) {
    std::vector<uint8_t> types(300);
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = static_cast<uint8_t>(i % 4);
    for (const uint16_t n : {uint16_t{300}, uint16_t{40}, uint16_t{300}, uint16_t{9}}) {
        {
            KForm old;
            ASSERT_EQ(old.Init(40, 1, 1, 0, 0, types.data(), 300), 1);
            for (int c = 0; c < 10; ++c) {
                KFormCopy* copy = old.FindCopy(old.AddCopy());
                ASSERT_NE(copy, nullptr);
                for (uint16_t e = 0; e < 300; ++e) {
                    if (e % 4 == KFlagType::isString)
                        copy->GetString(e)->Assign("a text longer than any inline one");
                    else if (e % 4 == KFlagType::isLong)
                        *copy->GetLong(e) = 7;
                }
            }
        }
        std::vector<uint8_t> reversed(types.rbegin() + (300 - n), types.rend());
        KForm fresh;
        ASSERT_EQ(fresh.Init(41, 1, 1, 0, 0, reversed.data(), n), 1);
        for (int c = 0; c < 3; ++c) {
            KFormCopy* copy = fresh.FindCopy(fresh.AddCopy());
            ASSERT_NE(copy, nullptr);
            for (uint16_t e = 0; e < n; ++e) {
                ASSERT_EQ(copy->TypeOf(e), reversed[e]) << n << " " << e;
                const KFlagType* value = copy->e(e);
                ASSERT_EQ(value->GetType(), reversed[e]) << n << " " << e;
                EXPECT_TRUE(value->IsEmpty(true)) << n << " " << e;
            }
        }
    }
}

TEST(kernel_Form, SelectAndRenumberFollowTheCurrentCopy) {
    KForm f;
    MakeMultipage(&f, {1, 2});
    EXPECT_EQ(f.GetCurrentCopy(), 1);  // the first copy added became current
    EXPECT_EQ(f.SelectCopy(2), 2);
    EXPECT_EQ(f.SelectCopy(0), 2);  // 0 re-selects the current copy
    EXPECT_EQ(f.SelectCopy(5), 0);
    EXPECT_EQ(f.GetCurrentCopy(), 2);
    EXPECT_EQ(f.RenumberCopy(2, 9), 1);
    EXPECT_EQ(f.GetCurrentCopy(), 9);
    EXPECT_EQ(f.FindCopy(0)->GetCopyNumber(), 9);
    // Elements of the current copy are its own.
    f.GetString(0)->Assign("nine");
    f.SelectCopy(1);
    EXPECT_STREQ(*f.GetString(0), "");
}

TEST(kernel_Form, RollForwardRefusesWhatTheChecksWouldStop) {
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    KForm single;
    ASSERT_EQ(single.Init(7, 1, 0, 0, 0, kTypes, 4), 1);
    EXPECT_EQ(single.AddCopy(), 0);      // a single form keeps no type bytes to make a copy from
    EXPECT_EQ(single.RemoveCopy(1), 0);  // nor loses its only copy
    EXPECT_EQ(single.CountCopies(), 1);
    EXPECT_EQ(single.e(4), nullptr);
    EXPECT_EQ(single.GetLong(0), nullptr);  // element 0 is a string
    EXPECT_EQ(single.RenumberCopy(5, 6), 0);
    KForm empty;
    MakeMultipage(&empty, {});
    EXPECT_EQ(empty.e(0), nullptr);  // no current copy
}

TEST(kernel_FormDeathTest, EfilingProgramEndsOnAFailedCheck) {
    ktest::ProfileGuard sendora(KProgram::Sendora);
    KForm single;
    ASSERT_EQ(single.Init(7, 1, 0, 0, 0, kTypes, 4), 1);
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            single.RemoveCopy(1);
        },
        testing::ExitedWithCode(1), "Assertion Failed : IsMultipageForm\\(\\)");
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            single.e(4);
        },
        testing::ExitedWithCode(1), "Assertion Failed : wElem < wMaxElems");
}
