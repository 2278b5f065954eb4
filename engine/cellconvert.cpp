#include "engine/cellconvert.h"

#include <cinttypes>
#include <cstdio>

namespace engine {
namespace {

void WriteSigned(int64_t value, char* buffer, bool cents) {
    const bool negative = value < 0;
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (cents) {
        std::snprintf(buffer, kCellTextSize, "%s%" PRIu64 ".%02u", negative ? "-" : "",
                      magnitude / 100, static_cast<unsigned>(magnitude % 100));
    } else {
        std::snprintf(buffer, kCellTextSize, "%s%" PRIu64, negative ? "-" : "", magnitude);
    }
}

}  // namespace

void DecimalToText(const DecimalCell& cell, char* buffer) {
    WriteSigned(AmountValue(cell), buffer, true);
}

void Int6ToText(const int6& cell, char* buffer) {
    WriteSigned(AmountValue(cell), buffer, false);
}

int TextToDecimal(const char* text, DecimalCell& cell) {
    if (!text)
        text = "";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p && *p < '!')
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > kMaxAmount48 / 100)
            return 2;
    }
    int decimals = 0;
    if (*p == '.') {
        ++p;
        for (; decimals < 2 && *p >= '0' && *p <= '9'; ++p, ++decimals)
            value = value * 10 + (*p - '0');
    }
    for (; decimals < 2; ++decimals)
        value *= 10;
    SetAmountValue(cell, negative ? -value : value);
    return *p ? 1 : 0;
}

int TextToInt6(const char* text, int6& cell) {
    if (!text)
        text = "";
    bool negative = false;
    bool digits = false;
    int64_t value = 0;
    for (const char* p = text; *p && *p != '.'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = true;
            value = value * 10 + (*p - '0');
            if (value > kMaxAmount40 + 1)
                return 2;
        } else if (*p == '-' && !digits) {
            negative = true;
        }
    }
    if (negative)
        value = -value;
    if (value > kMaxAmount40)
        return 2;
    SetAmountValue(cell, value);
    return 0;
}

}  // namespace engine
