#include "kernel/kclock.h"

#include <ctime>
#include <optional>

namespace {

std::optional<KClockTime>& FixedClock() {
    static std::optional<KClockTime> fixed;
    return fixed;
}

}  // namespace

KClockTime KClockNow() {
    if (FixedClock())
        return *FixedClock();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    KClockTime t;
    t.year = 1900 + local.tm_year;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    // A leap second counts as the last second of its minute.
    const int sec = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.seconds = local.tm_hour * 3600 + local.tm_min * 60 + sec;
    return t;
}

void KSetClock(const KClockTime* value) {
    if (value)
        FixedClock() = *value;
    else
        FixedClock().reset();
}
