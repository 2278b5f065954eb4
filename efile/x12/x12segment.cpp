/*
 * Grows one segment as text while a flag remembers a refused element. Fields, numbers and
 * placeholders all go through Add, which checks the text and writes the leading separator, and
 * Finish yields the bytes with the terminator while the flag still holds.
 */
#include "efile/x12/x12segment.h"

#include <utility>

bool X12ElementIsClean(std::string_view text) {
    for (const char c : text) {
        if (c == X12_ELEMENT_SEPARATOR || c == X12_SUBELEMENT_SEPARATOR || c == '\r' || c == '\n')
            return false;
    }
    return true;
}

X12Segment::X12Segment(std::string_view id) : text_(id) {
    ok_ = !id.empty() && X12ElementIsClean(id);
}

X12Segment& X12Segment::Add(std::string_view text) {
    if (!X12ElementIsClean(text))
        ok_ = false;
    text_ += X12_ELEMENT_SEPARATOR;
    text_ += text;
    return *this;
}

X12Segment& X12Segment::Field(std::string_view text, size_t width, char pad, field::Align align) {
    return Add(field::Text(text, width, pad, align));
}

X12Segment& X12Segment::Number(int64_t value, size_t width) {
    std::string digits;
    if (value < 0 || !field::Number(digits, value, width, '0'))
        ok_ = false;
    // A refused number still adds its element, so a chain of calls runs on; the cleared ok_ keeps
    // the text from getting out.
    return Add(digits);
}

X12Segment& X12Segment::Whole(int64_t value) {
    if (value < 0)
        ok_ = false;
    return Add(field::Whole(value));
}

X12Segment& X12Segment::Placeholder(size_t width) {
    return Add(std::string(width, X12_PLACEHOLDER));
}

// Appended directly, because Add would refuse ':' and mark the segment failed.
X12Segment& X12Segment::SubElementSeparator() {
    text_ += X12_ELEMENT_SEPARATOR;
    text_ += X12_SUBELEMENT_SEPARATOR;
    return *this;
}

std::string X12Segment::Finish() const& {
    if (!ok_)
        return {};
    return text_ + X12_SEGMENT_TERMINATOR;
}

std::string X12Segment::Finish() && {
    if (!ok_)
        return {};
    text_ += X12_SEGMENT_TERMINATOR;
    return std::move(text_);
}
