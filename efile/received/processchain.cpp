/*
 * Gives received-file processors their open tables and the lookups and row updates that carry an
 * acknowledgment back to its transmission. ProcessTables opens the tables by name, borrowing them
 * from the current HeldTables where one exists, and Close writes them back and ends the loans. The
 * chain runs from a group number through the tgs, tisa and transmit tables, and the resulting
 * Transmission remembers its record number for the later status write. These lookups leave the
 * tables positioned on the rows found, and some of the updates rely on that position.
 */
#include "efile/received/processchain.h"

#include <cstring>

#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/received/heldreceived.h"
#include "efile/received/received.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/x12/x12reader.h"
#include "kernel/kassert.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"
#include "kernel/ktrim.h"

namespace {

int Missing(const char* table) {
    ReportTableError(MSG_TABLE_READ, table);
    return 0;
}

int WriteFailed(const char* table) {
    ReportTableError(MSG_TABLE_WRITE, table);
    return 0;
}

// The transmit.dbf row found with the current row of the table.
int ReadTransmission(DbfTable& transmit, Transmission& out) {
    // The record number is kept so that WriteTransmissionStatus can come back to this row after
    // the table has moved.
    out.record = transmit.GetRecordNumber();
    if (!transmit.GetField(FIELD_NOTRANSMIT, out.notransmit) ||
        !transmit.GetField(FIELD_BATCH_NAME, out.batchName) ||
        !transmit.GetField(FIELD_STATUS, out.status))
        return Missing(TABLE_TRANSMIT);
    // The name is trimmed before the kind is derived from it, so padding from the field does not
    // reach GetFileTypeFromName or the callers.
    out.batchName = std::string(TrimRight(out.batchName));
    out.kind = GetFileTypeFromName(out.batchName.c_str());
    return 1;
}

}  // namespace

namespace {
// Innermost living HeldTables, or null when there is none. Each one restores its predecessor on
// destruction, so they must be destroyed in the reverse order of their creation.
HeldTables* currentHeld = nullptr;

// The table names are mostly the same literals: the pointer, then the first character, tell
// most of them apart without a call.
bool SameName(const char* a, const char* b) {
    return a == b || (a[0] == b[0] && std::strcmp(a, b) == 0);
}
}  // namespace

HeldTables::HeldTables() : previous_(currentHeld) {
    currentHeld = this;
}

HeldTables::~HeldTables() {
    currentHeld = previous_;
    for (Held& h : tables_) {
        if (h.table->IsOpen())
            (void)h.table->Close();  // every change was committed by its processor
    }
}

HeldTables* HeldTables::Current() {
    return currentHeld;
}

bool HeldTables::Taken(const char* name) const {
    for (const Held& h : tables_) {
        if (SameName(h.name, name))
            return h.taken;
    }
    return false;
}

// Lends the table under this name, creating its entry on first use. Returns null when it can be
// neither reloaded nor opened, and then the entry is not marked taken by this call.
DbfTable* HeldTables::Take(const char* name) {
    Held* held = nullptr;
    for (Held& h : tables_) {
        if (SameName(h.name, name)) {
            held = &h;
            break;
        }
    }
    if (held == nullptr) {
        tables_.push_back(Held{name, std::make_unique<DbfTable>()});
        held = &tables_.back();
        held->table->SetHeld(true);
    }
    DbfTable& table = *held->table;
    // A table still open from an earlier loan is reloaded, and opened anew only if that fails; a
    // closed one goes straight to OpenTable.
    if (table.IsOpen() ? !table.Reload() && !OpenTable(table, name) : !OpenTable(table, name))
        return nullptr;
    held->taken = true;
    return &table;
}

// Ends a loan. After a failed commit the table is closed, so the next Take opens it again instead
// of reloading it.
void HeldTables::Give(DbfTable* table, bool committed) {
    for (Held& h : tables_) {
        if (h.table.get() == table) {
            h.taken = false;
            if (!committed)
                table->Close();
        }
    }
}

ProcessTables::~ProcessTables() {
    (void)Close();  // a table that cannot be written back has shown its message
}

int ProcessTables::Open(std::initializer_list<const char*> names) {
    HeldTables* held = HeldTables::Current();
    for (const char* name : names) {
        // A name already on loan, for instance to an outer ProcessTables, gets a separate table of
        // its own below, so two users never share one current row. If a later name fails, the
        // tables opened so far stay listed and Close releases them.
        if (held != nullptr && !held->Taken(name)) {
            DbfTable* table = held->Take(name);
            if (table == nullptr)
                return 0;
            tables_.push_back(Opened{name, table, nullptr, held});
            continue;
        }
        auto own = std::make_unique<DbfTable>();
        if (!OpenTable(*own, name))
            return 0;
        tables_.push_back(Opened{name, own.get(), std::move(own), nullptr});
    }
    return 1;
}

DbfTable& ProcessTables::operator[](const char* name) {
    for (Opened& t : tables_) {
        if (SameName(t.name, name))
            return *t.table;
    }
    KCHECK(!"table opened");
    return none_;
}

// Goes on through the remaining tables after a failure, but reports only the first one. The list
// is emptied at the end, so the destructor's call after an explicit Close does nothing.
int ProcessTables::Close(bool report) {
    int ok = 1;
    for (Opened& t : tables_) {
        // An own table is closed, while a borrowed one is only committed and stays open for the
        // next Take.
        const int written = t.own ? t.table->Close() : t.table->Commit();
        if (t.held != nullptr)
            t.held->Give(t.table, written != 0);
        if (!written && ok && report) {
            ReportTableError(MSG_TABLE_WRITE, t.name);
        }
        if (!written)
            ok = 0;
    }
    tables_.clear();
    return ok;
}

int AppendRow(ProcessTables& tables, const char* table,
              std::initializer_list<std::pair<const char*, int32_t>> values) {
    // The lambda copies only the initializer_list handle, not its values; they live until the
    // caller's full expression ends, so the lambda must not be kept beyond this call.
    return ::AppendRow(tables[table], table, [values](DbfTable& t) {
        for (const auto& [field, value] : values) {
            if (!t.PutLong(field, value))
                return false;
        }
        return true;
    });
}

// Leaves tgs on the group's row, which lets a following MarkGroupAcknowledged be called with find
// false.
int FindGroupTransmission(ProcessTables& tables, int32_t nogs, Transmission& out) {
    DbfTable& tgs = tables[TABLE_TGS];
    int32_t noisa = 0;
    if (!FindRecordByLong(tgs, FIELD_NOGS, nogs, true) || !tgs.GetField(FIELD_NOISA, noisa))
        return Missing(TABLE_TGS);
    return FindInterchangeTransmission(tables, noisa, true, out);
}

// lastRow decides which row counts when several transmit rows carry the same NOTRANSMIT: the last
// one if true, otherwise the first one found.
int FindInterchangeTransmission(ProcessTables& tables, int32_t noisa, bool lastRow,
                                Transmission& out) {
    DbfTable& tisa = tables[TABLE_TISA];
    int32_t notransmit = 0;
    if (!FindRecordByLong(tisa, FIELD_NOISA, noisa, true) ||
        !tisa.GetField(FIELD_NOTRANSMIT, notransmit))
        return Missing(TABLE_TISA);
    DbfTable& transmit = tables[TABLE_TRANSMIT];
    const int found = lastRow ? FindLastRecordByLong(transmit, FIELD_NOTRANSMIT, notransmit, true)
                              : FindRecordByLong(transmit, FIELD_NOTRANSMIT, notransmit, true);
    if (!found)
        return Missing(TABLE_TRANSMIT);
    return ReadTransmission(transmit, out);
}

int FindBatchTransmission(ProcessTables& tables, const std::string& batchName, Transmission& out) {
    DbfTable& transmit = tables[TABLE_TRANSMIT];
    if (!FindLastRecordByString(transmit, FIELD_BATCH_NAME, batchName, true))
        return Missing(TABLE_TRANSMIT);
    return ReadTransmission(transmit, out);
}

int WriteTransmissionStatus(ProcessTables& tables, Transmission& t, int32_t status) {
    DbfTable& transmit = tables[TABLE_TRANSMIT];
    // Goes back by record number because the table's current row may have changed since the
    // lookup.
    if (!transmit.Go(t.record) || !transmit.PutLong(FIELD_STATUS, status))
        return WriteFailed(TABLE_TRANSMIT);
    t.status = status;
    return 1;
}

// With find false the current tgs row is written without checking its group, so the caller must
// have just positioned it, as FindGroupTransmission does.
int MarkGroupAcknowledged(ProcessTables& tables, int32_t nogs, int accepted, bool find) {
    DbfTable& tgs = tables[TABLE_TGS];
    if (find && !FindRecordByLong(tgs, FIELD_NOGS, nogs, true))
        return Missing(TABLE_TGS);
    if (!tgs.PutLong(FIELD_ACKREC, 1) || !tgs.PutLong(FIELD_ACKANSWER, accepted ? 1 : 0))
        return WriteFailed(TABLE_TGS);
    return 1;
}

// The first match wins: if a return number is listed twice, the later entry has no effect.
const AckReturn* FindAckReturn(const AckReturnList& list, int32_t nost) {
    for (const AckReturn& r : list) {
        if (r.nost == nost)
            return &r;
    }
    return nullptr;
}

// Rows whose NOST is not in the list stay unchanged. With group rows 11 and 12 and a list holding
// only 12 as rejected, row 12 gets ACK 1 and ACKANSWER 0, and row 11 is left alone.
int MarkGroupReturns(DbfTable& tst, int32_t nogs, const AckReturnList& list, bool skipDeleted) {
    return ForEachGroupRow(tst, TABLE_TST, nogs, skipDeleted, [&list](DbfTable& t) {
        int32_t nost = 0;
        if (!t.GetField(FIELD_NOST, nost))
            return Missing(TABLE_TST);
        const AckReturn* r = FindAckReturn(list, nost);
        if (r == nullptr)
            return 1;
        if (!t.PutLong(FIELD_ACK, 1) || !t.PutLong(FIELD_ACKANSWER, r->accepted ? 1 : 0))
            return WriteFailed(TABLE_TST);
        return 1;
    });
}

// Relies on a group's rows standing together, since the walk stops at the first other NOGS: for
// rows 7, 7, 8 and group 7 it visits two. The callback must leave the table on its row, because
// Skip moves on from there; its 0 ends the walk with 0.
int ForEachGroupRow(DbfTable& table, const char* tableName, int32_t nogs, bool skipDeleted,
                    const std::function<int(DbfTable&)>& fn) {
    if (!FindRecordByLong(table, FIELD_NOGS, nogs, true))
        return 1;  // the group has no rows here
    // A group's rows are at most all the rows: the walk ends by the table's end.
    while (!table.Eof()) {
        int32_t rowGroup = 0;
        if (!table.GetField(FIELD_NOGS, rowGroup))
            return Missing(tableName);
        if (rowGroup != nogs)
            break;
        if (!(skipDeleted && table.IsDeleted()) && !fn(table))
            return 0;
        if (!table.Skip())
            return WriteFailed(tableName);
    }
    return 1;
}

int ReadWholeX12File(const char* path, std::vector<std::string>& segments,
                     bool (*whole)(const std::vector<std::string>& segments)) {
    ReceivedStream file;
    if (!file.OpenReceived(path)) {
        KReportError(MSG_CANNOT_OPEN, {path});
        StoreUnknownFile(path);
        return 0;
    }
    // The structure check sees the complete segment list, so a caller that opens its tables only
    // after a nonzero return has changed nothing when a file is cut short.
    if (!ReadAllSegments(file, segments) || !whole(segments))
        return StoreDamagedFile(path);
    return 1;
}
