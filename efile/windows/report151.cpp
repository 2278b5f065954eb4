// The report of an X12 151 acknowledgment (xmitreports.h).
#include <string_view>
#include <vector>

#include "efile/core/filekind.h"
#include "efile/windows/reportfields.h"
#include "efile/windows/reportpages.h"
#include "efile/windows/xmitreports.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"

namespace {

// Longest pieces kept of the elements; Element cuts longer ones to these widths without an error.
constexpr size_t kIdentifierLength = 13;
constexpr size_t kKeyLength = 5;
constexpr size_t kMessageLength = 60;
constexpr size_t kCodeLength = 6;
// The entry line: the identifier, the set number, the message in two pieces.
constexpr size_t kSetColumn = 15;
// The set number fills columns 15 to 23, the first message piece 26 to 50 and the rest starts at
// 53, which leaves two blanks between neighbours.
constexpr size_t kMessageColumn = 26;
constexpr size_t kMessageRestColumn = 53;
constexpr size_t kMessagePiece = 25;

// What has been read so far. ST clears the answer, identifier, message and codes for each return,
// but transmitter and batchKey stay, so the page heads show those of the last BTI segment.
struct Report151 {
    // Of the interchange.
    std::string date, time, interchange;
    // Of the return being read.
    int32_t set = 0;
    std::string answer, identifier, batchKey, transmitter, message;
    std::string codes[8];
    int codeCount = 0;
    std::vector<std::string> acceptedLines, rejectedLines;
};

// Copies at most width characters of element n. A missing element gives false and leaves out as it
// was.
bool Element(std::string_view segment, int n, size_t width, std::string& out) {
    std::string_view e;
    if (!SegmentElement(segment, n, e))
        return false;
    out = e.substr(0, width);
    return true;
}

std::string EntryLine(const Report151& r) {
    std::string line(r.identifier);
    PlaceText(line, kSetColumn, ZeroPadded(r.set, 9));
    const std::string_view message = r.message;
    if (message.empty())
        return line;
    if (message.size() <= kMessagePiece) {
        PlaceText(line, kMessageColumn, message);
        return line;
    }
    // A longer message goes on in the second column, broken at the last blank that leaves at
    // most 25 characters in the first (a word longer than that is cut).
    size_t cut = message.rfind(' ', kMessagePiece);
    // Searching back from index 25 lets a blank there leave exactly 25 characters. With blanks at
    // 10 and 28 the cut is 10: characters 0 to 9 go into the first column and those from 11 on
    // into the second. A blank at index 0 does not count, as the first piece would be empty.
    const bool atBlank = cut != std::string_view::npos && cut > 0;
    if (!atBlank)
        cut = kMessagePiece;
    PlaceText(line, kMessageColumn, message.substr(0, cut));
    // The blank at the break is dropped; in a cut word there is none, and no character may be
    // lost.
    PlaceText(line, kMessageRestColumn, message.substr(atBlank ? cut + 1 : cut));
    return line;
}

// Takes one segment into r. The data of a return gathers from ST on and becomes lines only at SE,
// when its answer, identifier, message and codes have all had their chance to arrive. An unknown
// segment makes the file damaged.
ReportRead ReadSegmentOf(std::string_view segment, Report151& r) {
    const std::string_view id = SegmentId(segment);
    if (id == "ISA") {
        if (!Element(segment, 9, 6, r.date) || !Element(segment, 10, 4, r.time) ||
            !Element(segment, 13, 9, r.interchange))
            return ReportRead::kDamaged;
    } else if (id == "GS") {
        std::string group;
        // The group number must be present, but its value is not kept.
        if (!Element(segment, 6, 9, group))
            return ReportRead::kDamaged;
    } else if (id == "ST") {
        std::string_view code;
        if (!SegmentElement(segment, 1, code) || code != "151" || !SegmentNumber(segment, 2, r.set))
            return ReportRead::kDamaged;
        // Everything said about the return before is about another one.
        for (std::string& c : r.codes)
            c.clear();
        r.codeCount = 0;
        r.answer.clear();
        r.identifier.clear();
        r.message.clear();
    } else if (id == "BTA") {
        if (!Element(segment, 1, 2, r.answer))
            return ReportRead::kDamaged;
    } else if (id == "BTI") {
        if (!Element(segment, 8, kIdentifierLength, r.identifier) ||
            !Element(segment, 10, kKeyLength, r.transmitter))
            return ReportRead::kDamaged;
        // The key is the first five characters of the identifier, so "1234567890123" gives
        // "12345".
        r.batchKey = r.identifier.substr(0, kKeyLength);
    } else if (id == "REF") {
        std::string_view qualifier;
        if (!SegmentElement(segment, 1, qualifier))
            return ReportRead::kDamaged;
        // Only ZZ carries text for the report, and a second ZZ in the same return replaces the
        // first. The other listed qualifiers are accepted and passed over.
        if (qualifier == "ZZ") {
            if (!Element(segment, 3, kMessageLength, r.message))
                return ReportRead::kDamaged;
        } else if (qualifier != "TN" && qualifier != "BT" && qualifier != "FN" &&
                   qualifier != "DD" && qualifier != "43" && qualifier != "X7" &&
                   qualifier != "FI") {
            return ReportRead::kDamaged;
        }
    } else if (id == "PBI") {
        std::string code;
        if (!Element(segment, 1, kCodeLength, code))
            return ReportRead::kDamaged;
        // The line has room for eight codes; further ones are dropped without an error.
        if (r.codeCount < 8)
            r.codes[r.codeCount++] = code;
    } else if (id == "SE") {
        // An accepted return adds one line, a rejected one two, and any other answer none.
        // Build151Report relies on the pair when it counts the rejected returns.
        if (r.answer == "AT") {
            r.acceptedLines.push_back(EntryLine(r));
        } else if (r.answer == "RD") {
            r.rejectedLines.push_back(EntryLine(r));
            r.rejectedLines.push_back(ErrorCodesLine(r.codes));
        }
    } else if (id != "GE" && id != "IEA") {
        return ReportRead::kDamaged;
    }
    return ReportRead::kOk;
}

// Feeds the segments to ReadSegmentOf until the end of the file. The end is accepted after any
// segment; no IEA is waited for.
ReportRead Read151(KTextFile& file, Report151& r) {
    std::string segment;
    for (;;) {
        switch (ReadSegment(file, segment)) {
            case SegmentRead::kEnd:
                return ReportRead::kOk;
            case SegmentRead::kTooLong:
                // A read error also arrives as kTooLong, so the file's state has to tell the two
                // apart.
                return file.bad() ? ReportRead::kReadError : ReportRead::kDamaged;
            case SegmentRead::kSegment:
                if (ReadSegmentOf(segment, r) != ReportRead::kOk)
                    return ReportRead::kDamaged;
                break;
        }
    }
}

ReportPageFields PageFields(const Report151& r, int32_t returns) {
    ReportPageFields f;
    f.reference = r.interchange;
    f.transmitter = r.transmitter;
    f.batchKey = r.batchKey;
    // Takes the six-character date in pairs at 0, 2 and 4: "240315" gives 24, 3 and 15. The time
    // is kept to four characters, hours and minutes, so the seconds are set to 0.
    for (int i = 0; i < 3; ++i)
        f.date[i] = LeadingNumber(FieldAt(r.date, static_cast<size_t>(2 * i), 2), 2);
    f.time[0] = LeadingNumber(FieldAt(r.time, 0, 2), 2);
    f.time[1] = LeadingNumber(FieldAt(r.time, 2, 2), 2);
    f.time[2] = 0;
    f.returns = returns;
    return f;
}

}  // namespace

int Build151Report(const char* path, uint16_t batchKind, std::string& text) {
    text.clear();
    Report151 r;
    if (!ReadReportFile(path, [&r](KTextFile& file) { return Read151(file, r); }))
        return 0;
    const auto accepted = static_cast<int32_t>(r.acceptedLines.size());
    // This counts lines, not returns: 6 lines are 3 rejected returns, hence the halving for the
    // page head below.
    const auto rejected = static_cast<int32_t>(r.rejectedLines.size());
    AppendAcknowledgmentPages(text, batchKind == FILE_SEND_X12,
                              {0, PageFields(r, accepted), r.acceptedLines, accepted},
                              {batchKind == FILE_SEND_X12 ? uint16_t{4} : uint16_t{1},
                               PageFields(r, rejected / 2), r.rejectedLines, rejected});
    return 1;
}
