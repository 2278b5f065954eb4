// The 997 answer of one received 151 file, written as the 151 is read.
//
// The reader of the 151 calls one entry point per received segment; each writes the answer's
// segments (efile/x12/ack997.h) in this order:
//
//   received          answer written
//   each ISA          ISA (own id = the received ISA08, partner id = the received ISA06)
//   each GS           GS (own application = the received GS03, partner = the received GS02)
//   first ST of a GS  ST (set control 0001), AK1 (the group number as booked)
//   each ST           AK2 (the set number as booked), AK5 (accepted)
//   each GE           AK9 (the number of sets read, three times), SE, GE (1 set)
//   each IEA          IEA (the number of groups answered)
//
// One answer transaction set covers one received group. A group that held no transaction set
// still gets a valid set: at its GE the ST and the AK1 are written first, then AK9 with the
// counts 0 and SE, so the answer never holds an AK9 outside a transaction set.
//
// The received segments must come in their nesting order (GS inside an ISA, ST inside a GS, GE
// and IEA closing what is open). A segment out of that order, an id holding a separator, or a
// number the answer cannot carry is refused with message 30210 (the answer's name) and 0; the
// caller then stops, stores the 151 as unknown and deletes the answer. Every entry point
// answers 1, or 0 after its message (25 for a failed write, 30000 for a bad Transmission_Type).
//
// Complete() tells whether every ISA and GS received so far was closed, that is whether the
// answer is a whole interchange that may be kept.
#pragma once

#include <cstdint>

class KFile;

class Ack997Answer {
public:
    // The answer's stream, open for writing; not owned.
    explicit Ack997Answer(KFile& file) : file_(file) {}

    int OnISA(const char* senderId, const char* receiverId);
    int OnGS(const char* senderApp, const char* receiverApp, int32_t groupControl);
    int OnST(int32_t setControl);
    int OnGE();
    int OnIEA();

    bool Complete() const { return !inInterchange_ && !inGroup_; }
    // Sets read in the current group, groups answered in the current interchange.
    int32_t SetsInGroup() const { return sets_; }
    int32_t GroupsInInterchange() const { return groups_; }

private:
    int Refuse();
    // ST and AK1 of the group's answer set.
    int BeginSet();

    KFile& file_;
    bool inInterchange_ = false;
    bool inGroup_ = false;
    int32_t groupControl_ = 0;
    int32_t sets_ = 0;
    int32_t groups_ = 0;
    uint16_t segments_ = 0;
};
