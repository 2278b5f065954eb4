#include "kernel/sinnumber.h"

int SinIsValid(const int32_t* sin) {
    int32_t n = *sin;
    if (n < 100000000 || n > 999999999) {
        return n == 0;
    }
    int sum = 0;
    for (int i = 0; i < 9; ++i, n /= 10) {
        int digit = n % 10;
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9) {
                digit -= 9;
            }
        }
        sum += digit;
    }
    return sum % 10 == 0;
}
