#include "efile/core/fieldfmt.h"

#include <cmath>

namespace field {

std::string Text(std::string_view text, size_t width, char pad, Align align) {
    if (text.size() >= width)
        return std::string(text.substr(0, width));
    const std::string fill(width - text.size(), pad);
    return align == Align::kLeft ? std::string(text) + fill : fill + std::string(text);
}

bool TextFits(std::string& out, std::string_view text, size_t width, char pad, Align align) {
    if (text.size() > width)
        return false;
    out += Text(text, width, pad, align);
    return true;
}

namespace {

// The decimal digits of the magnitude of value, without overflow at INT64_MIN.
std::string MagnitudeDigits(int64_t value) {
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

}  // namespace

bool Number(std::string& out, int64_t value, size_t width, char pad) {
    const bool negative = value < 0;
    const std::string digits = MagnitudeDigits(value);
    const size_t used = digits.size() + (negative ? 1 : 0);
    if (used > width)
        return false;
    const std::string fill(width - used, pad);
    if (pad == '0') {
        out += (negative ? "-" : "") + fill + digits;
    } else {
        out += fill + (negative ? "-" : "") + digits;
    }
    return true;
}

std::string Number(int64_t value, size_t width, char pad) {
    std::string out;
    return Number(out, value, width, pad) ? out : std::string();
}

std::string Whole(int64_t value) {
    return (value < 0 ? "-" : "") + MagnitudeDigits(value);
}

bool Cents(double amount, int64_t& cents) {
    const double scaled = amount * 100.0;
    // 2^62 cents leaves room for the rounding and lies far beyond any amount of a return.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4.6e18)
        return false;
    cents = std::llround(scaled);
    return true;
}

std::string Date8(int year, int month, int day) {
    std::string out;
    if (year < 0 || month < 0 || day < 0 || !Number(out, year, 4) || !Number(out, month, 2) ||
        !Number(out, day, 2))
        return {};
    return out;
}

}  // namespace field
