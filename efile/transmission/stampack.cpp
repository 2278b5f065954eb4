// StampAckFile (stamp.h).

#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/stampfile.h"
#include "efile/transmission/stampx12.h"
#include "efile/x12/x12reader.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

// AK1: the received group answered; its rgs.dbf row records that the answer goes out.
int MarkAnswerSent(DbfTable& rgs, int32_t nogs) {
    // Starting at record 1 also finds a group that lies before the one marked last. The match
    // becomes the current record, which PutLong then changes.
    if (!FindRecordByLong(rgs, FIELD_NOGS, nogs, true)) {
        ReportTableError(MSG_TABLE_READ, TABLE_RGS);
        return 0;
    }
    if (!rgs.PutLong(FIELD_ACKSENT, 1)) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_RGS);
        return 0;
    }
    return 1;
}

}  // namespace

int StampAckFile(const char* file, SendTables& t) {
    // The numbers live in the state between calls: ISA and GS fill them, and later segments use
    // them. With transmission 7, ISA 12, GS 30 and ST02 1 the rows are tisa (7, 12), tgs (12, 30)
    // and tst (30, 1).
    const auto step = [&](std::string_view id, std::string_view text, const X12Span& seg,
                          std::string& bytes, X12StampState& s) -> int {
        int32_t number = 0;
        if (id == "ISA")
            return StampIsa(bytes, seg, s.now, &s.isa) &&
                   AppendTisaRow(t.tisa, s.transmission, s.isa);
        if (id == "GS")
            return StampGs(bytes, seg, &s.gs) && AppendTgsRow(t.tgs, s.isa, s.gs);
        if (id == "ST")
            return ElementNumber(text, 2, &number) &&
                   AppendTstRow(t.tst, s.gs, static_cast<uint32_t>(number));
        if (id == "AK1")
            return ElementNumber(text, 2, &number) && MarkAnswerSent(t.rgs, number);
        // The trailers repeat the number their header took and add no row.
        if (id == "GE")
            StampControl(bytes, seg, s.gs);
        else if (id == "IEA")
            StampControl(bytes, seg, s.isa);
        return 1;
    };
    // No closing step is given, since no batch.dbf row is changed here that would have to be
    // flushed.
    return RunX12Stamp(file, true, t, step, nullptr);
}
