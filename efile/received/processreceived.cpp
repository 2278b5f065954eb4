// The walk over FILERECV.INI.

#include <string>

#include "efile/core/filekind.h"
#include "efile/core/filelists.h"
#include "efile/received/classify.h"
#include "efile/received/process.h"
#include "efile/received/received.h"
#include "efile/received/receivedpath.h"
#include "efile/received/receivemsg.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/strlist.h"

namespace {

void ProcessReceivedFile(const char* path) {
    const uint16_t kind = GetFileTypeFromContent(path);
    switch (kind) {
        case FILE_ACKNOWLEDGMENT:
            ProcessAckFile(path);
            break;
        case FILE_X12_151:
            Process151File(path);
            break;
        case FILE_X12_997:
            Process997File(path);
            break;
        case FILE_ENCRYPTION_ERROR:
            ProcessEerFile(path);
            break;
        case FILE_NETWORK_STATUS:
            ProcessEmFile(path);
            break;
        case FILE_NEWS:
        case FILE_TAX_LETTER:
        case FILE_TAX_TIPS:
        case FILE_TROUBLE_SHOOTING:
        case FILE_BUDGET:
        case FILE_RC_NEWS:
        case FILE_NEWS_INFORMATION:
        case FILE_SCHEDULE:
            StoreMessageFile(path);
            break;
        case FILE_STATISTICS:
            ProcessStaFile(path);
            break;
        case FILE_TRANSMISSION_STATUS:
            ProcessTsrFile(path);
            break;
        case FILE_RETURN_STATUS:
            ProcessTiFile(path);
            break;
        case FILE_UNKNOWN:
            // Only the network's sample file is thrown away; anything else unrecognised is
            // kept for the user.
            if (IsSampleFile(path))
                dos::RemoveFile(path);
            else
                StoreUnknownFile(path);
            break;
        default:
            break;  // kinds of files sent, never given by content: left where they are
    }
}

}  // namespace

void ProcessReceivedFiles() {
    tk::StringList list;
    ReadReceivedFileList(list);
    for (const tk::StringListEntry& entry : list) {
        const char* path = entry.text.c_str();
        if (!IsInDownloadFolder(path)) {
            KReportError(MSG_RECEIVED_OUTSIDE, {path, GetDownloadDirectory()});
            continue;
        }
        ProcessReceivedFile(path);
    }
}
