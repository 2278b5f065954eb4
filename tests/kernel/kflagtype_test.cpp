// Typed values: the string operations, the lock rules and the rounding to cents.
#include "kernel/kflagtype.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "kernel/kstringstream.h"

namespace {

// A change of a string from its start text, and the text it leaves.
struct Edit {
    const char* name;
    const char* start;
    std::function<void(KString&)> op;
    const char* expect;
};

TEST(kernel_String, Operations) {
    const KString abc("abc");
    struct Case {
        const char* name;
        KString got;
        const char* expect;
    } cases[] = {
        {"Right(0)", abc.Right(0), "abc"},   {"Right(2)", abc.Right(2), "bc"},
        {"Right(5)", abc.Right(5), "abc"},   {"Left(5)", abc.Left(5), "abc"},
        {"Left(2)", abc.Left(2), "ab"},      {"Left(0)", abc.Left(0), ""},
        {"Mid(5,1)", abc.Mid(5, 1), ""},     {"Mid(1,5)", abc.Mid(1, 5), "bc"},
        {"Mid(1,1)", abc.Mid(1, 1), "b"},    {"a+b", abc + "de", "abcde"},
        {"(3,'x')", KString(3, 'x'), "xxx"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.expect) << c.name;

    const Edit edits[] = {
        {"PadLeft", "42", [](KString& s) { s.PadLeft(5, '0'); }, "00042"},
        {"PadLeft cut", "123456", [](KString& s) { s.PadLeft(3, '0'); }, "456"},
        {"PadRight cut", "abc", [](KString& s) { s.PadRight(2, ' '); }, "ab"},
        {"PadRight", "ab", [](KString& s) { s.PadRight(4, '.'); }, "ab.."},
        {"TrimLeft", "  a b ", [](KString& s) { s.TrimLeft(); }, "a b "},
        {"TrimRight", " a\t  ", [](KString& s) { s.TrimRight(); }, " a\t"},
        {"ToUpper", "a\xE9z", [](KString& s) { s.ToUpper(); }, "A\xE9Z"},  // ASCII letters only
        {"ToLower", "AbC", [](KString& s) { s.ToLower(); }, "abc"},
        {"SetLong", "", [](KString& s) { s.SetLong(-2147483647 - 1); }, "-2147483648"},
        {"SetReal", "", [](KString& s) { s.SetReal(2.5); }, "2.50"},
        {"Assign(ptr,len)", "", [](KString& s) { s.Assign("abcdef", 3); }, "abc"},
        {"Assign stops at NUL", "", [](KString& s) { s.Assign("ab\0cd", 5); }, "ab"},
        {"+=", "a", [](KString& s) { s += "bc"; }, "abc"},
        {"Format", "", [](KString& s) { EXPECT_EQ(s.Format("%s-%03d", "x", 7), 5); }, "x-007"},
        {"Empty", "abc", [](KString& s) { s.Empty(); }, ""},
    };
    for (const auto& e : edits) {
        KString s(e.start);
        e.op(s);
        EXPECT_STREQ(s, e.expect) << e.name;
        EXPECT_EQ(s.Length(), std::strlen(e.expect)) << e.name;
    }

    EXPECT_EQ(abc.CharAt(3), nullptr);
    EXPECT_EQ(*abc.CharAt(2), 'c');
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc < "abd");
    EXPECT_TRUE(abc >= "abc");
    EXPECT_GT(abc.Compare("ab"), 0);
}

TEST(kernel_String, EmptyTextIsShared) {
    KString blanks("   ");
    blanks.TrimLeft();
    EXPECT_EQ(blanks.Length(), 0);
    EXPECT_TRUE(blanks.IsSharedEmpty());
    EXPECT_TRUE(KString().IsSharedEmpty());
    EXPECT_TRUE(KString("abc").Mid(3, 1).IsSharedEmpty());
    EXPECT_FALSE(KString(0, 'x').IsSharedEmpty());  // (n, ch) makes an own block even for 0
    EXPECT_STREQ(KString(0, 'x'), "");

    // Assigning a part of its own text.
    KString self("abcdef");
    self.Assign(self.CharAt(2), 3);
    EXPECT_STREQ(self, "cde");
    // A long Format is kept whole.
    KString longText;
    EXPECT_EQ(longText.Format("%s", std::string(500, 'w').c_str()), 500);
}

// Texts of up to 11 characters live in the value, longer ones on the heap: every change that
// moves a text across that length, or takes part of its own text, keeps the right bytes, and a
// copy owns its own text.
TEST(kernel_String, ShortAndLongTexts) {
    const Edit edits[] = {
        {"long to short, own text", "0123456789abcdef",
         [](KString& s) { s.Assign(s.CharAt(1), 11); }, "123456789ab"},
        {"long to long, own text", "0123456789abcdef",
         [](KString& s) { s.Assign(s.CharAt(2), 12); }, "23456789abcd"},
        {"short to shorter, own text", "0123456789a", [](KString& s) { s.Assign(s.CharAt(3), 5); },
         "34567"},
        {"short grows long", "0123456789a", [](KString& s) { s += "b"; }, "0123456789ab"},
        {"long trimmed short", "      abcdef", [](KString& s) { s.TrimLeft(); }, "abcdef"},
        {"short trimmed", "abc        ", [](KString& s) { s.TrimRight(); }, "abc"},
        {"short padded long", "abcdefghij", [](KString& s) { s.PadRight(14, '.'); },
         "abcdefghij...."},
        {"long cut short", "abcdefghijklmn", [](KString& s) { s.PadRight(4, ' '); }, "abcd"},
        {"long padded left", "abcdefghijklm", [](KString& s) { s.PadLeft(11, '0'); },
         "cdefghijklm"},
        {"short upper", "abc", [](KString& s) { s.ToUpper(); }, "ABC"},
        {"11 blanks", "", [](KString& s) { s = KString(11, ' '); }, "           "},
        {"12 blanks", "", [](KString& s) { s = KString(12, ' '); }, "            "},
    };
    for (const auto& e : edits) {
        KString s(e.start);
        e.op(s);
        EXPECT_STREQ(s, e.expect) << e.name;
        EXPECT_EQ(s.Length(), std::strlen(e.expect)) << e.name;
        // A copy keeps its text when the original changes or goes.
        auto copy = std::make_unique<KString>(s);
        KString assigned("x");
        assigned = s;
        s.ToLower();
        s.Assign("zz");
        EXPECT_STREQ(*copy, e.expect) << e.name;
        EXPECT_STREQ(assigned, e.expect) << e.name;
        KString second(*copy);
        copy.reset();
        EXPECT_STREQ(second, e.expect) << e.name;
    }
}

// One row per operation: whether it changes a locked value.
TEST(kernel_Lock, LockBitTable) {
    struct Row {
        const char* name;
        std::function<void(KString&)> op;
        bool changesLocked;
    } stringRows[] = {
        {"operator=", [](KString& s) { s = KString("new"); }, false},
        {"+=", [](KString& s) { s += "x"; }, false},
        {"Assign(ptr,len)", [](KString& s) { s.Assign("new", 3); }, false},
        {"SetLong", [](KString& s) { s.SetLong(5); }, false},
        {"SetReal", [](KString& s) { s.SetReal(5); }, false},
        {"Format", [](KString& s) { s.Format("%d", 5); }, false},
        {"TrimLeft", [](KString& s) { s.TrimLeft(); }, false},
        {"TrimRight", [](KString& s) { s.TrimRight(); }, false},
        {"PadRight wider", [](KString& s) { s.PadRight(12, '.'); }, false},  // the append obeys
        {"PadRight cut", [](KString& s) { s.PadRight(3, '.'); }, true},      // the cut does not
        {"Assign(text)", [](KString& s) { s.Assign("new"); }, true},
        {"Empty", [](KString& s) { s.Empty(); }, true},
        {"ToLower", [](KString& s) { s.ToLower(); }, true},
        {"ToUpper", [](KString& s) { s.ToUpper(); }, true},
        {"PadLeft", [](KString& s) { s.PadLeft(12, '.'); }, true},
    };
    for (const auto& r : stringRows) {
        KString s(" Locked  ");
        s.SetFlags(0x81);  // lock bit and a bit the kernel only carries
        r.op(s);
        EXPECT_EQ(s != " Locked  ", r.changesLocked) << r.name;
        EXPECT_EQ(s.GetFlags(), 0x81) << r.name;
        KString open(" Locked  ");
        r.op(open);
        EXPECT_TRUE(open != " Locked  ") << r.name << " changes an unlocked string";
    }

    struct RealRow {
        const char* name;
        std::function<void(KReal&)> op;
        bool changesLocked;
    } realRows[] = {
        {"operator=", [](KReal& r) { r = KReal(9); }, false},
        {"operator=(double)", [](KReal& r) { r = 9.0; }, false},
        {"SetRounded", [](KReal& r) { r.SetRounded(9); }, false},
        {"+=", [](KReal& r) { r += KReal(9); }, false},
        {"SetFromText", [](KReal& r) { r.SetFromText(KString("9")); }, false},
        {"ForceRounded", [](KReal& r) { r.ForceRounded(9); }, true},
    };
    for (const auto& r : realRows) {
        KReal v(1.0);
        v.SetFlags(1);
        r.op(v);
        EXPECT_EQ(v.GetValue() != 1.0, r.changesLocked) << r.name;
    }

    KLong l(1);
    l.SetFlags(1);
    l = 5;
    EXPECT_EQ(l.GetValue(), 1);
    l = KLong(5);
    EXPECT_EQ(l.GetValue(), 1);
    EXPECT_EQ(l.SetValue(5), 5);
    EXPECT_EQ(l.GetValue(), 5);

    // Copies carry the lock; operator+ on a locked string yields the string itself.
    KString locked("abc");
    locked.SetFlags(1);
    EXPECT_TRUE(KString(locked).IsLocked());
    EXPECT_STREQ(locked + "def", "abc");
}

TEST(kernel_Real, SetRoundedHalfAwayFromZero) {
    struct Case {
        double in;
        double out;
    } cases[] = {
        {0.005, 0.01}, {-0.005, -0.01}, {2.125, 2.13},     {-2.125, -2.13},
        {0.004, 0.0},  {1.005, 1.00},  // 1.005 is stored just below the tie
        {2.675, 2.68},  // stored below the tie too, but 2.675 * 100 rounds to 267.5 exactly
        {0.015, 0.02}, {-1.5, -1.5},    {123.456, 123.46}, {-0.0049, 0.0},
    };
    for (const auto& c : cases) {
        KReal r;
        r.SetRounded(c.in);
        EXPECT_DOUBLE_EQ(r.GetValue(), c.out) << c.in;
    }
    KReal t;
    t.SetFromText(KString("12.345abc"));
    EXPECT_DOUBLE_EQ(t.GetValue(), 12.35);
}

TEST(kernel_FlagType, IsEmptyAndTypes) {
    KFlagType undefined;
    KString s;
    KReal r(0.0);
    KLong l(0);
    EXPECT_EQ(undefined.GetType(), KFlagType::isUndefined);
    EXPECT_EQ(s.GetType(), KFlagType::isString);
    EXPECT_EQ(r.GetType(), KFlagType::isReal);
    EXPECT_EQ(l.GetType(), KFlagType::isLong);
    for (const KFlagType* v :
         {static_cast<const KFlagType*>(&undefined), static_cast<const KFlagType*>(&s),
          static_cast<const KFlagType*>(&r), static_cast<const KFlagType*>(&l)}) {
        EXPECT_TRUE(v->IsEmpty(true));
    }
    l.SetFlags(2);
    EXPECT_FALSE(l.IsEmpty(true));
    EXPECT_TRUE(l.IsEmpty(false));
    EXPECT_FALSE(KString("x").IsEmpty(false));
    EXPECT_FALSE(KReal(0.01).IsEmpty(false));
    for (uint8_t t = 0; t < 4; ++t)
        EXPECT_EQ(MakeFlagType(t)->GetType(), t);
    EXPECT_EQ(MakeFlagType(4), nullptr);
}

TEST(kernel_StringStream, AppendAndRead) {
    KStringStream ss;
    char buf[8];
    EXPECT_EQ(ss.Read(buf, sizeof buf), nullptr);
    ss.Append("hello ");
    EXPECT_EQ(ss.Printf("%d", 42), 2);
    EXPECT_STREQ(ss.Text(), "hello 42");
    EXPECT_EQ(ss.Read(buf, sizeof buf), nullptr);  // the position is at the end after an append
    ss.Rewind();
    char* end = ss.Read(buf, 6);
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(end, buf + 5);
    ss.SeekEnd();
    EXPECT_EQ(ss.Read(buf, sizeof buf), nullptr);
    ss.Clear();
    EXPECT_STREQ(ss.Text(), "");
}

}  // namespace
