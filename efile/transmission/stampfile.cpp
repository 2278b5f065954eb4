/*
 * Supplies the steps the stamps share. A file is read whole into a string, changed there by the
 * caller and written back through the same open KFile. The batch walk hands matching rows to a
 * callback that may change them, and FlushBatchTable then writes out the row still pending.
 * SendTables opens and closes its tables from one ordered list of table and name.
 */
#include "efile/transmission/stampfile.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/fieldfmt.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/transmission/stamp.h"
#include "kernel/kfilehelp.h"
#include "kernel/kreport.h"

int ReadFileForUpdate(const char* path, KFile& file, std::string& bytes) {
    if (!file.Open(path, KVios::in | KVios::out | KVios::nocreate)) {
        KReportError(MSG_CANNOT_OPEN, {path});
        return 0;
    }
    // Batch and answer files are small; one too large to read in one piece is not one of them.
    const int64_t size = GetStreamLength(file.GetFile());
    // The length is passed to Read as an int, hence the upper limit; a negative size also counts
    // as unreadable, and then no read is tried.
    const bool readable = size >= 0 && size <= INT32_MAX;
    bytes.assign(readable ? static_cast<size_t>(size) : 0, '\0');
    if (!readable || !file.Read(bytes.data(), static_cast<int>(bytes.size()))) {
        KReportError(MSG_READ_ERROR, {path});
        return 0;
    }
    return 1;
}

int WriteFileInPlace(const char* path, KFile& file, const std::string& bytes) {
    // Reading left the position at the end of the file, so without this the bytes would land after
    // the old ones. Each later step runs only while the file is good, and the last test catches a
    // failure of any of them.
    file.Seek(0, SEEK_SET);
    if (file.good())
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
    if (file.good())
        file.Flush();
    if (!file.good()) {
        KReportError(MSG_WRITE_ERROR, {path});
        return 0;
    }
    return 1;
}

int ForEachBatchRow(DbfTable& batch, const char* file, const std::function<int(DbfTable&)>& row) {
    const char* name = GetFileNamePart(file);
    for (int32_t n = 1; n <= static_cast<int32_t>(batch.GetRecordCount()); ++n) {
        // Going to each record by number keeps the walk in place even if the callback moved the
        // table.
        if (!batch.Go(n)) {
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        if (batch.IsDeleted())
            continue;
        std::string rowName;
        if (!batch.GetField(FIELD_BATCH_NAME, rowName)) {
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return 0;
        }
        if (TableTextEquals(rowName, name) && !row(batch))
            return 0;
    }
    return 1;
}

int FlushBatchTable(DbfTable& batch) {
    // Moving to another record writes a changed one back, so only the current record can still be
    // pending.
    if (!batch.IsRecordDirty() || batch.WriteRecord(batch.GetRecordNumber()))
        return 1;
    ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
    return 0;
}

std::string X12Date(const KClockTime& now) {
    return field::Number(now.year % 100, 2) + field::Number(now.month % 100, 2) +
           field::Number(now.day % 100, 2);
}

std::string X12Time(const KClockTime& now) {
    // Negative seconds count as midnight. 47,159 seconds give 13 hours and 5 minutes, so "1305";
    // the odd seconds are dropped.
    const int32_t s = now.seconds < 0 ? 0 : now.seconds;
    return field::Number((s / 3600) % 100, 2) + field::Number((s % 3600) / 60, 2);
}

std::string X12Number(uint32_t value) {
    return field::Number(value, 9);
}

namespace {

struct TableEntry {
    DbfTable* table;
    const char* name;
};

// The tables in their opening order.
std::array<TableEntry, 9> Entries(SendTables& t) {
    // The entries point into the given SendTables and must not outlive it.
    return {{{&t.batch, TABLE_BATCH},
             {&t.received, TABLE_RECEIVED},
             {&t.rgs, TABLE_RGS},
             {&t.risa, TABLE_RISA},
             {&t.rst, TABLE_RST},
             {&t.transmit, TABLE_TRANSMIT},
             {&t.tgs, TABLE_TGS},
             {&t.tisa, TABLE_TISA},
             {&t.tst, TABLE_TST}}};
}

}  // namespace

int SendTables::Open() {
    for (const TableEntry& e : Entries(*this)) {
        // Close passes over tables that are not open, so it can clean up after a failure at any
        // place in the list.
        if (!OpenTable(*e.table, e.name)) {
            (void)Close();  // nothing written yet
            return 0;
        }
    }
    return 1;
}

int SendTables::Close() {
    int ok = 1;
    for (const TableEntry& e : Entries(*this)) {
        // A failure does not end the loop: the remaining tables are still closed, and each one
        // that fails is named in its own message.
        if (e.table->IsOpen() && !e.table->Close()) {
            ReportTableError(MSG_TABLE_WRITE, e.name);
            ok = 0;
        }
    }
    return ok;
}
