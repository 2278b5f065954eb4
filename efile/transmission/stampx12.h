// What the two X12 stamps share: the check of an interchange's envelope before anything is
// written, and the stamping of its ISA, GS, GE and IEA placeholders.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "efile/x12/x12span.h"
#include "kernel/kclock.h"

struct SendTables;

struct X12Envelope {
    std::vector<X12Span> segments;
    int interchanges = 0;
    int groups = 0;
};

// Checks the structure and the placeholders (stamp.h) of a file's bytes; with answer set, also
// the ST02 and AK102 numbers of a 997 answer. Then checks that ISA_Number and GS_Number, each
// advanced once per interchange or group, stay within nine digits. 1, or 0 after message 30214
// (layout) or 30213 (a number too large) with the path.
int CheckX12Envelope(const char* path, const std::string& bytes, bool answer, X12Envelope& env);

// What a stamp knows while it walks the segments: the file's transmission number and the
// interchange and group numbers taken last, and one reading of the clock.
struct X12StampState {
    uint32_t transmission = 0;
    uint32_t isa = 0;
    uint32_t gs = 0;
    KClockTime now;
};

// One segment of the walk (id, text, its place, the file's bytes): 1, or 0 after a message.
using X12SegmentStep =
    std::function<int(std::string_view id, std::string_view text, const X12Span& seg,
                      std::string& bytes, X12StampState& state)>;

// The frame of both X12 stamps: reads and checks the file (CheckX12Envelope), takes its
// Transmission_Number and books its transmit.dbf row, runs step over every segment, then
// beforeWrite (when given), and writes the bytes back. 1, or 0 after a message; a failure after
// the booking sets the row to STATUS 99.
int RunX12Stamp(const char* path, bool answer, SendTables& tables, const X12SegmentStep& step,
                const std::function<int()>& beforeWrite);

// True for a segment that holds nothing but blanks, line ends or the end-of-file mark.
bool IsEmptySegment(std::string_view text);

// ISA: takes ISA_Number into *isa and stamps elements 9 (date), 10 (time) and 13. 1, or 0 after
// a message.
int StampIsa(std::string& bytes, const X12Span& seg, const KClockTime& now, uint32_t* isa);
// GS: takes GS_Number into *gs and stamps element 6. 1, or 0 after a message.
int StampGs(std::string& bytes, const X12Span& seg, uint32_t* gs);
// GE and IEA: element 2 gets the number (checked before, so it always fits).
void StampControl(std::string& bytes, const X12Span& seg, uint32_t number);
