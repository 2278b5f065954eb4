// Reading received files: X12 segments, their elements and numbers, and the numbers of fixed
// headers and records.
//
// Segments of received X12 files end with a carriage return; the text stream (KTextFile) reads
// CR, LF and CR LF as one line end, so one line is one segment. A segment is read whole,
// whatever its length up to kMaxSegmentLength; a longer one is refused, so that no piece of it
// passes for a segment of its own. A line that begins with the character 26 (the DOS end of
// file) ends the file like the real end does. ReadAllSegments reads a stream that is neither bad
// nor at its end in blocks (its Read, Tell and Seek), with the same results, the same state and
// the same place in the stream afterwards as reading it through GetChar.
//
// Element n of a segment is the text after its n-th '*' up to the next '*' or the segment's
// end; element 0 is the segment id. Numbers are read from digits only:
//   - an X12 number element is taken as its first 9 characters, which must all be digits
//     (an element shorter than 9 is taken whole, and may not be empty);
//   - a number of a fixed header or record has exactly its width in digits.
// A number that does not read so is refused (the caller stores the file as unknown).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KTextFile;

constexpr size_t kMaxSegmentLength = 65536;
constexpr char X12_END_OF_FILE = 26;

enum class SegmentRead {
    kSegment,  // a segment is in out
    kEnd,      // the end of the file, or a line that begins with the character 26
    kTooLong,  // a line longer than kMaxSegmentLength, or a read error
};

SegmentRead ReadSegment(KTextFile& file, std::string& out);

// Every segment of the file up to its end (ReadSegment): true, or false when a line is too
// long or a read fails (segments then holds those read before).
bool ReadAllSegments(KTextFile& file, std::vector<std::string>& segments);

// The segment id (element 0).
std::string_view SegmentId(std::string_view segment);
// Element n: true and its text, or false when the segment has fewer elements.
bool SegmentElement(std::string_view segment, int n, std::string_view& out);
// Element n read as an X12 number (rules above).
bool SegmentNumber(std::string_view segment, int n, int32_t& out);

// Exactly `width` digits at offset `at` of text (a value above 2^31 - 1 is refused).
bool FixedNumber(std::string_view text, size_t at, size_t width, int32_t& out);
// text holds `what` at offset `at`.
bool FixedTextAt(std::string_view text, size_t at, std::string_view what);
