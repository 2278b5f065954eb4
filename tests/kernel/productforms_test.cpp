// The product's forms database (resources/forms/frms.txt): it loads, keeps
// every form within what the document reader keeps, and gives the elements
// that the programs address the types they are read and written with.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kformcodes.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tools/fixtures/frmsdb.h"

namespace {

class kernel_ProductForms : public testing::Test {
protected:
    void SetUp() override {
        ResetAppForms();
        const std::string text =
            testsupport::ReadFile(std::string(TAX_SOURCE_DIR) + "/resources/forms/frms.txt");
        std::string err;
        ASSERT_TRUE(fixtures::ParseFrmsSource(text, &spec_, &err)) << err;
        ASSERT_TRUE(dir_.ok());
        const std::string path = dir_ / "frms.db";
        ASSERT_TRUE(fixtures::WriteFileBytes(path, fixtures::EncodeFrmsDb(spec_)));
        ASSERT_EQ(db_.Load(path.c_str()), 1);
    }
    void TearDown() override { ResetAppForms(); }

    uint8_t Type(uint16_t form, uint16_t elem) {
        KForm* f = db_.GetForm(form);
        EXPECT_TRUE(f->IsDefined()) << form;
        EXPECT_LT(elem, f->GetMaxElems()) << form;
        if (!f->IsDefined() || elem >= f->GetMaxElems())
            return 0xFF;
        const uint8_t* types = f->GetTypes();
        return types ? types[elem] : f->FindCopy(1)->e(elem)->GetType();
    }

    fixtures::FrmsDb spec_;
    testsupport::TempDir dir_;
    KDatabase db_;
};

constexpr uint8_t S = KFlagType::isString, R = KFlagType::isReal, L = KFlagType::isLong;

}  // namespace

TEST_F(kernel_ProductForms, EveryFormIsKeptByTheDocumentReader) {
    for (const fixtures::FrmsForm& f : spec_.forms)
        EXPECT_LE(f.wForm, 433) << f.wForm;
    EXPECT_TRUE(db_.GetForm(217)->IsAppForm());
    EXPECT_EQ(FindAppForm(217), db_.GetForm(217));
}

TEST_F(kernel_ProductForms, ElementsHaveTheTypesTheProgramsUse) {
    struct Case {
        uint16_t form, elem;
        uint8_t type;
        const char* why;
    } cases[] = {
        {199, 10, S, "the name of the document header"},
        {199, 11, L, "the social insurance number of the document header"},
        {2, 3, S, "the e-filing mark"},
        {1, 1, S, "the Send mark"},
        {216, 1, S, "the partner's document name"},
        {267, 123, S, "the taxpayer mark"},
        {6, 3, S, "the Federal batch key"},
        {6, 5, L, "written with %9ld"},
        {6, 6, L, "a date"},
        {6, 471, S, "the last fixed field of record 02"},
        {3, 1, S, "the slip kind \"03\""},
        {3, 401, S, "the last field of record 03"},
        {1, 25, S, "the Send batch key"},
        {1, 27, L, "written with %9ld"},
        {11, 8, S, "the form-11 batch key"},
        {52, 195, L, "a code compared with 3"},
        {89, 35, L, "a date"},
        {113, 76, L, "a date"},
        {198, 2, S, "the class compared with the pool's"},
        {198, 27, R, "the pool balance"},
        {287, 70, L, "the statement form"},
        {205, 48, L, "months"},
        {83, 444, L, "a sum of whole numbers"},
        {92, 131, S, "the house number"},
        {421, 224, S, "the issuer of the last row"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type(c.form, c.elem), c.type) << c.form << "." << c.elem << ": " << c.why;
}

TEST_F(kernel_ProductForms, FormsThatGetCopiesAreMultipage) {
    for (uint16_t form : {3,   23,  24,  26,  28,  29,  40,  44,  92,  95,  113, 124, 134, 138, 139,
                          141, 198, 221, 227, 228, 244, 250, 270, 287, 391, 405, 406, 409, 410}) {
        EXPECT_TRUE(db_.GetForm(form)->IsMultipage()) << form;
    }
    for (uint16_t form : {1, 2, 6, 193, 199, 200, 216, 231, 234, 267, 268, 348, 353}) {
        EXPECT_TRUE(db_.GetForm(form)->IsSingle()) << form;
    }
}
