// The records of .PRO batch files: the fixed parts field by field, the line-code lists and
// their tables, and the limits the writers refuse.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "efile/batches/batchmsg.h"
#include "efile/batches/records.h"
#include "kernel/daynumber.h"
#include "kernel/kform.h"
#include "kernel/kreport.h"
#include "tests/efile/batches/batch_test_util.h"

namespace {

using batchtest::Copy;
using batchtest::MakeForm;
using namespace std::string_literals;

// Gives the day number that date elements hold as int32_t. A date that fails to convert marks the
// test failed through EXPECT_EQ but does not stop it, since ASSERT_EQ cannot be used in a function
// that returns a value.
int32_t Day(int d, int m, int y) {
    int32_t n = 0;
    EXPECT_EQ(DateToDayNumber(&n, d, m, y), 1);
    return n;
}

// Form 6 of a return with a value in every element that record 02 reads; 9 and 44 are unset.
Copy Form6Values() {
    // The keys are element numbers, so a test can take this set and replace single values, as in
    // values[5] = ..., before it makes the form. The s suffix makes each text a std::string, not a
    // char pointer.
    return Copy{
        {3, "T123400000042"s},
        {1, "12345"s},
        {4, "REF1"s},
        {5, int32_t{123456789}},
        {6, Day(15, 3, 1960)},
        {7, "ON"s},
        {8, "1"s},
        {10, int32_t{987654321}},
        {11, "AB"s},
        {12, "SMITH"s},
        {471, "JOHN"s},
        {13, "12"s},
        {14, "123 MAIN STREET"s},
        {15, "A VERY LONG CITY NAME THAT GOES ON"s},
        {16, "9"s},
        {17, "K1A 0B1"s},
        {52, "613"s},
        {26, "5551234"s},
        {19, "M"s},
        {18, "E"s},
        {229, int32_t{1}},
        {47, int32_t{3}},
        {20, int32_t{42}},
        {141, int32_t{7}},
        {161, Day(30, 4, 1996)},
        {285, "Y"s},
    };
}

// The bytes expected at a zero-based offset of a record. A std::string carries its own length, so
// a slice can hold a NUL byte.
struct Slice {
    size_t offset;
    std::string bytes;
};

// Compares only the slices given, so a test can name just the fields it changed. A slice past the
// end of the record fails and ends this function, but the calling test goes on.
void ExpectSlices(const std::string& record, std::initializer_list<Slice> slices) {
    for (const Slice& s : slices) {
        // Must come before substr, which throws when the offset lies beyond the end of the record.
        ASSERT_LE(s.offset + s.bytes.size(), record.size()) << s.offset;
        EXPECT_EQ(record.substr(s.offset, s.bytes.size()), s.bytes) << "offset " << s.offset;
    }
}

TEST(efile_BatchRecord02, FixedPartFieldByField) {
    KRecordingReporter reporter;
    auto form6 = MakeForm(6, 472, Form6Values());
    RecordContext context;
    std::string record;
    ASSERT_EQ(WriteRecord02(record, form6.get(), context), 1);
    // The slices below follow each other without a gap, the last being one byte at 268, so
    // together with this size they cover the whole record. A field that changes its width moves
    // all offsets after it.
    ASSERT_EQ(record.size(), 269u);
    // The padding differs by field: "12345" becomes "0012345" with zeros, "AB" becomes "  AB" with
    // blanks on the left, and names get blanks on the right. The 34-character city is cut to its
    // 28 bytes. Dates are day, month, year, with a four-digit year at 43 and a two-digit one at
    // 253. The NUL bytes at 55 and 235 need the s suffix, as a plain "\0" would convert to an
    // empty string and match anything.
    ExpectSlices(record, {
                             {0, "000002"},
                             {6, "T123400000042"},
                             {19, "0012345"},
                             {26, "0000REF1"},
                             {34, "123456789"},
                             {43, "15031960"},
                             {51, "ON"},
                             {53, " 1"},
                             {55, "\0"s},
                             {56, "987654321"},
                             {65, "  AB"},
                             {69, "SMITH" + std::string(25, ' ')},
                             {99, "JOHN" + std::string(26, ' ')},
                             {129, "12" + std::string(24, ' ')},
                             {155, "123 MAIN STREET" + std::string(15, ' ')},
                             {185, "A VERY LONG CITY NAME THAT G"},
                             {213, "09"},
                             {215, "K1A"},
                             {218, "0B1"},
                             {221, "613"},
                             {224, "5551234"},
                             {231, "M"},
                             {232, " E"},
                             {234, "1"},
                             {235, "\0"s},
                             {236, "03"},
                             {238, "000000042"},
                             {247, "07"},
                             {249, "005 "},
                             {253, "300496"},
                             {259, "000000000"},
                             {268, "Y"},
                         });
    EXPECT_TRUE(reporter.entries().empty());
}

TEST(efile_BatchRecord02, ShortTextsAndTheDestination18Rule) {
    KRecordingReporter reporter;
    Copy values = Form6Values();
    values[3] = "T1234 42"s;  // shorter than its 13 characters
    values[17] = "K1A"s;      // no second half
    auto form6 = MakeForm(6, 472, values);
    std::string record;
    ASSERT_EQ(WriteRecord02(record, form6.get(), RecordContext{}), 1);
    // "T1234 42" has 8 characters, so five zeros bring it to 13. The missing second half of the
    // postal code becomes three zeros, which keeps the next field at 221.
    ExpectSlices(record, {{6, "00000T1234 42"}, {215, "K1A"}, {218, "000"}});

    // Destination 18: five characters of the field, the prefix, the base-32 code of element 5.
    RecordContext rule{true, "XY", "client.95"};
    record.clear();
    ASSERT_EQ(WriteRecord02(record, form6.get(), rule), 1);
    // The five characters kept are those of the padded field, here all zeros. Then come "XY" and
    // 123456789 in base 32: the digits 3, 21, 23, 19, 8, 21 are written 3NRK8N. Five, two and six
    // characters fill the 13 exactly.
    ExpectSlices(record, {{6, "00000XY3NRK8N"}, {19, "0012345"}});
    EXPECT_TRUE(reporter.entries().empty());
}

TEST(efile_BatchRecord02, TextsGoOutInTheDosCharacterSet) {
    KRecordingReporter reporter;
    Copy values = Form6Values();
    values[12] = "C\xD4T\xC9"s;  // "COTE" with its accents, in the Windows character set
    // The same letters in fields padded on the left, cut, and taken in parts.
    values[1] =
        "\xC9"
        "12"s;
    values[7] = "\xD4"s;
    values[13] = "\xC9"s + std::string(30, 'x');
    // The literals are split because a hex escape takes in every hex digit after it, so "\xC9"
    // followed directly by "AB" would be read as one escape too large for a char.
    values[17] =
        "\xC9"
        "AB \xD4"
        "1"s;
    auto form6 = MakeForm(6, 472, values);
    std::string record;
    ASSERT_EQ(WriteRecord02(record, form6.get(), RecordContext{}), 1);
    // Each letter stays one byte, D4 becoming E2 and C9 becoming 90, so the offsets do not move.
    // The fifth byte is the first blank of the padding.
    EXPECT_EQ(record.substr(69, 5), "C\xE2T\x90 ");  // code page 850
    // Cutting and padding count the converted letter as one character: the 31-character text at
    // 129 keeps the letter and 25 x, and the two-character second half at 218 gets one zero in
    // front.
    ExpectSlices(record, {{19,
                           "0000\x90"
                           "12"},
                          {51, " \xE2"},
                          {129, "\x90" + std::string(25, 'x')},
                          {215,
                           "\x90"
                           "AB"},
                          {218,
                           "0\xE2"
                           "1"}});
}

TEST(efile_BatchRecord02, ElementTextsAreNeverFormats) {
    KRecordingReporter reporter;
    Copy values = Form6Values();
    // Used as a format, this text would make printf read arguments that were not passed, and %n
    // would write through one of them. It must come out as its own 8 characters with 22 blanks
    // after them.
    values[12] = "%s%n%d%%"s;
    values[3] = "%013s"s;
    auto form6 = MakeForm(6, 472, values);
    std::string record;
    ASSERT_EQ(WriteRecord02(record, form6.get(), RecordContext{}), 1);
    EXPECT_EQ(record.substr(6, 13), "00000000%013s");
    EXPECT_EQ(record.substr(69, 30), "%s%n%d%%" + std::string(22, ' '));
}

TEST(efile_BatchRecord02, ANumberWiderThanItsFieldIsRefused) {
    KRecordingReporter reporter;
    Copy values = Form6Values();
    // A printf width is only a minimum, so "%9ld" would write all ten digits and push every later
    // field one byte to the right. The writer has to refuse the record instead.
    values[5] = int32_t{1234567890};  // ten digits in "%9ld"
    auto form6 = MakeForm(6, 472, values);
    std::string record;
    EXPECT_EQ(WriteRecord02(record, form6.get(), RecordContext{false, "", "c:\\a\\b.95"}), 0);
    ASSERT_EQ(reporter.MessageIds(), std::vector<uint16_t>{MSG_FIELD_TOO_WIDE});
    // The message names the document from the context, the form and the element, which is enough
    // to find the value that did not fit.
    EXPECT_EQ(reporter.entries()[0].args, (KFormatArgs{"c:\\a\\b.95", 6, uint16_t{5}}));
}

TEST(efile_BatchRecord03, FixedPartOfASlip) {
    KRecordingReporter reporter;
    auto form6 = MakeForm(6, 472, Form6Values());
    auto form3 = MakeForm(3, 402,
                          Copy{{1, "03"s},
                               {3, "T123400000042"s},
                               {4, int32_t{2}},
                               {7, "A"s},
                               {8, "12"s},
                               {9, "ACME LTD"s},
                               {10, "1 BAY ST"s},
                               {11, "M5J 2X2"s},
                               {12, Day(1, 1, 1995)},
                               {13, Day(31, 12, 1995)},
                               {70, "1200"s},
                               {23, int32_t{1}},
                               {14, "987"s},
                               {15, "ON"s},
                               {16, "X1"s},
                               {17, int32_t{4}},
                               {401, "REF-401"s}});
    std::string record;
    ASSERT_EQ(WriteRecord03(record, form6.get(), form3->GetFirstCopy(), RecordContext{}), 1);
    ASSERT_EQ(record.size(), 162u);
    // These slices also join without a gap up to byte 162. The blank inside "M5J 2X2" is dropped
    // to give six bytes at 86, and the two dates fill 92 to 107 as one run of 16 digits.
    ExpectSlices(record, {{0, "000003T123400000042"},
                          {19, "02"},
                          {21, "A"},
                          {22, "0012"},
                          {26, "ACME LTD" + std::string(22, ' ')},
                          {56, "1 BAY ST" + std::string(22, ' ')},
                          {86, "M5J2X2"},
                          {92, "0101199531121995"},
                          {108, "1200     "},
                          {117, std::string(9, ' ')},
                          {126, "1"},
                          {127, "000000987"},
                          {136, "ON"},
                          {138, "000000X1"},
                          {146, "4"},
                          {147, "REF-401        "}});

    // The destination-18 code comes from element 5 of form 6.
    record.clear();
    ASSERT_EQ(
        WriteRecord03(record, form6.get(), form3->GetFirstCopy(), RecordContext{true, "XY", ""}),
        1);
    // Here the first five characters of the field are "T1234", and the prefix and code replace the
    // eight after them. The slip itself has no element 5, which is why the writer is given form 6
    // as well.
    ExpectSlices(record, {{6, "T1234XY3NRK8N"}});
}

// One row of each kind of item, in a list of its own.
TEST(efile_BatchLineList, ItemsByType) {
    KRecordingReporter reporter;
    // An item is the line code, padded to three digits in list 02, followed directly by the value.
    // Amounts are written in cents: 1234.5 under code 020 gives "020" and "123450". The halves
    // 0.125 and -0.125 are exact in binary, so they test the rounding itself.
    struct Case {
        uint16_t elt;  // of form 6
        batchtest::Value value;
        std::string item;
    } cases[] = {
        {127, -12.34, "021&1234"},               // flagged row: "&" and the absolute value
        {125, -12.34, "020-1234"},               // unflagged row keeps the minus sign
        {125, 1234.5, "020123450"},              // cents, no decimal point
        {125, 0.125, "02013"},                   // half a cent away from zero
        {125, -0.125, "020-13"},                 //
        {309, "12AB34"s, "00112"},               // a text: its leading digits only
        {309, "AB"s, "001"},                     // no digit: the code alone
        {309, "   42"s, "00142"},                // leading blanks trimmed first
        {309, ""s, ""},                          // empty text: no item
        {125, 0.0, ""},                          // 0.0: no item
        {132, int32_t{0}, ""},                   // 0: no item
        {132, int32_t{-5}, "023-5"},             // unflagged long
        {57, int32_t{-5}, "024&5"},              // flagged long
        {470, Day(15, 4, 1995), "00319950415"},  // line code 3: CCYYMMDD
        {1, int32_t{5}, ""},                     // an element of no row
    };
    for (const Case& c : cases) {
        // A new form for each case holds a single element, so the list is either that one item or
        // empty.
        auto form6 = MakeForm(6, 472, Copy{{c.elt, c.value}});
        std::string list;
        ASSERT_EQ(WriteLineList02(list, form6.get(), RecordContext{}), 1) << c.elt;
        EXPECT_EQ(list, c.item) << "element " << c.elt;
    }
    EXPECT_TRUE(reporter.entries().empty());
}

TEST(efile_BatchLineList, OrderSeparatorsAndElementCount) {
    KRecordingReporter reporter;
    // Table order, not element order; no "-" before the first item; a row whose element is
    // not below the form's count gives nothing.
    auto form6 =
        MakeForm(6, 472, Copy{{21, 5.0}, {309, "7"s}, {125, -1.0}, {247, 2.0}, {191, 1.0}});
    std::string list;
    ASSERT_EQ(WriteLineList02(list, form6.get(), RecordContext{}), 1);
    // The "-" between items is the same character as a minus sign: "0017", "020-100" and "101500"
    // are joined as "0017-020-100-101500". The two rows of code 641 give two items, from elements
    // 191 and 247.
    EXPECT_EQ(list, "0017-020-100-101500-641100-641200");

    // With a count of 300, rows for elements such as 309 and 470 must be passed over without an
    // error, while element 21 still gives its item.
    auto small = MakeForm(6, 300, Copy{{21, 5.0}});
    list.clear();
    ASSERT_EQ(WriteLineList02(list, small.get(), RecordContext{}), 1);
    EXPECT_EQ(list, "101500");

    // List 03: four-digit codes, its own flags.
    auto slip = MakeForm(3, 402, Copy{{65, 1.0}, {49, -2.5}, {22, -2.5}, {201, "09X"s}});
    list.clear();
    ASSERT_EQ(WriteLineList03(list, slip->GetFirstCopy(), RecordContext{}), 1);
    // Element 22 is flagged, so -2.5 is written "&250", while the unflagged element 49 gives
    // "-250". The text "09X" keeps its leading zero, so code 8309 is followed by "09".
    EXPECT_EQ(list, "8100100-8123-250-8207&250-830909");
    EXPECT_TRUE(reporter.entries().empty());
}

TEST(efile_BatchLineList, ListsLongerThanTheirBufferAreRefused) {
    KRecordingReporter reporter;
    // Every row of list 02 with a 9-digit amount: far more than 703 bytes.
    Copy all;
    // The end row has element -1, which the cast below would turn into element 65535, so it is
    // left out.
    for (const LineCodeRow& row : LineCodeTable02())
        if (row.elt >= 0)
            all[static_cast<uint16_t>(row.elt)] = 1234567.89;
    auto form6 = MakeForm(6, 472, all);
    std::string record = "head";
    EXPECT_EQ(WriteLineList02(record, form6.get(), RecordContext{false, "", "big.95"}), 0);
    // A refused list leaves the record as it was, with no part of the list added.
    EXPECT_EQ(record, "head");
    ASSERT_EQ(reporter.MessageIds(), std::vector<uint16_t>{MSG_LINE_LIST_TOO_LONG});
    EXPECT_EQ(reporter.entries()[0].args, (KFormatArgs{"big.95", size_t{703}}));

    // 54 items: the first of 14 bytes (11 digits of cents), 53 more of 13: 703 bytes fit
    // the buffer exactly; one more digit in the first does not.
    for (double first : {123456789.01, 1234567890.12}) {
        Copy fits;
        size_t rows = 0;
        for (const LineCodeRow& row : LineCodeTable02()) {
            if (rows == 54)
                break;
            fits[static_cast<uint16_t>(row.elt)] = rows == 0 ? first : 1234567.89;
            ++rows;
        }
        // The log still holds the message of the oversized list, or of the pass before, and the
        // fitting case expects it empty.
        reporter.Clear();
        auto filled = MakeForm(6, 472, fits);
        std::string list;
        const int ok = WriteLineList02(list, filled.get(), RecordContext{});
        if (first < 1e9) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(list.size(), 703u);
            EXPECT_TRUE(reporter.entries().empty());
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(reporter.MessageIds(), std::vector<uint16_t>{MSG_LINE_LIST_TOO_LONG});
        }
    }
}

TEST(efile_BatchRecordLength, PatchedOrRefusedBeyond9999) {
    KRecordingReporter reporter;
    RecordContext context{false, "", "x.95"};
    std::string record = "000002" + std::string(263, 'A');
    ASSERT_EQ(PatchRecordLength(record, context), 1);
    // The first four bytes are the length and the next two the record type. 6 + 263 = 269 bytes,
    // so "0000" becomes "0269" and "02" stays.
    EXPECT_EQ(record.substr(0, 6), "026902");

    record = std::string(9999, 'B');
    ASSERT_EQ(PatchRecordLength(record, context), 1);
    // 9999 is the largest length four digits can hold; the fifth byte is not touched.
    EXPECT_EQ(record.substr(0, 5), "9999B");

    record = std::string(10000, 'B');
    EXPECT_EQ(PatchRecordLength(record, context), 0);
    // A length of 10000 needs five digits, so the call fails before it changes a byte. It is also
    // the only one of the three calls that leaves a message.
    EXPECT_EQ(record.substr(0, 4), "BBBB");
    EXPECT_EQ(reporter.MessageIds(), std::vector<uint16_t>{MSG_RECORD_TOO_LONG});
}

// Both tables are checked for their size, flags and closing row, since a lost or added row would
// change the lists without any error from the writers.
TEST(efile_BatchLineCodeTables, RowsFlagsAndEndRows) {
    struct Expect {
        std::span<const LineCodeRow> table;
        size_t rows;
        std::set<uint16_t> flagged;  // codes of the rows with flag 1
        size_t flagCount;
    } tables[] = {
        {LineCodeTable02(), 320, {}, 23},
        {LineCodeTable03(), 87, {8207, 8237, 8243}, 3},
    };
    for (const Expect& e : tables) {
        // One more than the rows, for the end row with element -1 that closes each table.
        ASSERT_EQ(e.table.size(), e.rows + 1);
        EXPECT_EQ(e.table.back().elt, -1);
        size_t flags = 0;
        std::set<uint16_t> flaggedCodes;
        // Stops one short of the end row, whose element is negative on purpose.
        for (size_t i = 0; i + 1 < e.table.size(); ++i) {
            EXPECT_GE(e.table[i].elt, 0) << i;
            if (e.table[i].negative) {
                ++flags;
                flaggedCodes.insert(e.table[i].code);
            }
        }
        // Rows are counted apart from the set, because a set would merge two flagged rows that
        // share a code.
        EXPECT_EQ(flags, e.flagCount);
        // An empty set means the codes were not listed, as for list 02, where only the number of
        // flags, 23, is checked.
        if (!e.flagged.empty()) {
            EXPECT_EQ(flaggedCodes, e.flagged);
        }
    }
    // Code 641 twice, with elements 191 and 247; code 3 is element 470.
    std::vector<int16_t> of641;
    for (const LineCodeRow& row : LineCodeTable02()) {
        if (row.code == 641)
            of641.push_back(row.elt);
        if (row.code == 3) {
            EXPECT_EQ(row.elt, 470);
        }
    }
    // The order matters as well as the elements, because items are written in table order.
    EXPECT_EQ(of641, (std::vector<int16_t>{191, 247}));
    EXPECT_EQ(LineCodeTable02().front().code, 1);
    // Index 319 is the last of the 320 real rows and 86 the last of the 87 below; the end row
    // comes after each.
    EXPECT_EQ(LineCodeTable02()[319].code, 999);
    EXPECT_EQ(LineCodeTable03()[86].code, 8401);
}

}  // namespace
