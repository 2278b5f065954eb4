#!/usr/bin/python3
"""Writes stored_values.bin: an encoder of the stored value form written apart from the C++ one.

Layout of one value: type byte; payload (string: plain length byte then scrambled characters in
code page 850; real: 4 scrambled bytes of the signed whole part, little-endian, then 1 scrambled
byte of signed hundredths; long: 4 scrambled little-endian bytes; type 0: nothing); flags byte
(absent for type 0). The scramble moves bit SOURCE[i] of the input to bit i of the output.

Run: /usr/bin/python3 make_stored_values.py > stored_values.bin
"""
import math
import struct
import sys

SOURCE = [3, 6, 0, 5, 7, 1, 4, 2]


def scramble(b):
    return sum(((b >> SOURCE[i]) & 1) << i for i in range(8))


def value(kind, v, flags):
    if kind == 0:
        return b"\x00"
    if kind == 1:
        text = v.encode("cp1252").decode("cp1252").encode("cp850")
        return b"\x01" + bytes([len(text)]) + bytes(scramble(c) for c in text) + bytes([flags])
    if kind == 2:
        whole = math.trunc(v)
        f = v - whole
        f += 0.005 if f >= 0 else -0.005
        hundredths = math.trunc(f * 100)
        raw = struct.pack("<i", whole) + struct.pack("<b", hundredths)
        return b"\x02" + bytes(scramble(c) for c in raw) + bytes([flags])
    raw = struct.pack("<i", v)
    return b"\x03" + bytes(scramble(c) for c in raw) + bytes([flags])


# Must match kStoredCases in kstored_test.cpp.
CASES = [
    (1, "Tremblay", 0),
    (1, "Qu\u00e9bec \u00e0 l'\u00e9t\u00e9", 1),
    (1, "", 0x80),
    (2, 1234.56, 0),
    (2, -1.25, 1),
    (2, 5.996, 0),
    (2, -0.004, 0),
    (3, 123456789, 0),
    (3, -2, 0x41),
    (0, None, 0),
]

sys.stdout.buffer.write(b"".join(value(*c) for c in CASES))
