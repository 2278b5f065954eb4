// Acknowledgments of fixed-record batches (.ACK).

#include <string>

#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/received/fixedrecord.h"
#include "efile/received/heldreceived.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/tables/tables.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"

namespace {

// Header record: the group number and the count of rejected returns.
constexpr size_t kGroupAt = 28;
constexpr size_t kGroupWidth = 10;
constexpr size_t kRejectedAt = 71;
constexpr size_t kHeaderLength = 75;
// Return records: the type and the return's sequence number.
constexpr size_t kTypeAt = 4;
constexpr size_t kNostAt = 11;
constexpr size_t kNostWidth = 8;

// The whole acknowledgment, read before anything is changed: the header with its group and
// the return records up to the record 99. False when it is cut short or a record or number does
// not read.
bool ReadAck(KTextFile& file, int32_t& group, std::string& header, AckReturnList& list) {
    if (!ReadFixedRecord(file, header, false) || header.size() < kHeaderLength ||
        !FixedNumber(header, kGroupAt, kGroupWidth, group))
        return false;
    std::string record;
    for (;;) {
        if (!ReadFixedRecord(file, record, false) || record.size() < kTypeAt + 2)
            return false;
        const std::string type = record.substr(kTypeAt, 2);
        if (type == "99")
            return true;
        if (type != "05" && type != "06")
            continue;
        if (record.size() < kNostAt + kNostWidth)
            return false;
        AckReturn r;
        r.accepted = type == "05" ? 1 : 0;
        if (FixedNumber(record, kNostAt, kNostWidth, r.nost))
            list.push_back(r);
    }
}

int Unknown(const char* path) {
    StoreUnknownFile(path);
    return 0;
}

}  // namespace

int ProcessAckFile(const char* path) {
    std::string header;
    int32_t group = 0;
    AckReturnList returns;
    {
        ReceivedStream file;
        if (!file.OpenReceived(path)) {
            KReportError(MSG_CANNOT_OPEN, {path});
            return Unknown(path);
        }
        if (!ReadAck(file, group, header, returns))
            return StoreDamagedFile(path);
    }
    ProcessTables tables;
    if (!tables.Open({TABLE_TGS, TABLE_TISA, TABLE_TST, TABLE_TRANSMIT}))
        return Unknown(path);
    Transmission t;
    if (!FindGroupTransmission(tables, group, t))
        return Unknown(path);
    const bool rejected = t.kind == FILE_FEDERAL_FIXED && !FixedTextAt(header, kRejectedAt, "0000");
    const int32_t status = rejected ? TRANSMIT_REJECTED : TRANSMIT_ACCEPTED;
    if (!MarkGroupAcknowledged(tables, group, rejected ? 0 : 1, false) ||
        !WriteTransmissionStatus(tables, t, status) ||
        !MarkGroupReturns(tables[TABLE_TST], group, returns, false) || !tables.Close())
        return Unknown(path);
    return StoreReceivedFile(path, FILE_ACKNOWLEDGMENT, static_cast<uint32_t>(t.notransmit),
                             t.notransmit);
}
