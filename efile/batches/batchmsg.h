// Message ids (string type 900) and text resources of the Create Batch commands. The texts
// are in the resource files, English and French (resources/batch/).
#pragma once

#include <cstdint>

constexpr uint16_t MSG_SEND_BATCH_BUILT = 30001;     // information: the Send batch was built
constexpr uint16_t MSG_FEDERAL_BATCH_BUILT = 30002;  // information: the Federal batch was built
// The longest client file path a batch can name (its value, 80).
constexpr uint16_t MSG_PATH_TOO_LONG = 30020;
// The Federal destination is of the X12 type: no fixed-record batch is built for it.
constexpr uint16_t MSG_DESTINATION_IS_X12 = 30021;

// A return cannot go into the batch: a number of one of its forms does not fit its field (the
// client file, the form, the element).
constexpr uint16_t MSG_FIELD_TOO_WIDE = 30230;
// A return cannot go into the batch: its list of amounts is longer than one record carries
// (the client file, the largest length of the list).
constexpr uint16_t MSG_LINE_LIST_TOO_LONG = 30231;
// A record would be longer than its 4-digit length can tell (the client file, 9999).
constexpr uint16_t MSG_RECORD_TOO_LONG = 30232;
// The batch holds more records than its trailer's 4-digit counts can tell (9999).
constexpr uint16_t MSG_TOO_MANY_RECORDS = 30233;

// Text resources: the name of each file kind (efile/core/filekind.h), by its code.
constexpr uint16_t TEXT_FILE_KIND_NAMES = 30015;

// The longest client file path (and the longest PATH and NAME of batch.dbf).
constexpr int BATCH_MAX_CLIENT_PATH = 80;
