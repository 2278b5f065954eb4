/*
 * Reads report files through a reader given by the caller and lays out finished lines as pages of
 * text. ReadReportFile turns the reader's outcome into a message and a 1 or 0.
 * AppendAcknowledgmentPages sends both halves through AppendReportPages, which loads the template,
 * fills its formats with the header fields and adds the lines. LeadingNumber and FieldAt take
 * numbers and fields out of fixed-column text without running past its end.
 */
#include "efile/windows/reportpages.h"

#include "efile/core/efilemsg.h"
#include "efile/windows/xmitreports.h"
#include "gui_util/guires.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kformat.h"
#include "kernel/kreport.h"
#include "platform/charset/charset.h"

namespace {

// Used both as the limit when a template is split and as the final size, so the fixed format
// numbers in AppendReportPages exist whatever the resource holds.
constexpr size_t kTemplateFormats = 12;

std::string Formatted(const std::vector<std::string>& formats, size_t index,
                      const KFormatArgs& args) {
    return index < formats.size() ? KFormatString(formats[index].c_str(), args) : std::string();
}

}  // namespace

int ReadReportFile(const char* path, const std::function<ReportRead(KTextFile&)>& read) {
    KTextFile file;
    file.Open(path, KVios::in);
    if (!file.good()) {
        KReportInfo(MSG_CANNOT_OPEN, {path});
        return 0;
    }
    switch (read(file)) {
        case ReportRead::kOk:
            return 1;
        case ReportRead::kReadError:
            KReportInfo(MSG_READ_ERROR, {path});
            return 0;
        case ReportRead::kDamaged:
            // Damaged is the one outcome that goes on to the error message below the switch.
            break;
    }
    KReportError(MSG_REPORT_DAMAGED, {path});
    return 0;
}

void AppendAcknowledgmentPages(std::string& text, bool send, const ReportHalf& accepted,
                               const ReportHalf& rejected) {
    if (!send && accepted.pagesFor != 0) {
        AppendReportPages(text, accepted.templateId, accepted.fields, accepted.lines,
                          accepted.pagesFor, ACCEPTED_LINES_PER_PAGE);
        text += REPORT_PAGE_BREAK;
    }
    if (rejected.pagesFor != 0)
        AppendReportPages(text, rejected.templateId, rejected.fields, rejected.lines,
                          rejected.pagesFor, REJECTED_LINES_PER_PAGE);
}

std::vector<std::string> LoadReportTemplate(uint16_t id) {
    std::string bytes;
    std::vector<std::string> formats;
    if (GuiReadRecord(TEXT_REPORT_TEMPLATES, id, &bytes)) {
        // Resource texts are stored in the DOS character set; the lists hold the Windows one.
        const std::string text = charset::OemToAnsi(bytes);
        // The formats lie one after another with a zero byte between them. "A\0B" gives "A" from 0
        // to 1, then "B" from 2 to 3, and at = 4 ends the loop. The test is <= so that an empty
        // format after a final zero byte is still taken.
        for (size_t at = 0; at <= text.size() && formats.size() < kTemplateFormats;) {
            size_t end = text.find('\0', at);
            if (end == std::string::npos)
                end = text.size();
            formats.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    // Pads a short or unreadable template with empty formats, which print as nothing.
    formats.resize(kTemplateFormats);
    return formats;
}

void AppendReportPages(std::string& text, uint16_t templateId, const ReportPageFields& fields,
                       const std::vector<std::string>& lines, int32_t pagesFor, int perPage) {
    const std::vector<std::string> formats = LoadReportTemplate(templateId);
    // Rounds up: at 27 lines a page, 27 lines give 53 / 27 = 1 page and 28 give 54 / 27 = 2.
    // perPage must be above zero.
    const int32_t pages = pagesFor <= 0 ? 0 : (pagesFor + perPage - 1) / perPage;
    // Taken once before the loop, so the pages of one report carry the same date even when
    // midnight passes.
    const KClockTime today = KClockNow();
    // Runs on from page to page. The number of pages comes from pagesFor and not from
    // lines.size(), so the two must agree for all the lines to be printed.
    size_t next = 0;
    for (int32_t page = 1; page <= pages; ++page) {
        text += Formatted(formats, 0, {today.year, today.month, today.day, page, pages});
        text += Formatted(formats, 1, {fields.reference});
        for (size_t i = 2; i <= 5; ++i)
            text += Formatted(formats, i, {});
        text += Formatted(
            formats, 6,
            {fields.transmitter, fields.batchKey, fields.date[0], fields.date[1], fields.date[2],
             fields.time[0], fields.time[1], fields.time[2], fields.returns});
        for (size_t i = 7; i <= 10; ++i)
            text += Formatted(formats, i, {});
        // The twelfth format is not used.
        for (int n = 0; n < perPage && next < lines.size(); ++n)
            text += lines[next++] + "\n";
        if (next < lines.size())
            text += REPORT_PAGE_BREAK;
    }
}

std::string ErrorCodesLine(const std::string (&codes)[8]) {
    const std::string format = GuiLoadString(TEXT_REPORT_TEMPLATES, REPORT_ERROR_CODES_FORMAT);
    return KFormatString(format.c_str(), {codes[0], codes[1], codes[2], codes[3], codes[4],
                                          codes[5], codes[6], codes[7]});
}

// Stops at the first character that is not a digit: "012X5" gives 12. Nothing checks for overflow,
// so a width of nine or less keeps the value within 32 bits.
int32_t LeadingNumber(std::string_view text, size_t width) {
    int32_t value = 0;
    for (size_t i = 0; i < text.size() && i < width && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string_view FieldAt(std::string_view text, size_t at, size_t n) {
    // substr throws when at lies beyond the end, hence the test; it shortens n by itself when the
    // text ends early.
    return at < text.size() ? text.substr(at, n) : std::string_view();
}
