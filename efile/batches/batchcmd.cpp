#include "efile/batches/batchcmd.h"

#include <memory>
#include <string>
#include <vector>

#include "efile/batches/batchbuild.h"
#include "efile/batches/batchmsg.h"
#include "efile/batches/batchpick.h"
#include "efile/batches/batchprogress.h"
#include "efile/core/counters.h"
#include "efile/core/dest.h"
#include "efile/core/destfields.h"
#include "efile/core/docstatus.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/core/namedfile.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/toolkit.h"

namespace {

// Steps 1 to 3 of both commands, then the batch for the chosen list.
int CreateFixedBatch(uint16_t kind) {
    Destination dest;
    if (!LoadBatchDestination(dest, kind))
        return 0;  // message 30000 shown
    if (dest.GetType() == DEST_TYPE_X12) {
        KReportError(MSG_DESTINATION_IS_X12);
        return 0;
    }
    KString path;
    if (!MakeBatchFileName(kind, path, ReadEFileCounter(INI_KEY_BATCH_NUMBER)))
        return 0;
    std::unique_ptr<tk::StringList> chosen;
    if (kind == FILE_FEDERAL_FIXED) {
        FederalBatchDialog picker(path);
        if (picker.DoModal() != 1)
            return 0;
        chosen = picker.TakeChosen();
    } else {
        SendBatchDialog picker(path);
        if (picker.DoModal() != 1)
            return 0;
        chosen = picker.TakeChosen();
    }
    if (chosen == nullptr || chosen->Empty())
        return 0;
    return CreateBatchFile(kind, path, *chosen);
}

}  // namespace

int CreateFederalBatch() {
    return CreateFixedBatch(FILE_FEDERAL_FIXED);
}

int CreateSendBatch() {
    return CreateFixedBatch(FILE_SEND_FIXED);
}

int CreateBatchFile(uint16_t kind, const char* path, tk::StringList& list,
                    BatchProgress* progress) {
    const bool bFederal = kind == FILE_FEDERAL_FIXED;
    tk::SetBusyCursor();
    std::vector<int32_t> rows;
    // The batch and its rows are made under a work name; only a whole batch takes its name.
    const int made = MakeNamedFile(path, true, [&](KFile& stream) {
        return bFederal ? BuildFederalProBatch(stream, list, progress, &rows)
                        : BuildSendProBatch(stream, list, progress, &rows);
    });
    if (!made) {
        DiscardBatchRows(rows);
        return 0;
    }
    // The documents before the counter: until the counter passes this batch, the next start
    // takes it for interrupted and marks its documents again (batchrecovery.h).
    SetDocumentsStatus(list, kind, bFederal ? DOC_STATUS_IN_BATCH : DOC_STATUS_SEND_BATCH);
    if (!IncrementEFileCounter(INI_KEY_BATCH_NUMBER))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    KReportInfo(bFederal ? MSG_FEDERAL_BATCH_BUILT : MSG_SEND_BATCH_BUILT);
    return 1;
}
