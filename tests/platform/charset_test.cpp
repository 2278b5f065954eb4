// The code-page tables against glibc's iconv, and the UTF-8 edges.
#include "platform/charset/charset.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::TempDir;

// The single byte that `iconv -f from -t to` makes of byte b, or nothing when iconv refuses it.
std::optional<unsigned char> Iconv(const TempDir& dir, const char* from, const char* to, int b) {
    const std::string in = dir.path() + "/in.bin";
    if (!testsupport::WriteFile(in, std::string(1, static_cast<char>(b)))) {
        ADD_FAILURE() << "cannot write " << in;
        return std::nullopt;
    }
    const std::string cmd =
        std::string("iconv -f ") + from + " -t " + to + " " + in + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    int c;
    while ((c = std::fgetc(p)) != EOF)
        out += static_cast<char>(c);
    const int status = pclose(p);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.size() != 1)
        return std::nullopt;
    return static_cast<unsigned char>(out[0]);
}

TEST(platform_Charset, TablesEqualIconvForEveryMappedByte) {
    TempDir dir;
    int mappedOem = 0, mappedAnsi = 0;
    for (int b = 0; b < 256; ++b) {
        if (auto a = Iconv(dir, "CP850", "CP1252", b)) {
            EXPECT_EQ(charset::OemToAnsiChar(static_cast<unsigned char>(b)), *a)
                << "OEM byte " << b;
            ++mappedOem;
        }
        if (auto o = Iconv(dir, "CP1252", "CP850", b)) {
            EXPECT_EQ(charset::AnsiToOemChar(static_cast<unsigned char>(b)), *o)
                << "ANSI byte " << b;
            ++mappedAnsi;
        }
    }
    // iconv knows 225 common characters; the rest are paired by our own rule.
    EXPECT_EQ(mappedOem, 225);
    EXPECT_EQ(mappedAnsi, 225);
}

TEST(platform_Charset, ConversionsAreInversesOverAllBytes) {
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        EXPECT_EQ(charset::AnsiToOemChar(charset::OemToAnsiChar(c)), c);
        EXPECT_EQ(charset::OemToAnsiChar(charset::AnsiToOemChar(c)), c);
        if (b < 0x80) {
            EXPECT_EQ(charset::OemToAnsiChar(c), c);
        }
    }
}

TEST(platform_Charset, TextForms) {
    // "Crédit été" in CP850: é = 0x82.
    const char oem[] =
        "Cr\x82"
        "dit \x82t\x82";
    char buf[sizeof oem];
    charset::OemToAnsi(oem, buf);
    EXPECT_STREQ(buf,
                 "Cr\xE9"
                 "dit \xE9t\xE9");
    charset::AnsiToOemInPlace(buf);
    EXPECT_STREQ(buf, oem);
    charset::OemToAnsiInPlace(buf);
    EXPECT_EQ(charset::AnsiToOem(std::string(buf)), std::string(oem));

    // The counted form converts through NULs.
    char counted[3] = {'\x82', '\0', '\x82'};
    charset::OemToAnsiInPlace(counted, 3);
    EXPECT_EQ(counted[0], '\xE9');
    EXPECT_EQ(counted[1], '\0');
    EXPECT_EQ(counted[2], '\xE9');
}

TEST(platform_Charset, Utf8Conversions) {
    EXPECT_EQ(charset::OemToUtf8("\x82t\x82"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(charset::AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign

    std::string out;
    EXPECT_TRUE(
        charset::Utf8ToOem("Fran\xC3\xA7"
                           "ais",
                           &out));
    EXPECT_EQ(out,
              "Fran\x87"
              "ais");
    EXPECT_TRUE(charset::Utf8ToAnsi("\xE2\x82\xAC", &out));
    EXPECT_EQ(out, "\x80");

    struct Bad {
        const char* utf8;
        const char* expect;
    } bad[] = {
        {"a\xE2\x82\xAC", "a?"},        // no euro in code page 850
        {"\xC3", "?"},                  // cut sequence
        {"\xC0\xAF", "?"},              // over-long form of '/'
        {"x\xF0\x9F\x98\x80y", "x?y"},  // outside the code page
        {"\xED\xA0\x80", "?"},          // surrogate half
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(charset::Utf8ToOem(c.utf8, &out)) << c.utf8;
        EXPECT_EQ(out, c.expect);
    }
    // Every OEM byte survives the trip through UTF-8.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        ASSERT_TRUE(charset::Utf8ToOem(charset::OemToUtf8(one), &out)) << b;
        EXPECT_EQ(out, one);
    }
}

}  // namespace
