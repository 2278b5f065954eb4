// StampFixedBatch and FinishFixedBatch (stamp.h).

#include "efile/core/docstatus.h"
#include "efile/core/fieldfmt.h"
#include "efile/tables/tables.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/stampfile.h"
#include "efile/transmission/transmitmsg.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

// Record 01: its length "0100", its type "01"; the group number's ten digits at 28.
constexpr char kHeaderStart[] = "010001";
// The ten digits are bytes 28 to 37, counted from zero.
constexpr size_t kGroupOffset = 28;
constexpr size_t kGroupWidth = 10;

bool IsFixedBatchHeader(const std::string& bytes) {
    // A header needs at least 38 bytes (28 + 10). The size test comes first, so that neither the
    // compare nor the digit loop can index past the end.
    if (bytes.size() < kGroupOffset + kGroupWidth || bytes.compare(0, 6, kHeaderStart) != 0)
        return false;
    for (size_t i = kGroupOffset; i < kGroupOffset + kGroupWidth; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

int StampFixedBatch(const char* file, SendTables& t, int32_t* transmitRecord) {
    *transmitRecord = 0;
    KFile f;
    std::string bytes;
    if (!ReadFileForUpdate(file, f, bytes))
        return 0;
    if (!IsFixedBatchHeader(bytes)) {
        KReportError(MSG_NOT_A_BATCH_LAYOUT, {file});
        return 0;
    }
    // Numbers are taken only after the header has passed, so a refused file uses up none of them.
    uint32_t tr = 0, isa = 0, gs = 0;
    if (!TakeCounter(INI_KEY_TRANSMISSION_NUMBER, &tr) || !TakeCounter(INI_KEY_ISA_NUMBER, &isa) ||
        !TakeCounter(INI_KEY_GS_NUMBER, &gs))
        return 0;
    bytes.replace(kGroupOffset, kGroupWidth, field::Number(gs, kGroupWidth));
    // Until the transmit row is booked there is nothing to mark, so a failure up to here returns
    // without MarkNotSent; the failures further down do mark it.
    if (!WriteFileInPlace(file, f, bytes) ||
        !AppendTransmitRow(t.transmit, tr, file, transmitRecord))
        return 0;
    const auto row = [&](DbfTable& b) {
        int32_t nost = 0;
        if (!b.PutLong(FIELD_NOGS, static_cast<int32_t>(gs)) || !b.PutLong(FIELD_NOGSL, 0)) {
            ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
            return 0;
        }
        // NOST comes from the same batch row that has just received the group number, so the tst
        // row ties that set to this group.
        if (!b.GetField(FIELD_NOST, nost)) {
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        return AppendTstRow(t.tst, gs, static_cast<uint32_t>(nost));
    };
    // The rows form a chain: transmission tr to interchange isa, isa to group gs, gs to the set
    // number of each batch row.
    if (!AppendTisaRow(t.tisa, tr, isa) || !AppendTgsRow(t.tgs, isa, gs) ||
        !ForEachBatchRow(t.batch, file, row)) {
        MarkNotSent(t.transmit, *transmitRecord);
        return 0;
    }
    return 1;
}

// To be called once the encrypted file stands under the batch's name: CRYPTED 1 makes
// PrepareFixedBatch treat the next sending as a resend.
int FinishFixedBatch(const char* file, SendTables& t) {
    const int ok = ForEachBatchRow(t.batch, file, [](DbfTable& b) {
        if (b.PutLong(FIELD_CRYPTED, 1))
            return 1;
        ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
        return 0;
    });
    // The rows reach the file before the status walk reads the table on its own.
    if (!ok || !FlushBatchTable(t.batch))
        return 0;
    SetBatchDocumentsStatus(file, DOC_STATUS_SENT);
    return 1;
}
