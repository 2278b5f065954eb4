// The date and time values of the e-filing files and tables, read through the program's
// clock (kernel/kclock.h).
//
// GetToday: the local date, the year with its century, month 1-12, day 1-31.
// GetSecondsSinceMidnight: hours * 3600 + minutes * 60 + seconds; the TIME of every table row.
// PutRowDateTime(row, now): puts the DATE (field::Date8) and the TIME (now.seconds) of a
//     bookkeeping table's current row from one reading of the clock; 1, or 0 when a put fails.
#pragma once

#include <cstdint>

#include "efile/tables/dbftable.h"
#include "kernel/kclock.h"

void GetToday(int* year, int* month, int* day);
int32_t GetSecondsSinceMidnight();
[[nodiscard]] int PutRowDateTime(DbfTable& row, const KClockTime& now);
