// Message ids (string type 900) of Receive and of the processing of received files. The texts
// are in resources/receive/, English and French. The table messages 30008-30010 are in
// efile/tables/tables.h, the file messages 23-25 in efile/core/efilemsg.h.
#pragma once

#include <cstdint>

// Information at the end of an exchange (Transmit and Receive).
constexpr uint16_t MSG_EXCHANGE_DONE = 30004;
// A received file cannot be stored (the file's path, the target path).
constexpr uint16_t MSG_RECEIVED_NOT_STORED = 30017;
// A path of FILERECV.INI that does not name a file inside the communication program's download
// folder (the path, the folder); the entry is left where it is.
constexpr uint16_t MSG_RECEIVED_OUTSIDE = 30220;
