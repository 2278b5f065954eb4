// The date and time values of the e-filing files and tables, read through the program's
// clock (kernel/kclock.h).
//
// GetToday: the local date, the year with its century, month 1-12, day 1-31.
// GetSecondsSinceMidnight: hours * 3600 + minutes * 60 + seconds; the TIME of every table row.
#pragma once

#include <cstdint>

void GetToday(int* year, int* month, int* day);
int32_t GetSecondsSinceMidnight();
