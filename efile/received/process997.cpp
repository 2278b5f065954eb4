// X12 997 interchanges acknowledging the X12 batches this program sent.
//
// Segments (efile/x12/x12reader.h):
//   ISA  NOISA = ISA13; risa.dbf {NORECEIVED = Reception_Number, NOISA}
//   GS   NOGS = GS06; rgs.dbf {NOISA, NOGS, ACKGEN 0, ACKSENT 0, ACKANSWER 0}
//   ST   NOST = ST02; rst.dbf {NOGS, NOST, ACK 0, ACKANSWER 0}
//   AK1  the acknowledged group (AK102); the return list restarts
//   AK2  the acknowledged transaction set (AK202) starts the next entry
//   AK5  that entry's accepted flag: AK501 is "A"
//   AK9  the group's result AK901: its tst.dbf rows that the list holds get ACK 1 and
//        ACKANSWER per entry; its tgs.dbf row ACKREC 1 and ACKANSWER (result "A"); the
//        transmission's STATUS 1 for "A", else 99, and then a Federal X12 batch's documents
//        are rejected (5)
//   other segments are passed over; the end of the file (or a line beginning with the
//   character 26) ends it.
// Stored as R<NOTRANSMIT>.997 with the NOTRANSMIT of the last acknowledged group.
//
// The whole file is read and its structure checked before any table is changed (Is997Whole): a
// 997 cut short (an envelope left open), one that acknowledges no group (no AK9), an AK1
// outside a set, an AK2, AK5 or AK9 outside an acknowledgment (AK9 before AK1), or a number
// element that does not read, is damaged: stored as unknown and reported with message 23 and
// its stored name (StoreDamagedFile), the tables as they were.

#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/docstatus.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/tables/tables.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

class Reader997 {
public:
    explicit Reader997(ProcessTables& tables) : tables_(tables) {}

    // 1 when every segment was applied and at least one group acknowledged.
    int Run(const std::vector<std::string>& segments);
    const Transmission& last() const { return last_; }

private:
    int Segment(std::string_view seg);
    int EndOfGroup(std::string_view seg);

    ProcessTables& tables_;
    int32_t reception_ = static_cast<int32_t>(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER));
    int32_t noisa_ = 0;
    int32_t nogs_ = 0;
    bool inAck_ = false;  // after an AK1
    int32_t ackGroup_ = 0;
    AckReturnList returns_;
    bool acknowledged_ = false;
    Transmission last_;
};

int Reader997::EndOfGroup(std::string_view seg) {
    std::string_view result;
    if (!inAck_ || !SegmentElement(seg, 1, result))
        return 0;
    const bool accepted = result == "A";
    Transmission t;
    if (!MarkGroupReturns(tables_[TABLE_TST], ackGroup_, returns_, false) ||
        !FindGroupTransmission(tables_, ackGroup_, t) ||
        !MarkGroupAcknowledged(tables_, ackGroup_, accepted ? 1 : 0, false) ||
        !WriteTransmissionStatus(tables_, t, accepted ? TRANSMIT_TAKEN : TRANSMIT_NOT_SENT))
        return 0;
    if (!accepted && t.kind == FILE_FEDERAL_X12)
        SetBatchDocumentsStatus(t.batchName.c_str(), DOC_STATUS_REJECTED);
    last_ = t;
    acknowledged_ = true;
    inAck_ = false;
    return 1;
}

int Reader997::Segment(std::string_view seg) {
    const std::string_view id = SegmentId(seg);
    if (id == "ISA") {
        return SegmentNumber(seg, 13, noisa_) &&
               AppendRow(tables_, TABLE_RISA,
                         {{FIELD_NORECEIVED, reception_}, {FIELD_NOISA, noisa_}});
    }
    if (id == "GS") {
        return SegmentNumber(seg, 6, nogs_) && AppendRow(tables_, TABLE_RGS,
                                                         {{FIELD_NOISA, noisa_},
                                                          {FIELD_NOGS, nogs_},
                                                          {FIELD_ACKGEN, 0},
                                                          {FIELD_ACKSENT, 0},
                                                          {FIELD_ACKANSWER, 0}});
    }
    if (id == "ST") {
        int32_t nost = 0;
        return SegmentNumber(seg, 2, nost) &&
               AppendRow(
                   tables_, TABLE_RST,
                   {{FIELD_NOGS, nogs_}, {FIELD_NOST, nost}, {FIELD_ACK, 0}, {FIELD_ACKANSWER, 0}});
    }
    if (id == "AK1") {
        returns_.clear();
        inAck_ = SegmentNumber(seg, 2, ackGroup_);
        return inAck_ ? 1 : 0;
    }
    if (id == "AK2") {
        AckReturn r;
        if (!inAck_ || !SegmentNumber(seg, 2, r.nost))
            return 0;
        returns_.push_back(r);
        return 1;
    }
    if (id == "AK5") {
        std::string_view code;
        if (!inAck_ || returns_.empty() || !SegmentElement(seg, 1, code))
            return 0;
        returns_.back().accepted = code == "A" ? 1 : 0;
        return 1;
    }
    if (id == "AK9")
        return EndOfGroup(seg);
    return 1;  // AK3, AK4, SE, GE, IEA and others
}

int Reader997::Run(const std::vector<std::string>& segments) {
    for (const std::string& seg : segments) {
        if (!Segment(seg))
            return 0;
    }
    return acknowledged_ ? 1 : 0;
}

// The structure of a whole 997, checked before anything is changed: the envelopes nest and
// close (ISA ... IEA around GS ... GE around ST ... SE), AK1 opens an acknowledgment inside a
// set, AK2, AK5 and AK9 stand inside it, AK9 closes it, every number read is digits, and at
// least one group is acknowledged.
bool Is997Whole(const std::vector<std::string>& segments) {
    bool inInterchange = false, inGroup = false, inSet = false, inAck = false;
    bool acknowledges = false;
    int32_t n = 0;
    std::string_view e;
    for (const std::string& seg : segments) {
        const std::string_view id = SegmentId(seg);
        bool ok = true;
        if (id == "ISA") {
            ok = !inInterchange && SegmentNumber(seg, 13, n);
            inInterchange = true;
        } else if (id == "GS") {
            ok = inInterchange && !inGroup && SegmentNumber(seg, 6, n);
            inGroup = true;
        } else if (id == "ST") {
            ok = inGroup && !inSet && SegmentNumber(seg, 2, n);
            inSet = true;
        } else if (id == "AK1") {
            ok = inSet && !inAck && SegmentNumber(seg, 2, n);
            inAck = true;
        } else if (id == "AK2") {
            ok = inAck && SegmentNumber(seg, 2, n);
        } else if (id == "AK5") {
            ok = inAck && SegmentElement(seg, 1, e);
        } else if (id == "AK9") {
            ok = inAck && SegmentElement(seg, 1, e);
            inAck = false;
            acknowledges = true;
        } else if (id == "SE") {
            ok = inSet && !inAck;
            inSet = false;
        } else if (id == "GE") {
            ok = inGroup && !inSet;
            inGroup = false;
        } else if (id == "IEA") {
            ok = inInterchange && !inGroup;
            inInterchange = false;
        }
        if (!ok)
            return false;
    }
    return !inInterchange && acknowledges;
}

}  // namespace

int Process997File(const char* path) {
    std::vector<std::string> segments;
    if (!ReadWholeX12File(path, segments, Is997Whole))
        return 0;
    ProcessTables tables;
    if (!tables.Open(
            {TABLE_RGS, TABLE_RISA, TABLE_RST, TABLE_TGS, TABLE_TISA, TABLE_TST, TABLE_TRANSMIT})) {
        StoreUnknownFile(path);
        return 0;
    }
    Reader997 reader(tables);
    const int read = reader.Run(segments);
    if (!tables.Close() || !read) {
        StoreUnknownFile(path);
        return 0;
    }
    const Transmission& t = reader.last();
    return StoreReceivedFile(path, FILE_X12_997, static_cast<uint32_t>(t.notransmit), t.notransmit);
}
