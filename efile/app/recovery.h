// What a crash may have left, made good when the program starts, and the exchange files
// removed again when it ends.
//
// RecoverAfterCrash runs once, when the task window is made:
//   1. the exchange files (XMIT.INI, which holds the passwords, FILERECV.INI, FILETRSF.INI and
//      the trace files; DeleteExchangeFiles, efile/transmission/transmit.h) are removed: an
//      exchange that was under way has ended with the program;
//   2. the work files of interrupted writes (KReplaceFile and KCreateNewFile,
//      kernel/kreplacefile.h) are removed from the working directory (efile.ini, the tables,
//      XMIT.INI), the directory above it (the shared INI files) and the Batch and Received
//      directories (batch, answer and stored files): "<name>.XXXXXX" for INI files, tables
//      and the names of the program's batch and received files only;
//   3. batches whose making was interrupted are finished or undone
//      (RecoverInterruptedBatches, efile/batches/batchrecovery.h), when batch.dbf is there.
// RemoveExchangeFilesAtExit removes the exchange files; the task window calls it when it is
// destroyed, and a fatal exit runs it too.
#pragma once

void RecoverAfterCrash();
void RemoveExchangeFilesAtExit();
