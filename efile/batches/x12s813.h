// The X12 813 form of a Send batch: BuildSendEdiBatch and its segment writers.
//
// The batch file S<Batch_Number>.EDI (kind 3) holds one interchange (x12_813.h gives the
// envelope, the segment rules, the counter and the messages), written from form 1 of each
// return: ISA (the sender id of batch kind 3), GS from the first return, then per return,
// numbered from 1,
//   ST*813*<set>                         BTI*T6*T1*47*RCCET*<today>**45*<"% 13s" of 25>*46*
//                                            <code>*94*005A
//   DTM*222*****D8*<28 CCYYMMDD>         DTM*168*<32 YYMMDD>
//   TIA*INI**1                           TIA*SNC**2 (30 not empty)
//   REF*VU*<23>                          REF*NM*<26> (26 not empty)
//   N1*TP**34*<27 "%09ld">               IN2*05*<36>     IN2*02*<29>
//   SE*<segments>*<set>
// then GE with the number of returns and IEA with 1. The GS reads "*GCRCCETSEND*"; the BTI's
// transmitter code is the first five characters of element 25 when [EFile] Federal_Dest is 15,
// else GetTransmitterCode of batch kind 3.
//
// BuildSendEdiBatch has the contract of BuildFederalEdiBatch (x12f813.h): the progress text
// (30015, 0), NOST the return's number, batch.dbf rows as the Federal builder writes them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolkit/strlist.h"

class BatchProgress;
class KFile;
class KForm;

int BuildSendEdiBatch(KFile& stream, tk::StringList& list, BatchProgress* progress = nullptr,
                      std::vector<int32_t>* rows = nullptr);

// The writers of one set, ST to SE.
int WriteSendSet(KFile& stream, uint16_t* counter, int32_t set, const KForm* form1);

int WriteSendIsa(KFile& stream);
int WriteSendGs(KFile& stream, const KForm* form1);
int WriteSendSt(KFile& stream, uint16_t* counter, int32_t set);
int WriteSendBti(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendDtm222(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendDtm168(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendTiaIni(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendTiaSnc(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendRefVu(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendRefNm(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendN1Tp(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendIn205(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendIn202(KFile& stream, uint16_t* counter, const KForm* form1);
int WriteSendSe(KFile& stream, uint16_t* counter, int32_t set);
int WriteSendGe(KFile& stream, int32_t sets);
int WriteSendIea(KFile& stream, int32_t groups);
