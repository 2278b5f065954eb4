// Message ids (string type 900) of Transmit and of the exchange steps that Receive shares.
// The table messages 30008-30010 are in efile/tables/tables.h, the file messages 23-25 and 30000 in
// efile/core/efilemsg.h, the end of an exchange (30004) in efile/received/receivemsg.h.
#pragma once

#include <cstdint>

constexpr uint16_t MSG_PROGRAM_NOT_STARTED = 30250;  // the outside program's name
constexpr uint16_t MSG_NOT_PREPARED = 30251;         // a file's path: kept, not sent
constexpr uint16_t MSG_NOT_ENCRYPTED = 30252;        // the step's name, the batch's path
constexpr uint16_t MSG_NUMBER_TOO_LARGE = 30253;     // a control number, the file's path
constexpr uint16_t MSG_NOT_A_BATCH_LAYOUT = 30254;   // a file's path
constexpr uint16_t MSG_BATCH_NOT_WHOLE = 30255;      // a batch's path: kept, not sent
