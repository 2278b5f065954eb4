#!/usr/bin/python3
"""Independent lister of QZMRES resource files, written from the format alone.

Prints "type id size" per directory entry, as `rescomp --list` does.
Layout: "QZMRES", 26 bytes, u32 directory offset at 32; there u16 n and n entries of
u16 type, u16 id, u32 offset, u32 size (little-endian).
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:6] != b"QZMRES":
    sys.exit("no magic")
(diroff,) = struct.unpack_from("<I", data, 32)
(n,) = struct.unpack_from("<H", data, diroff)
for i in range(n):
    t, ident, off, size = struct.unpack_from("<HHII", data, diroff + 2 + 12 * i)
    if off + size > len(data):
        sys.exit("record outside the file")
    print(t, ident, size)
