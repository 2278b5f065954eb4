// Stamping the outgoing files with their control numbers before they are sent, and booking
// them (efile/transmission/booking.h has the rows).
//
// Every stamp first reads the whole file and checks everything it will write: the places of
// the numbers must be there with their widths, holding placeholders ('!') or the digits of an
// earlier sending, and every number must fit its place. A file that fails the check is
// reported (message 30214 for its layout, 30213 for a number too large) and left as it was:
// nothing is written, booked or taken. Only then are the numbers taken (each counter advanced
// as its value is read) and the rows appended; the file's bytes are changed in memory and
// written back in one piece at the end, over the same bytes, so the file keeps its length and
// only its placeholders change. When a step fails after the transmit.dbf row was appended,
// that row is set to STATUS 99, so the table tells that the file was not sent.
//
// StampFixedBatch (a .PRO batch, first sending): the file must begin with record 01 ("0100",
// "01") and be at least 38 bytes long. T = Transmission_Number, I = ISA_Number and
// G = GS_Number are taken; G goes to offset 28 as 10 zero-padded digits; rows transmit (T),
// tisa (T, I), tgs (I, G); for every undeleted batch.dbf row of the batch NOGS = G, NOGSL = 0
// and a tst row (G, NOST). CRYPTED and the documents' status are left to the caller, which
// sets them once the encryption step has replaced the batch (FinishFixedBatch).
//
// StampEdiBatch (an X12 batch): T is taken and its transmit row appended; then segment by
// segment: ISA takes I and gets element 9 = today as YYMMDD, 10 = the time as HHMM, 13 = I as
// nine digits; GS takes G into element 6 and restarts the return counter; GE gets G in element
// 2, appends tgs (I, G), gives every undeleted batch.dbf row of the batch NOGS = G, NOGSL = 0
// and NOST = the counter, with a tst row (G, NOST) each; IEA gets I in element 2 and appends
// tisa (T, I). At the end the documents of the batch get status 3 (sent).
//
// StampAckFile (an X12 997 answer): T is taken and its transmit row appended; ISA takes I,
// stamped as above (its elements found by number, whatever the length of the ids), with the
// tisa row (T, I); GS takes G into element 6 with the tgs row (I, G); ST's element 2 gives a tst
// row (G, ST02); AK1's element 2 names the received group whose rgs.dbf row gets ACKSENT 1 (no
// such row: message 30009 with "rgs.dbf"); GE and IEA get G and I in element 2. No document
// changes.
//
// Structure checked before anything is written: every GS inside an open ISA, every GE after
// its GS, every IEA after the GE of its groups; ST02 and AK102 numbers; ISA, GS, GE and IEA
// placeholders as above. ISA13, GS06, GE02 and IEA02 take nine digits, so numbers above
// 999,999,999 are refused.
//
// All three answer 1, or 0 after a message (24 when the file cannot be opened for update, 25
// when it cannot be written, 30009/30010 for the tables).
#pragma once

#include <cstdint>

#include "efile/tables/dbftable.h"

// The nine tables, opened by PrepareFilesToSend in this order.
struct SendTables {
    DbfTable batch, received, rgs, risa, rst, transmit, tgs, tisa, tst;

    // Opens them in order; the first that cannot be opened: message 30008 with its name, 0
    // (the ones already open are closed).
    int Open();
    // Closes the open ones; 0 after message 30010 when one could not be written back.
    [[nodiscard]] int Close();
};

// The largest control number of the nine-character X12 elements.
constexpr uint32_t MAX_X12_CONTROL_NUMBER = 999999999;

// *transmitRecord gets the record of the transmit.dbf row (0 when none was appended).
[[nodiscard]] int StampFixedBatch(const char* file, SendTables& tables, int32_t* transmitRecord);
[[nodiscard]] int StampEdiBatch(const char* file, SendTables& tables);
[[nodiscard]] int StampAckFile(const char* file, SendTables& tables);

// After the encryption step has replaced a fixed batch: CRYPTED = 1 on every undeleted
// batch.dbf row of the batch, then the documents' status 3 (sent). 1, or 0 after a message
// (30009/30010 with "batch.dbf").
int FinishFixedBatch(const char* file, SendTables& tables);
