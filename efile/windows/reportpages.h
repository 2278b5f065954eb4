// The paged reports of the transmission report window (xmitreports.h): the templates of type
// 30017, the return lines of the fixed-record and X12 acknowledgments, and the pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the page headers of one report show besides today's date and the page numbers.
struct ReportPageFields {
    std::string reference;    // format 2
    std::string transmitter;  // format 7: two fields of the batch ...
    std::string batchKey;
    int32_t date[3] = {};  // ... the date and the time as three numbers each ...
    int32_t time[3] = {};
    int32_t returns = 0;  // ... and the number of returns
};

class KTextFile;

// How reading a report file went: read, damaged (a record or segment that does not read as
// the report wants), or a read error.
enum class ReportRead { kOk, kDamaged, kReadError };

// Opens path as a text file and hands it to read. 1 when it was read; or 0 after message 24
// (it cannot be opened, information), 23 (a read error, information) or 30018 (damaged).
int ReadReportFile(const char* path, const std::function<ReportRead(KTextFile&)>& read);

// One half of an acknowledgment report: its template, page fields and lines, and the number
// of lines its pages are counted for (0: the half is not printed).
struct ReportHalf {
    uint16_t templateId;
    ReportPageFields fields;
    const std::vector<std::string>& lines;
    int32_t pagesFor;
};

// The accepted half (none for a Send batch) and a form-feed line after it, then the rejected
// half, at 27 and 26 lines a page.
void AppendAcknowledgmentPages(std::string& text, bool send, const ReportHalf& accepted,
                               const ReportHalf& rejected);

// The twelve formats of template (30017, id), in the Windows character set; a missing
// template or format is empty.
std::vector<std::string> LoadReportTemplate(uint16_t id);

// Appends the pages of one report to text: pagesFor lines counted at perPage lines a page,
// each page its header from the template and the next perPage of lines, a form-feed line
// after a page when lines remain.
void AppendReportPages(std::string& text, uint16_t templateId, const ReportPageFields& fields,
                       const std::vector<std::string>& lines, int32_t pagesFor, int perPage);

// A form-feed line: a page rule in the list, a new page on the printer.
inline constexpr char REPORT_PAGE_BREAK[] = "\f\n";

// The second line of a rejected return: its eight error codes through the format (30017, 10).
std::string ErrorCodesLine(const std::string (&codes)[8]);

// The value of the decimal digits that begin text (at most its first `width`), 0 for none.
int32_t LeadingNumber(std::string_view text, size_t width);

// text[at, at + n), or what of it lies inside text.
std::string_view FieldAt(std::string_view text, size_t at, size_t n);
