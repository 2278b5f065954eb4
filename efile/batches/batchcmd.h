// File > Create Batch > Federal (command 1131) and Send (command 1132).
//
// CreateFederalBatch:
//   1. [EFile] Federal_Dest: missing or 0, or a destination that cannot be loaded: message
//      30000. A destination of type 1 (X12): message 30021; no batch is built for it.
//   2. The batch's name: [Path] Batch + "F" + [EFile] Batch_Number as seven digits + ".PRO"
//      (MakeBatchFileName, which refuses a counter beyond seven digits itself).
//   3. The FederalBatchDialog picker for that name; Cancel ends the command. The command takes
//      the chosen list over.
//   4. CreateBatchFile (below) with the progress window.
// CreateSendBatch: the same with "S", the SendBatchDialog and the Send batch.
//
// CreateBatchFile(kind, path, list): with the busy cursor, builds the batch (efile/batches/
// batchbuild.h) under a work name beside its name (KCreateNewFile, kernel/kreplacefile.h):
// the records, then the batch.dbf rows; the whole file then takes the name, which it never
// replaces (a name that is taken: message 24 with the path). Then:
//   - sets the documents' status: Federal byte 2 (Federal batch) or Send byte 0 (Send batch);
//     a document whose header cannot be rewritten shows message 30013 and keeps its status;
//   - advances [EFile] Batch_Number (when efile.ini cannot be rewritten: message 25 with
//     "efile.ini"; the batch stays, and the next start raises the counter past it);
//   - shows information 30002 (Federal) or 30001 (Send).
// The documents come before the counter so that a crash between the steps is made good at
// the next start (RecoverInterruptedBatches, efile/batches/batchrecovery.h): a batch under its
// name whose number the counter has not passed gets its documents marked and the counter
// raised; rows of a batch that never took its name are marked deleted.
// A failed build, Cancel in the progress window included, leaves no batch file and marks the
// rows it appended to batch.dbf deleted; the documents' status bytes and Batch_Number stay as
// they were (a write that fails: message 25 with the path).
//
// Results: 1 when the batch was built, 0 otherwise (a message told why, or the user
// cancelled).
#pragma once

#include <cstdint>

#include "platform/toolkit/strlist.h"

class BatchProgress;

int CreateFederalBatch();
int CreateSendBatch();

// Steps 4 to 6 of both commands for a chosen list. kind is FILE_FEDERAL_FIXED or
// FILE_SEND_FIXED; with progress null the program's progress window is shown.
int CreateBatchFile(uint16_t kind, const char* path, tk::StringList& list,
                    BatchProgress* progress = nullptr);
