/*
 * Formats texts, whole numbers, amounts and dates for fixed-width fields. The text helpers share
 * AppendText, and the number helpers share MagnitudeDigits, which yields digits without a sign so
 * that each caller places the minus itself. The functions that return false test first and touch
 * their output only on success, so a caller can append field after field to one string.
 */
#include "efile/core/fieldfmt.h"

#include <cmath>

namespace field {

void AppendText(std::string& out, std::string_view text, size_t width, char pad, Align align) {
    if (text.size() >= width) {
        out.append(text.data(), width);
        return;
    }
    if (align == Align::kRight)
        out.append(width - text.size(), pad);
    out.append(text);
    if (align == Align::kLeft)
        out.append(width - text.size(), pad);
}

std::string Text(std::string_view text, size_t width, char pad, Align align) {
    std::string out;
    AppendText(out, text, width, pad, align);
    return out;
}

bool TextFits(std::string& out, std::string_view text, size_t width, char pad, Align align) {
    if (text.size() > width)
        return false;
    AppendText(out, text, width, pad, align);
    return true;
}

namespace {

// Room for the digits of any 64-bit magnitude.
constexpr size_t kDigitRoom = 20;

// The decimal digits of the magnitude of value, without overflow at INT64_MIN, at the end of
// room: where they start.
const char* MagnitudeDigits(int64_t value, char (&room)[kDigitRoom]) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined: it gives 2^63, which has 19 digits.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char* p = room + kDigitRoom;
    // The test comes last so that 0 still yields one digit. The digits have no NUL after them;
    // callers count them from the end of room.
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return p;
}

}  // namespace

bool Number(std::string& out, int64_t value, size_t width, char pad) {
    const bool negative = value < 0;
    char room[kDigitRoom];
    const char* digits = MagnitudeDigits(value, room);
    const size_t count = static_cast<size_t>(room + kDigitRoom - digits);
    const size_t used = count + (negative ? 1 : 0);
    if (used > width)
        return false;
    // For -42 in 8 bytes, used is 3 and five pad bytes remain. Zeros go between sign and digits;
    // any other pad goes before the sign, giving five blanks and then -42.
    if (pad == '0') {
        if (negative)
            out += '-';
        out.append(width - used, pad);
    } else {
        out.append(width - used, pad);
        if (negative)
            out += '-';
    }
    out.append(digits, count);
    return true;
}

std::string Number(int64_t value, size_t width, char pad) {
    std::string out;
    return Number(out, value, width, pad) ? out : std::string();
}

std::string Whole(int64_t value) {
    char room[kDigitRoom];
    const char* digits = MagnitudeDigits(value, room);
    std::string out = value < 0 ? "-" : "";
    out.append(digits, static_cast<size_t>(room + kDigitRoom - digits));
    return out;
}

bool Cents(double amount, int64_t& cents) {
    // The product is tested, not the amount, because a finite amount can overflow to infinity
    // here. The limit also keeps the result of llround within 64 bits.
    const double scaled = amount * 100.0;
    // 2^62 cents leaves room for the rounding and lies far beyond any amount of a return.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4.6e18)
        return false;
    cents = std::llround(scaled);
    return true;
}

std::string Date8(int year, int month, int day) {
    std::string out;
    // Negative parts need their own test, since Number would accept -5 as a two-byte field. Parts
    // already appended are dropped when a later one fails.
    if (year < 0 || month < 0 || day < 0 || !Number(out, year, 4) || !Number(out, month, 2) ||
        !Number(out, day, 2))
        return {};
    return out;
}

}  // namespace field
