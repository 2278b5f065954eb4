// The reports of the transmission report window, as text: lines ended by '\n', in the Windows
// character set. Each builder answers 1 with its text, or 0 with an empty text after the
// message it names; the window writes the text into its list as it stands (no text of a
// report is ever used as a format).
//
// History (BuildHistory): the tables received, rgs, risa, rst, transmit, tgs, tisa and tst
// .dbf are opened in that order (message 30008 with the first that does not open). Then
// "TRANSMISSION", an empty line, the heading and its rule, and one 75-column line per
// transaction set sent in the transmission:
//   column 0   the transmission's DATE as YY/MM/DD (first line only)
//          9   its interchange number NOISA as "%09ld" (first line only)
//         22   the group's NOGS as "%09ld"; 34 GSSENT; 43 ACKREC; 51 ACKANSWER when ACKREC is
//              1 (each as the yes or no text, 200/10 and 200/11) -- on the group's first line
//         56   the set's NOST as "%09ld"; 68 ACK and 72 ACKANSWER when the group's ACKREC is 1
// The interchange is the tisa.dbf row of the transmission, its groups the tgs.dbf rows of that
// NOISA from the first on while NOISA stays the same (deleted rows passed over), a group's sets
// the tst.dbf rows of its NOGS likewise. No transmit.dbf or tisa.dbf row for the transmission,
// no group for the interchange or a group without sets: empty text, no message; a field that
// cannot be read: message 30009 with the table's name.
//
// Fixed-record acknowledgment (BuildAckReport, R<n>.ACK): the first line is the header
// ("0137" and record type "01" at 4; transmitter and batch key, five characters each at 8 and
// 13; the date, eight characters at 38; the time HHMMSS at 46; the reference, eight characters
// at 52; the accepted and rejected counts, four digits at 67 and 71). Then one line per return,
// "0088" or "0136" with record type "05" (accepted) or "06" (rejected) at 4: the identifier
// (13 characters at 6), the name (60 at 19) and, when rejected, eight six-digit error codes at
// 88, 94 ... 130 ("000000" is an empty code); a line with '9' at 4 or 5 is the trailer and ends
// the returns. Each return is a 77-column line: the identifier at 0, the name's first 30
// characters at 15 and its characters 31-60 at 47; a rejected return is followed by its error
// codes through the format (30017, 10). At the trailer the accepted report (template 2, none
// for a Send batch, kind 4) is printed when the header counts accepted returns, then the
// rejected report (template 3; 5 for kind 4) when it counts rejected ones.
//   The file cannot be opened: message 24 (information). A header or return line that is not of
//   that form, too short for its fields, or the end of the file before the trailer: message
//   30018 with the file's name. A read error: message 23 (information).
//
// X12 151 (Build151Report, R<n>.151): the interchange segment by segment. ISA gives the date
// (ISA09, YYMMDD), the time (ISA10, HHMM) and the interchange number (ISA13); ST starts a
// return (ST01 must be "151"; ST02 its set number); BTA01 "AT" accepts it, "RD" rejects it, any
// other value drops it; BTI08 is its identifier (13 characters; its first five are the batch
// key) and BTI10 the transmitter; REF "ZZ" carries its message (REF03, up to 60 characters),
// REF "TN", "BT", "FN", "DD", "43", "X7" and "FI" are passed over; each PBI fills the next of its
// eight error codes (PBI01, six characters). SE ends the return: a line with the identifier at
// 0, the set number as "%09ld" at 15 and the message at 26 (up to 25 characters there, broken
// at a blank where it can be, the rest at 53), a rejected return followed by its error codes. GE
// and IEA are passed over; the end of the file or the end-of-file character prints the reports:
// accepted with template 0 (none for a Send batch, kind 3), rejected with template 1 (4 for kind
// 3).
//   Another segment, another REF qualifier, an ST01 other than "151" or a segment without an
//   element the report reads: message 30018 with the file's name. Messages 24 and 23 as above.
//
// Report pages (both reports): the template (30017, id) is read whole; its twelve formats,
// separated by NUL bytes, are used on every page in order: (1) with today's year, month and day,
// the page number and the number of pages; (2) with the reference (ACK) or ISA13 (151); (3-6)
// without arguments; (7) with the transmitter and the batch key, the date and the time as three
// numbers each (ACK accepted: the date's characters 1-2, 3-4 and 5-6; ACK rejected: 3-4, 5-6 and
// 7-8; 151: ISA09's three pairs and ISA10's hours, minutes and 0) and the number of returns;
// (8-11) without arguments; (12) not used. Then the page's lines, and a form-feed line when lines
// remain. After the accepted report another form-feed line follows. An accepted page holds 27
// lines and a rejected page 26; the number of pages is counted from the header's count (ACK;
// two lines per rejected return) or from the lines collected (151).
//
// The short reports show message 24 (information) when their file cannot be opened and 23 when
// its header is shorter than they read:
//   Build997Report (R<n>.997): per segment beginning "AK9", the success lines when its fifth
//     character is 'A', else the error line.
//   BuildEerReport (R<n>.EER, 56 bytes): "Encryption error: " and the two characters at 54.
//   BuildTsrReport (R<n>.TSR, 68 bytes): success when the characters at 62 are "00"; else the
//     error line and up to three numbered errors (62, 64, 66; a later pair "00" ends them).
//   BuildNetworkStatusReport (R<n>.E_M, 96 bytes): success when the characters at 93 are "000";
//     else the error line and those three characters.
#pragma once

#include <cstdint>
#include <string>

// The text type of the report templates and of the error-code format (id 10).
inline constexpr uint16_t TEXT_REPORT_TEMPLATES = 30017;
inline constexpr uint16_t REPORT_ERROR_CODES_FORMAT = 10;
// The yes and no texts of the history (type 200, ids 10 and 11).
inline constexpr uint16_t TEXT_YES_NO = 200;
// A record or segment of a report file that does not read (the file's name).
inline constexpr uint16_t MSG_REPORT_DAMAGED = 30018;

// The entry lines of one page of the accepted and rejected reports.
inline constexpr int ACCEPTED_LINES_PER_PAGE = 27;
inline constexpr int REJECTED_LINES_PER_PAGE = 26;

int BuildHistory(int32_t transmission, std::string& text);
int BuildAckReport(const char* path, uint16_t batchKind, std::string& text);
int Build151Report(const char* path, uint16_t batchKind, std::string& text);
int Build997Report(const char* path, std::string& text);
int BuildEerReport(const char* path, std::string& text);
int BuildTsrReport(const char* path, std::string& text);
int BuildNetworkStatusReport(const char* path, std::string& text);
