// ESP files: File > Create Batch > ESP (menu command 1134).
//
// The command wraps one file that another program of the product prepared (a .PSR file in the
// parent directory) for the network's file-delivery service: a short text header naming the
// service, the regional addressee and the delivered file, then the file imploded (binary
// literals, 4096-byte dictionary; efile/core/compress.h). The ESP file is O<Batch_Number>.ESP in
// [Path] Batch (kind 23); the next transmission sends it.
//
// Layout, in this order:
//   "TYPE: Tirvane+" CR LF
//   the addressee line, by the second character of the source's name (upper-cased):
//     'E' "TO: OXA_CEN" CR LF, 'U' "TO: OXA_SHR" CR LF, 'Y' "TO: OXA_WST" CR LF, else none
//   "FILE: " the delivered name CR LF, then CR LF
//   the imploded source, to the end of the file
// Delivered name: the source's name part with its first character replaced by 'T' and its
// extension by the three-character base-36 code of [EFile] ESP_Number (XE123456.PSR with
// ESP_Number 37 is TE123456.011).
//
// batch.dbf row: BATCH_NAME the ESP file's name part upper-cased, NOGS 0, NOGSL 0, NOST 0,
// NAME the delivered name, PATH the source's drive and directory, DATE and TIME of now,
// CRYPTED 0.
//
// CreateEspFile:
//   1. [EFile] EPS_Dest missing or 0, or its destination not loadable: message 30000.
//   2. Names the output from Batch_Number (message 30200 when the counter is too large).
//   3. Runs the picker (below); Cancel ends the command.
//   4. A source path longer than 80 characters: message 30020 with 80.
//   5. ESP_Number above 46655 (three base-36 characters cannot carry it): message 30201.
//   6. Makes the output under a work name beside it (KCreateNewFile, kernel/kreplacefile.h;
//      message 24 with its path when it cannot be made or its name is taken), writes the
//      header and the imploded source: the source cannot be opened, message 24 with its path;
//      a write, flush or close fails, message 25 with the output's path; any other compression
//      failure, message 30016.
//   7. Appends the batch.dbf row (30008 / 30010 with "batch.dbf"); then the whole file takes
//      its name.
//   8. Advances ESP_Number and Batch_Number (message 25 with "efile.ini" when efile.ini cannot
//      be rewritten), deletes the source, and shows information message 30005.
// Any failure leaves no output file of this command, no batch.dbf row for it (a row already
// appended is marked deleted), the counters as they were and the source in place; the result
// is then 0. Success answers 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

constexpr uint16_t MSG_ESP_CREATED = 30005;
constexpr uint16_t MSG_COMPRESSION_FAILED = 30016;
constexpr uint16_t MSG_PATH_TOO_LONG = 30020;

// The longest source path that the batch.dbf row and the picker's list carry.
constexpr size_t ESP_MAX_SOURCE_PATH = 80;

// The picker of the source file: given the path of the ESP file to be made (shown in its
// title), it answers 1 with the full path of the one chosen file, or 0 when the user cancelled
// or chose nothing. The program's own runs the ESP batch picker (RunEspBatchPicker,
// efile/batches/batchpick.h: one .PSR file, starting in the parent directory); tests put theirs in
// its place.
using EspPicker = std::function<int(const char* outputPath, std::string& source)>;

// Installs the picker; an empty one goes back to the program's own. Returns the previous one.
EspPicker SetEspPicker(EspPicker picker);

int CreateEspFile();

// The delivered name of a source path for an ESP_Number; 0 after message 30201 when the number
// is out of range (name unchanged).
int MakeEspDeliveredName(const char* sourcePath, int64_t espNumber, std::string& name);

// The header lines of the layout for a source path and its delivered name.
std::string MakeEspHeader(const char* sourcePath, const std::string& deliveredName);
