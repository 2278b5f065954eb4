// The segment writers of the X12 997 answers.
//
// Every 151 interchange received is answered with a 997 functional acknowledgment, written
// segment by segment into a batch file F<Batch_Number>.997 while the 151 is read; every
// transaction set received is acknowledged as accepted. The answer waits in the Batch
// directory until the next transmission fills in its placeholders and sends it.
//
// Segments end with one CR; elements are separated by '*'; ISA16 declares ':'. Placeholders
// (runs of '!') stand for what is only known at sending time, each exactly as wide as its final
// value, so the sender overwrites them in place:
//   ISA09 (6, date YYMMDD) at offset 70, ISA10 (4, time HHMM) at offset 77, ISA13 (9) at
//   offset 90 of the ISA; GS06 (9), GE02 (9), IEA02 (9).
//
//   ISA*00*<10 blanks>*00*<10 blanks>*ZZ*<own id>*ZZ*<partner id>*!!!!!!*!!!!*U*00300*
//       !!!!!!!!!*1*<P|T>*:                               (105 characters and the CR)
//   GS*FA*<own app>*<partner app>*YYMMDD*HHMM*!!!!!!!!!*X*003041
//   ST*997*0001                    set control number "%04ld"
//   AK1*TF*000000123               group control number "%09ld"         (17 bytes with CR)
//   AK2*151*000000001              received set control number "%09ld"  (18 bytes)
//   AK5*A                                                               (6 bytes)
//   AK9*A*000003*000003*000003     the three counts "%06ld"             (27 bytes)
//   SE*10*0001                     segments ST to SE inclusive, set control number
//   GE*1*!!!!!!!!!                 sets in the group
//   IEA*1*!!!!!!!!!                groups in the interchange
//
// The interchange ids (ISA06, ISA08) are always exactly 15 characters: a shorter id is padded
// with blanks, a longer one cut, so that the sender's fixed offsets stay right. ISA15 is 'P'
// when [EFile] Transmission_Type is 132 (production) and 'T' when it is 133 (test). GS04 and
// GS05 are the program clock's date and time when the GS is written.
//
// The segment counter is the caller's: a 16-bit count of the segments of the current
// transaction set. ST sets it to 1; AK1, AK2, AK5 and AK9 add 1; SE adds 1 and writes it.
// ISA, GS, GE and IEA do not count.
//
// Each writer builds its segment, writes it in one piece and flushes the stream, so that a
// failed write is seen at once. Results: 1 when the segment was written; 0 after a message:
//   25 (the stream's name)   the write failed;
//   30000                    Transmission_Type is missing or neither 132 nor 133 (ISA only);
//   30210 (the stream's name) an id or number cannot be carried by the answer: it holds a
//                            separator ('*', ':', CR, LF), a number is negative or wider than
//                            its element, or the counter would pass 65535.
// On a 0 result nothing of the segment was written, except for a failed write.
//
// The writers keep no state and never open, close or name the file.
#pragma once

#include <cstdint>

#include "efile/core/transmissiontype.h"

class KFile;

// The answer cannot carry a received id or number (the answer's name).
constexpr uint16_t MSG_ANSWER_REFUSED = 30210;

int Write997ISA(KFile& file, const char* ownId, const char* partnerId);
int Write997GS(KFile& file, const char* ownId, const char* partnerId);
int Write997ST(KFile& file, uint16_t* counter, int32_t setControl);
int Write997AK1(KFile& file, uint16_t* counter, int32_t groupControl);
int Write997AK2(KFile& file, uint16_t* counter, int32_t setControl);
int Write997AK5(KFile& file, uint16_t* counter);
int Write997AK9(KFile& file, uint16_t* counter, int32_t included, int32_t received,
                int32_t accepted);
int Write997SE(KFile& file, uint16_t* counter, int32_t setControl);
int Write997GE(KFile& file, int32_t sets);
int Write997IEA(KFile& file, int32_t groups);
