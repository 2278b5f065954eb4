#include "kernel/editmask.h"

#include <cstring>

#include "kernel/kappoptions.h"
#include "platform/charset/asciicase.h"

namespace {

bool UseFrench() {
    return KAppOptions::UseFrench(TheAppOptions()) != 0;
}

// The C locale's classes, on the byte's unsigned value.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsLetter(char c) {
    return IsUpper(c) || IsLower(c);
}

}  // namespace

void KMaskEdit::Clear() {
    szMask[0] = '\0';
    szDisplay[0] = '\0';
    mMaskLen = 0;
    std::memset(mbCoded, 0, sizeof mbCoded);
}

bool KMaskEdit::IsMaskChar(char c) {
    return c != '\0' && std::strchr("ymdZYXUNLA980$", c);
}

void KMaskEdit::SetPattern(const char* pattern) {
    int n = 0;
    for (const char* p = pattern; p && *p && n < kMaxMaskText; ++p) {
        bool coded = true;
        if (*p == '/') {
            ++p;
            if (*p == '\0') {
                break;
            }
            coded = false;
        }
        szMask[n] = *p;
        mbCoded[n] = coded && IsMaskChar(*p);
        ++n;
    }
    szMask[n] = '\0';
    mMaskLen = n;
}

void KMaskEdit::ShowBlank() {
    for (int i = 0; i < mMaskLen; ++i) {
        szDisplay[i] = PlaceholderAt(i);
    }
    szDisplay[mMaskLen] = '\0';
}

void KMaskEdit::SetDisplay(const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > static_cast<size_t>(kMaxMaskText)) {
        n = kMaxMaskText;
    }
    if (n) {
        std::memcpy(szDisplay, text, n);
    }
    szDisplay[n] = '\0';
}

char KMaskEdit::Placeholder(char maskChar, bool coded) {
    if (!coded) {
        return maskChar;
    }
    switch (maskChar) {
        case 'y':
            return UseFrench() ? 'a' : 'y';
        case 'm':
            return 'm';
        case 'd':
            return UseFrench() ? 'j' : 'd';
        case '0':
            return '0';
        case '$':
            return '.';
        default:
            return ' ';
    }
}

int KMaskEdit::IsValidChar(char* c, char maskChar, bool coded) {
    const char ch = *c;
    if (!coded) {
        return ch == maskChar;
    }
    switch (maskChar) {
        case 'y':
            return IsDigit(ch) || ch == 'a' || ch == 'y';
        case 'm':
            return IsDigit(ch) || ch == 'm';
        case 'd':
            return IsDigit(ch) || ch == 'j' || ch == 'd';
        case 'Z': {
            const unsigned char u = static_cast<unsigned char>(ch);
            return u >= ' ' && u != 127;
        }
        case 'Y':
            if (ch == 'y' || ch == 'o' || ch == 'n') {
                *c = charset::UpperAscii(ch);
                return 1;
            }
            return ch == 'Y' || ch == 'O' || ch == 'N';
        case 'X':
            if (IsLetter(ch)) {
                *c = 'X';
                return 1;
            }
            return ch == ' ';
        case 'U':
            if (IsLetter(ch)) {
                *c = charset::UpperAscii(ch);
                return 1;
            }
            return ch == ' ';
        case 'N':
            return IsDigit(ch) || IsLetter(ch) || ch == ' ';
        case 'L':
            if (IsLetter(ch)) {
                *c = charset::LowerAscii(ch);
                return 1;
            }
            return ch == ' ';
        case 'A':
            return IsLetter(ch) || ch == ' ';
        case '9':
            return IsDigit(ch) || ch == ' ';
        case '8':
            return IsDigit(ch) || ch == ' ' || ch == '-';
        case '0':
            return IsDigit(ch);
        case '$':
            return ch == '.';
        default:
            return ch == maskChar;
    }
}

int KMaskEdit::NextDecimalPoint(int from) const {
    for (int i = from; i < mMaskLen; ++i) {
        if (mbCoded[i] && szMask[i] == '$') {
            return i;
        }
    }
    return -1;
}

int KMaskEdit::Insert(const char* typed, uint16_t* selStart, uint16_t* selEnd, uint16_t* count) {
    const int dispLen = static_cast<int>(std::strlen(szDisplay));
    const int start = *selStart == kMaskSelEnd ? dispLen : *selStart;
    int end = *selEnd == kMaskSelEnd ? dispLen : *selEnd;
    if (start >= mMaskLen) {
        return 0;
    }
    if (end < start) {
        end = start;
    }

    // 1. The display before the selection, placeholders where the display is shorter.
    char work[kMaxMaskText + 1];
    for (int p = 0; p < start; ++p) {
        work[p] = p < dispLen ? szDisplay[p] : PlaceholderAt(p);
    }

    // 2. The typed characters.
    int i = start;
    const char* t = typed ? typed : "";
    while (*t && i < mMaskLen) {
        const char c = *t;
        if (c == ',' && IsAmountDigit(i)) {
            // A thousands separator: the amount built so far moves one place right.
            std::memmove(work + 1, work, i);
            work[0] = ' ';
            ++i;
            ++t;
            continue;
        }
        if (c == '.' && IsAmountDigit(i)) {
            const int point = NextDecimalPoint(i + 1);
            if (point > 0) {
                // The decimal point: the amount built so far ends just before the '$'.
                const int shift = point - i;
                std::memmove(work + shift, work, i);
                std::memset(work, ' ', shift);
                work[point] = '.';
                i = point + 1;
                ++t;
                continue;
            }
        }
        if (mbCoded[i] && szMask[i] == '$') {
            work[i++] = '.';
            if (c == '.') {
                ++t;
            }
            continue;
        }
        if (!mbCoded[i]) {
            work[i] = szMask[i];
            ++i;
            if (c == szMask[i - 1]) {
                ++t;
            }
            continue;
        }
        char ch = c;
        if (!IsValidChar(&ch, szMask[i], true)) {
            return 0;
        }
        work[i++] = ch;
        ++t;
    }
    const int typedEnd = i;

    // 3. The run of coded positions after the typed text is completed from the old text
    //    that followed the selection, where that text still fits; the rest of the old
    //    display follows unchanged.
    int runEnd = i;
    while (runEnd < mMaskLen && IsRunPos(runEnd)) {
        ++runEnd;
    }
    // Old text is taken only when the selection ends inside this run: whatever a longer
    // selection covered is gone, and the runs after this one keep their places.
    int oldEnd = end;
    while (end <= runEnd && oldEnd < mMaskLen && oldEnd < dispLen && IsRunPos(oldEnd)) {
        ++oldEnd;
    }
    int j = end;
    for (int p = i; p < runEnd; ++p, ++j) {
        char ch = j < oldEnd ? szDisplay[j] : '\0';
        work[p] = (ch && IsValidChar(&ch, szMask[p], true)) ? ch : PlaceholderAt(p);
    }
    const int newLen = dispLen > mMaskLen ? dispLen : mMaskLen;
    for (int p = runEnd; p < newLen; ++p) {
        work[p] = p < dispLen ? szDisplay[p] : PlaceholderAt(p);
    }
    work[newLen] = '\0';

    // 4. The changed range becomes the selection.
    int first = -1;
    int last = -1;
    for (int p = 0; p < newLen; ++p) {
        const char old = p < dispLen ? szDisplay[p] : '\0';
        if (work[p] != old) {
            if (first < 0) {
                first = p;
            }
            last = p;
        }
    }
    if (first < 0) {
        first = typedEnd;
        last = typedEnd - 1;
    }
    *selStart = static_cast<uint16_t>(first);
    *selEnd = static_cast<uint16_t>(last + 1);
    *count = static_cast<uint16_t>(typedEnd - start);
    std::memcpy(szDisplay, work, newLen + 1);
    return 1;
}

int KMaskEdit::Matches(uint16_t* first, uint16_t* last) const {
    int i = 0;
    for (;; ++i) {
        const char d = szDisplay[i];
        if (i >= mMaskLen || d == '\0') {
            if (i >= mMaskLen && d == '\0') {
                return 1;
            }
            break;
        }
        char ch = d;
        if (!IsValidChar(&ch, szMask[i], mbCoded[i])) {
            break;
        }
    }
    *first = static_cast<uint16_t>(i);
    *last = static_cast<uint16_t>(i);
    return 0;
}

void FormatWithMask(char* out, size_t outSize, const char* pattern, const char* typed) {
    if (!out || outSize == 0) {
        return;
    }
    KMaskEdit edit;
    edit.Clear();
    edit.SetPattern(pattern);
    edit.ShowBlank();
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t count = 0;
    edit.Insert(typed, &start, &end, &count);
    const size_t n = std::strlen(edit.Display());
    const size_t m = n < outSize - 1 ? n : outSize - 1;
    std::memcpy(out, edit.Display(), m);
    out[m] = '\0';
}
