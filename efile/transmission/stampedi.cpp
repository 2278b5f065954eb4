// StampEdiBatch (stamp.h).

#include "efile/core/docstatus.h"
#include "efile/tables/tables.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/stampfile.h"
#include "efile/transmission/stampx12.h"
#include "efile/x12/x12reader.h"
#include "kernel/kreport.h"

namespace {

// GE: the group's tgs row, then NOGS, NOGSL and the running NOST of every return of the batch
// with its tst row.
int BookGroup(const char* file, SendTables& t, uint32_t isa, uint32_t gs) {
    if (!AppendTgsRow(t.tgs, isa, gs))
        return 0;
    int32_t counter = 1;
    return ForEachBatchRow(t.batch, file, [&](DbfTable& b) {
        if (!b.PutLong(FIELD_NOGS, static_cast<int32_t>(gs)) || !b.PutLong(FIELD_NOGSL, 0) ||
            !b.PutLong(FIELD_NOST, counter)) {
            ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
            return 0;
        }
        return AppendTstRow(t.tst, gs, static_cast<uint32_t>(counter++));
    });
}

}  // namespace

int StampEdiBatch(const char* file, SendTables& t) {
    const auto step = [&](std::string_view id, std::string_view, const X12Span& seg,
                          std::string& bytes, X12StampState& s) -> int {
        if (id == "ISA")
            return StampIsa(bytes, seg, s.now, &s.isa);
        if (id == "GS")
            return StampGs(bytes, seg, &s.gs);
        if (id == "GE") {
            StampControl(bytes, seg, s.gs);
            return BookGroup(file, t, s.isa, s.gs);
        }
        if (id == "IEA") {
            StampControl(bytes, seg, s.isa);
            return AppendTisaRow(t.tisa, s.transmission, s.isa);
        }
        return 1;
    };
    // The batch rows reach the file before the status walk reads the table on its own.
    if (!RunX12Stamp(file, false, t, step, [&] { return FlushBatchTable(t.batch); }))
        return 0;
    SetBatchDocumentsStatus(file, DOC_STATUS_SENT);
    return 1;
}
