// The stored value form: one KFlagType inside a client document.
//
//   type     1 byte, plain: 0 to 3
//   payload  string: 1 length byte n (plain, at most 254), then n scrambled character bytes
//            real:   4 scrambled bytes of the whole part (signed 32-bit, little-endian), then
//                    1 scrambled byte of hundredths (signed 8-bit, -100 to 100)
//            long:   4 scrambled bytes (signed 32-bit, little-endian)
//            type 0: nothing
//   flags    1 byte, plain; absent for type 0
//
// Each payload byte passes through ScrambleByte (kscramble.h) on its own. In Sendora a string
// is converted from the Windows to the DOS character set before it is scrambled, and back
// after it is unscrambled; Tessaro converts nothing.
//
// Writing a real v: whole = trunc(v), f = v - whole, f +/- 0.005 by its sign, hundredths =
// trunc(f * 100) (so 5.996 is stored as 5 and 100). A real whose whole part does not fit in
// 32 bits, or that is not a number, is refused: the stream is set bad and nothing is written.
// Strings longer than 254 characters are a caller error (WriteString).
//
// Reading into an element: when the stored type equals the element's, the flags are cleared,
// the payload is read into the element (a real through KReal::SetRounded of whole +
// hundredths / 100) and then the stored flags byte is taken; a locked element is therefore
// overwritten. A value of another type is read whole and dropped (the element keeps its value
// and flags). A stored type 0 reads nothing more. A type byte above 3 cannot be skipped (its
// length is unknown): the stream is set bad. Reads report through the stream's bits.
#pragma once

#include <cstdint>

#include "kernel/kflagtype.h"
#include "kernel/kvios.h"

KVios& operator<<(KVios& stream, const KFlagType& value);
KVios& operator>>(KVios& stream, KFlagType& value);

// Reads one stored value whole and drops it, as reading it into an element of another type
// does; *pType gets its type byte (0 when none could be read).
KVios& SkipStoredValue(KVios& stream, uint8_t* pType);

// The same over bytes in memory, the stored value starting at p and the bytes ending at end
// (documents are read from memory a value at a time): the byte after the value, or null when
// the bytes end inside it or its type byte is above 3 (what sets a stream bad or at its end).
const uint8_t* ReadStoredValue(const uint8_t* p, const uint8_t* end, KFlagType& value);
const uint8_t* SkipStoredValue(const uint8_t* p, const uint8_t* end, uint8_t* pType);
