// Dates as day numbers.
//
// A date is stored in documents as a 32-bit day number:
//   n = day + (153 * m + 2) / 5 + y * 1461 / 4 - 1
// where m counts the months from March (January and February are months 10 and 11 of the
// year before) and y is the year that m belongs to. The count has a leap day in every
// fourth year, century years included, so the numbers jump by two across 1 March of 1700,
// 1800, 1900, 2100 ...; stored documents rely on exactly these numbers. Between 1 March
// 1900 and 28 February 2100 a day number is the proleptic Gregorian ordinal + 320
// (1 January 1995 is 728614).
#pragma once

#include <cstdint>

// 1 when the date exists: a year from 0 to 99 counts as 1900 + year; the year lies from
// 1600 to 3999, the month from 1 to 12, the day from 1 to the month's length (29 February
// only in a leap year: divisible by 400, or by 4 and not by 100).
int DateIsValid(int32_t day, int32_t month, int32_t year);

// A valid date gives 1 and its day number in *out. A date whose three parts are all 0
// (no date) gives 1 and leaves *out unchanged; any other invalid date gives 0.
int DateToDayNumber(int32_t* out, int32_t day, int32_t month, int32_t year);

// The date of a day number (the inverse of DateToDayNumber over its range). Always 1.
int DayNumberToDate(int32_t n, int32_t* day, int32_t* month, int32_t* year);
