// Reports of the network read as fixed headers (.EER, .TSR, .E_M, .T_I, .STA) and the news and
// report messages stored unread.

#include <string>

#include "efile/core/counters.h"
#include "efile/core/docstatus.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/received/heldreceived.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/ktrim.h"

namespace {

constexpr size_t kEerLength = 56;
constexpr size_t kTsrLength = 68;
constexpr size_t kEmLength = 96;
constexpr size_t kTiLength = 16;
constexpr size_t kStaLength = 33;

constexpr size_t kGroupAt = 22;  // .EER and .TSR
constexpr size_t kGroupWidth = 10;
constexpr size_t kTsrResultAt = 62;
constexpr size_t kEmInterchangeWidth = 9;
constexpr size_t kEmResultAt = 93;
constexpr size_t kTiNameAt = 4;
constexpr size_t kTiNameLength = 12;

int Unknown(const char* path) {
    StoreUnknownFile(path);
    return 0;
}

enum class Header { kRead, kCannotOpen, kShort };

// The first `length` bytes of the file. kCannotOpen after message 24; kShort (a damaged file)
// without a message.
Header ReadHeader(const char* path, size_t length, std::string& out) {
    ReceivedStream file;
    if (!file.OpenReceived(path)) {
        KReportError(MSG_CANNOT_OPEN, {path});
        return Header::kCannotOpen;
    }
    out.assign(length, '\0');
    return file.Read(out.data(), static_cast<int>(length)) ? Header::kRead : Header::kShort;
}

// A header that could not be read whole: damaged, or not opened.
int HeaderFailed(const char* path, Header read) {
    return read == Header::kShort ? StoreDamagedFile(path) : Unknown(path);
}

// Every document of the batch rejected; a document that cannot be rewritten has shown its
// message and does not stop the others.
void RejectBatchDocuments(const Transmission& t) {
    SetBatchDocumentsStatus(t.batchName.c_str(), DOC_STATUS_REJECTED);
}

int StoreAs(const char* path, uint16_t kind, const Transmission& t) {
    return StoreReceivedFile(path, kind, static_cast<uint32_t>(t.notransmit), t.notransmit);
}

// The client file name of a .T_I header, without the blanks and NULs that pad it.
std::string TiClientName(const std::string& header) {
    std::string name = header.substr(kTiNameAt, kTiNameLength);
    const size_t nul = name.find('\0');
    if (nul != std::string::npos)
        name.resize(nul);
    return std::string(TrimRight(name));
}

}  // namespace

int ProcessEerFile(const char* path) {
    std::string header;
    int32_t group = 0;
    const Header read = ReadHeader(path, kEerLength, header);
    if (read != Header::kRead)
        return HeaderFailed(path, read);
    if (!FixedNumber(header, kGroupAt, kGroupWidth, group))
        return StoreDamagedFile(path);
    ProcessTables tables;
    Transmission t;
    if (!tables.Open({TABLE_TGS, TABLE_TISA, TABLE_TRANSMIT}) ||
        !FindGroupTransmission(tables, group, t) ||
        !WriteTransmissionStatus(tables, t, TRANSMIT_NOT_SENT) || !tables.Close())
        return Unknown(path);
    if (t.kind == FILE_FEDERAL_FIXED)
        RejectBatchDocuments(t);
    return StoreAs(path, FILE_ENCRYPTION_ERROR, t);
}

int ProcessTsrFile(const char* path) {
    std::string header;
    int32_t group = 0;
    const Header read = ReadHeader(path, kTsrLength, header);
    if (read != Header::kRead)
        return HeaderFailed(path, read);
    if (!FixedNumber(header, kGroupAt, kGroupWidth, group))
        return StoreDamagedFile(path);
    const bool success = FixedTextAt(header, kTsrResultAt, "00");
    ProcessTables tables;
    Transmission t;
    if (!tables.Open({TABLE_TGS, TABLE_TISA, TABLE_TRANSMIT}) ||
        !FindGroupTransmission(tables, group, t))
        return Unknown(path);
    // A status already set by another report is kept (a .TSR after a .EER stays 99).
    if (t.status == TRANSMIT_BOOKED &&
        !WriteTransmissionStatus(tables, t, success ? TRANSMIT_TAKEN : TRANSMIT_NOT_SENT))
        return Unknown(path);
    if (!tables.Close())
        return Unknown(path);
    if (!success && t.kind == FILE_FEDERAL_FIXED)
        RejectBatchDocuments(t);
    return StoreAs(path, FILE_TRANSMISSION_STATUS, t);
}

int ProcessEmFile(const char* path) {
    std::string header;
    const Header read = ReadHeader(path, kEmLength, header);
    if (read != Header::kRead)
        return HeaderFailed(path, read);
    int32_t interchange = 0;
    if (!FixedNumber(header, 0, kEmInterchangeWidth, interchange))
        return StoreDamagedFile(path);
    const bool success = FixedTextAt(header, kEmResultAt, "000");
    ProcessTables tables;
    Transmission t;
    if (!tables.Open({TABLE_TISA, TABLE_TRANSMIT}) ||
        !FindInterchangeTransmission(tables, interchange, false, t))
        return Unknown(path);
    if (t.status == TRANSMIT_BOOKED &&
        !WriteTransmissionStatus(tables, t, success ? TRANSMIT_TAKEN : TRANSMIT_NOT_SENT))
        return Unknown(path);
    if (!tables.Close())
        return Unknown(path);
    if (!success && t.kind == FILE_FEDERAL_X12)
        RejectBatchDocuments(t);
    // Stored under the name of its own kind, so that it never replaces the return status
    // report (.T_I) of the same transmission.
    return StoreAs(path, FILE_NETWORK_STATUS, t);
}

int ProcessTiFile(const char* path) {
    std::string header;
    const Header read = ReadHeader(path, kTiLength, header);
    if (read != Header::kRead)
        return HeaderFailed(path, read);
    const bool error = FixedTextAt(header, 0, "EX");
    if (!error && !FixedTextAt(header, 0, "IX"))
        return StoreDamagedFile(path);
    const std::string client = TiClientName(header);
    ProcessTables tables;
    if (!tables.Open({TABLE_BATCH, TABLE_TRANSMIT}))
        return Unknown(path);
    DbfTable& batch = tables[TABLE_BATCH];
    std::string batchName;
    if (client.empty() || !FindRecordByString(batch, FIELD_NAME, client, true) ||
        !batch.GetField(FIELD_BATCH_NAME, batchName)) {
        ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
        return Unknown(path);
    }
    batchName = std::string(TrimRight(batchName));
    Transmission t;
    if (!FindBatchTransmission(tables, batchName, t) ||
        !WriteTransmissionStatus(tables, t, error ? TRANSMIT_NOT_SENT : TRANSMIT_ACCEPTED) ||
        !tables.Close())
        return Unknown(path);
    return StoreAs(path, FILE_RETURN_STATUS, t);
}

int ProcessStaFile(const char* path) {
    std::string header;
    const Header read = ReadHeader(path, kStaLength, header);
    if (read != Header::kRead)
        return HeaderFailed(path, read);
    uint32_t number = 0;
    if (FixedTextAt(header, 0, "HR8"))
        number = 1;
    else if (!FixedTextAt(header, 0, "HR9"))
        return StoreDamagedFile(path);
    return StoreReceivedFile(path, FILE_STATISTICS, number, 0);
}

int StoreMessageFile(const char* path) {
    return StoreReceivedFile(path, FILE_NEWS, ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), 0);
}
