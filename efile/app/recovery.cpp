/*
 * Cleans up at start-up after a run that broke off, going from the exchange files through leftover
 * work files to the batch table. The directory sweep is given OursToClear as its filter, which
 * limits it to the kinds of names this program writes.
 */
#include "efile/app/recovery.h"

#include <string>
#include <string_view>

#include "efile/batches/batchrecovery.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "efile/transmission/transmit.h"
#include "kernel/kreplacefile.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view end) {
    // The length test comes first because the subtraction would wrap round for a name shorter than
    // the ending.
    return name.size() >= end.size() &&
           charset::UpperCopy(name.substr(name.size() - end.size())) == charset::UpperCopy(end);
}

// The names whose work files the program's own writes leave.
bool OursToClear(std::string_view name) {
    return EndsWithNoCase(name, ".ini") || EndsWithNoCase(name, ".dbf") ||
           GetFileTypeFromName(std::string(name).c_str()) != FILE_UNKNOWN;
}

}  // namespace

void RecoverAfterCrash() {
    DeleteExchangeFiles();
    KAddExitCleanup(RemoveExchangeFilesAtExit);
    KString batch, received;
    GetBatchDirectory(batch);
    GetReceivedDirectory(received);
    for (const std::string& dir :
         {std::string("."), std::string(".."), std::string(batch), std::string(received)}) {
        // An empty directory text is swept as the working directory.
        RemoveWorkFiles(dir.empty() ? "." : dir.c_str(), OursToClear);
    }
    // Without the table there are no batch rows to finish or undo.
    if (dos::IsRegularFile(TablePath(TABLE_BATCH)))
        RecoverInterruptedBatches();
}

void RemoveExchangeFilesAtExit() {
    DeleteExchangeFiles();
}
