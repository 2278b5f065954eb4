// The programs' clock: today's local date and the local time as seconds since midnight.
//
// Every date and time the programs store (the DATE and TIME of table rows, the dates of
// interchanges, ...) comes from here, never from the C library directly, so that one reading
// gives a date and a time that belong together and tests can fix the clock.
//
// KClockNow() reads the clock once. By default that is the system's local time; after
// KSetClock(&value) every reading answers that value until KSetClock(nullptr) goes back to the
// system clock.
#pragma once

#include <cstdint>

struct KClockTime {
    int year = 1995;      // with its century
    int month = 1;        // 1-12
    int day = 1;          // 1-31
    int32_t seconds = 0;  // hours * 3600 + minutes * 60 + seconds, 0-86399
};

KClockTime KClockNow();

// Fixes the clock to *value (copied); null goes back to the system clock.
void KSetClock(const KClockTime* value);
