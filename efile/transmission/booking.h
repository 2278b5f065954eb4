// The bookkeeping of outgoing files: the rows of transmit, tisa, tgs and tst, the control
// numbers taken from efile.ini, and what is booked once the communication program has said
// what it sent.
//
// Rows (efile/tables/tables.h), each with DATE "%04d%02d%02d" of today and TIME in seconds since
// midnight from one reading of the clock where the table has them:
//   transmit.dbf  NOTRANSMIT, BATCH_NAME = the file's name part upper-cased, DATE, TIME,
//                 STATUS 0 (booked for sending)
//   tisa.dbf      NOTRANSMIT, NOISA
//   tgs.dbf       NOISA, NOGS, GSSENT 1, ACKREC 0, ACKANSWER 0
//   tst.dbf       NOGS, NOST, ACK 0, ACKANSWER 0
// A row that cannot be appended or filled shows message 30010 with the table's name and
// answers 0.
//
// Control numbers (Transmission_Number, ISA_Number, GS_Number) are taken with TakeCounter,
// which advances the counter in efile.ini at the moment its value is read: a failure later on
// leaves a gap, never two files with one number.
#pragma once

#include <cstdint>

#include "platform/toolkit/strlist.h"

class DbfTable;

// The counter's value, the counter then advanced. 1, or 0 after message 25 with "efile.ini"
// when the advanced value cannot be stored (the value is then not taken).
[[nodiscard]] int TakeCounter(int keyId, uint32_t* value);

// Appends the transmit.dbf row of a file; *record (when given) gets its record number.
[[nodiscard]] int AppendTransmitRow(DbfTable& transmit, uint32_t notransmit, const char* path,
                                    int32_t* record = nullptr);
[[nodiscard]] int AppendTisaRow(DbfTable& tisa, uint32_t notransmit, uint32_t noisa);
[[nodiscard]] int AppendTgsRow(DbfTable& tgs, uint32_t noisa, uint32_t nogs);
[[nodiscard]] int AppendTstRow(DbfTable& tst, uint32_t nogs, uint32_t nost);

// Sets STATUS 99 (not sent) on a transmit.dbf record booked for a file that then could not be
// prepared. Record 0 does nothing. 1, or 0 after message 30010.
int MarkNotSent(DbfTable& transmit, int32_t record);

// An ESP file: its transmit.dbf row under a new Transmission_Number. 1, or 0 after a message.
[[nodiscard]] int BookEspFile(const char* file, DbfTable& transmit);
// Another file to send (.OTR): nothing to prepare, nothing booked. 1.
int BookOtherFile(const char* file);

// After the communication program: FILETRSF.INI names what it sent. Every offered file whose
// name part it lists (without regard to case) is deleted from disk; every other one gets
// STATUS 99 on the last transmit.dbf row of its name (a file that has no row, such as an .OTR
// file, is passed over) and, unless it is a .997 answer, its name part in *notSent (when
// given), the list of the window of files not sent. transmit.dbf cannot be opened (message
// 30008) or a row cannot be written (message 30010): no further STATUS is set, but the walk
// goes on, so that every file that was sent is still deleted and every other one still
// listed. Returns the number of files not sent.
int BookTransmittedFiles(const tk::StringList& list, tk::StringList* notSent = nullptr);

// No file was handed to the communication program (it could not be started): every offered
// file is booked as not sent, as above, and none is deleted.
int BookNotSent(const tk::StringList& list, tk::StringList* notSent = nullptr);
