// Amounts of the engine: whole amounts in 40 bits and amounts with cents in 48 bits.
//
// Both are stored as two's-complement integers, least significant byte first, followed by one
// flag byte:
//   int6         6 bytes: bytes 0-4 the whole amount, byte 5 the flags;
//   DecimalCell  7 bytes: bytes 0-5 the amount in hundredths, byte 6 the flags.
// The flag byte belongs to the cell store; the operations here copy it unchanged unless they
// say otherwise. Values are computed on int64_t with explicit sign extension, so nothing here
// depends on how the host lays out a struct.
//
// Text can be parsed into a DecimalCell up to 2^47 - 1 hundredths and into an int6 up to
// 2^39 - 1; larger inputs are an overflow.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct int6 {
    uint8_t bytes[6] = {};
};

struct DecimalCell {
    uint8_t bytes[7] = {};
};

inline constexpr int64_t kMaxAmount40 = (int64_t{1} << 39) - 1;
inline constexpr int64_t kMinAmount40 = -(int64_t{1} << 39);
inline constexpr int64_t kMaxAmount48 = (int64_t{1} << 47) - 1;
inline constexpr int64_t kMinAmount48 = -(int64_t{1} << 47);

// The signed value of a cell, and storing a value (which must lie in the cell's range; it is
// cut to 40 or 48 bits). The flag byte is not touched.
int64_t AmountValue(const int6& cell);
int64_t AmountValue(const DecimalCell& cell);
void SetAmountValue(int6& cell, int64_t value);
void SetAmountValue(DecimalCell& cell, int64_t value);

inline uint8_t& FlagByte(int6& cell) {
    return cell.bytes[5];
}
inline uint8_t FlagByte(const int6& cell) {
    return cell.bytes[5];
}
inline uint8_t& FlagByte(DecimalCell& cell) {
    return cell.bytes[6];
}
inline uint8_t FlagByte(const DecimalCell& cell) {
    return cell.bytes[6];
}

// Negates in place (the most negative value stays as it is, as in 48- or 40-bit arithmetic).
void NegateAmount48(DecimalCell& value);
void NegateAmount40(int6& value);
// Divides a non-negative value by 10 in place; returns the remainder as a digit character.
char DivideAmount48By10(DecimalCell& value);
char DivideAmount40By10(int6& value);
// Multiplies by 10 in place: 1 ok, 0 overflow (the value is then unchanged).
int MultiplyAmount48By10(DecimalCell& value);
int MultiplyAmount40By10(int6& value);
// Adds n in place: 1 ok, 0 overflow (the value is then unchanged).
int AddToAmount48(DecimalCell& value, int32_t n);
int AddToAmount40(int6& value, int32_t n);
// A negated copy that keeps the flag byte.
DecimalCell NegatedDecimalCell(const DecimalCell& value);
int6 NegatedInt6(const int6& value);
// value = value * 10 + digit: 1 ok, 0 overflow past 2^47 - 1 (the value is then unchanged).
int AppendDecimalDigit(char digit, DecimalCell& value);

// All seven bytes 0; the value only; value and flag byte.
void ClearDecimalCell(DecimalCell& cell);
void CopyDecimalValue(DecimalCell& to, const DecimalCell& from);
void CopyDecimalCell(DecimalCell& to, const DecimalCell& from);

// Option bits of FormatCents and FormatWhole.
enum AmountFormatOption : int {
    kFormatBrackets = 0x01,      // negatives as "(...)"; positives get one trailing blank
    kFormatNoGroups = 0x02,      // no "," between groups of three digits
    kFormatWholeUnits = 0x04,    // FormatCents: round to whole units, no decimals
    kFormatNoTrailBlank = 0x08,  // with 0x01: no trailing blank for positives
};

// The amount as text into `out`; returns its length. A width smaller than the text does not
// cut it; `fill` pads on the left up to `width` (a non-blank fill goes after the sign).
int FormatCents(std::string& out, int options, int width, char fill, const DecimalCell& value);
int FormatWhole(std::string& out, int options, int width, char fill, const int6& value);

// Option bits of ParseCents (and ParseWhole).
enum AmountParseOption : int {
    kParseBrackets = 0x01,    // "(12.50)" is a negative amount
    kParseWholeUnits = 0x04,  // ParseCents: round to whole units
};

enum ParseResult : int { kParseOk = 0, kParseSyntax = 1, kParseOverflow = 2 };

// The sign at the start of an amount's text: skips blanks, "-", "+" or "(" (a syntax error
// without kParseBrackets) and blanks again. Returns where the digits begin, or null on a
// syntax error. Shared by ParseCents and ParseWhole.
const char* ParseAmountSign(const char* text, int options, bool& negative, bool& inBrackets);

// Text to an amount in hundredths. The value is stored in `out` only on kParseOk; its flag
// byte is left alone.
int ParseCents(const char* text, int options, DecimalCell& out);

}  // namespace engine
