// X12 151 interchanges: the network's acknowledgment of the returns of X12 batches, each
// answered with a 997.
//
// The answer F<Batch_Number>.997 is created in the Batch directory when the 151 is opened and
// written as the 151 is read (efile/x12/ack997answer.h). Segments, tested in this order:
//   ISA  NOISA = ISA13; a sender id (ISA06) that does not begin with "REVCAN" adds 100000000
//        to NOISA and to every NOGS of the interchange; risa.dbf {NORECEIVED =
//        Reception_Number, NOISA}; the answer's ISA.
//   GS   NOGS = GS06 (with the offset); rgs.dbf {NOISA, NOGS, ACKGEN 1, ACKSENT 0,
//        ACKANSWER 1}; the answer's GS; the group's status (2, accepted) and return list
//        restart.
//   ST   NOST = ST02; rst.dbf {NOGS, NOST, ACK 1, ACKANSWER 1}; the answer's AK2 and AK5 (ST
//        and AK1 first for the group's first set); a new return (accepted, NOST 0) starts.
//   BTA  "RD" rejects the current return and the group (status 3); anything else accepts the
//        return.
//   BTI, PBI  passed over.
//   REF  TN, BT, FN, DD, ZZ passed over; 43 the current return's NOST; X7 the acknowledged
//        group (our GS06); FI the acknowledged interchange (our ISA13); another qualifier
//        stops the processing.
//   SE   the current return ends.
//   GE   the answer's AK9, SE and GE; then, when the group named one (REF X7), the
//        acknowledged group: tgs.dbf ACKREC 1 and
//        ACKANSWER (1 with status 2); tisa.dbf by the FI interchange (without FI, by the
//        group's NOISA in tgs.dbf) -> transmit.dbf STATUS = the group's status; the documents
//        of the group's undeleted batch.dbf rows whose NOST is listed get 4 (accepted) or 5
//        (rejected): both the Federal and the Quebec byte for a Federal X12 batch, the Quebec
//        byte for a Quebec X12 batch; the group's undeleted tst.dbf rows that are listed get
//        ACK 1 and ACKANSWER.
//   IE.. (IEA)  the answer's IEA.
//   the end of the file, or a line beginning with the character 26: finish.
//   anything else stops the processing.
// Finish, by the kind of the last acknowledged batch: for a Federal or Send X12 batch (0, 3) the
// answer gets a batch.dbf row {BATCH_NAME, NOGS 0, NOGSL 0, NOST 0, DATE, TIME, CRYPTED 0} and
// Batch_Number advances; for a Quebec batch (2) the answer is deleted (no 997 is sent for it);
// for another kind the answer is kept without a row, and Batch_Number advances too, so that
// the next answer never replaces it. The 151 is stored as R<NOTRANSMIT>.151 (the last
// acknowledged group's transmission).
//
// The whole file is read and its structure checked before any table is changed or any answer
// written (Is151Whole): a 151 cut short (an interchange, group or set left open), one that
// acknowledges no group (no REF X7), a BTA or REF outside a set, an unexpected segment or REF
// qualifier, or a number that does not read (empty, negative, not digits) is damaged: stored
// as unknown and reported with message 23 and its stored name (StoreDamagedFile), the tables
// as they were. The answer is written under a work name as the 151 is applied
// (MakeNamedFile, efile/core/namedfile.h) and takes its name only when every table was written
// back, so no half-written 997 waits to be sent; a 151 whose applying fails (a failed lookup or
// write, the answer refused or not written) is stored as unknown without an answer, the tables
// keeping what was written before the failure.

#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/docstatus.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/efiletime.h"
#include "efile/core/filekind.h"
#include "efile/core/namedfile.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/tables/tables.h"
#include "efile/x12/ack997answer.h"
#include "efile/x12/x12reader.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/ktrim.h"
#include "main/docheader.h"
#include "platform/dos/dospath.h"

namespace {

// Added to the interchange and group numbers of a sender other than the tax authority.
constexpr int32_t kOtherSenderOffset = 100000000;
constexpr std::string_view kTaxAuthority = "REVCAN";

struct Return151 {
    int32_t nost = 0;
    int accepted = 1;
};

class Reader151 {
public:
    Reader151(ProcessTables& tables, Ack997Answer& answer) : tables_(tables), answer_(answer) {}

    // 1 when every segment was applied, the answer is complete and a group was acknowledged.
    int Run(const std::vector<std::string>& segments);
    bool acknowledged() const { return acknowledged_; }
    const Transmission& last() const { return last_; }

private:
    int Segment(std::string_view seg);
    int Interchange(std::string_view seg);
    int Group(std::string_view seg);
    int Set(std::string_view seg);
    int Reference(std::string_view seg);
    int EndOfGroup();
    int SetDocuments(const Transmission& t);

    ProcessTables& tables_;
    Ack997Answer& answer_;
    int32_t reception_ = static_cast<int32_t>(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER));
    int32_t offset_ = 0;
    int32_t noisa_ = 0;
    int32_t nogs_ = 0;
    int32_t status_ = TRANSMIT_ACCEPTED;
    AckReturnList returns_;
    bool inSet_ = false;
    int32_t ackGroup_ = 0;
    bool haveAckGroup_ = false;
    int32_t ackInterchange_ = 0;
    bool haveAckInterchange_ = false;
    bool acknowledged_ = false;
    Transmission last_;
};

int Reader151::Interchange(std::string_view seg) {
    std::string_view sender, receiver;
    int32_t control = 0;
    if (!SegmentNumber(seg, 13, control) || !SegmentElement(seg, 6, sender) ||
        !SegmentElement(seg, 8, receiver))
        return 0;
    offset_ = sender.substr(0, kTaxAuthority.size()) == kTaxAuthority ? 0 : kOtherSenderOffset;
    noisa_ = control + offset_;
    return AppendRow(tables_, TABLE_RISA,
                     {{FIELD_NORECEIVED, reception_}, {FIELD_NOISA, noisa_}}) &&
           answer_.OnISA(std::string(sender).c_str(), std::string(receiver).c_str());
}

int Reader151::Group(std::string_view seg) {
    std::string_view senderApp, receiverApp;
    int32_t control = 0;
    if (!SegmentNumber(seg, 6, control) || !SegmentElement(seg, 2, senderApp) ||
        !SegmentElement(seg, 3, receiverApp))
        return 0;
    nogs_ = control + offset_;
    status_ = TRANSMIT_ACCEPTED;
    returns_.clear();
    inSet_ = false;
    haveAckGroup_ = false;
    haveAckInterchange_ = false;
    return AppendRow(tables_, TABLE_RGS,
                     {{FIELD_NOISA, noisa_},
                      {FIELD_NOGS, nogs_},
                      {FIELD_ACKGEN, 1},
                      {FIELD_ACKSENT, 0},
                      {FIELD_ACKANSWER, 1}}) &&
           answer_.OnGS(std::string(senderApp).c_str(), std::string(receiverApp).c_str(), nogs_);
}

int Reader151::Set(std::string_view seg) {
    int32_t nost = 0;
    if (!SegmentNumber(seg, 2, nost))
        return 0;
    returns_.push_back({0, 1});
    inSet_ = true;
    return AppendRow(
               tables_, TABLE_RST,
               {{FIELD_NOGS, nogs_}, {FIELD_NOST, nost}, {FIELD_ACK, 1}, {FIELD_ACKANSWER, 1}}) &&
           answer_.OnST(nost);
}

int Reader151::Reference(std::string_view seg) {
    std::string_view qualifier;
    if (!SegmentElement(seg, 1, qualifier))
        return 0;
    for (std::string_view passed : {"TN", "BT", "FN", "DD", "ZZ"}) {
        if (qualifier == passed)
            return 1;
    }
    if (qualifier == "43")
        return inSet_ && SegmentNumber(seg, 2, returns_.back().nost);
    if (qualifier == "X7") {
        haveAckGroup_ = SegmentNumber(seg, 2, ackGroup_);
        return haveAckGroup_ ? 1 : 0;
    }
    if (qualifier == "FI") {
        haveAckInterchange_ = SegmentNumber(seg, 2, ackInterchange_);
        return haveAckInterchange_ ? 1 : 0;
    }
    return 0;
}

int Reader151::SetDocuments(const Transmission& t) {
    if (t.kind != FILE_FEDERAL_X12 && t.kind != FILE_QUEBEC_X12)
        return 1;
    return ForEachGroupRow(
        tables_[TABLE_BATCH], TABLE_BATCH, ackGroup_, true, [this, &t](DbfTable& batch) {
            int32_t nost = 0;
            std::string dir, name;
            if (!batch.GetField(FIELD_NOST, nost) || !batch.GetField(FIELD_PATH, dir) ||
                !batch.GetField(FIELD_NAME, name)) {
                ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
                return 0;
            }
            const AckReturn* r = FindAckReturn(returns_, nost);
            if (r == nullptr)
                return 1;
            const std::string doc = std::string(TrimRight(dir)).append(TrimRight(name));
            const uint8_t status = r->accepted ? DOC_STATUS_ACCEPTED : DOC_STATUS_REJECTED;
            // A document that cannot be rewritten has shown its message; the others go on.
            if (t.kind == FILE_QUEBEC_X12) {
                SetDocumentStatus(doc.c_str(), FILE_QUEBEC_X12, status);
                return 1;
            }
            // Both bytes of a Federal return in one rewrite of its header.
            if (!UpdateDocHeaderFile(doc.c_str(), [status](KDocHeader& h) {
                    h.bFederalStatus = status;
                    h.bQuebecStatus = status;
                }))
                KReportError(MSG_DOC_HEADER, {doc});
            return 1;
        });
}

int Reader151::EndOfGroup() {
    if (!answer_.OnGE())
        return 0;
    inSet_ = false;
    if (!haveAckGroup_)
        return 1;  // a group without sets acknowledges nothing
    const int accepted = status_ == TRANSMIT_ACCEPTED ? 1 : 0;
    Transmission t;
    if (!MarkGroupAcknowledged(tables_, ackGroup_, accepted, true))
        return 0;
    const int found = haveAckInterchange_
                          ? FindInterchangeTransmission(tables_, ackInterchange_, true, t)
                          : FindGroupTransmission(tables_, ackGroup_, t);
    if (!found || !WriteTransmissionStatus(tables_, t, status_) || !SetDocuments(t) ||
        !MarkGroupReturns(tables_[TABLE_TST], ackGroup_, returns_, true))
        return 0;
    last_ = t;
    acknowledged_ = true;
    return 1;
}

int Reader151::Segment(std::string_view seg) {
    const std::string_view id = SegmentId(seg);
    if (id == "ISA")
        return Interchange(seg);
    if (id == "GS")
        return Group(seg);
    if (id == "ST")
        return Set(seg);
    if (id == "BTA") {
        std::string_view code;
        if (!inSet_ || !SegmentElement(seg, 1, code))
            return 0;
        returns_.back().accepted = code == "RD" ? 0 : 1;
        if (code == "RD")
            status_ = TRANSMIT_REJECTED;
        return 1;
    }
    if (id == "BTI" || id == "PBI")
        return 1;
    if (id == "REF")
        return Reference(seg);
    if (id == "SE") {
        inSet_ = false;
        return 1;
    }
    if (id == "GE")
        return EndOfGroup();
    if (id.substr(0, 2) == "IE")
        return answer_.OnIEA();
    return 0;
}

int Reader151::Run(const std::vector<std::string>& segments) {
    for (const std::string& seg : segments) {
        if (!Segment(seg))
            return 0;
    }
    return acknowledged_ && answer_.Complete() ? 1 : 0;
}

// The structure of a whole 151, checked before anything is changed: the envelopes nest and
// close (ISA ... IEA around GS ... GE around ST ... SE), BTA and REF stand inside a set, every
// segment is one of the 151's, every number the processing reads is digits, every REF has a
// known qualifier, and some group names the group it acknowledges (REF X7).
bool Is151Whole(const std::vector<std::string>& segments) {
    bool inInterchange = false, inGroup = false, inSet = false, acknowledges = false;
    int32_t n = 0;
    std::string_view e1, e2;
    for (const std::string& seg : segments) {
        const std::string_view id = SegmentId(seg);
        if (id == "ISA") {
            if (inInterchange || !SegmentNumber(seg, 13, n) || !SegmentElement(seg, 6, e1) ||
                !SegmentElement(seg, 8, e2))
                return false;
            inInterchange = true;
        } else if (id == "GS") {
            if (!inInterchange || inGroup || !SegmentNumber(seg, 6, n) ||
                !SegmentElement(seg, 2, e1) || !SegmentElement(seg, 3, e2))
                return false;
            inGroup = true;
        } else if (id == "ST") {
            if (!inGroup || inSet || !SegmentNumber(seg, 2, n))
                return false;
            inSet = true;
        } else if (id == "BTA") {
            if (!inSet || !SegmentElement(seg, 1, e1))
                return false;
        } else if (id == "REF") {
            if (!inSet || !SegmentElement(seg, 1, e1))
                return false;
            const bool numbered = e1 == "43" || e1 == "X7" || e1 == "FI";
            if (numbered && !SegmentNumber(seg, 2, n))
                return false;
            if (!numbered && e1 != "TN" && e1 != "BT" && e1 != "FN" && e1 != "DD" && e1 != "ZZ")
                return false;
            acknowledges = acknowledges || e1 == "X7";
        } else if (id == "SE") {
            if (!inSet)
                return false;
            inSet = false;
        } else if (id == "GE") {
            if (!inGroup || inSet)
                return false;
            inGroup = false;
        } else if (id.substr(0, 2) == "IE") {
            if (!inInterchange || inGroup)
                return false;
            inInterchange = false;
        } else if (id != "BTI" && id != "PBI") {
            return false;
        }
    }
    return !inInterchange && acknowledges;
}

// The batch.dbf row of an answer to send.
int AppendAnswerRow(DbfTable& batch, const char* answerPath) {
    const KClockTime now = KClockNow();
    return AppendRow(batch, TABLE_BATCH, [&](DbfTable& t) {
        return t.PutString(FIELD_BATCH_NAME, GetFileNamePart(answerPath)) &&
               t.PutLong(FIELD_NOGS, 0) && t.PutLong(FIELD_NOGSL, 0) && t.PutLong(FIELD_NOST, 0) &&
               PutRowDateTime(t, now) && t.PutLong(FIELD_CRYPTED, 0);
    });
}

}  // namespace

int Process151File(const char* path) {
    std::vector<std::string> segments;
    if (!ReadWholeX12File(path, segments, Is151Whole))
        return 0;
    KString answerPath;
    if (!MakeBatchFileName(FILE_X12_997, answerPath, ReadEFileCounter(INI_KEY_BATCH_NUMBER))) {
        StoreUnknownFile(path);
        return 0;
    }
    // The answer is written as the 151 is applied, under a work name; it takes its name once
    // the tables are written back, and only when it is to be sent.
    Transmission t;
    bool applied = false;
    int32_t answerRow = 0;
    const int kept = MakeNamedFile(answerPath, false, [&](KFile& answer) {
        ProcessTables tables;
        if (!tables.Open({TABLE_BATCH, TABLE_RGS, TABLE_RISA, TABLE_RST, TABLE_TGS, TABLE_TISA,
                          TABLE_TST, TABLE_TRANSMIT}))
            return 0;
        Ack997Answer writer(answer);
        Reader151 reader(tables, writer);
        if (!reader.Run(segments))
            return 0;
        t = reader.last();
        if (t.kind == FILE_FEDERAL_X12 || t.kind == FILE_SEND_X12) {
            if (!AppendAnswerRow(tables[TABLE_BATCH], answerPath))
                return 0;
            answerRow = tables[TABLE_BATCH].GetRecordNumber();
        }
        if (!tables.Close())
            return 0;
        applied = true;
        // No 997 is sent for a Quebec batch: its answer is not kept.
        return t.kind != FILE_QUEBEC_X12 ? 1 : 0;
    });
    if (!applied || (!kept && t.kind != FILE_QUEBEC_X12)) {
        if (answerRow != 0)
            DeleteTableRows(TABLE_BATCH, {answerRow});
        StoreUnknownFile(path);
        return 0;
    }
    // Kept answers advance the counter, so that the next answer never takes this one's name.
    if (kept && !IncrementEFileCounter(INI_KEY_BATCH_NUMBER))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    return StoreReceivedFile(path, FILE_X12_151, static_cast<uint32_t>(t.notransmit), t.notransmit);
}
