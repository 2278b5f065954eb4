#include "efile/core/efiletime.h"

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
