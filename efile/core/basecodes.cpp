/*
 * Turns numbers into fixed-width codes by looking up each digit in an alphabet, after a shared
 * range check that keeps every index inside its table.
 */
#include "efile/core/basecodes.h"

#include "efile/core/efilemsg.h"
#include "kernel/kreport.h"

namespace {

constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kBase32[] = "0123456789ABCDEFGHJKMNPRSTUVWXYZ";

bool InRange(int64_t value, int64_t max) {
    if (value >= 0 && value <= max)
        return true;
    KReportError(MSG_CODE_OUT_OF_RANGE, {value, max});
    return false;
}

}  // namespace

int EncodeBase36(int64_t value, char* out) {
    if (!InRange(value, BASE36_MAX_VALUE))
        return 0;
    // Value 1371 gives "123": 1371 / 1296 = 1, 75 / 36 = 2, 75 % 36 = 3.
    out[0] = kBase36[value / 1296];
    out[1] = kBase36[(value % 1296) / 36];
    out[2] = kBase36[value % 36];
    return 1;
}

int EncodeBase32(int64_t value, char* out) {
    if (!InRange(value, BASE32_MAX_VALUE))
        return 0;
    // The shift falls from 25 to 0; value 33 becomes "000011".
    for (int i = 0; i < 6; ++i)
        out[i] = kBase32[(value >> (5 * (5 - i))) & 31];
    out[6] = '\0';
    return 1;
}
