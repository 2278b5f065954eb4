/*
 * Cuts a file's bytes into spans and overwrites single elements in place through them. Spans are
 * offsets, not pointers, and a stamp keeps the length, so spans taken once stay right for later
 * stamps in the same bytes.
 */
#include "efile/x12/x12span.h"

#include <cstring>

#include "efile/x12/x12reader.h"

const char* FindElement(int n, const char* segment) {
    if (segment == nullptr || n < 0)
        return nullptr;
    const char* p = segment;
    for (int i = 0; i < n; ++i) {
        p = std::strchr(p, '*');
        if (p == nullptr)
            return nullptr;
        ++p;
    }
    return p;
}

const char* FindElementEnd(const char* text) {
    if (text == nullptr)
        return nullptr;
    while (*text != '\0' && *text != '*')
        ++text;
    return text;
}

std::vector<X12Span> SplitSegments(std::string_view bytes) {
    std::vector<X12Span> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t cr = bytes.find('\r', start);
        if (cr == std::string_view::npos)
            cr = bytes.size();
        out.push_back({start, cr - start});
        // Without a further CR, cr is the size, so start passes the end and the loop stops. A file
        // ending in CR gives no empty last segment, but two CRs in a row give an empty one.
        start = cr + 1;
    }
    return out;
}

namespace {

size_t LeadingLineFeeds(std::string_view bytes, const X12Span& seg) {
    size_t n = 0;
    while (n < seg.length && bytes[seg.offset + n] == '\n')
        ++n;
    return n;
}

}  // namespace

std::string_view SegmentText(std::string_view bytes, const X12Span& seg) {
    const size_t skip = LeadingLineFeeds(bytes, seg);
    return bytes.substr(seg.offset + skip, seg.length - skip);
}

bool CanStampElement(std::string_view text, int n, size_t width) {
    std::string_view e;
    if (!SegmentElement(text, n, e) || e.size() != width)
        return false;
    for (char c : e) {
        if (c != '!' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

bool StampElement(std::string& bytes, const X12Span& seg, int n, std::string_view value) {
    const size_t skip = LeadingLineFeeds(bytes, seg);
    const std::string_view text =
        std::string_view(bytes).substr(seg.offset + skip, seg.length - skip);
    std::string_view e;
    if (!CanStampElement(text, n, value.size()) || !SegmentElement(text, n, e))
        return false;
    // The element is a view into text, so the pointer difference is its offset, taken before the
    // bytes change. In "ST*997*!!!!" element 2 is at 7; with offset 100 and one line feed skipped,
    // writing starts at 108.
    const size_t at = static_cast<size_t>(e.data() - text.data());
    bytes.replace(seg.offset + skip + at, value.size(), value);
    return true;
}

bool ElementNumber(std::string_view text, int n, int32_t* value) {
    std::string_view e;
    if (!SegmentElement(text, n, e) || e.empty() || e.size() > 10)
        return false;
    // Ten digits at most cannot overflow 64 bits, so one range check at the end is enough:
    // 2147483647 passes, 2147483648 does not.
    int64_t v = 0;
    for (char c : e) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}
