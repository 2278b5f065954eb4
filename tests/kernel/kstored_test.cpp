// The stored value form and the byte scramble.
#include "kernel/kstored.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kernel/kfile.h"
#include "kernel/kscramble.h"
#include "kernel_test_util.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(kernel_Scramble, BijectionWithZeroFixed) {
    std::set<int> seen;
    for (int b = 0; b < 256; ++b) {
        const uint8_t s = ScrambleByte(static_cast<uint8_t>(b));
        seen.insert(s);
        EXPECT_EQ(UnscrambleByte(s), b);
        if (b != 0) {
            EXPECT_NE(s, 0) << b;
        }
        // A permutation of bits keeps the number of set bits.
        EXPECT_EQ(__builtin_popcount(s), __builtin_popcount(b));
    }
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(ScrambleByte(0), 0);
}

// Must match CASES in data/make_stored_values.py. Texts are in the Windows character set.
struct StoredCase {
    uint8_t type;
    const char* text;
    double real;
    int32_t whole;
    uint8_t flags;
};
const StoredCase kStoredCases[] = {
    {1, "Tremblay", 0, 0, 0},
    {1,
     "Qu\xE9"
     "bec \xE0 l'\xE9t\xE9",
     0, 0, 1},
    {1, "", 0, 0, 0x80},
    {2, nullptr, 1234.56, 0, 0},
    {2, nullptr, -1.25, 0, 1},
    {2, nullptr, 5.996, 0, 0},
    {2, nullptr, -0.004, 0, 0},
    {3, nullptr, 0, 123456789, 0},
    {3, nullptr, 0, -2, 0x41},
    {0, nullptr, 0, 0, 0},
};

std::unique_ptr<KFlagType> Make(const StoredCase& c) {
    auto v = MakeFlagType(c.type);
    if (c.type == 1)
        static_cast<KString&>(*v).Assign(c.text);
    if (c.type == 2)
        static_cast<KReal&>(*v) = c.real;
    if (c.type == 3)
        static_cast<KLong&>(*v) = c.whole;
    v->SetFlags(c.flags);
    return v;
}

TEST(kernel_Stored, MatchesGoldenFile) {
    TempDir dir;
    const std::string path = dir / "values.bin";
    {
        KFile f(path.c_str(), KVios::out);
        for (const auto& c : kStoredCases)
            f << *Make(c);
        EXPECT_TRUE(f.good());
    }
    const std::string golden = ReadFile(std::string(TAX_TEST_DATA) + "/stored_values.bin");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFile(path), golden);

    // Read back into elements of the same types, some of them locked beforehand.
    KFile in(path.c_str(), KVios::in);
    const double expectReal[] = {0, 0, 0, 1234.56, -1.25, 6.00, 0.0};
    for (size_t i = 0; i < std::size(kStoredCases); ++i) {
        const auto& c = kStoredCases[i];
        auto v = MakeFlagType(c.type);
        v->SetFlags(1);  // a locked element is read all the same
        in >> *v;
        EXPECT_FALSE(in.eof()) << i;
        if (c.type == 0)
            continue;
        EXPECT_EQ(v->GetFlags(), c.flags) << i;
        if (c.type == 1) {
            EXPECT_STREQ(static_cast<KString&>(*v), c.text) << i;
        } else if (c.type == 2) {
            EXPECT_DOUBLE_EQ(static_cast<KReal&>(*v).GetValue(), expectReal[i]) << i;
        } else {
            EXPECT_EQ(static_cast<KLong&>(*v).GetValue(), c.whole) << i;
        }
    }
    uint8_t extra;
    EXPECT_EQ(in.ReadByte(&extra), 0);
}

TEST(kernel_Stored, GoldenFileFromMemoryAndSkipped) {
    const std::string golden = ReadFile(std::string(TAX_TEST_DATA) + "/stored_values.bin");
    ASSERT_FALSE(golden.empty());
    const auto* bytes = reinterpret_cast<const uint8_t*>(golden.data());
    const uint8_t* end = bytes + golden.size();
    // Skipping walks the values by their own lengths and tells each type; reading from memory
    // gives the values the file stream reads and ends each where skipping does.
    std::vector<const uint8_t*> starts;
    const uint8_t* p = bytes;
    for (const auto& c : kStoredCases) {
        starts.push_back(p);
        uint8_t type = 0xEE;
        const uint8_t* next = SkipStoredValue(p, end, &type);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(type, c.type);
        auto v = MakeFlagType(c.type);
        EXPECT_EQ(ReadStoredValue(p, end, *v), next);
        if (c.type == 1) {
            EXPECT_STREQ(static_cast<KString&>(*v), c.text);
        } else if (c.type == 3) {
            EXPECT_EQ(static_cast<KLong&>(*v).GetValue(), c.whole);
        }
        EXPECT_EQ(v->GetFlags(), c.type == 0 ? 0 : c.flags);
        p = next;
    }
    EXPECT_EQ(p, end);
    uint8_t type = 0xEE;
    EXPECT_EQ(SkipStoredValue(end, end, &type), nullptr);
    EXPECT_EQ(type, 0);
    // Every value cut anywhere after its type byte is refused, read or skipped.
    starts.push_back(end);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        for (const uint8_t* cut = starts[i] + 1; cut < starts[i + 1]; ++cut) {
            auto v = MakeFlagType(kStoredCases[i].type);
            EXPECT_EQ(SkipStoredValue(starts[i], cut, &type), nullptr) << i;
            EXPECT_EQ(ReadStoredValue(starts[i], cut, *v), nullptr) << i;
        }
    }
    // A type byte above 3 cannot be skipped, nor dropped by a reader of another type.
    const uint8_t bad[] = {7, 1, 2, 3, 4, 5, 6};
    KLong l(5);
    EXPECT_EQ(SkipStoredValue(bad, std::end(bad), &type), nullptr);
    EXPECT_EQ(ReadStoredValue(bad, std::end(bad), l), nullptr);
    EXPECT_EQ(l.GetValue(), 5);
}

TEST(kernel_Stored, RealParts) {
    // Whole part and hundredths as stored, unscrambled.
    struct Case {
        double v;
        int32_t whole;
        int8_t hundredths;
    } cases[] = {{5.996, 5, 100},
                 {-1.25, -1, -25},
                 {-5.996, -5, -100},
                 {0.994, 0, 99},
                 {2147483647.5, 2147483647, 50}};
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "r.bin";
        {
            KFile f(path.c_str(), KVios::out);
            f << KReal(c.v);
        }
        const std::string b = ReadFile(path);
        ASSERT_EQ(b.size(), 7u);
        uint8_t raw[5];
        for (int i = 0; i < 5; ++i)
            raw[i] = UnscrambleByte(static_cast<uint8_t>(b[1 + i]));
        const int32_t whole = static_cast<int32_t>(raw[0] | (raw[1] << 8) | (raw[2] << 16) |
                                                   (uint32_t(raw[3]) << 24));
        EXPECT_EQ(whole, c.whole) << c.v;
        EXPECT_EQ(static_cast<int8_t>(raw[4]), c.hundredths) << c.v;
    }
    // A whole part beyond 32 bits is refused: nothing written, the stream bad.
    const std::string path = dir / "big.bin";
    KFile f(path.c_str(), KVios::out);
    f << KReal(3e9);
    EXPECT_TRUE(f.bad());
    f.Close();
    EXPECT_EQ(ReadFile(path), "");
}

TEST(kernel_Stored, OtherTypeIsReadAndDropped) {
    TempDir dir;
    const std::string path = dir / "v.bin";
    {
        KFile f(path.c_str(), KVios::out);
        f << KString("skip me") << KLong(77);
    }
    KFile in(path.c_str(), KVios::in);
    KReal r(3.0);
    r.SetFlags(4);
    in >> r;  // a string where a real was expected
    EXPECT_EQ(r.GetValue(), 3.0);
    EXPECT_EQ(r.GetFlags(), 4);
    KLong l;
    in >> l;  // positioned right after the dropped value
    EXPECT_EQ(l.GetValue(), 77);
    EXPECT_TRUE(in.good());
}

TEST(kernel_Stored, BadAndShortInput) {
    TempDir dir;
    const std::string path = dir / "v.bin";
    // A type byte above 3 cannot be skipped: bad, and the element unchanged.
    ASSERT_TRUE(WriteFile(path, std::string("\x07\x01\x02", 3)));
    {
        KFile in(path.c_str(), KVios::in);
        KLong l(5);
        in >> l;
        EXPECT_TRUE(in.bad());
        EXPECT_EQ(l.GetValue(), 5);
    }
    // A value cut short: eof, the flags cleared.
    ASSERT_TRUE(WriteFile(path, std::string("\x03\x01\x02", 3)));
    {
        KFile in(path.c_str(), KVios::in);
        KLong l(5);
        l.SetFlags(1);
        in >> l;
        EXPECT_TRUE(in.eof());
        EXPECT_EQ(l.GetFlags(), 0);
    }
}

TEST(kernel_Stored, CharacterSetByProgram) {
    TempDir dir;
    const std::string path = dir / "s.bin";
    const char* text = "\xE9t\xE9";  // "été" in the Windows character set
    for (KProgram p : {KProgram::Sendora, KProgram::Tessaro}) {
        ktest::ProfileGuard guard(p);
        {
            KFile f(path.c_str(), KVios::out);
            f << KString(text);
        }
        const std::string b = ReadFile(path);
        ASSERT_EQ(b.size(), 6u);
        // Sendora stores code page 850 (0x82), Tessaro the bytes as they are.
        EXPECT_EQ(UnscrambleByte(static_cast<uint8_t>(b[2])), p == KProgram::Sendora ? 0x82 : 0xE9);
        KFile in(path.c_str(), KVios::in);
        KString back;
        in >> back;
        EXPECT_STREQ(back, text);
    }
}

}  // namespace

// A text read from memory over one already held, short or long either side of the inline room,
// is the stored text; a stored 0 ends it.
TEST(kernel_Stored, TextReadOverAnyHeldText) {
    const size_t lengths[] = {0, 1, 11, 12, 13, 30, 254};
    auto stored = [](const std::string& text) {
        std::vector<uint8_t> b = {KFlagType::isString, static_cast<uint8_t>(text.size())};
        for (char c : text)
            b.push_back(ScrambleByte(static_cast<uint8_t>(c)));
        b.push_back(6);  // flags
        return b;
    };
    for (size_t held : lengths) {
        for (size_t n : lengths) {
            KString s(std::string(held, 'h').c_str());
            const std::string text(n, 'n');
            const std::vector<uint8_t> b = stored(text);
            EXPECT_EQ(ReadStoredValue(b.data(), b.data() + b.size(), s), b.data() + b.size());
            EXPECT_STREQ(s, text.c_str()) << held << " " << n;
            EXPECT_EQ(s.Length(), n) << held << " " << n;
            EXPECT_EQ(s.GetFlags(), 6);
        }
    }
    for (size_t held : lengths) {
        KString s(std::string(held, 'h').c_str());
        const std::vector<uint8_t> b = stored(std::string("abcdefghijklmno\0pq", 18));
        EXPECT_EQ(ReadStoredValue(b.data(), b.data() + b.size(), s), b.data() + b.size());
        EXPECT_STREQ(s, "abcdefghijklmno");
        EXPECT_EQ(s.Length(), 15u);
    }
}
