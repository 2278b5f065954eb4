// The element getters of the batch writers.

#include <gtest/gtest.h>

#include "efile/batches/getters.h"
#include "kernel/kform.h"
#include "kernel/kreport.h"
#include "tests/efile/batches/batch_test_util.h"

namespace {

using batchtest::Copy;
using batchtest::MakeForm;

TEST(efile_BatchGetters, ValuesOfTheCurrentCopyAndOfACopy) {
    auto form = MakeForm(3, 10,
                         std::vector<Copy>{{{1, std::string("  03")}, {2, 12.5}, {3, int32_t{-7}}},
                                           {{1, std::string("04")}, {2, -1.25}, {3, int32_t{9}}}});
    EXPECT_EQ(GetFormString(form.get(), 1), "03");
    EXPECT_EQ(GetFormReal(form.get(), 2), 12.5);
    EXPECT_EQ(GetFormLong(form.get(), 3), -7);

    const KFormCopy* second = form->GetFirstCopy()->GetNext();
    EXPECT_EQ(GetCopyString(second, 1), "04");
    EXPECT_EQ(GetCopyReal(second, 2), -1.25);
    EXPECT_EQ(GetCopyLong(second, 3), 9);

    // Two reals read one after the other are two values (no shared buffer).
    const double a = GetFormReal(form.get(), 2), b = GetCopyReal(second, 2);
    EXPECT_EQ(a + b, 11.25);

    // Selecting the second copy makes the form getters read it.
    form->SelectCopy(second->GetCopyNumber());
    EXPECT_EQ(GetFormLong(form.get(), 3), 9);
}

TEST(efile_BatchGetters, TrimsTheElementInPlace) {
    auto form = MakeForm(6, 5, Copy{{3, std::string("   T1234 X")}});
    EXPECT_EQ(GetFormString(form.get(), 3), "T1234 X");
    EXPECT_STREQ(static_cast<const char*>(*form->GetString(3)), "T1234 X");

    // A locked value keeps its blanks in the element; the text returned has none.
    auto locked = MakeForm(6, 5, Copy{{3, std::string("  AB")}});
    locked->e(3)->SetFlags(1);
    EXPECT_EQ(GetFormString(locked.get(), 3), "AB");
    EXPECT_STREQ(static_cast<const char*>(*locked->GetString(3)), "  AB");
}

TEST(efile_BatchGetters, OutOfRangeUnsetAndMissingGiveEmptyValues) {
    auto form = MakeForm(6, 5, Copy{{1, std::string("X")}});
    // Element 5 is the count; element 2 holds no value (type 0).
    for (uint16_t elt : {uint16_t{2}, uint16_t{5}, uint16_t{999}}) {
        EXPECT_EQ(GetFormLong(form.get(), elt), 0) << elt;
        EXPECT_EQ(GetFormReal(form.get(), elt), 0.0) << elt;
        EXPECT_EQ(GetFormString(form.get(), elt), "") << elt;
    }
    EXPECT_EQ(GetFormLong(nullptr, 1), 0);
    EXPECT_EQ(GetCopyString(nullptr, 1), "");
    EXPECT_EQ(GetCopyValue(nullptr, 1), nullptr);

    // A form without copies (a multipage form the document holds none of).
    auto empty = MakeForm(3, 5, std::vector<Copy>{});
    EXPECT_EQ(GetFormString(empty.get(), 1), "");
    EXPECT_EQ(GetFormReal(empty.get(), 1), 0.0);
}

TEST(efile_BatchGettersDeathTest, AnotherTypeIsRefusedByTheKernelCheck) {
    KRecordingReporter reporter;  // writes the fatal text to stderr
    auto form = MakeForm(6, 5, Copy{{1, std::string("X")}});
    EXPECT_DEATH(GetFormLong(form.get(), 1), "Assertion Failed");
}

}  // namespace
