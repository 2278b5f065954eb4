// Whether a batch file is whole before it is sent for the first time.
//
// A fixed-record batch (.PRO) is whole when its records follow one another from its first
// byte to its last, each its 4-digit length long and followed by CR LF, and the last is the
// closing record: "0018", type "99" and three counts of four digits, the third the sum of the
// first two. An X12 batch (.EDI) is whole when its last segment (after the CR, LF or the DOS end
// of file character 26 that end it) is the whole interchange trailer: IEA, the number of groups
// and the nine digits (or placeholders '!') of the control number.
//
// A batch cut short (a copy cut off, a disk that filled while it was written) fails the check;
// Transmit leaves it out with message 30255 and sends the rest (efile/transmission/transmit.h).
#pragma once

#include <cstdint>
#include <string_view>

bool FixedBatchIsWhole(std::string_view bytes);
bool X12BatchIsWhole(std::string_view bytes);

// Reads the file and checks it by its kind (the kinds of fixed and X12 batches; any other kind
// passes). A file that cannot be read fails.
bool BatchFileIsWhole(const char* path, uint16_t kind);
