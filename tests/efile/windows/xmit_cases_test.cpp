// The transmission list and its report window as one table of cases: the tables of earlier
// transmissions and the files that came back for them (processed as Receive processes them,
// or laid in the Received folder as they stand) -> the transmission's list line, the report
// buttons of its window and the text each button shows, and the messages shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/windows/xmitlist.h"
#include "efile/windows/xmitreport.h"
#include "efile/windows/xmitreports.h"
#include "tests/efile/windows/reportwin_test_util.h"

namespace {

using receivetest::Header;
using receivetest::Record;

// One return of an acknowledgment. `codes` is eight error codes of six digits, where 000000 is an
// empty place: "000101000000000202" and zeros after it are reported as 000101 and 000202.
struct Return {
    const char* type;  // "05" accepted, "06" rejected
    int nost;
    const char* name;
    const char* codes = "";  // 48 digits for a rejected return
};

// An acknowledgment of group `group` with its header counts, then the returns and the trailer.
std::string Ack(const std::string& group, const char* accepted, const char* rejected,
                const std::vector<Return>& returns) {
    std::string out = Record(137,
                             {{4, "01"},
                              {8, "TX001"},
                              {13, "12345"},
                              {28, group},
                              {38, "20030304"},
                              {46, "101500"},
                              {52, "REF00001"},
                              {67, accepted},
                              {71, rejected}},
                             ' ');
    for (const Return& r : returns) {
        // The number is padded to eight digits and must not have more. Behind "12345" at offset 6
        // it completes the 13-character identifier, so 1 gives "1234500000001", which ends where
        // the name starts at 19.
        std::string n = std::to_string(r.nost);
        n = std::string(8 - n.size(), '0') + n;
        const bool ok = std::string(r.type) == "05";
        // A rejected return is longer by its 48 digits of codes: 88 + 48 = 136. For an accepted
        // one `codes` stays empty, so nothing is placed past its 88 characters.
        out += Record(ok ? 88 : 136,
                      {{4, r.type}, {6, "12345"}, {11, n}, {19, r.name}, {88, r.codes}}, ' ');
    }
    return out + Record(18, {{4, "99"}}, ' ');
}

// An entry line: the text blank-filled to the report's 77 columns, and its line end.
std::string Entry(const std::string& text) {
    // The text must not be longer than 77 characters, since the subtraction is unsigned and would
    // wrap. "1234500000001  DOE, JOHN" has 24 and gets 53 blanks.
    return text + std::string(77 - text.size(), ' ') + "\n";
}

// An acknowledgment whose trailer comes after one more line.
std::string WithLineBeforeTrailer(std::string ack, const std::string& line) {
    // The trailer is found by its length digits "0018", searched from the end because the same
    // digits could also occur in an earlier record.
    const size_t trailer = ack.rfind("0018");
    return ack.insert(trailer, line + "\r\n");
}

// `result` is the group's result code in AK9, so "A" gives "AK9*A*2*2*2". Both transaction sets
// are marked accepted whatever it is. AK1 names group 10, the group that the 151 of the same case
// is also made for.
std::string Make997(const char* result) {
    return std::string(
               "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    "
               "*030305*1407*U*00300*000000051*0*T*:\r"
               "GS*FA*REVCAN*TRANSMITTER*030305*1407*61*X*003041\r"
               "ST*997*0001\rAK1*TF*10\rAK2*813*0001\rAK5*A\rAK2*813*0002\rAK5*A\rAK9*") +
           result + "*2*2*2\rSE*8*0001\rGE*1*61\rIEA*1*000000051\r";
}

// The page up to its entries, which a case adds with Entry(). The print date is part of the
// compared text, so the page depends on the tests' fixed clock.
constexpr char kAcceptedPage[] =
    "Printed 2003/03/05                                          Page 1 of 1\n"
    "Reference REF00001\n"
    "\n"
    "                     ELECTRONIC FILING ACKNOWLEDGMENT\n"
    "                             RETURNS ACCEPTED\n"
    "\n"
    "Transmitter TX001  Batch 12345  Date 20/03/03  Time 10:15:00  Returns 2\n"
    "\n"
    "Identifier     Name\n"
    "-------------  --------------------------------------------------------------\n";

// One report button and what a click on it must give. With `messages` left empty, the click must
// show no message at all.
struct Button {
    const char* title;
    std::string text;  // the whole list text, or, with `contains`, a piece of it
    std::vector<uint16_t> messages = {};
    bool contains = false;
};

// One transmission with its files and the expected screen. Files in `received` go through Receive,
// which can change the status in the list line; those in `stored` are just written to the folder,
// and the line still says "Awaiting reply".
struct Case {
    const char* what;
    int32_t transmission;
    std::vector<std::pair<std::string, std::string>> received;  // processed as Receive does
    std::vector<std::pair<std::string, std::string>> stored;    // laid in the Received folder
    std::string line;                                           // the transmission's list line
    // In the order of the window's report buttons, of which the test looks at two; a third entry
    // would be clicked but not checked for visibility and title.
    std::vector<Button> buttons;
    const char* removeBeforeClick = nullptr;  // a stored report that goes after the window opens
    const char* history = nullptr;            // the whole history, when checked
};

const char kFixedHistory[] =
    "TRANSMISSION\n"
    "\n"
    "Date     ISA Cntl Nbr GS Cntl Nbr Doc Sent Ack Rcv Type ST Cntl Nbr Ack Type\n"
    "----     -----------  ----------- -------- ------- ---- ----------- --- ----\n"
    "03/03/01 000000005    000000009   Yes      Yes     Yes  000000001   Yes Yes\n"
    "                                                        000000002   Yes Yes\n";

// Transmission 7 is the fixed batch with ISA 5 and group 9, transmission 8 the X12 batch with ISA
// 6 and group 10. The numbers inside the received files have to agree with these for a reply to
// reach its transmission. In the first case the long name breaks after 30 characters, at "THIRTY
// C", with two blanks before the rest. In the X12 case the 997 accepts the file, yet one refused
// return in the 151 is enough to make the line "Rejected".
const Case kCases[] = {
    {"a Federal fixed batch accepted: the ACK report, one page",
     7,
     {{"a.ack", Ack("0000000009", "0002", "0000",
                    {{"05", 1, "DOE, JOHN"},
                     {"05", 2, "A NAME THAT RUNS PAST THIRTY CHARACTERS OF WIDTH"}})}},
     {},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Accepted",
     {{"ACK", std::string(kAcceptedPage) + Entry("1234500000001  DOE, JOHN") +
                  Entry("1234500000002  A NAME THAT RUNS PAST THIRTY C  HARACTERS OF WIDTH") +
                  "\f\n"}},
     nullptr,
     kFixedHistory},
    {"a Federal fixed batch rejected: the rejected page with the error codes",
     7,
     {{"a.ack", Ack("0000000009", "0001", "0001",
                    {{"05", 1, "DOE, JOHN"},
                     {"06", 2, "ROE, JANE", "000101000000000202000000000000000000000000000000"}})}},
     {},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Rejected",
     {{"ACK",
       std::string(
           "                             RETURNS REJECTED\n"
           "\n"
           "Transmitter TX001  Batch 12345  Date 03/03/04  Time 10:15:00  Returns 1\n"
           "\n"
           "Identifier     Name\n"
           "               Error codes\n"
           "-------------  --------------------------------------------------------------\n") +
           Entry("1234500000002  ROE, JANE") + "               Error codes: 000101  000202     \n",
       {},
       true}}},
    {"an X12 batch with its 997 and its 151",
     8,
     {{"a.997", Make997("A")},
      {"a.151", receivetest::Make151("REVCAN", 77, 61, 10, 6, {{1, true}, {2, false}})}},
     {},
     "0008  F0000004.EDI  Federal EDI batch     2003/03/01  00:00:00  Rejected",
     {{"997",
       "Successfully transmitted\n"
       "This transmission file is accepted for the process\n"
       "Acknowledgement file will follow...\n"},
      {"151", "RETURNS REJECTED", {}, true}}},
    {"an encryption error report",
     7,
     {{"a.eer", Header(56, {{0, "A1"}, {22, "0000000009"}, {54, "07"}})}},
     {},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Not sent/error",
     {{"EER", "Encryption error: 07\nPlease build a new batch and transmit it...\n"}}},
    {"a transmission status report with one error",
     7,
     {{"a.tsr", Header(68, {{0, "01TSR"}, {22, "0000000009"}, {62, "A10000"}})}},
     {},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Not sent/error",
     {{"TSR",
       "Error in transmission, file refused.\n"
       "Error #1 : CA1\n"
       "\n"
       "Check the EFILE guide, chapter 5, pages 5-23 to 5-26,\n"
       "for explanation.\n"}}},
    {"a network status report of an X12 batch",
     8,
     {{"a.em", Header(96, {{0, "000000006"}, {56, "*ED"}, {93, "123"}})}},
     {},
     "0008  F0000004.EDI  Federal EDI batch     2003/03/01  00:00:00  Not sent/error",
     {{"TSR_OXA",
       "Error in transmission, file refused.\n"
       "Error: 123\n"
       "\n"
       "Check the EFILE guide, chapter 5, pages 5-23 to 5-26,\n"
       "for explanation.\n"}}},
    {"a report file gone once the window is open: message 24, an empty list",
     7,
     {},
     {{"R0000007.TSR", Header(68, {{62, "000000"}})}},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Awaiting reply",
     {{"TSR", "", {MSG_CANNOT_OPEN}}},
     "R0000007.TSR"},
    {"a short acknowledgment record: message 30018, an empty list",
     7,
     {},
     {{"R0000007.ACK", WithLineBeforeTrailer(Ack("0000000009", "0001", "0000", {}), "008805123")}},
     "0007  F0000003.PRO  Federal batch         2003/03/01  00:00:00  Awaiting reply",
     {{"ACK", "", {MSG_REPORT_DAMAGED}}}},
};

class efile_TransmissionCases : public reportwintest::ReportWindowTest,
                                public testing::WithParamInterface<Case> {};

TEST_P(efile_TransmissionCases, LineButtonsAndReports) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.what);
    // Both earlier transmissions get the date that the expected lines show as 2003/03/01.
    EarlierTransmissions("transmit#1 DATE=20030301\ntransmit#2 DATE=20030301");
    if (!c.received.empty())
        Receive(c.received);
    for (const auto& [name, bytes] : c.stored)
        Write("received/" + name, bytes);
    // Messages from the processing of the files are dropped here, so that the check before the
    // first click covers the list and the opening of the window.
    reporter_.Clear();

    tk::StringList lines;
    ASSERT_EQ(ReadTransmissionLines(lines), 1);
    ASSERT_EQ(lines.Count(), 4u);
    const tk::StringListEntry* entry = nullptr;
    // The line is found by the transmission number kept as its data, so the order of the list does
    // not matter. `entry` points into `lines`, which must stay unchanged while it is used.
    for (const tk::StringListEntry& e : lines)
        if (e.data == c.transmission)
            entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text, c.line);

    // The batch name is taken from the list line itself. The temporary string behind c_str() lives
    // until the end of this statement.
    auto* w = new TransmissionReportWindow(c.transmission,
                                           TransmissionLineBatch(entry->text, entry->data).c_str());
    ASSERT_NE(w->List(), nullptr);
    // A button without a report must be hidden and have an empty title; with one report that is
    // the second button.
    for (size_t i = 0; i < 2; ++i) {
        const int32_t id = XMIT_REPORT_FIRST + static_cast<int32_t>(i);
        const bool given = i < c.buttons.size();
        EXPECT_EQ(tk::IsVisible(w->GetCtl(id)), given) << id;
        EXPECT_EQ(tk::GetTitle(w->GetCtl(id)), given ? c.buttons[i].title : "") << id;
    }
    // The window opens on the history.
    if (c.history != nullptr) {
        EXPECT_EQ(Text(w->List()), c.history);
    }
    // 14 characters are the 12 of "TRANSMISSION" and two line ends. This covers the cases that
    // give no full history.
    EXPECT_EQ(Text(w->List()).substr(0, 14), "TRANSMISSION\n\n");
    // The file goes after the window has set up its buttons, so the button is still there and the
    // click meets a missing file.
    if (c.removeBeforeClick != nullptr)
        std::filesystem::remove(Path(std::string("received/") + c.removeBeforeClick));
    EXPECT_TRUE(reporter_.MessageIds().empty());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        const Button& b = c.buttons[i];
        reporter_.Clear();
        ASSERT_TRUE(
            tk::headless::ClickControl(w->mWin, XMIT_REPORT_FIRST + static_cast<int32_t>(i)));
        // Text() joins lines with line ends, so an expected text that ends in "\n" stands for a
        // list whose last line is empty.
        const std::string text = Text(w->List());
        if (b.contains) {
            EXPECT_NE(text.find(b.text), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, b.text);
        }
        EXPECT_EQ(reporter_.MessageIds(), b.messages) << b.title;
    }
    // EDI PRO brings the history back.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, XMIT_REPORT_HISTORY));
    // This also holds after a report that could not be shown and left the list empty.
    EXPECT_EQ(Text(w->List()).substr(0, 14), "TRANSMISSION\n\n");
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

// A new case needs just an entry in kCases. GoogleTest numbers the cases by position, which is why
// the test traces `what` to name the one that fails.
INSTANTIATE_TEST_SUITE_P(efile_TransmissionReports, efile_TransmissionCases,
                         testing::ValuesIn(kCases));

}  // namespace
