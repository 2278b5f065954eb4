// The processing of received files.
//
// After every exchange the communication program lists what it fetched in FILERECV.INI.
// ProcessReceivedFiles first checks every entry of the list, then processes the files that
// passed, in list order. An entry is passed over, with its message, when it names no file
// (30225), has a path too long to be opened (30226, by the path's name part), repeats an
// entry before it (30223), names nothing that is there (30224), or names a file outside the
// download folder (efile/received/receivedpath.h; 30220). Each file is classified by its content
// (GetFileTypeFromContent) and handed to its processor:
//    7 ProcessAckFile     8 Process151File    9 Process997File    10 ProcessEerFile
//   11 ProcessEmFile     12-19 StoreMessageFile                   20 ProcessStaFile
//   21 ProcessTsrFile    22 ProcessTiFile
//   24 the network's sample file is deleted (booked nowhere); any other file of kind 24 is
//      stored as unknown, so that nothing the network sends is lost.
//
// Every processor takes the received file's path, updates the transmission tables (and for
// some kinds the documents' e-filing status), and ends with the file stored under its numbered
// name in the Received directory with its received.dbf row (efile/received/received.h), or, after
// any failure it has reported, stored as unknown (R<Reception_Number>.UNK). The tables keep what
// was written before a failure. Each answers 1 when the file was processed and stored under its own
// name, else 0.
//
// Messages: 23 (a header or record cannot be read whole, or holds no number where one must
// be), 24 (a file cannot be opened or created), 25 (the 997 answer cannot be written), 30008 /
// 30009 / 30010 with the table's name, 30017 (a file cannot be stored), 30220.
//
// Acknowledgment (.ACK; fixed records, efile/received/fixedrecord.h). The header record holds the
// group number of the acknowledged batch at offsets 28-37 (10 digits) and "0000" at 71-74 when no
// return was rejected; then one record per return: "05" accepted or "06" rejected at 4-5, the
// return's NOST at 11-18 (8 digits; a return whose NOST is not digits matches no return);
// other types are passed over; "99" ends the list. The transmission's STATUS becomes 3 for a
// Federal fixed batch whose header counts rejections, else 2; tgs.dbf ACKREC 1 and ACKANSWER
// (0 with STATUS 3, else 1); the group's tst.dbf rows ACK 1 and ACKANSWER per return. No
// document status changes. Stored as R<NOTRANSMIT>.ACK.
//
// X12 151 (Process151File, process151.cpp) and X12 997 (Process997File, process997.cpp): see
// there.
//
// Reports, read as fixed headers from the start of the file:
//   .EER  56 bytes, group at 22-31: STATUS 99; a Federal fixed batch's documents rejected (5).
//   .TSR  68 bytes, group at 22-31, result at 62-63: a STATUS still 0 becomes 1 for "00", else
//         99; with another result a Federal fixed batch's documents are rejected.
//   .E_M  96 bytes, interchange at 0-8, result at 93-95: tisa.dbf by NOISA, the first
//         transmit.dbf row; a STATUS still 0 becomes 1 for "000", else 99; with another result
//         a Federal X12 batch's documents are rejected. Stored as R<NOTRANSMIT>.E_M.
//   .T_I  16 bytes: "EX" or "IX" at 0, the client file name at 4-15 (at most 12 characters,
//         blanks and NULs after it left out): the batch.dbf row of that NAME (without regard to
//         case), the last transmission of its batch: STATUS 99 for "E", 2 for "I". Any other
//         content, or a return batch.dbf does not know, is stored as unknown.
//   .STA  33 bytes: "HR8" stored as R0000001.STA, "HR9" as R0000000.STA (each replacing the
//         previous one), transmission number 0; other content is stored as unknown.
// News and report messages (12-19) are stored unread as R<Reception_Number>.NEW.
#pragma once

#include <cstdint>

void ProcessReceivedFiles();

// The files that an earlier exchange left in the download folder (it ended before their
// processing: the program was stopped, or the list was lost), processed as the list's files
// are, in name order. An entry that is not a regular file of the folder (a folder, a link) is
// left where it is with message 30227. The exchange runs this before it starts.
void ProcessLeftoverDownloads();

int ProcessAckFile(const char* path);
int Process151File(const char* path);
int Process997File(const char* path);
int ProcessEerFile(const char* path);
int ProcessEmFile(const char* path);
int StoreMessageFile(const char* path);
int ProcessStaFile(const char* path);
int ProcessTsrFile(const char* path);
int ProcessTiFile(const char* path);
