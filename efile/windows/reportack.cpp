// The report of a fixed-record acknowledgment (xmitreports.h).
#include <string_view>
#include <vector>

#include "efile/core/filekind.h"
#include "efile/windows/reportfields.h"
#include "efile/windows/reportpages.h"
#include "efile/windows/xmitreports.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "kernel/ktrim.h"

namespace {

// The header record: its length and type, and the fields the report shows.
constexpr std::string_view kHeaderLength = "0137";
constexpr std::string_view kHeaderType = "01";
constexpr size_t kTransmitterAt = 8;
constexpr size_t kBatchKeyAt = 13;
constexpr size_t kKeyLength = 5;
constexpr size_t kDateAt = 38;
constexpr size_t kDateLength = 8;
constexpr size_t kTimeAt = 46;
constexpr size_t kReferenceAt = 52;
constexpr size_t kReferenceLength = 8;
constexpr size_t kAcceptedCountAt = 67;
constexpr size_t kRejectedCountAt = 71;
constexpr size_t kCountLength = 4;
// 71 + 4 = 75: the header needs only this many characters, although its length field must say
// 0137.
constexpr size_t kHeaderUsed = kRejectedCountAt + kCountLength;
// The offsets in the date field of the accepted page's three date numbers, and of the
// rejected page's: the two pages read the field differently.
constexpr size_t kAcceptedDatePairs[3] = {0, 2, 4};
// On a date field "12345678" the accepted page takes 12, 34 and 56, the rejected page 34, 56 and
// 78.
constexpr size_t kRejectedDatePairs[3] = {2, 4, 6};

// A return record.
constexpr size_t kTypeAt = 4;
constexpr size_t kIdentifierAt = 6;
constexpr size_t kIdentifierLength = 13;
constexpr size_t kNameAt = 19;
constexpr size_t kNameLength = 60;
constexpr size_t kCodesAt = 88;
constexpr size_t kCodeLength = 6;
constexpr size_t kAcceptedUsed = kNameAt + kNameLength;
// 88 + 8 * 6 = 136 characters for a rejected return, against 19 + 60 = 79 for an accepted one,
// which has no codes to read.
constexpr size_t kRejectedUsed = kCodesAt + 8 * kCodeLength;

// The entry line of a return.
constexpr size_t kEntryWidth = 77;
constexpr size_t kEntryNameAt = 15;
constexpr size_t kEntryNameRestAt = 47;
// The name's first piece fills columns 15 to 44 and the second 47 to 76, which gives the width of
// 77.
constexpr size_t kNamePiece = 30;

// Splits the 60-character name at a fixed place, not at a blank. The second piece is placed only
// when the name without its trailing blanks is longer than 30, so a 30-character name stays in the
// first column.
std::string EntryLine(std::string_view identifier, std::string_view name) {
    std::string line(kEntryWidth, ' ');
    PlaceText(line, 0, identifier);
    PlaceText(line, kEntryNameAt, name.substr(0, kNamePiece));
    if (TrimRight(name).size() > kNamePiece)
        PlaceText(line, kEntryNameRestAt, name.substr(kNamePiece, kNamePiece));
    return line;
}

// A 9 in either character of the type ends the file. The size tests come first, so a very short
// line is not read past its end.
bool IsTrailer(std::string_view line) {
    return (line.size() > kTypeAt && line[kTypeAt] == '9') ||
           (line.size() > kTypeAt + 1 && line[kTypeAt + 1] == '9');
}

struct AckFile {
    std::string transmitter, batchKey, date, time, reference;
    int32_t accepted = 0;
    int32_t rejected = 0;
    std::vector<std::string> acceptedLines, rejectedLines;
};

ReportRead ReadHeader(std::string_view line, AckFile& ack) {
    // The size test must stay first: it covers every offset used below, and substr throws when it
    // starts beyond the end of the line.
    if (line.size() < kHeaderUsed || line.substr(0, 4) != kHeaderLength ||
        line.substr(kTypeAt, 2) != kHeaderType)
        return ReportRead::kDamaged;
    // Both counts must be numbers before any of the text fields is stored.
    if (!FixedNumber(line, kAcceptedCountAt, kCountLength, ack.accepted) ||
        !FixedNumber(line, kRejectedCountAt, kCountLength, ack.rejected))
        return ReportRead::kDamaged;
    ack.transmitter = line.substr(kTransmitterAt, kKeyLength);
    ack.batchKey = line.substr(kBatchKeyAt, kKeyLength);
    ack.date = line.substr(kDateAt, kDateLength);
    ack.time = line.substr(kTimeAt, 6);
    ack.reference = line.substr(kReferenceAt, kReferenceLength);
    return ReportRead::kOk;
}

// One return record into its list.
ReportRead ReadReturn(std::string_view line, AckFile& ack) {
    const std::string_view length = line.substr(0, 4);
    const std::string_view type = FieldAt(line, kTypeAt, 2);
    const bool accepted = type == "05";
    // Either length may go with either type here. The size test that follows uses the type alone,
    // so a rejected return needs its 136 characters even when its length field says 0088.
    if ((length != "0088" && length != "0136") || (!accepted && type != "06"))
        return ReportRead::kDamaged;
    if (line.size() < (accepted ? kAcceptedUsed : kRejectedUsed))
        return ReportRead::kDamaged;
    const std::string entry =
        EntryLine(line.substr(kIdentifierAt, kIdentifierLength), line.substr(kNameAt, kNameLength));
    if (accepted) {
        ack.acceptedLines.push_back(entry);
        return ReportRead::kOk;
    }
    std::string codes[8];
    for (size_t i = 0; i < 8; ++i) {
        // The codes start at 88, 94, 100 and so on up to 130. "000000" fills an unused place and
        // is emptied so that it does not count as a code.
        codes[i] = line.substr(kCodesAt + i * kCodeLength, kCodeLength);
        if (codes[i] == "000000")
            codes[i].clear();
    }
    // The entry and its codes go in together, as two lines for each rejected return.
    ack.rejectedLines.push_back(entry);
    ack.rejectedLines.push_back(ErrorCodesLine(codes));
    return ReportRead::kOk;
}

// The header must come first, then returns up to the trailer. An empty file or one that ends
// before the trailer is damaged, unless the file reports a read error. Nothing after the trailer
// is read.
ReportRead ReadAck(KTextFile& file, AckFile& ack) {
    std::string line;
    SegmentRead got = ReadSegment(file, line);
    if (got != SegmentRead::kSegment)
        return file.bad() ? ReportRead::kReadError : ReportRead::kDamaged;
    if (ReadHeader(line, ack) != ReportRead::kOk)
        return ReportRead::kDamaged;
    for (;;) {
        got = ReadSegment(file, line);
        if (got != SegmentRead::kSegment)  // the end before the trailer, or a read error
            return file.bad() ? ReportRead::kReadError : ReportRead::kDamaged;
        // Tested before ReadReturn, which would refuse the trailer's type as damage.
        if (IsTrailer(line))
            return ReportRead::kOk;
        if (ReadReturn(line, ack) != ReportRead::kOk)
            return ReportRead::kDamaged;
    }
}

// The caller chooses the date pairs, because the two pages read the same field at different
// offsets. The time is the same for both: "143005" gives 14, 30 and 5.
ReportPageFields PageFields(const AckFile& ack, const size_t (&datePairs)[3], int32_t returns) {
    ReportPageFields f;
    f.reference = ack.reference;
    f.transmitter = ack.transmitter;
    f.batchKey = ack.batchKey;
    for (int i = 0; i < 3; ++i) {
        f.date[i] = LeadingNumber(FieldAt(ack.date, datePairs[i], 2), 2);
        f.time[i] = LeadingNumber(FieldAt(ack.time, static_cast<size_t>(2 * i), 2), 2);
    }
    f.returns = returns;
    return f;
}

}  // namespace

int BuildAckReport(const char* path, uint16_t batchKind, std::string& text) {
    // Cleared before reading, so a file that fails leaves an empty text.
    text.clear();
    AckFile ack;
    if (!ReadReportFile(path, [&ack](KTextFile& file) { return ReadAck(file, ack); }))
        return 0;
    // The header's count of rejected returns is doubled for the lines: 3 returns are passed as 6.
    AppendAcknowledgmentPages(
        text, batchKind == FILE_SEND_FIXED,
        {2, PageFields(ack, kAcceptedDatePairs, ack.accepted), ack.acceptedLines, ack.accepted},
        {batchKind == FILE_SEND_FIXED ? uint16_t{5} : uint16_t{3},
         PageFields(ack, kRejectedDatePairs, ack.rejected), ack.rejectedLines, 2 * ack.rejected});
    return 1;
}
