#include "engine/datevalue.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/edition.h"

namespace engine {
namespace {

int gDefaultYear = kStartDefaultYear;

constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kMonthLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Placeholder string ids of masks 0 to 11.
constexpr int kPlaceholders[12] = {12048, 12049, 12050, 12051, 12052, 12053,
                                   12049, 12054, 12055, 12049, 12052, 12059};

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the fields of a cleaned text as sscanf would: each a number of at most `width`
// digits; the first field that finds no digit ends the reading.
class FieldReader {
public:
    explicit FieldReader(const char* text) : mAt(text) {}
    // A number, or false (and nothing more is read) when none stands here.
    bool Number(int width, int& out) {
        if (mStopped || !IsDigit(*mAt)) {
            mStopped = true;
            return false;
        }
        int v = 0;
        for (int i = 0; i < width && IsDigit(*mAt); ++i)
            v = v * 10 + (*mAt++ - '0');
        out = v;
        return true;
    }
    // Up to three characters of a month name.
    bool Name(char out[4]) {
        if (mStopped || *mAt == '\0') {
            mStopped = true;
            return false;
        }
        int i = 0;
        for (; i < 3 && *mAt; ++i)
            out[i] = *mAt++;
        out[i] = '\0';
        return true;
    }

private:
    const char* mAt;
    bool mStopped = false;
};

}  // namespace

void SetDefaultYear(int yy) {
    gDefaultYear = yy;
}

int GetDefaultYear() {
    return gDefaultYear;
}

void CleanDateText(char* text) {
    if (!text)
        return;
    if (IsLetter(text[0])) {
        text[0] = '\0';
        return;
    }
    char* to = text;
    for (const char* from = text; *from; ++from) {
        if (IsLetter(*from) || IsDigit(*from))
            *to++ = *from;
    }
    *to = '\0';
}

int MonthFromName(const char* text) {
    if (!text)
        return -1;
    for (int m = 0; m < 12; ++m) {
        bool same = true;
        for (int i = 0; i < 3 && same; ++i)
            same = std::toupper(static_cast<unsigned char>(text[i])) == kMonthNames[m][i];
        if (same && text[3] == '\0')
            return m + 1;
    }
    return -1;
}

int32_t DateValue::FromYmd(int d, int m, int y) {
    if (d == 0 && m == 0 && y == 0)
        return 0;
    int64_t mm, yy;
    if (m == 1 || m == 2) {
        mm = int64_t{m} + 9;
        yy = int64_t{y} - 1;
    } else {
        mm = int64_t{m} - 3;
        yy = y;
    }
    return static_cast<int32_t>((153 * mm + 2) / 5 + (1461 * yy) / 4 + d - 1);
}

void DateValue::ToYmd(int& outY, int& outM, int& outD) const {
    if (mDayNumber == 0)
        return;
    const int64_t a = 4 * int64_t{mDayNumber} + 3;
    int64_t y = a / 1461;
    const int64_t r = (a % 1461) / 4 + 1;
    int64_t m = (5 * r - 3) / 153;
    const int64_t d = ((5 * r - 3) % 153) / 5 + 1;
    if (m >= 10) {
        m -= 9;
        y += 1;
    } else {
        m += 3;
    }
    outY = static_cast<int>(y);
    outM = static_cast<int>(m);
    outD = static_cast<int>(d);
}

int DateValue::IsValidYmd(int d, int m, int y) {
    if (d == 0 && m == 0 && y == 0)
        return 0;
    if (y >= 1900)
        y -= 1900;
    if (m < 1 || m > 12 || d < 1 || d > kMonthLengths[m - 1] || y < 0)
        return 1;
    return 0;
}

int DateValue::GetYear1900() const {
    int y = 0, m = 0, d = 0;
    ToYmd(y, m, d);
    return y - 1900;
}

int DateValue::GetMonth() const {
    int y = 0, m = 0, d = 0;
    ToYmd(y, m, d);
    return m;
}

int DateValue::GetDay() const {
    int y = 0, m = 0, d = 0;
    ToYmd(y, m, d);
    return d;
}

int32_t DateValue::Parse(const char* text, int mask) {
    char work[kDateWorkSize];
    std::snprintf(work, sizeof work, "%s", text ? text : "");
    CleanDateText(work);
    int d = 0, m = 0, y = 0;
    if (work[0] == '\0') {
        mDayNumber = 0;
        return 0;
    }
    FieldReader in(work);
    auto yy = [&] {
        if (in.Number(2, y))
            y += 1900;
    };
    switch (mask) {
        case 0:
        case 9:
            in.Number(2, d), in.Number(2, m), yy();
            break;
        case 1:
        case 6:
            in.Number(2, d), in.Number(2, m), in.Number(4, y);
            break;
        case 2:
            in.Number(2, d), in.Number(2, m);
            y = gDefaultYear + 1900;
            break;
        case 3:
            in.Number(4, y), in.Number(2, m), in.Number(2, d);
            break;
        case 4:
        case 10:
            in.Number(2, m), in.Number(2, d);
            y = gDefaultYear + 1900;
            break;
        case 5:
            yy(), in.Number(2, m), in.Number(2, d);
            break;
        case 8: {
            char name[4] = {};
            in.Number(2, d);
            if (in.Name(name))
                m = MonthFromName(name);
            yy();
            break;
        }
        case 11:
            d = 1;
            in.Number(2, m), yy();
            break;
        case 20:
            in.Number(2, m), in.Number(2, d), yy();
            break;
        case 99:
            in.Number(4, y), in.Number(2, d), in.Number(2, m);
            break;
        default:
            // No reading form: no date, and not a valid one.
            mValid = 0;
            mDayNumber = 0;
            return 0;
    }
    if (IsValidYmd(d, m, y))
        mValid = 0;
    mDayNumber = FromYmd(d, m, y);
    return mDayNumber;
}

void DateValue::Format(std::string& out, int mask, int blank) const {
    out.clear();
    int y = 0, m = 0, d = 0;
    ToYmd(y, m, d);
    if (mDayNumber == 0 || IsValidYmd(d, m, y)) {
        if (mask >= 0 && mask < 12) {
            EngineString placeholder;
            GetStringResource(kPlaceholders[mask], placeholder);
            out = placeholder.str();
            if (blank)
                out.assign(out.size(), ' ');
        }
        return;
    }
    char text[48] = {};
    const int yy = y - 1900;
    switch (mask) {
        case 0:
        case 9:
            std::snprintf(text, sizeof text, "%02d-%02d-%02d", d, m, yy);
            break;
        case 1:
        case 6:
            std::snprintf(text, sizeof text, "%02d-%02d-%04d", d, m, y);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%02d-%02d", d, m);
            break;
        case 3:
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
            break;
        case 4:
        case 10:
            std::snprintf(text, sizeof text, "%02d-%02d", m, d);
            break;
        case 5:
            std::snprintf(text, sizeof text, "%02d-%02d-%02d", yy, m, d);
            break;
        case 8:
            std::snprintf(text, sizeof text, "%02d-%3s-%02d", d, kMonthNames[m - 1], yy);
            break;
        case 11:
            std::snprintf(text, sizeof text, "%02d-%02d", m, yy);
            break;
        case 20:
            std::snprintf(text, sizeof text, "%02d-%02d-%02d", m, d, yy);
            break;
        case 99:
            std::snprintf(text, sizeof text, "%04d%02d%02d", y, d, m);
            break;
        default:  // mask 7 and masks without a writing form: an empty text
            break;
    }
    out = text;
}

}  // namespace engine
