// The X12 813 segment writers of a batch for the Quebec tax authority (Q files, kind 2). No
// builder puts them together: they are the segments such a batch is made of, over the return's
// main form ("element k" below). The envelope, the segment rules, the counter and the
// messages are those of x12_813.h.
//
//   WriteQcIsa     ISA with the sender id (field kind 2) and the receiver id (kind 4) of the
//                  Quebec destination ([EFile] Quebec_Dest), each blank-padded or cut to 15
//                  characters, 'P' or 'T' by Transmission_Type
//   WriteQcGs      GS*TF*<transmitter code, kind 2>*PROVMRQ*<today>*<now>*!!!!!!!!!*X*003041
//   WriteQcBti     BTI*T6*TP1*47*MRQ*<today>**45*<"% 13s" of 421>*46*<code>*94*0005A01; the
//                  code: Federal_Dest 15 gives the first five characters of 421, any other id
//                  GetTransmitterCode of kind 2
//   WriteQcTfs     TFS*T2*TP1          WriteQcFgsDr FGS*DR          WriteQcFgsPi FGS*PI
//   WriteQcDtm222  DTM*222*****D8*<271 as stored>
//   WriteQcDtm197, 230, 234, 379, 442, ZZZ   DTM*<qualifier>*****D8* (no date after it)
//   WriteQcTiaInr  TIA*INR**1          WriteQcTiaSfd TIA*SFD**<273> (273 not empty)
//   WriteQcN1Tp    N1*TP**34*<274 "%09ld">
//   WriteQcIn205   IN2*05*<275>        WriteQcIn202 IN2*02*<276>
//   WriteQcN3      N3*<277>[*<278> when 278 is not empty]
//   WriteQcN4      N4*<279>*<280>*<281's characters 1-3 and 5-7>
//   WriteQcTiaMrs  TIA*MRS**<284>      WriteQcTiaCor TIA*COR**<285>
//   WriteQcTiaPde  TIA*PDE**<286> (286 not empty)                   WriteQcTiaSex TIA*SEX**<288>
//   WriteQcSt, WriteQcSe, WriteQcGe, WriteQcIea as in every 813 batch.
#pragma once

#include <cstdint>

class KFile;
class KForm;

int WriteQcIsa(KFile& stream);
int WriteQcGs(KFile& stream, const KForm* form);
int WriteQcSt(KFile& stream, uint16_t* counter, int32_t set);
int WriteQcBti(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTfs(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcFgsDr(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcFgsPi(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm222(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm197(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm230(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm234(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm379(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtm442(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcDtmZzz(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaInr(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaSfd(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcN1Tp(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcIn205(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcIn202(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcN3(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcN4(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaMrs(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaCor(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaPde(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcTiaSex(KFile& stream, uint16_t* counter, const KForm* form);
int WriteQcSe(KFile& stream, uint16_t* counter, int32_t set);
int WriteQcGe(KFile& stream, int32_t sets);
int WriteQcIea(KFile& stream, int32_t groups);
