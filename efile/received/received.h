// Storing and booking of received files.
//
// Every received file that is kept ends in the Received directory under a numbered name
// (MakeReceivedFileName, efile/core/efilenames.h) and gets one row in received.dbf:
//   NOTRANSMIT  the transmission the file answers (0 for files that answer none)
//   NORECEIVED  Reception_Number (efile.ini), which then advances
//   BATCH_NAME  the stored name part, upper-cased
//   DATE, TIME  today "%04d%02d%02d" and seconds since midnight, from one reading of the clock
//
// The number in the stored name depends on the kind: the NOTRANSMIT of the acknowledged
// transmission for acknowledgments and reports (.ACK, .151, .997, .EER, .E_M, .TSR, .T_I),
// Reception_Number for messages (.NEW) and unknown files (.UNK), and the fixed numbers 1 (HR8)
// and 0 (HR9) for statistics (.STA).
//
// Storing never replaces a file (KMoveFileNoReplace, kernel/kreplacefile.h): when the name is
// taken (a second acknowledgment of one transmission, a file stored before a crash kept the
// counter from advancing), the file takes the first free number from Reception_Number on, and
// Reception_Number is raised to it, so that its row's NORECEIVED is that number and the
// counter then passes it. Only the statistics keep their two fixed names: each newer one
// replaces the one before it, whole (the statistics window reads those names).
#pragma once

#include <cstdint>

#include "kernel/kflagtype.h"

// Appends the received.dbf row for a stored file and advances Reception_Number. Returns the
// reception number booked, or 0 after message 30008 or 30010 with "received.dbf". When
// efile.ini cannot be rewritten, message 25 with its name (the row stays booked).
int32_t AddReceivedRow(const char* storedPath, int32_t transmission);

// Raises Reception_Number past the receptions that received.dbf books from it on: the numbers
// of a run whose counter a crash kept from being written (see ProcessReceivedFiles). Every
// reception the counter hands out is a row of received.dbf carrying it, appended at the table's
// end, so the rows are read back from the last one while they carry numbers from the counter on
// (one row when nothing was lost), passing over a row that a crash left blank. Nothing is said when
// the table is not there or cannot be read (its first use reports it). Answers the counter's value
// afterwards.
uint32_t RecoverReceptionNumber();

// Moves the file to R<number> (or the next free number, above) with the extension of kind in
// the Received directory; stored gets the target path. 1, or 0 after message 30017 (the file
// and the target path) or 30200 (a number too large for a name); the file then stays where it
// was.
[[nodiscard]] int MoveReceivedFile(const char* path, uint16_t kind, uint32_t number,
                                   KString& stored);

// Stores the file under kind and number and books it with the transmission number. When the
// move fails, a file of kinds 7-11 and 20-22 is stored as unknown instead; other kinds stay
// where they were. 1 when stored under its own name, else 0.
[[nodiscard]] int StoreReceivedFile(const char* path, uint16_t kind, uint32_t number,
                                    int32_t transmission);

// Stores the file as R<Reception_Number>.UNK, booked with transmission number 0. 1, or 0 when
// it cannot be moved (message 30017; the file stays where it was). stored (when given) gets the
// path it was stored under.
int StoreUnknownFile(const char* path, KString* stored = nullptr);

// A damaged answer or report (cut short, out of order, a number that does not read): stored
// as unknown, then reported once with message 23 and the name it was stored under (with the
// received path when it could not be stored). Answers 0.
int StoreDamagedFile(const char* path);

// 1 when the first line of the file holds "00" at offset 0 and "SAMPLE" at offset 47: the
// network's sample file, which is thrown away.
int IsSampleFile(const char* path);
