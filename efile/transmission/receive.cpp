#include "efile/receive.h"

#include "efile/process.h"
#include "efile/receivemsg.h"
#include "efile/transmit.h"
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
