// The reports of the transmission report window, read from files of the test's own: the pages
// of the acknowledgments, the 151 segments, the damaged files, the short reports in both
// languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/windows/xmitreports.h"
#include "gui_util/xdialog.h"
#include "kernel/kclock.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// A line of `length` characters, blanks where nothing is placed, then CR LF.
std::string Line(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    // The blanks leave out the line end, so Line(137, ...) writes 139 bytes. A piece has to fit
    // inside `length`: one that runs over the end makes the string longer instead of being cut,
    // and an offset past the end throws.
    std::string r(length, ' ');
    for (const auto& [offset, text] : at)
        r.replace(offset, text.size(), text);
    return r + "\r\n";
}

// The two counts are four digits each, accepted at offset 67 and rejected directly after it at 71,
// so a caller passes "0027" and not "27". The first four digits of the record, 0137, repeat the
// length given to Line; the other records here are built the same way.
std::string AckHeader(const char* accepted, const char* rejected) {
    return Line(137, {{0, "013701"},
                      {8, "TX001"},
                      {13, "12345"},
                      {38, "20030304"},
                      {46, "101500"},
                      {52, "REF00001"},
                      {67, accepted},
                      {71, rejected}});
}

// Adding n to 100000 keeps the identifier at eight characters for n below 900000, so 27 gives
// "ID100027". Identifiers of one width cannot be found inside one another, which the searches by
// identifier below rely on.
std::string Accepted(int n) {
    const std::string id = "ID" + std::to_string(100000 + n);
    return Line(88, {{0, "008805"}, {6, id}, {19, "NAME " + std::to_string(n)}});
}

// The codes start at offset 88 and the record is 136 long, which leaves room for 48 characters, or
// eight codes of six digits. A caller gives all 48, since a longer string would lengthen the
// record.
std::string Rejected(int n, const std::string& codes) {
    const std::string id = "ID" + std::to_string(100000 + n);
    return Line(136, {{0, "013606"}, {6, id}, {19, "NAME " + std::to_string(n)}, {88, codes}});
}

const std::string kTrailer = Line(18, {{0, "001899"}});

// The search goes on one character after the last hit, so overlapping hits count too. A piece is
// also counted inside a longer one: "RETURNS REJECTED" is found in "SEND RETURNS REJECTED" as
// well.
size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

class efile_TransmissionReports : public efiletest::WorkDirTest {
protected:
    // `clock_` is declared at the end of the class but is built before this body runs, so its
    // address can be handed over here. The language flag is global and is set to English first,
    // whatever ran before.
    efile_TransmissionReports() {
        gbUseFrench = false;
        UseProductResources();
        KSetClock(&clock_);
    }
    // The clock has to be taken back here, while `clock_` still exists; otherwise the kernel would
    // keep a pointer into a destroyed fixture.
    ~efile_TransmissionReports() override {
        KSetClock(nullptr);
        gbUseFrench = false;
    }

    // Builds a report of `bytes` written as the file R0000001.<ext>.
    std::string Report(int (*build)(const char*, uint16_t, std::string&), const std::string& bytes,
                       uint16_t kind, int expected = 1) {
        Write("R0000001.REP", bytes);
        // The text starts filled so that a builder that fails has to empty it: the failing cases
        // below expect "", which an untouched string would not give.
        std::string text = "not emptied";
        EXPECT_EQ(build(Path("R0000001.REP").c_str(), kind, text), expected);
        return text;
    }
    // The same steps as Report, for the builders that take no file kind.
    std::string Short(int (*build)(const char*, std::string&), const std::string& bytes,
                      int expected = 1) {
        Write("R0000001.REP", bytes);
        std::string text = "not emptied";
        EXPECT_EQ(build(Path("R0000001.REP").c_str(), text), expected);
        return text;
    }

    // Midnight at the start of 5 March 2003; a fixed clock keeps the day of the run out of the
    // reports.
    KClockTime clock_{2003, 3, 5, 0};
};

// The three sizes stand on both sides of a page's end: 27 returns just fill one page, 28 need a
// second, and 55 are two full pages and one line.
TEST_F(efile_TransmissionReports, AcknowledgmentPagesOf27AcceptedLines) {
    for (int n : {27, 28, 55}) {
        // Two zeros before a number of two digits make the four digits of the header's count, so
        // this works for n from 10 to 99.
        std::string bytes = AckHeader(("00" + std::to_string(n)).c_str(), "0000");
        for (int i = 1; i <= n; ++i)
            bytes += Accepted(i);
        const std::string text = Report(BuildAckReport, bytes + kTrailer, FILE_FEDERAL_FIXED);
        // Division rounded up: 27 gives 53 / 27 = 1, 28 gives 54 / 27 = 2 and 55 gives 81 / 27 =
        // 3.
        const int pages = (n + 26) / 27;
        EXPECT_EQ(Count(text, "Page "), static_cast<size_t>(pages)) << n;
        EXPECT_EQ(Count(text, "of " + std::to_string(pages) + "\n"), static_cast<size_t>(pages));
        // A form feed between pages and one after the report.
        EXPECT_EQ(Count(text, "\f\n"), static_cast<size_t>(pages)) << n;
        // As many names as returns means that no line is lost or printed twice where a page turns.
        EXPECT_EQ(Count(text, "NAME "), static_cast<size_t>(n));
        EXPECT_EQ(text.substr(text.size() - 2), "\f\n");
        // The 27th line is the last of page 1, the 28th the first of page 2.
        const size_t first = text.find("ID100027");
        const size_t feed = text.find('\f');
        EXPECT_LT(first, feed);
        if (n > 27) {
            EXPECT_GT(text.find("ID100028"), text.find("Page 2 of"));
        }
    }
    // The reporter is not cleared inside the loop, so this covers all three reports.
    EXPECT_TRUE(reporter_.MessageIds().empty());
}

// A rejected return takes its own line and a line for its error codes, so 13 of them make the 26
// lines of a page.
TEST_F(efile_TransmissionReports, RejectedReturnsTwoLinesEachAndSendBatches) {
    // 13 rejected returns fill one page of 26 lines; the 14th opens a second.
    std::string bytes = AckHeader("0000", "0014");
    // 48 zeros fill the whole field with eight empty codes.
    for (int i = 1; i <= 14; ++i)
        bytes += Rejected(i, std::string(48, '0'));
    bytes += kTrailer;
    std::string text = Report(BuildAckReport, bytes, FILE_FEDERAL_FIXED);
    EXPECT_EQ(Count(text, "Page "), 2u);
    // The heading is printed again on the second page. The accepted count is 0, so there is no
    // accepted part at all, not even an empty page with its heading.
    EXPECT_EQ(Count(text, "RETURNS REJECTED"), 2u);
    EXPECT_EQ(Count(text, "RETURNS ACCEPTED"), 0u);
    // Codes of "000000" are empty: the line still comes, with nothing after its label.
    EXPECT_EQ(Count(text, "               Error codes:        \n"), 14u);
    EXPECT_LT(text.find("ID100013"), text.find('\f'));
    EXPECT_GT(text.find("ID100014"), text.find('\f'));

    // A Send batch has no accepted report, and its rejected report its own template.
    bytes = AckHeader("0001", "0001") + Accepted(1) + Rejected(2, "000007" + std::string(42, '0')) +
            kTrailer;
    // The bytes hold nothing that tells the builder of a Send batch; the kind passed here makes
    // the difference. The accepted return is still read, but is left out of the text.
    text = Report(BuildAckReport, bytes, FILE_SEND_FIXED);
    EXPECT_EQ(Count(text, "RETURNS ACCEPTED"), 0u);
    EXPECT_EQ(Count(text, "SEND RETURNS REJECTED"), 1u);
    EXPECT_EQ(Count(text, "ID100001"), 0u);
    // The 42 zeros after 000007 are seven more codes, all empty, so one code is left to print.
    EXPECT_NE(text.find("Error codes: 000007"), std::string::npos);
}

// Damage found late must not leave half a report: with the trailer missing, the header and a good
// return have already been read, and the text still comes back empty.
TEST_F(efile_TransmissionReports, DamagedAcknowledgmentsShowNothing) {
    // Every case breaks one rule. Line(100) ends after the codes begin at 88 but before they are
    // complete at 136, and "008805ID100001" has 14 characters while the name starts at 19. The
    // empty file can be opened, so it counts as damaged and not as missing.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a header of another record type", Line(137, {{0, "013702"}}) + kTrailer},
        {"a header too short for its counts", "01370100000000\r\n" + kTrailer},
        {"counts that are not digits", AckHeader("00X1", "0000") + kTrailer},
        {"a rejected return too short for its codes",
         AckHeader("0000", "0001") + Line(100, {{0, "013606"}}) + kTrailer},
        {"an accepted return cut inside its name",
         AckHeader("0001", "0000") + "008805ID100001\r\n" + kTrailer},
        {"a record of another kind",
         AckHeader("0001", "0000") + Line(88, {{0, "008807"}}) + kTrailer},
        {"no trailer", AckHeader("0001", "0000") + Accepted(1)},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        // Messages add up in the reporter; without this the next comparison would also see those
        // of the cases before.
        reporter_.Clear();
        EXPECT_EQ(Report(BuildAckReport, c.bytes, FILE_FEDERAL_FIXED, 0), "") << c.what;
        // Comparing the whole list proves that there is one message and no second one from a
        // caller further up.
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_REPORT_DAMAGED})) << c.what;
    }
    reporter_.Clear();
    // A file that cannot be opened is told apart from a damaged one by its message; the result is
    // 0 for both.
    std::string text;
    EXPECT_EQ(BuildAckReport(Path("missing.ack").c_str(), FILE_FEDERAL_FIXED, text), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_CANNOT_OPEN}));
}

// A 151 interchange of the test's own: the segments given, each ended by CR.
std::string Interchange(const std::vector<std::string>& segments) {
    // The segments end in CR alone, without the LF that the fixed records carry.
    std::string out;
    for (const std::string& s : segments)
        out += s + "\r";
    return out;
}

// Both groups of tests share this start. The date 030305, the time 1407 and the number 000000077
// come back in the page header that the entries test looks for, so a change here has to be made
// there too.
const std::vector<std::string> kIsa = {
    "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    *030305*1407*U*00300*"
    "000000077*0*T*:",
    "GS*TF*REVCAN*TRANSMITTER*030305*1407*61*X*003041"};

// `control` has to be a single digit: it is put behind fixed zeros, so 4 gives "0004" in ST and
// "ABCDE00000004" in BTI, which the report prints as the identifier. `answer` sorts the set: AT
// goes to the accepted report, RD to the rejected one.
std::vector<std::string> Set(int control, const char* answer, const std::string& message,
                             const std::vector<std::string>& codes = {}) {
    std::vector<std::string> s = {
        "ST*151*000" + std::to_string(control),
        std::string("BTA*") + answer,
        "BTI*T6*77*ZZ*REVCAN*20030305*X*47*ABCDE0000000" + std::to_string(control) + "*Y*KEY01",
        "REF*43*" + std::to_string(control),
        "REF*X7*10",
        "REF*FI*6"};
    // Without a message the segment is left out altogether rather than written with an empty
    // element.
    if (!message.empty())
        s.push_back("REF*ZZ*X*" + message);
    for (const std::string& c : codes)
        s.push_back("PBI*" + c);
    // The count in SE stays 9 whatever the length of the set, so these tests say nothing about how
    // the report treats that count.
    s.push_back("SE*9*000" + std::to_string(control));
    return s;
}

// The tail can be replaced so that a test may end the interchange in another way; what comes
// before it is the same for all.
std::string Make151(std::vector<std::vector<std::string>> sets,
                    const std::vector<std::string>& tail = {"GE*2*61", "IEA*1*000000077"}) {
    std::vector<std::string> all = kIsa;
    for (const auto& s : sets)
        all.insert(all.end(), s.begin(), s.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return Interchange(all);
}

TEST_F(efile_TransmissionReports, X12AcknowledgmentEntriesAndTheirPages) {
    // The first column holds 25 characters. "THE RETURN CANNOT BE" takes 20 and the next word
    // would reach 30, so the break falls before PROCESSED and the first piece is filled up with
    // blanks.
    const std::string longText =
        "THE RETURN CANNOT BE PROCESSED AS IT STANDS: SEE THE GUIDE";  // 58
    // An accepted set comes after another accepted one, then a rejected one, then one whose answer
    // is neither AT nor RD. The last is dropped without a message and is not treated as damage.
    const std::string bytes =
        Make151({Set(1, "AT", "ACCEPTED"), Set(4, "AT", "ANINTERMINABLEWORDOFTHIRTYLETTERS"),
                 Set(2, "RD", longText, {"000101", "000102", "3", "4", "5", "6", "7", "8", "9"}),
                 Set(3, "XX", "DROPPED")});
    const std::string text = Report(Build151Report, bytes, FILE_FEDERAL_X12);
    EXPECT_TRUE(reporter_.MessageIds().empty());
    // One accepted page, a form feed, one rejected page.
    EXPECT_EQ(Count(text, "RETURNS ACCEPTED"), 1u);
    EXPECT_EQ(Count(text, "RETURNS REJECTED"), 1u);
    EXPECT_LT(text.find("RETURNS ACCEPTED"), text.find('\f'));
    EXPECT_EQ(Count(text, "DROPPED"), 0u);
    // The page header: ISA13, then BTI10 and the batch key, ISA09 and ISA10, the count.
    EXPECT_NE(text.find("Interchange 000000077\n"), std::string::npos);
    // ISA09 and ISA10 are put into readable form: 030305 becomes 03/03/05, and 1407 gets seconds
    // of zero, 14:07:00. The count of 2 is that of the accepted page, sets 1 and 4, not of the
    // whole file.
    EXPECT_NE(
        text.find("Transmitter KEY01  Batch ABCDE  Date 03/03/05  Time 14:07:00  Returns 2\n"),
        std::string::npos);
    // The entries: identifier, set number, the message in two pieces; the ninth code is left out.
    EXPECT_NE(text.find("ABCDE00000001  000000001  ACCEPTED\n"), std::string::npos);
    // A word longer than the first column is cut there.
    EXPECT_NE(text.find("ABCDE00000004  000000004  ANINTERMINABLEWORDOFTHIRT  YLETTERS\n"),
              std::string::npos);
    // Codes are printed as they came, so "3" is not filled up to six digits. Nine are given and
    // eight printed.
    EXPECT_NE(text.find("ABCDE00000002  000000002  THE RETURN CANNOT BE       PROCESSED AS IT "
                        "STANDS: SEE THE GUIDE\n"
                        "               Error codes: 000101 000102 3 4 5 6 7 8\n"),
              std::string::npos);

    // A Send batch: no accepted report, the rejected one with its own template.
    const std::string send = Report(Build151Report, bytes, FILE_SEND_X12);
    EXPECT_EQ(Count(send, "RETURNS ACCEPTED"), 0u);
    EXPECT_EQ(Count(send, "SEND RETURNS REJECTED"), 1u);
}

TEST_F(efile_TransmissionReports, DamagedX12AcknowledgmentsShowNothing) {
    // Except for the last case, the sets stand between a good ISA and GS and the usual tail, so
    // the report can stumble over nothing but the set itself. The BTI stops at its eighth element,
    // before the batch key.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a REF qualifier the report does not know", Make151({{"ST*151*0001", "REF*QQ*1"}})},
        {"a transaction set that is not a 151", Make151({{"ST*997*0001"}})},
        {"an ST without its control number", Make151({{"ST*151"}})},
        {"a BTI without its tenth element",
         Make151({{"ST*151*0001", "BTI*T6*77*ZZ*REVCAN*1*X*47*ID"}})},
        {"a segment the report does not know", Make151({{"ST*151*0001", "DTM*1"}})},
        {"an ISA without its control number", Interchange({"ISA*00*X"})},
    };
    for (const auto& c : cases) {
        reporter_.Clear();
        EXPECT_EQ(Report(Build151Report, c.bytes, FILE_FEDERAL_X12, 0), "") << c.what;
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_REPORT_DAMAGED})) << c.what;
    }
    // The end-of-file character ends the interchange like its end does.
    reporter_.Clear();
    // There is no IEA in this tail: the end-of-file character takes its place. The "garbage"
    // behind it would be an unknown segment, and so damage, if reading went on.
    const std::string text =
        Report(Build151Report, Make151({Set(1, "AT", "")}, {"GE*1*61", "\x1A", "garbage"}),
               FILE_FEDERAL_X12);
    // With no message the line ends right after the set number, without blanks for the empty
    // columns.
    EXPECT_NE(text.find("ABCDE00000001  000000001\n"), std::string::npos);
    EXPECT_TRUE(reporter_.MessageIds().empty());
}

TEST_F(efile_TransmissionReports, ShortReportsInBothLanguages) {
    struct Case {
        const char* what;
        int (*build)(const char*, std::string&);
        std::string bytes;
    };
    // Makes a header of n characters without a line end. In the cases below the text always
    // reaches the last character, for example 62 + 6 = 68, so each header is just as long as its
    // fields need.
    auto header = [](size_t n, size_t at, const std::string& text) {
        std::string h(n, ' ');
        h.replace(at, text.size(), text);
        return h;
    };
    const char* success =
        "Successfully transmitted\nThis transmission file is accepted for the process\n"
        "Acknowledgement file will follow...\n";
    const char* succes =
        "Transmission reussie avec succes\nLe fichier de transmission est maintenant pris en "
        "charge\n\nLe fichier de confirmation de traitement ou l'accuse de reception\ndevrait "
        "vous parvenir sous peu\n";
    const std::string guide =
        "\nCheck the EFILE guide, chapter 5, pages 5-23 to 5-26,\nfor explanation.\n";
    // The accented letters are the single bytes E9 and E0, as in the Windows Western code page.
    // Saved as UTF-8 they would be two bytes each and the comparison would fail.
    const std::string guideFr =
        "\nV\xE9rifiez le guide TED, chapitre 5, pages 5-23 \xE0 5-26,\npour la nature des "
        "erreurs.\n";
    const std::string refused = "Error in transmission, file refused.\n";
    const std::string refuse = "Transmission en erreur, fichier refuse.\n";
    // The TSR carries three codes of two characters, and "00" ends the list: "A100B2" reports A1
    // and never reaches B2, and "00A1B2" is a success. In the 997, each AK9 adds its own text, so
    // one file can give both.
    const std::vector<Case> cases = {
        {"TSR success", BuildTsrReport, header(68, 62, "00A1B2")},
        {"TSR, one error", BuildTsrReport, header(68, 62, "A100B2")},
        {"TSR, two errors", BuildTsrReport, header(68, 62, "A1B200")},
        {"TSR, three errors", BuildTsrReport, header(68, 62, "A1B2C3")},
        {"EER", BuildEerReport, header(56, 54, "07")},
        {"network status success", BuildNetworkStatusReport, header(96, 93, "000")},
        {"network status error", BuildNetworkStatusReport, header(96, 93, "104")},
        {"997 accepted then rejected", Build997Report,
         "ST*997*1\rAK9*A*1*1*1\rAK9*R*1*1*0\rSE*3*1\r"},
    };
    // English and French for the case at the same place in `cases`; a case added there needs its
    // pair here at the same index.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {success, succes},
        {refused + "Error #1 : CA1\n" + guide, refuse + "Erreur #1 : CA1\n" + guideFr},
        {refused + "Error #1 : CA1\nError #2 : CB2\n" + guide,
         refuse + "Erreur #1 : CA1\nErreur #2 : CB2\n" + guideFr},
        {refused + "Error #1 : CA1\nError #2 : CB2\nError #3 : CC3\n" + guide,
         refuse + "Erreur #1 : CA1\nErreur #2 : CB2\nErreur #3 : CC3\n" + guideFr},
        {"Encryption error: 07\nPlease build a new batch and transmit it...\n",
         "Erreur de cryptage: 07\nS.V.P. contruisez un nouveau lot et transmettez-le...\n"},
        {success, succes},
        {refused + "Error: 104\n" + guide, refuse + "Erreur: 104\n" + guideFr},
        {success + refused, succes + refuse},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (bool french : {false, true}) {
            // The language has to be set before the builder runs, since the text is put together
            // in the language of that moment.
            gbUseFrench = french;
            EXPECT_EQ(Short(cases[i].build, cases[i].bytes),
                      french ? expected[i].second : expected[i].first)
                << cases[i].what << (french ? " (French)" : "");
        }
    }
    gbUseFrench = false;
    EXPECT_TRUE(reporter_.MessageIds().empty());

    // A header shorter than the report reads: message 23; a file that is not there: 24.
    for (auto build : {BuildTsrReport, BuildEerReport, BuildNetworkStatusReport}) {
        // The three builders read headers of 68, 56 and 96 characters, so 55 blanks are too few
        // for the shortest as well.
        reporter_.Clear();
        EXPECT_EQ(Short(build, std::string(55, ' '), 0), "");
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_READ_ERROR}));
        reporter_.Clear();
        std::string text;
        EXPECT_EQ(build(Path("missing").c_str(), text), 0);
        EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_CANNOT_OPEN}));
    }
}

}  // namespace
