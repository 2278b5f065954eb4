// Helpers of the client document tests: the small forms database they share,
// golden hex files, documents from descriptions.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kernel/kdatabase.h"
#include "main/document.h"
#include "tests/kernel/kernel_test_util.h"
#include "tools/fixtures/bytes.h"
#include "tools/fixtures/docfile.h"
#include "tools/fixtures/frmsdb.h"

namespace doctest {

// Form 1 single (S S L R) and form 3 multipage (S S L): the golden
// document's forms, with form 2 named but not defined between them.
inline const std::string kGoldenFrms = R"(
form 1 towsnd single
  elements 4 S
  2 L
  3 R
form 3 toasaa multipage
  elements 3 S
  2 L
)";

// The same with form 9 skipped on load and form 217 the profile's
// application form.
inline const std::string kFrmsSource = kGoldenFrms + R"(
form 9 toaefa single skip
  elements 2
form 217 towdft single app
  elements 6 S
  1 L
  2 R
)";

// The bytes of a hex listing: pairs of hex digits, '#' comments.
inline fixtures::Bytes ReadHex(const std::string& path) {
    std::ifstream in(path);
    fixtures::Bytes out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string w;
        while (words >> w)
            out.push_back(static_cast<uint8_t>(std::stoul(w, nullptr, 16)));
    }
    return out;
}

inline fixtures::Bytes ToBytes(const std::string& s) {
    return fixtures::Bytes(s.begin(), s.end());
}

// "same" or where two byte strings first differ, for failure messages.
inline std::string Difference(const fixtures::Bytes& a, const fixtures::Bytes& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
    }
    return a.size() == b.size()
               ? "same"
               : "lengths " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

class DocTest : public testing::Test {
protected:
    void SetUp() override {
        ResetAppForms();
        ASSERT_TRUE(dir_.ok());
        std::string err;
        frms_ = dir_ / "frms.db";
        ASSERT_TRUE(fixtures::WriteFrmsDbFromSource(kFrmsSource, frms_, &err)) << err;
    }
    void TearDown() override { ResetAppForms(); }

    std::unique_ptr<KDatabase> NewDatabase() {
        auto db = std::make_unique<KDatabase>();
        EXPECT_EQ(db->Load(frms_.c_str()), 1);
        return db;
    }
    // Writes a document from a description; returns its path.
    std::string Describe(const std::string& text, const char* name = "doc.95") {
        std::string err, path = dir_ / name;
        EXPECT_TRUE(fixtures::WriteDocFromDescription(text, path, &err)) << err;
        return path;
    }
    int Read(KDocReadContext& c, const std::string& path) {
        c.frmsDbPath = frms_;
        return ReadDocument(c, path.c_str());
    }

    testsupport::TempDir dir_;
    std::string frms_;
};

}  // namespace doctest
