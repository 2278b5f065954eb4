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
// The checks of the entries of FILERECV.INI; each entry is then left as it is:
//   listed a second time (the path, the list's name): processed once;
constexpr uint16_t MSG_RECEIVED_TWICE = 30223;
//   naming no file that is there (the path, the list's name);
constexpr uint16_t MSG_RECEIVED_MISSING = 30224;
//   naming no file at all (the entry's number, the list's name);
constexpr uint16_t MSG_RECEIVED_EMPTY_ENTRY = 30225;
//   a path too long to be opened (the list's name, the limit, the path's name part).
constexpr uint16_t MSG_RECEIVED_PATH_TOO_LONG = 30226;
// An entry of the download folder left by an earlier exchange that is not a file that can be
// processed (its path); it is left where it is.
constexpr uint16_t MSG_LEFTOVER_NOT_PROCESSED = 30227;
