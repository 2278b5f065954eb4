#include "kernel/daynumber.h"

namespace {

bool IsLeapYear(int32_t year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

}  // namespace

int DateIsValid(int32_t day, int32_t month, int32_t year) {
    if (year >= 0 && year <= 99) {
        year += 1900;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1600 || year > 3999) {
        return 0;
    }
    if (day == 31 && (month == 2 || month == 4 || month == 6 || month == 9 || month == 11)) {
        return 0;
    }
    if (month == 2 && (day == 30 || (day == 29 && !IsLeapYear(year)))) {
        return 0;
    }
    return 1;
}

int DateToDayNumber(int32_t* out, int32_t day, int32_t month, int32_t year) {
    if (day == 0 && month == 0 && year == 0) {
        return 1;
    }
    if (!DateIsValid(day, month, year)) {
        return 0;
    }
    if (year <= 99) {
        year += 1900;
    }
    int32_t m = month - 3;
    int32_t y = year;
    if (month < 3) {
        m = month + 9;
        y = year - 1;
    }
    *out = day + (153 * m + 2) / 5 + y * 1461 / 4 - 1;
    return 1;
}

int DayNumberToDate(int32_t n, int32_t* day, int32_t* month, int32_t* year) {
    // Wider arithmetic only keeps numbers far outside any date from overflowing; within
    // the date range the results are those of the 32-bit formula.
    const int64_t q = 4 * static_cast<int64_t>(n) + 3;
    int64_t y = q / 1461;
    const int64_t r = q % 1461;
    const int64_t b = (r / 4) * 5 + 2;
    int64_t m = b / 153;
    const int64_t d = (b % 153) / 5 + 1;
    if (m >= 10) {
        m -= 9;
        y += 1;
    } else {
        m += 3;
    }
    *day = static_cast<int32_t>(d);
    *month = static_cast<int32_t>(m);
    *year = static_cast<int32_t>(y);
    return 1;
}
