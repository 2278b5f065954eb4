// The kinds of e-filing files.
//
// One 16-bit code names every kind of file the e-filing program makes, sends or receives; the
// same codes are the batch types of the batch commands and the message kinds of the news
// windows. Names are a letter, a counter as seven decimal digits and an extension, 12
// characters in all (efilenames.h):
//
//   code kind                                  name            directory
//    0   Federal batch, X12                    F9999999.EDI    [Path] Batch
//    1   Federal batch, fixed records          F9999999.PRO    [Path] Batch
//    2   Quebec batch, X12                     Q9999999.EDI    [Path] Batch
//    3   Send batch, X12                       S9999999.EDI    [Path] Batch
//    4   Send batch, fixed records             S9999999.PRO    [Path] Batch
//    5   Send status (a status-byte selector only; no file)
//    6   other file to send                    O9999999.OTR    [Path] Batch
//    7   acknowledgment of a fixed-record batch R9999999.ACK   [Path] Received
//    8   X12 151 interchange                   R9999999.151    [Path] Received
//    9   X12 997 interchange                   R9999999.997 received, F9999999.997 to send
//   10   encryption error report               R9999999.EER    [Path] Received
//   11   network status report                 R9999999.E_M    [Path] Received
//   12   news or report message                R9999999.NEW    [Path] Received
//   13-19 message kinds told by content, stored as kind 12
//   20   statistics                            R9999999.STA    [Path] Received
//   21   transmission status report            R9999999.TSR    [Path] Received
//   22   return status report                  R9999999.T_I    [Path] Received
//   23   ESP file                              O9999999.ESP    [Path] Batch
//   24   unknown                               R9999999.UNK    [Path] Received
#pragma once

#include <cstdint>

enum EFileKind : uint16_t {
    FILE_FEDERAL_X12 = 0,
    FILE_FEDERAL_FIXED = 1,
    FILE_QUEBEC_X12 = 2,
    FILE_SEND_X12 = 3,
    FILE_SEND_FIXED = 4,
    FILE_SEND_STATUS = 5,
    FILE_OTHER = 6,
    FILE_ACKNOWLEDGMENT = 7,
    FILE_X12_151 = 8,
    FILE_X12_997 = 9,
    FILE_ENCRYPTION_ERROR = 10,
    FILE_NETWORK_STATUS = 11,
    FILE_NEWS = 12,
    FILE_TAX_LETTER = 13,
    FILE_TAX_TIPS = 14,
    FILE_TROUBLE_SHOOTING = 15,
    FILE_BUDGET = 16,
    FILE_RC_NEWS = 17,
    FILE_NEWS_INFORMATION = 18,
    FILE_SCHEDULE = 19,
    FILE_STATISTICS = 20,
    FILE_TRANSMISSION_STATUS = 21,
    FILE_RETURN_STATUS = 22,
    FILE_ESP = 23,
    FILE_UNKNOWN = 24,
};

// Every name is this long: a letter, seven digits, a point and a 3-character extension.
constexpr int EFILE_NAME_LENGTH = 12;
// The largest counter that seven digits can carry.
constexpr uint32_t EFILE_MAX_NAME_NUMBER = 9999999;
