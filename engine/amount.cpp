#include "engine/amount.h"

#include <algorithm>

namespace engine {
namespace {

int64_t LoadSigned(const uint8_t* bytes, int width) {
    uint64_t raw = 0;
    for (int i = width - 1; i >= 0; --i)
        raw = (raw << 8) | bytes[i];
    const uint64_t sign = uint64_t{1} << (8 * width - 1);
    // Sign extension: (raw ^ sign) - sign maps the top bit onto the whole 64 bits.
    return static_cast<int64_t>((raw ^ sign) - sign);
}

void StoreSigned(uint8_t* bytes, int width, int64_t value) {
    uint64_t raw = static_cast<uint64_t>(value);
    for (int i = 0; i < width; ++i) {
        bytes[i] = static_cast<uint8_t>(raw & 0xFF);
        raw >>= 8;
    }
}

// Wraps a value into a two's-complement range of `bits` bits, as the stored arithmetic does.
int64_t Wrap(int64_t value, int bits) {
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    const uint64_t sign = uint64_t{1} << (bits - 1);
    const uint64_t raw = static_cast<uint64_t>(value) & mask;
    return static_cast<int64_t>((raw ^ sign) - sign);
}

// Builds the text of an amount from its last character to its first, then reverses it.
int FormatAmount(std::string& out, int options, int width, char fill, int64_t value,
                 bool withCents) {
    std::string text;
    const bool negative = value < 0;
    // int64_t holds the magnitude of every 48-bit value, the most negative one included.
    uint64_t magnitude =
        negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const bool brackets = (options & kFormatBrackets) != 0;
    if (negative) {
        if (brackets)
            text += ')';
    } else if (brackets && !(options & kFormatNoTrailBlank)) {
        text += ' ';
    }
    if (withCents) {
        if (options & kFormatWholeUnits) {
            magnitude = (magnitude + 50) / 100;
        } else {
            text += static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
            text += static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
            text += '.';
        }
    }
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0 && !(options & kFormatNoGroups))
            text += ',';
        text += static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    const int length = static_cast<int>(text.size()) + (negative ? 1 : 0);
    const char sign = brackets ? '(' : '-';
    if (negative && fill == ' ')
        text += sign;
    if (length < width)
        text.append(static_cast<size_t>(width - length), fill);
    if (negative && fill != ' ')
        text += sign;
    std::reverse(text.begin(), text.end());
    out = text;
    return static_cast<int>(out.size());
}

bool IsBlank(char c) {
    return c == ' ';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int64_t AmountValue(const int6& cell) {
    return LoadSigned(cell.bytes, 5);
}
int64_t AmountValue(const DecimalCell& cell) {
    return LoadSigned(cell.bytes, 6);
}
void SetAmountValue(int6& cell, int64_t value) {
    StoreSigned(cell.bytes, 5, value);
}
void SetAmountValue(DecimalCell& cell, int64_t value) {
    StoreSigned(cell.bytes, 6, value);
}

void NegateAmount48(DecimalCell& value) {
    SetAmountValue(value, Wrap(-AmountValue(value), 48));
}
void NegateAmount40(int6& value) {
    SetAmountValue(value, Wrap(-AmountValue(value), 40));
}

char DivideAmount48By10(DecimalCell& value) {
    const int64_t v = AmountValue(value);
    SetAmountValue(value, v / 10);
    return static_cast<char>('0' + (v < 0 ? -(v % 10) : v % 10));
}
char DivideAmount40By10(int6& value) {
    const int64_t v = AmountValue(value);
    SetAmountValue(value, v / 10);
    return static_cast<char>('0' + (v < 0 ? -(v % 10) : v % 10));
}

int MultiplyAmount48By10(DecimalCell& value) {
    const int64_t v = AmountValue(value) * 10;
    if (v > kMaxAmount48 || v < kMinAmount48)
        return 0;
    SetAmountValue(value, v);
    return 1;
}
int MultiplyAmount40By10(int6& value) {
    const int64_t v = AmountValue(value) * 10;
    if (v > kMaxAmount40 || v < kMinAmount40)
        return 0;
    SetAmountValue(value, v);
    return 1;
}

int AddToAmount48(DecimalCell& value, int32_t n) {
    const int64_t v = AmountValue(value) + n;
    if (v > kMaxAmount48 || v < kMinAmount48)
        return 0;
    SetAmountValue(value, v);
    return 1;
}
int AddToAmount40(int6& value, int32_t n) {
    const int64_t v = AmountValue(value) + n;
    if (v > kMaxAmount40 || v < kMinAmount40)
        return 0;
    SetAmountValue(value, v);
    return 1;
}

DecimalCell NegatedDecimalCell(const DecimalCell& value) {
    DecimalCell copy = value;
    NegateAmount48(copy);
    return copy;
}
int6 NegatedInt6(const int6& value) {
    int6 copy = value;
    NegateAmount40(copy);
    return copy;
}

int AppendDecimalDigit(char digit, DecimalCell& value) {
    const int64_t v = AmountValue(value);
    if (v > (kMaxAmount48 - (digit - '0')) / 10)
        return 0;
    SetAmountValue(value, v * 10 + (digit - '0'));
    return 1;
}

void ClearDecimalCell(DecimalCell& cell) {
    cell = DecimalCell{};
}
void CopyDecimalValue(DecimalCell& to, const DecimalCell& from) {
    std::copy(from.bytes, from.bytes + 6, to.bytes);
}
void CopyDecimalCell(DecimalCell& to, const DecimalCell& from) {
    to = from;
}

int FormatCents(std::string& out, int options, int width, char fill, const DecimalCell& value) {
    return FormatAmount(out, options, width, fill, AmountValue(value), true);
}

int FormatWhole(std::string& out, int options, int width, char fill, const int6& value) {
    return FormatAmount(out, options, width, fill, AmountValue(value), false);
}

const char* ParseAmountSign(const char* text, int options, bool& negative, bool& inBrackets) {
    const char* p = text;
    negative = false;
    inBrackets = false;
    while (IsBlank(*p))
        ++p;
    if (*p == '-') {
        negative = true;
        ++p;
    } else if (*p == '+') {
        ++p;
    } else if (*p == '(') {
        if (!(options & kParseBrackets))
            return nullptr;
        negative = true;
        inBrackets = true;
        ++p;
    }
    while (IsBlank(*p))
        ++p;
    return p;
}

int ParseCents(const char* text, int options, DecimalCell& out) {
    const bool wholeUnits = (options & kParseWholeUnits) != 0;
    bool negative = false;
    bool inBrackets = false;
    const char* p = ParseAmountSign(text, options, negative, inBrackets);
    if (!p)
        return kParseSyntax;

    DecimalCell value;
    auto endsPart = [&](char c) { return c == '\0' || IsBlank(c) || (inBrackets && c == ')'); };
    // Integer part, in whole units.
    for (;; ++p) {
        if (IsDigit(*p)) {
            if (!AppendDecimalDigit(*p, value))
                return kParseOverflow;
        } else if (*p == ',') {
            continue;
        } else if (*p == '.' || endsPart(*p)) {
            break;
        } else {
            return kParseSyntax;
        }
    }
    if (*p == '.') {
        ++p;
        int kept = 0;
        for (int index = 0; !endsPart(*p); ++p, ++index) {
            if (!IsDigit(*p))
                return kParseSyntax;
            if (wholeUnits) {
                if (index == 0 && *p >= '5' && !AddToAmount48(value, 1))
                    return kParseOverflow;
            } else if (index < 2) {
                if (!AppendDecimalDigit(*p, value))
                    return kParseOverflow;
                ++kept;
            } else if (index == 2 && *p >= '5') {
                if (!AddToAmount48(value, 1))
                    return kParseOverflow;
            }
        }
        // With whole units the value is still in units; otherwise fill the missing decimals.
        const int missing = wholeUnits ? 2 : 2 - kept;
        for (int i = 0; i < missing; ++i) {
            if (!MultiplyAmount48By10(value))
                return kParseOverflow;
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            if (!MultiplyAmount48By10(value))
                return kParseOverflow;
        }
    }
    if (inBrackets) {
        while (IsBlank(*p))
            ++p;
        if (*p != ')')
            return kParseSyntax;
    }
    if (negative)
        NegateAmount48(value);
    CopyDecimalValue(out, value);
    return kParseOk;
}

}  // namespace engine
