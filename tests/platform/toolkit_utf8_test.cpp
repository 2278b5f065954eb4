// CP1252 <-> UTF-8 at the on-screen backend's boundary, checked against iconv for every
// byte that CP1252 defines.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/toolkit/utf8.h"

namespace {

std::string IconvToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  std::string src = in, out(16, '\0');
  char* ip = src.data();
  char* op = out.data();
  size_t il = src.size(), ol = out.size();
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "<undefined>";
  out.resize(out.size() - ol);
  return out;
}

TEST(toolkit_Utf8, EveryDefinedCp1252ByteRoundTripsAndAgreesWithIconv) {
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = tk::Cp1252ToUtf8(one);
    std::string expected = IconvToUtf8(one);
    if (expected != "<undefined>") {
      EXPECT_EQ(utf8, expected) << "byte " << b;
    }
    EXPECT_EQ(tk::Utf8ToCp1252(utf8), one) << "byte " << b;
  }
}

TEST(toolkit_Utf8, ForeignAndMalformedInputBecomesQuestionMarks) {
  EXPECT_EQ(tk::Cp1252ToUtf8("F\xE9""d\xE9ral"), "F\xC3\xA9""d\xC3\xA9ral");
  EXPECT_EQ(tk::Utf8ToCp1252("\xE2\x82\xAC 5"), "\x80 5");     // the euro sign
  EXPECT_EQ(tk::Utf8ToCp1252("\xE4\xB8\xAD"), "?");            // not in CP1252
  EXPECT_EQ(tk::Utf8ToCp1252("a\xC3"), "a?");                  // cut short
  EXPECT_EQ(tk::Utf8ToCp1252("\xC3(x"), "?(x");                // bad continuation
  EXPECT_EQ(tk::Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");      // outside the BMP
}

}  // namespace
