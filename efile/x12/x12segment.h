// X12 segments of the e-filing files (the 997 answers, the 813 batches).
//
// A segment is its id, then its elements, each led by the element separator '*', and ends with
// one carriage return (0x0D), without line feed. The sub-element separator ':' is declared in
// the last element of the ISA (ISA16). Elements are added in order; every fixed-width element
// goes through the field formatter (efile/core/fieldfmt.h), never through printf.
//
// Safety: an element text that holds a separator ('*', ':') or a line end (CR, LF) would add
// elements or segments to the file. Such a text is refused: the segment is marked failed, and a
// failed segment yields no bytes. The same holds for a number that does not fit its width.
// Refusal is sticky, so a writer adds every element and asks once at the end.
//
//   X12Segment seg("AK1");
//   seg.Add("TF").Number(group, 9);
//   if (!seg.ok()) ...;               // nothing may be written
//   std::string bytes = seg.Finish(); // "AK1*TF*000000123\r"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "efile/core/fieldfmt.h"

constexpr char X12_ELEMENT_SEPARATOR = '*';
constexpr char X12_SUBELEMENT_SEPARATOR = ':';
constexpr char X12_SEGMENT_TERMINATOR = '\r';
// The character of the placeholders that are overwritten when a file is sent.
constexpr char X12_PLACEHOLDER = '!';

// True when text holds no separator and no line end, so that it can stand as one element.
bool X12ElementIsClean(std::string_view text);

class X12Segment {
public:
    // The id is the program's own ("ISA", "AK1"); it must be clean.
    explicit X12Segment(std::string_view id);

    // The text as it stands.
    X12Segment& Add(std::string_view text);
    // The text in exactly `width` characters (field::Text: cut, or padded with `pad`).
    X12Segment& Field(std::string_view text, size_t width, char pad = ' ',
                      field::Align align = field::Align::kLeft);
    // Control numbers and counts, which are never negative: a negative value is refused.
    // Right-aligned in `width` digits with leading zeros ("%09ld"); refused when it does not fit.
    X12Segment& Number(int64_t value, size_t width);
    // In as many digits as it needs ("%d").
    X12Segment& Whole(int64_t value);
    // `width` placeholder characters.
    X12Segment& Placeholder(size_t width);
    // The sub-element separator itself as an element (ISA16).
    X12Segment& SubElementSeparator();

    bool ok() const { return ok_; }
    // The segment with its terminator, or an empty string when an element was refused.
    std::string Finish() const&;
    // The same, taken from a segment no longer needed without a copy.
    std::string Finish() &&;

private:
    std::string text_;
    bool ok_ = true;
};
