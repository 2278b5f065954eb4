// Fixed-width fields of the e-filing files (batch records, X12 elements, report lines).
//
// Every fixed-width text of those files goes through these helpers instead of printf: the
// original run time padded "%013s" with zeros and cut "% 13s" to its width, which glibc does
// not do. A field is always exactly `width` bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace field {

enum class Align { kLeft, kRight };

// `text` in exactly `width` bytes: cut to its first `width` bytes when longer, else padded
// with `pad` on the right (kLeft) or on the left (kRight).
std::string Text(std::string_view text, size_t width, char pad = ' ', Align align = Align::kLeft);

// Text's field appended to out.
void AppendText(std::string& out, std::string_view text, size_t width, char pad = ' ',
                Align align = Align::kLeft);

// Like Text, but a text longer than the field is refused (false, `out` unchanged).
bool TextFits(std::string& out, std::string_view text, size_t width, char pad = ' ',
              Align align = Align::kLeft);

// A whole number right-aligned in `width` bytes. With pad '0' a minus sign comes first and the
// zeros follow it ("-0000042"), as printf's "%08d" writes it. A number whose digits and sign do
// not fit is refused (false, `out` unchanged): a cut number would be another number.
bool Number(std::string& out, int64_t value, size_t width, char pad = '0');

// The same, returning the field, or an empty string when it does not fit.
std::string Number(int64_t value, size_t width, char pad = '0');

// A whole number in as many characters as it needs, as printf's "%d" writes it ("-42", "7").
std::string Whole(int64_t value);

// An amount in whole cents: amount x 100 rounded to the nearest whole number, a half away from
// zero (as KReal::SetRounded rounds): 0.125 gives 13, -0.125 gives -13, -12.34 gives -1234.
// A value that is not finite or lies beyond what a 64-bit count of cents holds is refused
// (false, `cents` unchanged).
bool Cents(double amount, int64_t& cents);

// The DATE of the bookkeeping rows, "%04d%02d%02d" ("20030305"); a part that does not fit its
// digits (a year above 9999, a month or day above 99 or negative) gives an empty text.
std::string Date8(int year, int month, int day);

}  // namespace field
