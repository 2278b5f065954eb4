#include "engine/wholenumber.h"

#include <algorithm>

namespace engine {

void ClearWhole(int6& value) {
    value = int6{};
}

void CopyWhole(int6& to, const int6& from) {
    std::copy(from.bytes, from.bytes + 5, to.bytes);
}

void CopyWholeAndFlags(int6& to, const int6& from) {
    to = from;
}

int AppendWholeDigit(char digit, int6& value) {
    const int64_t v = AmountValue(value);
    if (v > (kMaxAmount40 - (digit - '0')) / 10)
        return 0;
    SetAmountValue(value, v * 10 + (digit - '0'));
    return 1;
}

int ParseWhole(const char* text, int option, int6& out) {
    int6 value;
    bool negative = false;
    bool inBrackets = false;
    const char* p = ParseAmountSign(text, option, negative, inBrackets);
    if (!p)
        return kParseSyntax;
    for (;; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (!AppendWholeDigit(*p, value))
                return kParseOverflow;
        } else if (*p == ',') {
            continue;
        } else if (*p == '\0' || *p == ' ' || *p == '.' || (inBrackets && *p == ')')) {
            break;
        } else {
            return kParseSyntax;
        }
    }
    if (inBrackets) {
        // Decimals are not read into the value, but "(12.5)" still closes after them.
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        while (*p == ' ')
            ++p;
        if (*p != ')')
            return kParseSyntax;
    }
    if (negative)
        NegateAmount40(value);
    out = value;
    return kParseOk;
}

}  // namespace engine
