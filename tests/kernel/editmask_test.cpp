// The edit-mask engine: coding, blank displays, character classes and merging.
#include "kernel/editmask.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/kappoptions.h"

namespace {

struct LanguageGuard {
    explicit LanguageGuard(bool french) { TheAppOptions().useFrench = french; }
    ~LanguageGuard() { TheAppOptions().useFrench = false; }
};

std::string Blank(const char* pattern, const char* typed = "") {
    char out[kMaxMaskText + 1];
    FormatWithMask(out, sizeof out, pattern, typed);
    return out;
}

struct Merge {
    int result;
    std::string display;
    uint16_t start, end, count;
};

Merge Type(KMaskEdit& e, const char* typed, uint16_t start, uint16_t end) {
    uint16_t count = 0xAAAA;
    const int r = e.Insert(typed, &start, &end, &count);
    return {r, e.Display(), start, end, count};
}

KMaskEdit Blanked(const char* pattern) {
    KMaskEdit e;
    e.SetPattern(pattern);
    e.ShowBlank();
    return e;
}

}  // namespace

TEST(kernel_EditMask, BlankDisplaysInBothLanguages) {
    struct Case {
        const char* pattern;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {"999-999-999", "   -   -   ", "   -   -   "},
        {"dd-mm-yy", "dd-mm-yy", "jj-mm-aa"},
        {"yyyy-mm-dd", "yyyy-mm-dd", "aaaa-mm-jj"},
        {"dd-UUU-yy", "dd-   -yy", "jj-   -aa"},
        {"888888888$00", "         .00", "         .00"},
        {"8888888$0000", "       .0000", "       .0000"},
        {"(999)999-9999", "(   )   -    ", "(   )   -    "},
        {"U9U 9U9", "       ", "       "},
        {"ZYXUNLA", "       ", "       "},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        {
            LanguageGuard g(false);
            EXPECT_EQ(Blank(c.pattern), c.english) << c.pattern;
        }
        LanguageGuard g(true);
        EXPECT_EQ(Blank(c.pattern), c.french) << c.pattern;
    }
}

TEST(kernel_EditMask, SlashMakesALiteral) {
    KMaskEdit e;
    e.SetPattern("9/9/y/");
    EXPECT_STREQ(e.Mask(), "99y");
    EXPECT_TRUE(e.IsCoded(0));
    EXPECT_FALSE(e.IsCoded(1));
    EXPECT_FALSE(e.IsCoded(2));
    EXPECT_EQ(Blank("9/9/y"), " 9y");
    // The literal 9 steps over a typed digit that differs, and takes one that matches.
    EXPECT_EQ(Blank("9/99", "12"), "192");
    EXPECT_EQ(Blank("9/99", "192"), "192");
}

// Bytes from 0x80 up are literals of their own: with negated bytes as the coding, 0xC7
// ('Ç' in Windows-1252) would have been the coded '9'.
TEST(kernel_EditMask, HighBytesAreAlwaysLiterals) {
    std::string pattern;
    for (int b = 0x80; b <= 0xFF; ++b) {
        pattern += static_cast<char>(b);
    }
    KMaskEdit e;
    e.SetPattern(pattern.c_str());
    ASSERT_EQ(e.MaskLength(), 128 - 1);  // cut to 127 positions
    for (int i = 0; i < e.MaskLength(); ++i) {
        EXPECT_FALSE(e.IsCoded(i)) << i;
    }
    e.ShowBlank();
    EXPECT_EQ(std::string(e.Display()), pattern.substr(0, 127));

    EXPECT_EQ(Blank("\xC7"
                    "99",
                    "5"),
              "\xC7"
              "5 ");
    char c = '5';
    EXPECT_EQ(KMaskEdit::IsValidChar(&c, '\xC7', false), 0);
}

TEST(kernel_EditMask, CharacterClasses) {
    struct Case {
        char mask;
        char typed;
        int accepted;
        char stored;
    };
    const Case cases[] = {
        {'y', '7', 1, '7'},       {'y', 'a', 1, 'a'},       {'y', 'y', 1, 'y'},
        {'y', 'b', 0, 'b'},       {'m', 'm', 1, 'm'},       {'m', 'x', 0, 'x'},
        {'d', 'j', 1, 'j'},       {'d', 'd', 1, 'd'},       {'d', 'a', 0, 'a'},
        {'Z', ' ', 1, ' '},       {'Z', '\x7F', 0, '\x7F'}, {'Z', '\x1F', 0, '\x1F'},
        {'Z', '\xE9', 1, '\xE9'}, {'Y', 'o', 1, 'O'},       {'Y', 'n', 1, 'N'},
        {'Y', 'Y', 1, 'Y'},       {'Y', 'x', 0, 'x'},       {'Y', ' ', 0, ' '},
        {'X', 'q', 1, 'X'},       {'X', ' ', 1, ' '},       {'X', '1', 0, '1'},
        {'U', 'q', 1, 'Q'},       {'U', '1', 0, '1'},       {'L', 'Q', 1, 'q'},
        {'N', '5', 1, '5'},       {'N', '-', 0, '-'},       {'A', 'b', 1, 'b'},
        {'A', '\xE9', 0, '\xE9'}, {'9', ' ', 1, ' '},       {'9', 'a', 0, 'a'},
        {'9', '-', 0, '-'},       {'8', '-', 1, '-'},       {'0', ' ', 0, ' '},
        {'0', '0', 1, '0'},       {'$', '.', 1, '.'},       {'$', '5', 0, '5'},
    };
    for (const Case& c : cases) {
        char ch = c.typed;
        EXPECT_EQ(KMaskEdit::IsValidChar(&ch, c.mask, true), c.accepted)
            << c.mask << " " << c.typed;
        EXPECT_EQ(ch, c.stored) << c.mask << " " << c.typed;
    }
}

TEST(kernel_EditMask, LettersAreRecasedAndRefused) {
    KMaskEdit u = Blanked("UUU");
    EXPECT_EQ(Type(u, "abc", 0, 0).display, "ABC");
    KMaskEdit l = Blanked("LLL");
    EXPECT_EQ(Type(l, "AbC", 0, 0).display, "abc");
    KMaskEdit y = Blanked("YY");
    EXPECT_EQ(Type(y, "on", 0, 0).display, "ON");

    KMaskEdit n = Blanked("999");
    const Merge m = Type(n, "1a2", 0, 0);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.display, "   ");
    EXPECT_EQ(m.start, 0);
    EXPECT_EQ(m.count, 0xAAAA);
}

TEST(kernel_EditMask, LiteralsAreSteppedOver) {
    KMaskEdit e = Blanked("(999)999-9999");
    Merge m = Type(e, "5", 0, 0);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.display, "(5  )   -    ");
    EXPECT_EQ(m.start, 1);
    EXPECT_EQ(m.end, 2);
    EXPECT_EQ(m.count, 2);

    KMaskEdit p = Blanked("(999)999-9999");
    EXPECT_EQ(Type(p, "6135551234", 0, 0).display, "(613)555-1234");
    KMaskEdit q = Blanked("(999)999-9999");
    EXPECT_EQ(Type(q, "(613)555-1234", 0, 0).display, "(613)555-1234");
}

TEST(kernel_EditMask, AmountsAlignOnTheDecimalPoint) {
    KMaskEdit e = Blanked("888888888$00");
    Merge m = Type(e, "5.2", 0, 0);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.display, "        5.20");
    EXPECT_EQ(m.display.find('.'), 9u);
    EXPECT_EQ(m.start, 8);
    EXPECT_EQ(m.end, 11);

    KMaskEdit big = Blanked("888888888$00");
    EXPECT_EQ(Type(big, "1234.56", 0, 0).display, "     1234.56");
    // A separator is consumed: what was built moves right behind a leading blank.
    KMaskEdit sep = Blanked("888888888$00");
    EXPECT_EQ(Type(sep, "1,234.5", 0, 0).display, "     1234.50");
    // Without a decimal point, a digit typed onto the '$' position gets '.' first.
    KMaskEdit full = Blanked("999$99");
    EXPECT_EQ(Type(full, "12345", 0, 0).display, "123.45");
    // A '.' where the pattern has no '$' further on is refused by the digit position.
    KMaskEdit none = Blanked("9999");
    EXPECT_EQ(Type(none, "1.5", 0, 0).result, 0);
}

TEST(kernel_EditMask, OldTextCompletesTheRun) {
    KMaskEdit e = Blanked("(999)999-9999");
    e.SetDisplay("(123)456-7890");
    // Typed over a caret: the old digits of the run shift right; the last one falls off.
    Merge m = Type(e, "9", 1, 1);
    EXPECT_EQ(m.display, "(912)456-7890");
    EXPECT_EQ(m.start, 1);
    EXPECT_EQ(m.end, 4);
    // Typed over a selection: the run is completed with placeholders.
    e.SetDisplay("(123)456-7890");
    m = Type(e, "5", 1, 4);
    EXPECT_EQ(m.display, "(5  )456-7890");
    // Old text that no longer fits its new position becomes a placeholder.
    KMaskEdit mixed = Blanked("UU99");
    mixed.SetDisplay("AB12");
    EXPECT_EQ(Type(mixed, "C", 0, 0).display, "CA 1");
    // An empty text over a selection that crosses a literal clears the first run's part;
    // the next run keeps its place.
    e.SetDisplay("(123)456-7890");
    m = Type(e, "", 6, 9);
    EXPECT_EQ(m.display, "(123)4  -7890");
    EXPECT_EQ(m.start, 6);
    EXPECT_EQ(m.end, 8);
    // The end of the display as the selection end.
    e.SetDisplay("(123)456-7890");
    EXPECT_EQ(Type(e, "7", 9, kMaskSelEnd).display, "(123)456-7   ");
}

TEST(kernel_EditMask, SelectionOutsideTheMask) {
    KMaskEdit e = Blanked("999");
    EXPECT_EQ(Type(e, "1", 3, 3).result, 0);
    EXPECT_EQ(Type(e, "1", kMaskSelEnd, kMaskSelEnd).result, 0);
    // Typed text beyond the mask's end is dropped.
    Merge m = Type(e, "12345", 0, 0);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.display, "123");
    EXPECT_EQ(m.count, 3);
    KMaskEdit empty;
    EXPECT_EQ(Type(empty, "", 0, 0).result, 0);
}

TEST(kernel_EditMask, MatchesChecksEveryPosition) {
    uint16_t a = 99, b = 99;
    KMaskEdit d = Blanked("dd-mm-yy");
    EXPECT_EQ(d.Matches(&a, &b), 1);
    {
        LanguageGuard g(true);
        KMaskEdit f = Blanked("dd-mm-yy");
        EXPECT_EQ(f.Matches(&a, &b), 1);
    }
    d.SetDisplay("15-03-95");
    EXPECT_EQ(d.Matches(&a, &b), 1);
    d.SetDisplay("15/03-95");
    EXPECT_EQ(d.Matches(&a, &b), 0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    d.SetDisplay("15-03-9");
    EXPECT_EQ(d.Matches(&a, &b), 0);
    EXPECT_EQ(a, 7);
    d.SetDisplay("15-03-955");
    EXPECT_EQ(d.Matches(&a, &b), 0);
    EXPECT_EQ(a, 8);
    KMaskEdit y = Blanked("Y");
    EXPECT_EQ(y.Matches(&a, &b), 0);  // a blank is not an answer
}

TEST(kernel_EditMask, OutputIsBounded) {
    char out[5];
    FormatWithMask(out, sizeof out, "999-999-999", "123456789");
    EXPECT_STREQ(out, "123-");
    std::string longPattern(300, '9');
    char big[200];
    FormatWithMask(big, sizeof big, longPattern.c_str(), "");
    EXPECT_EQ(std::string(big), std::string(127, ' '));
}
