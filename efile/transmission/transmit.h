// Transmit (File > Transmit, command 1120) and the exchange steps that Receive shares.
//
// An exchange, in this order:
//   0. the files an earlier exchange left in the download folder are processed
//      (ProcessLeftoverDownloads, efile/received/process.h);
//   1. the exchange files of the last one are deleted (DeleteExchangeFiles): xmit.ini,
//      filerecv.ini, filetrsf.ini and the communication program's trace files modemtrc.qlw,
//      .mrq, .rc, .dzk and termtrc.qlw, .mrq, .rc, .dzk, all in the working directory;
//   2. Transmit only: the user chooses the files in the TransmitBatchDialog (Cancel ends it);
//   3. the 997 answers waiting in the Batch directory go in front of the list
//      (AddPendingAcknowledgments);
//   4. XMIT.INI's settings are checked (BuildXmitIni), so that nothing is prepared when the
//      exchange cannot be described;
//   5. the files are prepared (PrepareFilesToSend): stamped, encrypted, booked. A file that
//      cannot be prepared is left out of the list with message 30251 and is not sent; a batch
//      that is not whole (efile/batches/batchcheck.h) is left out with message 30255;
//   6. XMIT.INI is written for the prepared files and "ravot.exe" runs until it has ended
//      (RunProgramAndWait, efile/transmission/runprog.h); then XMIT.INI, which holds the passwords,
//      and the trace files are removed at once;
//   7. what was sent is booked (BookTransmittedFiles, efile/transmission/booking.h): sent files are
//   deleted,
//      the others get STATUS 99. When XMIT.INI could not be written or the program could not
//      be started, no file was handed over: every prepared file is booked as not sent;
//   8. the received files are processed and message 30004 ends the exchange.
// Before step 6 a failure ends the exchange with the state as it is (files already prepared
// are then booked as not sent, step 7).
//
// PrepareFilesToSend opens "batch.dbf", received, rgs, risa, rst, transmit, tgs, tisa and
// tst.dbf in this order (the first that cannot be opened: message 30008, 0 and nothing
// prepared) and prepares each file by its kind (efile/core/filekind.h):
//   .EDI (0, 2, 3)  StampEdiBatch
//   .PRO (1, 4)     by CRYPTED of its first batch.dbf row (no row reads as 0):
//                   0, the first sending: [EFile] Transmission_Type must be 132 or 133
//                   (message 30000); StampFixedBatch; a stale "<batch minus its last four
//                   characters>.enc" is removed; the encryption step "enc.pif" (132) or
//                   "enc93b.pif" (133) runs with the batch's path and the .enc path; only when
//                   it left a non-empty .enc file does that file replace the batch (under the
//                   batch's name) and CRYPTED become 1 and the documents' status 3
//                   (FinishFixedBatch). A step that cannot be started (message 30250) or that
//                   leaves no .enc file (message 30252) leaves the plain batch as it was, out of
//                   the exchange, with its transmit.dbf row at STATUS 99.
//                   1, sent before: the last transmit.dbf row of the batch gives its old
//                   NOTRANSMIT, the tisa.dbf row of that number is found (30009 "transmit.dbf" or
//                   "tisa.dbf" when one is missing), a new transmit.dbf row is booked under a new
//                   Transmission_Number and the tisa.dbf row is pointed at it.
//   .OTR (6)        BookOtherFile      .997 (9)  StampAckFile      .ESP (23)  BookEspFile
//   other kinds     nothing (kept in the list)
// A path holding CR or LF cannot be listed in XMIT.INI and is not prepared.
//
// The communication program stores the files it fetches in its download folder
// (efile/received/receivedpath.h) and lists them in FILERECV.INI.
#pragma once

#include "platform/toolkit/strlist.h"

constexpr const char* COMMUNICATION_PROGRAM = "ravot.exe";
constexpr const char* ENCRYPTION_PRODUCTION = "enc.pif";
constexpr const char* ENCRYPTION_TEST = "enc93b.pif";

// Menu command 1120: steps 1 to 8 with the files chosen in the TransmitBatchDialog. 1 when the
// exchange ran to its end.
int TransmitBatches();

// Steps 3 to 7 for a list of files (Receive passes an empty one, with transmit 0). The files
// not sent (their name parts, without the .997 answers) go to *notSent when given. 1 when the
// communication program ran and its report was booked; 0 when the exchange ended before,
// after its message.
int ExchangeFiles(tk::StringList& list, int transmit, tk::StringList* notSent = nullptr);

void DeleteExchangeFiles();
// XMIT.INI and the trace files.
void RemoveExchangeSecrets();

// 1, or 0 when the tables cannot be opened (nothing prepared). The files that could not be
// prepared are taken out of the list, each with message 30251.
int PrepareFilesToSend(tk::StringList& list);
