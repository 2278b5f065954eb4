// The e-filing status bytes of client documents.
//
// A document's header holds four status bytes (docheader.h): byte 0 is shown by the client
// picker and never written here; the Federal byte is set for batch types 0 and 1, the Quebec
// byte for type 2, the Send byte for types 3, 4 and 5; other types change no byte. Values:
// 1 eligible, 2 put into a Federal batch, 3 sent, 4 accepted, 5 rejected; a return put into a
// Send batch gets Send status 0.
//
// The header is rewritten in place and keeps its length (docheader.h), so nothing but the one
// status byte changes in the file.
#pragma once

#include <cstdint>

#include "platform/toolkit/strlist.h"

enum DocStatus : uint8_t {
    DOC_STATUS_SEND_BATCH = 0,
    DOC_STATUS_ELIGIBLE = 1,
    DOC_STATUS_IN_BATCH = 2,
    DOC_STATUS_SENT = 3,
    DOC_STATUS_ACCEPTED = 4,
    DOC_STATUS_REJECTED = 5,
};

// Reads the header and rewrites it with the byte of the batch type set. When the header cannot
// be read (or is not of this year and version), or cannot be rewritten: message 30013 with
// the path, 0. Otherwise 1.
int SetDocumentStatus(const char* path, uint16_t batchType, uint8_t status);

// SetDocumentStatus for every path of the list; returns 1. *failed (when given) gets the
// number of documents whose header could not be rewritten (each has shown its message).
int SetDocumentsStatus(const tk::StringList& paths, uint16_t batchType, uint8_t status,
                       int* failed = nullptr);

// SetDocumentStatus for every return that batch.dbf records in the batch: the undeleted rows
// whose BATCH_NAME is the batch file's name part (without regard to case), each document at
// PATH + NAME. The batch type is the kind of the batch file's name; only kinds 0, 1, 3 and 4
// are handled (any other gives 0 at once). batch.dbf cannot be opened: message 30008, 0; a
// field cannot be read: message 30009, 0. A failing document does not stop the walk; *failed
// (when given) gets their number. 1 at the end of the table.
int SetBatchDocumentsStatus(const char* batchPath, uint8_t status, int* failed = nullptr);
