/*
 * Reads the program's clock for dates and times and stamps table rows with them.
 */
#include "efile/core/efiletime.h"

#include "efile/core/fieldfmt.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"

void GetToday(int* year, int* month, int* day) {
    const KClockTime now = KClockNow();
    *year = now.year;
    *month = now.month;
    *day = now.day;
}

int32_t GetSecondsSinceMidnight() {
    return KClockNow().seconds;
}

// DATE is put first; when that fails, TIME is not tried.
int PutRowDateTime(DbfTable& row, const KClockTime& now) {
    return row.PutString(FIELD_DATE, field::Date8(now.year, now.month, now.day)) &&
           row.PutLong(FIELD_TIME, now.seconds);
}
