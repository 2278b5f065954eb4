#include "efile/x12/x12reader.h"

#include <limits>

#include "kernel/kfile.h"

namespace {

constexpr size_t kX12NumberLength = 9;

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool Digits(std::string_view text, int32_t& out) {
    if (!AllDigits(text))
        return false;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

SegmentRead ReadSegment(KTextFile& file, std::string& out) {
    out.clear();
    for (;;) {
        const int c = file.GetChar();
        if (file.eof() || file.bad())
            break;
        if (c == '\n')
            return out.empty() || out[0] != X12_END_OF_FILE ? SegmentRead::kSegment
                                                            : SegmentRead::kEnd;
        if (out.size() == kMaxSegmentLength)
            return SegmentRead::kTooLong;
        out += static_cast<char>(c);
    }
    if (file.bad() && !file.eof())
        return SegmentRead::kTooLong;
    // A last segment without its terminator is a segment.
    if (out.empty() || out[0] == X12_END_OF_FILE)
        return SegmentRead::kEnd;
    return SegmentRead::kSegment;
}

bool ReadAllSegments(KTextFile& file, std::vector<std::string>& segments) {
    segments.clear();
    std::string seg;
    for (;;) {
        switch (ReadSegment(file, seg)) {
            case SegmentRead::kEnd:
                return true;
            case SegmentRead::kTooLong:
                return false;
            case SegmentRead::kSegment:
                segments.push_back(seg);
                break;
        }
    }
}

std::string_view SegmentId(std::string_view segment) {
    return segment.substr(0, segment.find('*'));
}

bool SegmentElement(std::string_view segment, int n, std::string_view& out) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t star = segment.find('*', start);
        if (star == std::string_view::npos)
            return false;
        start = star + 1;
    }
    const size_t end = segment.find('*', start);
    out = segment.substr(start, end == std::string_view::npos ? end : end - start);
    return true;
}

bool SegmentNumber(std::string_view segment, int n, int32_t& out) {
    std::string_view element;
    return SegmentElement(segment, n, element) && Digits(element.substr(0, kX12NumberLength), out);
}

bool FixedNumber(std::string_view text, size_t at, size_t width, int32_t& out) {
    return at + width <= text.size() && Digits(text.substr(at, width), out);
}

bool FixedTextAt(std::string_view text, size_t at, std::string_view what) {
    return at + what.size() <= text.size() && text.substr(at, what.size()) == what;
}
