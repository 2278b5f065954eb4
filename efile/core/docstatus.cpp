/*
 * Sets one status byte in the headers of client documents, for a single path, a list of paths or
 * the returns recorded for a batch. Both bulk functions call SetDocumentStatus for each document,
 * count the failures and carry on. The batch function takes the type from the batch file's name
 * and finds its documents by walking the batch table. A table failure, unlike a document failure,
 * ends the walk, and documents updated before it keep their new status.
 */
#include "efile/core/docstatus.h"

#include <string>

#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "kernel/kreport.h"
#include "main/docheader.h"

namespace {

// The status byte a batch type sets, or null.
uint8_t* StatusByte(KDocHeader& h, uint16_t batchType) {
    switch (batchType) {
        case FILE_FEDERAL_X12:
        case FILE_FEDERAL_FIXED:
            return &h.bFederalStatus;
        case FILE_QUEBEC_X12:
            return &h.bQuebecStatus;
        case FILE_SEND_X12:
        case FILE_SEND_FIXED:
        case FILE_SEND_STATUS:
            return &h.bSendStatus;
        default:
            return nullptr;
    }
}

int BatchTableError(DbfTable& table) {
    table.Close();
    ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
    return 0;
}

}  // namespace

int SetDocumentStatus(const char* path, uint16_t batchType, uint8_t status) {
    // This local header serves to ask whether the type has a byte at all. The lambda dereferences
    // without a test because the same type has just given a non-null pointer.
    KDocHeader header;
    // The header is read and rewritten through one open; a type that sets no byte only reads.
    const int done = StatusByte(header, batchType) == nullptr
                         ? ReadDocHeaderFile(path, &header)
                         : UpdateDocHeaderFile(path, [batchType, status](KDocHeader& h) {
                               *StatusByte(h, batchType) = status;
                           });
    if (!done) {
        KReportError(MSG_DOC_HEADER, {path});
        return 0;
    }
    return 1;
}

int SetDocumentsStatus(const tk::StringList& paths, uint16_t batchType, uint8_t status,
                       int* failed) {
    int n = 0;
    for (const tk::StringListEntry& e : paths.Entries()) {
        if (!SetDocumentStatus(e.text.c_str(), batchType, status))
            ++n;
    }
    if (failed)
        *failed = n;
    return 1;
}

int SetBatchDocumentsStatus(const char* batchPath, uint8_t status, int* failed) {
    // Zeroed before the first exit, so after a result of 0 the caller reads 0 here even if some
    // documents had already failed.
    if (failed)
        *failed = 0;
    const uint16_t batchType = GetFileTypeFromName(batchPath);
    if (batchType != FILE_FEDERAL_X12 && batchType != FILE_FEDERAL_FIXED &&
        batchType != FILE_SEND_X12 && batchType != FILE_SEND_FIXED)
        return 0;
    const char* batchName = GetFileNamePart(batchPath);
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    int n = 0;
    // Skip stands at the end of the body so that its failure can be reported; deleted rows pass
    // through it too.
    for (table.Go(1); !table.Eof();) {
        if (!table.IsDeleted()) {
            std::string name;
            if (!table.GetField(FIELD_BATCH_NAME, name))
                return BatchTableError(table);
            if (TableTextEquals(name, batchName)) {
                std::string dir, file;
                if (!table.GetField(FIELD_PATH, dir) || !table.GetField(FIELD_NAME, file))
                    return BatchTableError(table);
                // PATH and NAME are joined as they stand, so PATH must bring its own trailing
                // separator.
                if (!SetDocumentStatus((dir + file).c_str(), batchType, status))
                    ++n;
            }
        }
        if (!table.Skip())
            return BatchTableError(table);
    }
    table.Close();
    if (failed)
        *failed = n;
    return 1;
}
