// The return model: the compiled base-cell table and the libraries generated from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/edition.h"
#include "engine/enginedims.h"
#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/resourcelibrary.h"
#include "engine/setstrings.h"
#include "testsupport.h"

namespace engine {
namespace {

TEST(engine_FormBaseTable, TellingRowsAndCounts) {
    test::TempDir state;
    EXPECT_EQ(BaseCellOfForm(1), 0) << "the working table is empty until it is written";
    ResetFormBaseTable();
    const std::pair<int, int> rows[] = {{1, 500},     {2, 591},     {10, 661},    {199, 10766},
                                        {216, 11510}, {217, 11576}, {241, 12704}, {267, 13420},
                                        {628, 20702}, {629, 3152},  {3, 0},       {31, 0},
                                        {33, 0}};
    for (const auto& [form, base] : rows)
        EXPECT_EQ(BaseCellOfForm(form), base) << "form " << form;
    std::map<int, int> count;
    int previous = 0;
    for (int n = 0; n < kFormBaseEntries; ++n)
        ++count[BaseCellOfForm(n)];
    EXPECT_EQ(count[0], 62);
    EXPECT_EQ(count[3152], 191);
    EXPECT_EQ(count[14972], 51);
    for (int n = 0; n < kFormBaseEntries; ++n) {
        const int base = BaseCellOfForm(n);
        if (count[base] > 1)
            continue;
        EXPECT_GT(base, previous) << "form " << n << " rises with the form number";
        previous = base;
    }
    EXPECT_EQ(BaseCellOfForm(-1), 0);
    EXPECT_EQ(BaseCellOfForm(630), 0);
}

TEST(engine_FormBaseTable, FormOfBaseCell) {
    test::TempDir state;
    ResetFormBaseTable();
    EXPECT_EQ(FormOfBaseCell(500), 1);
    EXPECT_EQ(FormOfBaseCell(BaseCellOfForm(627)), 627);
    EXPECT_EQ(FormOfBaseCell(20702), -1) << "form 628 is past the 628 entries scanned";
    EXPECT_EQ(FormOfBaseCell(501), -1);
    EXPECT_EQ(FormOfBaseCell(0), 0);
    const int group = FormOfBaseCell(3152);
    ASSERT_GT(group, 0);
    for (int n = 0; n < group; ++n)
        EXPECT_NE(BaseCellOfForm(n), 3152);
    ClearFormBaseTable();
    EXPECT_EQ(FormOfBaseCell(500), -1);
}

// The libraries generated from the model open as the engine opens them.
TEST(engine_ReturnModel, GeneratedLibrariesServeTheSetUp) {
    test::TempDir state;
    const std::string dir = TAX_MODEL_DIR;
    ASSERT_EQ(OpenResourceLibrary((dir + "/QB1D.RES").c_str()), 1);
    EXPECT_EQ(OpenListedLibraries(), 1);
    char type[5];
    VersionType(type);
    FileStream* lib;
    uint32_t start, end;
    ASSERT_EQ(FindResource("header", type, 0, &lib, &start, &end), 1);
    EXPECT_EQ(end - start, 572u);
    LoadEngineCounts();
    EXPECT_EQ(GetLocalSize(), uint32_t{kFormCount} * 16);
    EXPECT_GT(GetTokenCount(), 0);
    EXPECT_NE(GetDiagnosticHead()[0], 0) << "\"diagn\" comes from the listed library";
    SetStringTable::LoadSetStrings();
    ASSERT_GE(SetStringTable::Count(), 3);
    char text[16];
    SetStringTable().GetSetString(text, 1, sizeof text);
    EXPECT_STREQ(text, "Yes");
}

}  // namespace
}  // namespace engine
