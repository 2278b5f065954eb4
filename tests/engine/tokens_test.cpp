// Form tokens: the word accessors, the translation of stored words into the current token
// indexes, writing in token-number order and the "fmtoken" transfer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/edition.h"
#include "engine/formtokens.h"
#include "engine/resourcelibrary.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;

// Token words are pushed through small made-up tables and files, and the resulting arrays or bytes
// are compared word by word. Resource tables and stored sections are both built as little-endian
// 16-bit words and put into a temporary library or data file. A conversion reads a section from
// the stream, finds the current index of each word through the tables of the open library, and
// stores it in the token array. Writing goes the other way and fills in the section entry that a
// later read needs. The library must be open before a conversion, and words without a target keep
// their preset.
Bytes Words(std::initializer_list<int> words) {
    Bytes out;
    for (int w : words) {
        const Bytes b = test::LE16(static_cast<uint16_t>(w));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

TEST(engine_FormTokens, WordsAndBits) {
    TokenArray t;
    // Before Init the array has no words, so even index 0 answers -1. The three presets differ,
    // which lets later tests tell who filled a word: Init leaves 274, Reset 290 and
    // ResetForTransfer 273.
    EXPECT_EQ(t.GetBits(0, 3), -1);
    ASSERT_EQ(t.Init(), 1);
    ASSERT_EQ(t.Count(), 628);
    EXPECT_EQ(t.Word(627), 274);
    t.Reset();
    EXPECT_EQ(t.Word(0), 290);
    t.ResetForTransfer();
    EXPECT_EQ(t.Word(5), 273);
    t.SetWord(1, 0x0113);
    // The arguments are index, value and mask: 0x0113 with the mask bits 3 cleared is 0x0110, and
    // the value 2 makes it 0x0112.
    t.SetBits(1, 2, 3);
    EXPECT_EQ(t.Word(1), 0x0112);
    EXPECT_EQ(t.GetBits(1, 3), 2);
    EXPECT_EQ(t.GetBits(628, 3), -1);
    EXPECT_EQ(t.GetBits(-1, 3), -1);
    t.SetBits(628, 2, 3);  // nothing outside
    // The middle bits start at bit 2, so 8 becomes 0x20; with the low bits 3 and the high byte
    // 0xAB the word is 0xAB23. Each setter must leave the other parts alone.
    t.SetMidBits(2, 8);
    t.SetHighByte(2, 0xAB);
    t.SetLowBits(2, 3);
    EXPECT_EQ(t.Word(2), 0xAB23);
    EXPECT_EQ(t.GetMidBits(2), 8);
    EXPECT_EQ(t.GetHighByte(2), 0xAB);
    EXPECT_EQ(t.GetLowBits(2), 3);
    EXPECT_EQ(t.GetHighByte(628), -1);
}

// A file holding `words` at position 4; the stream is opened on it.
void StoredWords(const test::TempDir& dir, FileStream& stream, const Bytes& words) {
    test::WriteFile(dir / "last.dat", test::Cat({test::Text("HEAD"), words}));
    ASSERT_EQ(stream.Open((dir / "last.dat").c_str(), 0), 1);
}

TEST(engine_FormTokens, ConvertsIntoTheCurrentIndexes) {
    // With "t1fm2tkn", index 0 goes to number 0 and index 3, and index 1 to number 2 and index 1.
    // That table has two entries, so the stored words 0xC3 and 0xD4 find no target, yet the result
    // is still 1.
    const std::vector<test::Res> tables = {
        {"tkn2fm", "402 ", Words({3, 0xFFFF, 1, 700})},  // token number -> index
        {"fm2tkn", "301 ", Words({2, 0, 0xFFFF, 1})},    // index of 301 -> token number
        {"t1fm2tkn", "301 ", Words({0, 2})},
    };
    const Bytes stored = Words({0xA1, 0xB2, 0xC3, 0xD4});
    const struct {
        const char* what;
        uint16_t numbering;
        int quebec;
        const char* edition;
        std::vector<std::pair<int, int>> expect;  // index, word; every other index keeps 290
        int result;
    } cases[] = {
        // Token-number order: number 1 has no form, number 3 has index 700 (outside).
        {"numbering 99", 99, 0, "QB", {{3, 0xA1}, {1, 0xC3}}, 1},
        // 301 order through "fm2tkn": index 0 -> number 2 -> index 1; 1 -> 0 -> 3; 3 -> 1 none.
        {"fm2tkn", 0, 1, "QB", {{1, 0xA1}, {3, 0xB2}}, 1},
        {"other edition", 0, 0, "QC", {{1, 0xA1}, {3, 0xB2}}, 1},
        // "QB" without the Quebec part: "t1fm2tkn" of 301.
        {"t1fm2tkn", 0, 0, "qb", {{3, 0xA1}, {1, 0xB2}}, 1},
    };
    for (const auto& c : cases) {
        // A folder for each case resets the engine state, so neither the open library nor the
        // edition override reaches the next case. The stream is declared later and therefore
        // destroyed before the folder.
        test::TempDir dir;
        const std::string lib = test::WriteLibrary(dir, "QB1D.RES", tables);
        ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
        OverrideStringResource(kStringEditionCode, c.edition);
        FileStream stream;
        StoredWords(dir, stream, stored);
        TokenArray t;
        t.Init();
        t.Reset();
        SectionEntry section{4, 4, c.numbering};
        EXPECT_EQ(ConvertFormTokens(stream, 301, c.quebec, section, t), c.result) << c.what;
        TokenArray want;
        want.Init();
        want.Reset();
        for (const auto& [index, word] : c.expect)
            want.SetWord(index, static_cast<uint16_t>(word));
        // The whole array is compared, not just the expected indexes, so a word stored at a wrong
        // place is noticed.
        for (int i = 0; i < t.Count(); ++i)
            EXPECT_EQ(t.Word(i), want.Word(i)) << c.what << " index " << i;
    }
}

TEST(engine_FormTokens, MissingTablesAndCutSections) {
    test::TempDir dir;
    const std::string lib =
        test::WriteLibrary(dir, "QB1D.RES", {{"tkn2fm", "402 ", Words({0, 1, 2})}});
    FileStream stream;
    StoredWords(dir, stream, Words({7, 8}));
    TokenArray t;
    t.Init();
    SectionEntry byNumber{4, 2, 99};
    EXPECT_EQ(ConvertFormTokens(stream, 301, 1, byNumber, t), 0) << "no library: no tkn2fm";
    EXPECT_EQ(t.Word(0), 274);
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    SectionEntry byIndex{4, 2, 0};
    EXPECT_EQ(ConvertFormTokens(stream, 301, 1, byIndex, t), 0) << "no fm2tkn of 301";
    EXPECT_EQ(t.Word(0), 274);
    // This case must come last because it changes the array. The section length counts words, and
    // the two words present are stored before the third fails, so a result of 0 does not mean an
    // untouched array.
    SectionEntry cut{4, 3, 99};  // the file holds two words
    EXPECT_EQ(ConvertFormTokens(stream, 301, 1, cut, t), 0);
    EXPECT_EQ(t.Word(0), 7);
    EXPECT_EQ(t.Word(1), 8);
    EXPECT_EQ(t.Word(2), 274);
}

TEST(engine_FormTokens, WritesInTokenNumberOrderAndReadsBack) {
    test::TempDir dir;
    ASSERT_EQ(OpenResourceLibrary(
                  test::WriteLibrary(dir, "QB1D.RES", {{"tkn2fm", "402 ", Words({5, 0xFFFF, 2})}})
                      .c_str()),
              1);
    TokenArray t;
    t.Init();
    t.SetWord(5, 0x0155);
    t.SetWord(2, 0x0122 | 1);
    FileStream out;
    ASSERT_EQ(out.Open((dir / "new.dat").c_str(), kOpenCreate), 1);
    out.Write("HEAD", 4);
    SectionEntry section;
    // The table has three entries, so three words are written: number 0 takes index 5, number 2
    // takes index 2, and number 1, which has no index, is filled with 290 although the array holds
    // 274.
    ASSERT_EQ(WriteFormTokens(out, section, t), 1);
    out.Close();
    EXPECT_EQ(section.position, 4u);
    EXPECT_EQ(section.length, 3);
    EXPECT_EQ(section.extra, 99);
    EXPECT_EQ(test::ReadFile(dir / "new.dat"),
              test::Cat({test::Text("HEAD"), Words({0x0155, 290, 0x0123})}));
    FileStream in;
    ASSERT_EQ(in.Open((dir / "new.dat").c_str(), 0), 1);
    TokenArray back;
    back.Init();
    ASSERT_EQ(ConvertFormTokens(in, 402, 1, section, back), 1);
    EXPECT_EQ(back.Word(5), 0x0155);
    EXPECT_EQ(back.Word(2), 0x0123);
    // The filler written for number 1 has no index to return to, and index 0 has no number, so it
    // keeps the preset of Init.
    EXPECT_EQ(back.Word(0), 274);
}

TEST(engine_FormTokens, TransferThroughFmtoken) {
    test::TempDir dir;
    // Three indexes: index 0 at stored slot 2, index 1 none, index 2 at slot 1.
    ASSERT_EQ(
        OpenResourceLibrary(
            test::WriteLibrary(dir, "QB1D.RES", {{"fmtoken", "402 ", Words({3, 2, 0xFFFF, 1})}})
                .c_str()),
        1);
    TokenArray t;
    t.Init();
    t.SetWord(0, 0x0A0A);
    t.SetWord(2, 0x0C0C);
    FileStream out;
    ASSERT_EQ(out.Open((dir / "t.dat").c_str(), kOpenCreate), 1);
    TransferFormTokens(out, 402, 0, t);
    out.Close();
    // The leading 3 is the count, and slots are numbered from 1 after it: slot 1 holds index 2,
    // slot 2 holds index 0, and slot 3, which no index uses, is 0.
    EXPECT_EQ(test::ReadFile(dir / "t.dat"), Words({3, 0x0C0C, 0x0A0A, 0}));
    FileStream in;
    ASSERT_EQ(in.Open((dir / "t.dat").c_str(), 0), 1);
    TokenArray back;
    back.Init();
    TransferFormTokens(in, 402, 1, back);
    EXPECT_EQ(back.Word(0), 0x0A0A);
    // Index 1 has no slot. It reads 273, the transfer preset, and not the 274 that Init left, so
    // reading resets the array first.
    EXPECT_EQ(back.Word(1), 273);
    EXPECT_EQ(back.Word(2), 0x0C0C);
}

}  // namespace
}  // namespace engine
