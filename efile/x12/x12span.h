// X12 segments and elements, as the stamping of outgoing files and the reading of received
// interchanges see them.
//
// Elements are separated by '*'; the segment id is element 0. FindElement(n, segment) points
// just after the n-th '*' of a NUL-terminated segment (element n), or is null when the segment
// has fewer; FindElementEnd(text) points to the '*' or NUL that ends the element starting at
// text.
//
// In memory, a file is cut into segments at every CR (the segment terminator). A segment's
// bytes exclude its CR; a line feed right after a CR (files that went through a text editor)
// is left to the next segment's bytes and passed over when its id is read. Segments are taken
// whole, whatever their length.
//
// Stamping overwrites one element with a value of the same width. Only an element that already
// has that width and holds nothing but the placeholder '!' or digits (a value stamped at an
// earlier sending) may be stamped, so that a file keeps its length and only its placeholder
// bytes change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

const char* FindElement(int n, const char* segment);
const char* FindElementEnd(const char* text);

struct X12Span {
    size_t offset = 0;  // of the segment's first byte in the file
    size_t length = 0;  // without the CR
};

// The segments of a file's bytes; a last segment without its CR counts.
std::vector<X12Span> SplitSegments(std::string_view bytes);

// The segment's text, a line feed at its start left out.
std::string_view SegmentText(std::string_view bytes, const X12Span& seg);
// Its id and elements: SegmentId and SegmentElement of efile/x12/x12reader.h.

// True when element n has `width` bytes and holds only '!' or digits.
bool CanStampElement(std::string_view text, int n, size_t width);
// Overwrites element n of the segment (in the file's bytes) with value, which has the
// element's width; false (nothing changed) when the element cannot be stamped.
bool StampElement(std::string& bytes, const X12Span& seg, int n, std::string_view value);

// Element n as a number: 1 to 10 decimal digits that fit in 31 bits.
bool ElementNumber(std::string_view text, int n, int32_t* value);
