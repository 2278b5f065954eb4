#include "kernel/kscramble.h"

uint8_t ScrambleByte(uint8_t b) {
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i)
        out |= static_cast<uint8_t>(((b >> kScrambleSource[i]) & 1) << i);
    return out;
}

uint8_t UnscrambleByte(uint8_t b) {
    uint8_t out = 0;
    for (int i = 0; i < 8; ++i)
        out |= static_cast<uint8_t>(((b >> i) & 1) << kScrambleSource[i]);
    return out;
}
