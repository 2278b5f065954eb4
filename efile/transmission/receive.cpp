/*
 * Runs an exchange with an empty list and goes on to processing and the closing message only when
 * that exchange answers nonzero.
 */
#include "efile/transmission/receive.h"

#include "efile/received/process.h"
#include "efile/received/receivemsg.h"
#include "efile/transmission/transmit.h"
#include "kernel/kreport.h"
#include "platform/toolkit/strlist.h"
#include "platform/toolkit/toolkit.h"

int ReceiveFiles() {
    tk::StringList list;
    tk::SetBusyCursor();
    if (!ExchangeFiles(list, 0))
        return 0;
    ProcessReceivedFiles();
    KReportInfo(MSG_EXCHANGE_DONE);
    return 1;
}
