// The X12 813 Federal batch: golden batches built from client documents of the fixture writer,
// checked by npm node-x12 once stamped, the segment writers' edge cases, and the failures that
// must leave no batch rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/batches/batchmsg.h"
#include "efile/batches/x12_813.h"
#include "efile/batches/x12f813.h"
#include "efile/core/efilemsg.h"
#include "kernel/daynumber.h"
#include "kernel/kfile.h"
#include "tests/efile/batches/batch_test_util.h"
#include "tests/efile/batches/x12_813_util.h"

namespace {

using batchtest::Copy;
using batchtest::MakeForm;
using batchtest::ScriptedProgress;
using x12_813test::ExpectGolden;

// Builds X12 813 Federal batches and compares their segments, messages, progress calls and
// recorded rows with what is expected. The batch tests go through Build, which runs
// BuildFederalEdiBatch into a file of the batch folder and closes it, so that Read sees the
// finished bytes. The writer tests skip the envelope: they call one segment writer at a time on a
// form made in memory. The fixture's reporter and settings are shared by the steps of a test, so a
// test with several builds clears the reporter and rewrites the settings between them.
class efile_X12Federal813 : public x12_813test::Fixture {
protected:
    int Build(tk::StringList& list, const std::string& name, BatchProgress* progress,
              std::vector<int32_t>* rows = nullptr) {
        // The stream must be closed before the callers read the file back, since buffered bytes
        // might otherwise be missing from it. The builder's result is kept across the Close and
        // returned unchanged, so callers can expect 0 as well as 1.
        KTextFile stream(Path("batch/" + name).c_str(), KVios::out);
        EXPECT_TRUE(stream.good());
        const int ok = BuildFederalEdiBatch(stream, list, progress, rows);
        stream.Close();
        return ok;
    }
};

// Turns day, month and year, in that order, into the day number that date elements hold. A refused
// date fails the test but still returns 0, so the case that uses it goes on with an empty-looking
// date.
int32_t Day(int d, int m, int y) {
    int32_t n = 0;
    EXPECT_EQ(DateToDayNumber(&n, d, m, y), 1);
    return n;
}

// Follows a whole batch from the envelope to the recorded rows. The golden file fixes every byte,
// and the checks after it name the parts that matter, so a failure tells more than a difference
// between two long texts.
TEST_F(efile_X12Federal813, BatchOfThreeReturns) {
    tk::StringList list = ThreeReturns();
    ScriptedProgress progress;
    std::vector<int32_t> rows;
    ASSERT_EQ(Build(list, "F0000001.EDI", &progress, &rows), 1) << reporter_.MessageIds().size();
    EXPECT_TRUE(reporter_.entries().empty());
    const std::string batch = Read("batch/F0000001.EDI");
    ExpectGolden(batch, "x12_813_federal.edi");

    const std::vector<std::string> segs = x12test::Split(batch);
    // The ISA is 105 characters with its placeholders at 70, 77 and 90.
    ASSERT_GE(segs.size(), 4u);
    // ISA elements have fixed widths, which is why plain offsets work here. The segment is 106
    // characters by the standard; Split has taken off the terminator, leaving 105.
    EXPECT_EQ(segs[0].size(), 105u);
    EXPECT_EQ(segs[0].substr(70, 6), "!!!!!!");
    EXPECT_EQ(segs[0].substr(77, 4), "!!!!");
    EXPECT_EQ(segs[0].substr(90, 9), "!!!!!!!!!");
    // The receiver id is the REVCAN of the destination record followed by TR, padded with blanks
    // to fifteen characters. A shorter field would shift the placeholders that follow it.
    EXPECT_EQ(segs[0].substr(54, 15), "REVCANTR       ");
    EXPECT_EQ(segs[0].back(), ':');
    EXPECT_EQ(segs[1].substr(0, 6), "GS*TF*");
    // GE counts the transaction sets of its group, here 3, and IEA counts the groups, here 1. Both
    // keep nine placeholder characters for the control number that is stamped later.
    EXPECT_EQ(segs[segs.size() - 2], "GE*3*!!!!!!!!!");
    EXPECT_EQ(segs.back(), "IEA*1*!!!!!!!!!");
    std::vector<std::string> starts, ends;
    for (const std::string& s : segs) {
        if (s.rfind("ST*", 0) == 0)
            starts.push_back(s);
        // Element 0 is the tag and element 1 the segment count, so element 2 is the control
        // number. It must equal the number in the matching ST.
        if (s.rfind("SE*", 0) == 0)
            ends.push_back(x12test::Elements(s)[2]);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"ST*813*0001", "ST*813*0002", "ST*813*0003"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"0001", "0002", "0003"}));

    EXPECT_EQ(progress.text_, "Federal EDI batch");
    // Each return is worth ten steps: three returns give a range of 30 and the positions 10, 20
    // and 30. The cancel test below relies on the same scale.
    EXPECT_EQ(progress.range_, 30);
    EXPECT_EQ(progress.positions_, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(progress.closed_, 1);
    // NOST is the return's number in the batch.
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(DbfRows(), Row("F0000001.EDI", 1, "smith.95") +
                             Row("F0000001.EDI", 2, "tremblay.95") +
                             Row("F0000001.EDI", 3, "nguyen.95"));

    // The skip ends the test at once, so everything that can be checked without the outside parser
    // stands before it.
    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed";
    EXPECT_EQ(OracleComplaint(batch), "");
    // The check can fail: a wrong segment count is refused.
    std::string wrong = batch;
    // The pattern is four characters long, so se is the first digit of the first set's segment
    // count. Putting 9 there, or 8 if it is 9 already, gives a different number of the same
    // length: 25 would become 95.
    const size_t se = wrong.find("\rSE*") + 4;
    wrong[se] = wrong[se] == '9' ? '8' : '9';
    EXPECT_NE(OracleComplaint(wrong), "");
}

TEST_F(efile_X12Federal813, OneReturnAndTheSetsCount) {
    tk::StringList list;
    list.Add(Document("batch_return2.txt", "tremblay.95"));
    NoBatchProgress none;
    ASSERT_EQ(Build(list, "F0000002.EDI", &none), 1);
    const std::vector<std::string> segs = x12test::Split(Read("batch/F0000002.EDI"));
    // Every segment from ST to SE counts, SE included.
    size_t st = 0, se = 0;
    // With a single return there is one ST and one SE, so their indexes mark both ends of the set.
    for (size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].rfind("ST*", 0) == 0)
            st = i;
        if (segs[i].rfind("SE*", 0) == 0)
            se = i;
    }
    EXPECT_EQ(segs[st], "ST*813*0001");
    // Both ends are counted, hence the added 1: an ST at index 2 and an SE at index 11 would make
    // ten segments.
    EXPECT_EQ(segs[se], "SE*" + std::to_string(se - st + 1) + "*0001");
    EXPECT_EQ(segs[se + 1], "GE*1*!!!!!!!!!");
    EXPECT_EQ(segs[se + 2], "IEA*1*!!!!!!!!!");
    // No spouse (element 10 is 0): no N1*SY; no slip: no TFS*T3*SFD.
    for (const std::string& s : segs) {
        // rfind with position 0 only looks at the start of the segment. It gives 0 for a match and
        // npos otherwise, so anything but 0 means the prefix is absent.
        EXPECT_NE(s.rfind("N1*SY", 0), 0u) << s;
        EXPECT_NE(s.rfind("TFS*T3*SFD", 0), 0u) << s;
    }
    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed";
    EXPECT_EQ(OracleComplaint(Read("batch/F0000002.EDI")), "");
}

// One writer over a form built in memory: the segment it writes and what it adds to the count.
struct WriterCase {
    const char* name;
    int (*write)(KFile&, uint16_t*, const KForm*);
    // Element numbers with their values. An element that is not listed stays empty in the form,
    // which is how the cases for empty input are made.
    Copy values;
    const char* expected;  // the bytes written (segments end with CR)
};

TEST_F(efile_X12Federal813, ReturnWritersEdgeCases) {
    // Several cases fix a conversion. The number 46454286 is filled up to nine digits as
    // 046454286; K1A 0B1 loses its blank, while H3Z is padded to six characters. One date becomes
    // 030305 in DTM 168 but 20030305 in DTM 222. Amounts are written in cents, so 12.34 gives 1234
    // and 1.0 gives 100, and text gives its leading digits, so " 12AB" gives 12. The TIA lines
    // come out by rising line number, 1, 3, 20, 21, 490, although element 470 is listed first.
    const WriterCase cases[] = {
        {"N1 SY skipped for element 10 = 0", WriteFedN1Sy, {{10, int32_t{0}}, {11, "X"}}, ""},
        {"N1 SY", WriteFedN1Sy, {{10, int32_t{987654324}}, {11, "MS"}}, "N1*SY*MS*34*987654324\r"},
        {"REF NM skipped for 000", WriteFedRefNm, {{4, "000"}}, ""},
        {"REF NM skipped when empty", WriteFedRefNm, {}, ""},
        {"REF NM", WriteFedRefNm, {{4, "00012345"}}, "REF*NM*00012345\r"},
        {"SFD skipped for 0", WriteFedTiaSfd, {{141, int32_t{0}}}, ""},
        {"SFD", WriteFedTiaSfd, {{141, int32_t{3}}}, "TIA*SFD**3\r"},
        {"SNC skipped", WriteFedTiaSnc, {{30, 0.0}}, ""},
        {"SNC for an amount", WriteFedTiaSnc, {{30, 5.0}}, "TIA*SNC**2\r"},
        {"N4 postal code halves",
         WriteFedN4,
         {{15, "OTTAWA"}, {7, "ON"}, {17, "K1A 0B1"}, {16, "35"}},
         "N4*OTTAWA*ON*K1A0B1**TX*35\r"},
        {"N4 three-character postal code",
         WriteFedN4,
         {{15, "HULL"}, {7, "QC"}, {17, "H3Z"}},
         "N4*HULL*QC*H3Z   **TX*\r"},
        {"N3 with its second line",
         WriteFedN3,
         {{14, "1 MAIN ST"}, {13, "12"}},
         "N3*1 MAIN ST*12\r"},
        {"N3 alone", WriteFedN3, {{14, "1 MAIN ST"}}, "N3*1 MAIN ST\r"},
        {"PER", WriteFedPer, {{52, "613"}, {26, "5551234"}}, "PER*TP**TE*6135551234\r"},
        {"N1 TP nine digits", WriteFedN1Tp, {{5, int32_t{46454286}}}, "N1*TP**34*046454286\r"},
        {"DTM 168 of 5 March 2003", WriteFedDtm168, {{161, Day(5, 3, 2003)}}, "DTM*168*030305\r"},
        {"DTM 222", WriteFedDtm222, {{6, Day(5, 3, 2003)}}, "DTM*222*****D8*20030305\r"},
        {"TIA lines: nothing for empty, 0.0 and 0",
         WriteFedTiaLines02,
         {{309, ""}, {125, 0.0}, {310, int32_t{0}}},
         ""},
        {"TIA lines: cents, minus kept, date, double star",
         WriteFedTiaLines02,
         {{470, Day(5, 3, 2003)}, {125, 12.34}, {127, -12.34}, {309, " 12AB"}, {348, 1.0}},
         "TIA*1*12\rTIA*3**20030305\rTIA*20*1234\rTIA*21*-1234\rTIA*490**100\r"},
    };
    for (const WriterCase& c : cases) {
        auto form = MakeForm(6, 472, c.values);
        // Starting at 4 instead of 0 shows that a writer adds to the count it is given. One that
        // set the count itself would pass with 0 and fail here.
        uint16_t counter = 4;
        int ok = 0;
        const std::string bytes =
            Run([&](KFile& f) { return c.write(f, &counter, form.get()); }, &ok);
        EXPECT_EQ(ok, 1) << c.name;
        EXPECT_EQ(bytes, c.expected) << c.name;
        // Each segment ends with a CR, so counting them gives the expected increase. The last case
        // writes five segments and must leave 9; a skipped segment must leave 4.
        size_t segments = 0;
        for (char ch : bytes)
            segments += ch == '\r';
        EXPECT_EQ(counter, 4 + segments) << c.name;
    }
    EXPECT_TRUE(reporter_.entries().empty());
}

// These writers take a copy of a form, and they differ in how they treat empty input. TAO writes 0
// for an empty element, N1 DH writes a blank as the name, and REF M8 writes nothing. A zero is
// left out by ACM 17 but written by ACM 23, so the two can't share one rule. The 03 lines put a
// single star before the amount: 15000.0 becomes TIA*8100*1500000.
TEST_F(efile_X12Federal813, CopyWritersEdgeCases) {
    struct Case {
        const char* name;
        int (*write)(KFile&, uint16_t*, const KFormCopy*);
        Copy values;
        const char* expected;
    } cases[] = {
        {"TAO of an empty element", WriteFedTiaTao, {}, "TIA*TAO*0\r"},
        {"TAF", WriteFedTiaTaf, {{80, "1500"}}, "TIA*TAF*1500\r"},
        {"N1 DH of an empty name", WriteFedN1Dh, {}, "N1*DH* *\r"},
        {"N1 DH", WriteFedN1Dh, {{9, "ACME"}}, "N1*DH*ACME*\r"},
        {"REF IJ leading digits", WriteFedRefIj, {{8, "12AB"}}, "REF*IJ*12\r"},
        {"REF M8 skipped", WriteFedRefM8, {}, ""},
        {"PSB", WriteFedTiaPsb, {{15, "ON"}}, "TIA*PSB*****ON\r"},
        {"ACM 17 skipped for 0", WriteFedTiaAcm17, {{17, int32_t{0}}}, ""},
        {"ACM 23 of 0", WriteFedTiaAcm23, {{23, int32_t{0}}}, "TIA*ACM**0\r"},
        {"N3 copy", WriteFedN3Copy, {{10, "1 BAY"}, {11, "M5J 2X2"}}, "N3*1 BAY*M5J2X2\r"},
        {"TFS SFD", WriteFedTfsSfd, {{4, int32_t{2}}}, "TFS*T3*SFD*55*2\r"},
        {"TIA lines 03: single star", WriteFedTiaLines03, {{65, 15000.0}}, "TIA*8100*1500000\r"},
    };
    for (const Case& c : cases) {
        auto form = MakeForm(3, 402, c.values);
        uint16_t counter = 1;
        const std::string bytes =
            Run([&](KFile& f) { return c.write(f, &counter, form->GetFirstCopy()); });
        EXPECT_EQ(bytes, c.expected) << c.name;
    }
}

TEST_F(efile_X12Federal813, SeparatorInATextRefusesTheBatch) {
    tk::StringList list = ThreeReturns();
    // The second return's surname holds the element separator.
    tk::StringList withBad;
    // A good return goes first, so the refusal comes when part of the batch has already been
    // built.
    withBad.Add(list.At(0)->text);
    withBad.Add(
        DocumentOf("version 105\nform toasaa\nform toaefs\n  copy 1\n"
                   "    3 S \"T123400000009\"\n    12 S \"O*BRIEN\"\n",
                   "obrien.95"));
    ScriptedProgress progress;
    EXPECT_EQ(Build(withBad, "F0000003.EDI", &progress), 0);
    // This has to be an ASSERT, because the next line reads entry 0 and would go out of bounds if
    // no message had been reported.
    ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_X12_VALUE_REFUSED});
    // The arguments name the client document, the form and the element: form 6, element 12, which
    // is the surname set above.
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{withBad.At(1)->text, 6, 12}));
    EXPECT_EQ(progress.closed_, 1);
    // Nothing of the refused segment reached the file, and no row was written.
    EXPECT_EQ(Read("batch/F0000003.EDI").find("O*BRIEN"), std::string::npos);
    // The first return was sound and still has no row, so rows may not be recorded return by
    // return; they depend on the whole batch succeeding.
    EXPECT_EQ(DbfRows(), "");
}

TEST_F(efile_X12Federal813, FailuresLeaveNoRows) {
    // Settings: Transmission_Type missing or wrong writes nothing at all.
    for (const char* type : {"Transmission_Type=131", "Batch_Number=1"}) {
        // The first pass gives a value that is refused. The second puts an unrelated key in its
        // place, so the setting is missing altogether.
        WriteEfileIni({"[EFile]", "Federal_Dest=13", type});
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        ScriptedProgress progress;
        EXPECT_EQ(Build(list, "F0000004.EDI", &progress), 0);
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_SETTING_MISSING});
        EXPECT_EQ(Read("batch/F0000004.EDI"), "");
        // The progress was never opened, so the setting is checked before any work is shown or any
        // byte is written.
        EXPECT_EQ(progress.opened_, 0);
    }
    // Federal_Dest 0: the BTI refuses, after the envelope's head.
    WriteEfileIni({"[EFile]", "Federal_Dest=0", "Transmission_Type=132"});
    reporter_.Clear();
    {
        tk::StringList list = ThreeReturns();
        NoBatchProgress none;
        EXPECT_EQ(Build(list, "F0000005.EDI", &none), 0);
        // Only the last message is compared here, so an earlier one would not fail the check.
        EXPECT_EQ(reporter_.MessageIds().back(), MSG_SETTING_MISSING);
    }
    WriteEfileIni({"[EFile]", "Federal_Dest=13", "Transmission_Type=133"});
    // Cancel after the second return: no message.
    {
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        // The script cancels at position 20, which is the end of the second return at ten steps
        // each. The progress must still be closed exactly once.
        ScriptedProgress progress(20);
        EXPECT_EQ(Build(list, "F0000006.EDI", &progress), 0);
        EXPECT_TRUE(reporter_.entries().empty());
        EXPECT_EQ(progress.closed_, 1);
    }
    // A path longer than 80 characters.
    {
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        // At 81 characters this path is one over the limit. It stands last, behind three good
        // returns.
        list.Add(std::string(81, 'a'));
        NoBatchProgress none;
        EXPECT_EQ(Build(list, "F0000007.EDI", &none), 0);
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_PATH_TOO_LONG});
    }
    // A write error: message 25 with the stream's name.
    {
        reporter_.Clear();
        tk::StringList list = ThreeReturns();
        NoBatchProgress none;
        // On Linux this device opens normally and fails writes for lack of space, so the error
        // arises while writing and not at the open.
        KTextFile full("/dev/full", KVios::out);
        ASSERT_TRUE(full.good());
        EXPECT_EQ(BuildFederalEdiBatch(full, list, &none), 0);
        ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_WRITE_ERROR});
        EXPECT_EQ(reporter_.entries()[0].args, KFormatArgs{std::string("/dev/full")});
    }
    // One check at the end covers every build above, because they share the batch folder: a row
    // left by any of them would show up here.
    EXPECT_EQ(DbfRows(), "");
}

}  // namespace
