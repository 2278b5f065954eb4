// The recovery of batch files whose making a crash cut short, run once at start-up.
//
// A batch file (a Federal or Send fixed batch, an X12 batch, an ESP file, a 997 answer) is made
// in this order (batchcmd.h, esp.h, efile/received/process151.cpp): its records and its
// batch.dbf rows under a work name; the whole file takes its name; the documents get their
// status (fixed batches); Batch_Number (and ESP_Number) pass its number. So a batch whose number
// the counter has not passed is one whose making was interrupted, and RecoverInterruptedBatches
// finishes or undoes it:
//   - rows of batch.dbf that name such a batch while no file of that name is in the Batch
//     directory are marked deleted: the batch never took its name (message 30235 with its
//     name; its documents were never marked and stay eligible);
//   - such a batch under its name is finished: the documents of a fixed batch's rows get
//     their status (Federal byte 2, Send byte 0; SetBatchDocumentsStatus), so that none of
//     them is eligible while its batch can be sent (message 30234 with its name);
//   - Batch_Number is raised past the highest number of such a batch and of any file in the
//     Batch directory named as these are, so that no later batch takes a name in use; for an
//     ESP file, ESP_Number is raised past the code its delivered name carries.
// Work files that the crash left (KCreateNewFile's "<name>.XXXXXX") are the start-up's to
// remove (efile/app/recovery.h).
//
// Messages besides those above: 30008 / 30009 / 30010 with "batch.dbf", 25 with "efile.ini"
// when a counter cannot be raised. Answers how many batches were finished or undone.
#pragma once

#include <cstdint>

// Information: a batch interrupted by a crash was finished (its name).
constexpr uint16_t MSG_BATCH_RECOVERED = 30234;
// Information: a batch interrupted by a crash before it was whole was removed (its name).
constexpr uint16_t MSG_BATCH_UNDONE = 30235;

int RecoverInterruptedBatches();
