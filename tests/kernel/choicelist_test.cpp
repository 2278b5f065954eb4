// Choice-list records: parsing within the record, display strings and look-ups.
#include "kernel/choicelist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the bytes of a type 500 record.
class Record {
public:
    Record& U16(uint16_t v) {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>(v >> 8);
        return *this;
    }
    Record& Text(const std::string& s) {
        bytes_ += s;
        return *this;
    }
    Record& Entry(uint16_t code, const std::string& line) { return U16(code).Text(line); }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

KChoiceList Parse(const std::string& bytes, int expected = 1) {
    KChoiceList list;
    EXPECT_EQ(ParseChoiceList(bytes.data(), bytes.size(), &list), expected);
    return list;
}

}  // namespace

TEST(kernel_ChoiceList, ParsesEntriesUpToTheEnd) {
    Record r;
    r.U16(3).Text("Province\n");
    r.Entry(0xFFFF, "Eastern provinces\n").Entry(12, "Ontario\n").Entry(24, "Quebec\n");
    r.Entry(0, "\n");
    r.Entry(99, "After the end\n");  // the next record's bytes are never read as entries
    const KChoiceList list = Parse(r.bytes());
    EXPECT_EQ(list.codeWidth, 3);
    EXPECT_EQ(list.title, "Province");
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].code, -1);
    EXPECT_EQ(list.entries[0].text, "Eastern provinces");
    EXPECT_EQ(list.entries[1].code, 12);
    EXPECT_EQ(list.entries[2].text, "Quebec");
    EXPECT_TRUE(list.complete);
}

TEST(kernel_ChoiceList, LineEndsAndDamagedRecords) {
    // CR LF and lone CR end lines as LF does.
    Record crlf;
    crlf.U16(0).Text("Title\r\n").Entry(1, "One\r\n").Entry(2, "Two\r").Entry(0, "\r\n");
    KChoiceList list = Parse(crlf.bytes());
    EXPECT_EQ(list.title, "Title");
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[1].text, "Two");
    EXPECT_TRUE(list.complete);

    // Without its end the record ends at its last whole entry.
    Record open;
    open.U16(0).Text("T\n").Entry(1, "One\n").Entry(2, "Tw");
    list = Parse(open.bytes());
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_FALSE(list.complete);
    Record oddByte;
    oddByte.U16(0).Text("T\n").Entry(1, "One\n").Text("\x02");
    EXPECT_EQ(Parse(oddByte.bytes()).entries.size(), 1u);

    // Too short for the code width or the title.
    Parse("", 0);
    Parse("\x03", 0);
    Parse(std::string("\x03\x00Title", 7), 0);

    // A line longer than 127 characters is cut; the next entry still reads.
    Record longLine;
    longLine.U16(0).Text("T\n").Entry(1, std::string(200, 'a') + "\n").Entry(2, "b\n");
    longLine.Entry(0, "\n");
    list = Parse(longLine.bytes());
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].text, std::string(127, 'a'));
    EXPECT_EQ(list.entries[1].text, "b");
    // Codes from 0x8000 are negative.
    Record high;
    high.U16(0).Text("T\n").Entry(0x8000, "x\n");
    EXPECT_EQ(Parse(high.bytes()).entries[0].code, -32768);
}

TEST(kernel_ChoiceList, DisplayStrings) {
    struct Case {
        uint16_t width;
        int16_t code;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {3, 12, "Ontario", " 12:  Ontario"},
        {3, -1, "Heading", "  Heading"},
        {3, 1234, "Wide", "1234:  Wide"},
        {3, -5, "Negative", " -5:  Negative"},
        {0, 12, "Ontario", "Ontario"},
        {0, -1, "Heading", "Heading"},
        {3, 7, "07!Nova Scotia?NS", "  7:  07 Nova Scotia NS"},
        {3, 7, "a!b!c?d?e", "  7:  a b!c d?e"},
        {1, 5, "Widow    ?WI", "5:  Widow     WI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoiceDisplayString(c.width, {c.code, c.text}), c.shown) << c.text;
    }
    EXPECT_EQ(ChoiceDisplayString(60000, {1, "x"}).size(), 127u);
}

TEST(kernel_ChoiceList, ShownTextAndSearch) {
    EXPECT_EQ(ChoiceShownText("Married    ?MA"), "Married");
    EXPECT_EQ(ChoiceShownText("Married  "), "Married  ");
    EXPECT_EQ(ChoiceShownText("?x"), "");

    Record r;
    r.U16(3).Text("Status\n");
    r.Entry(0xFFFF, "Heading\n").Entry(1, "Married    ?MA\n").Entry(2, "Single  \n");
    r.Entry(2, "Second two\n").Entry(3, "?x\n").Entry(0, "\n");
    const KChoiceList list = Parse(r.bytes());

    std::string text = "junk";
    EXPECT_EQ(FindChoiceText(list, 1, &text), 1);
    EXPECT_EQ(text, "Married");
    EXPECT_EQ(FindChoiceText(list, 2, &text), 1);
    EXPECT_EQ(text, "Single");  // the first entry with the code, trailing blanks removed
    EXPECT_EQ(FindChoiceText(list, 3, &text), 0);  // found, but nothing to show
    EXPECT_EQ(text, "");
    text = "junk";
    EXPECT_EQ(FindChoiceText(list, 9, &text), 0);
    EXPECT_EQ(text, "");

    // By text: the shown part is compared, case-sensitive; the text is left as it was.
    text = "Married";
    EXPECT_EQ(FindChoiceText(list, kNoChoiceCode, &text), 1);
    EXPECT_EQ(text, "Married");
    text = "Heading";
    EXPECT_EQ(FindChoiceText(list, kNoChoiceCode, &text), 1);
    text = "married";
    EXPECT_EQ(FindChoiceText(list, kNoChoiceCode, &text), 0);
    EXPECT_EQ(text, "");
    text = "Single";  // without a '?' the blanks at the end stay part of the text
    EXPECT_EQ(FindChoiceText(list, kNoChoiceCode, &text), 0);
}
