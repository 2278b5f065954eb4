// The X12 813 form of a Federal batch: BuildFederalEdiBatch and its segment writers.
//
// The batch file F<Batch_Number>.EDI (kind 0) holds one interchange (x12_813.h gives the
// envelope, the segment rules, the counter and the messages): ISA; GS from the first return's
// form 6; per return, numbered from 1, one 813 set
//   ST, BTI, DTM 222, DTM 168, TIA INR, TIA SFD, REF VU, REF NM, N1 TP, IN2 05, IN2 02, N3, N4,
//   PER, TFS T3 DTR, FGS FX, N1 SY, TIA MRS, GST, SSE, LAN, AAA, SNC, NOC, SNI, FGS FF, the TIA
//   lines of line-code table 02; then for each copy of form 3 whose element 1 is "03", in
//   copy order: TFS T3 SFD, FGS FX, REF IJ, M8, M9, GT, DTM 193, 194, N1 DH, N3, TIA PSB, BTC,
//   TAO, TAF, ACM (element 23), ACM (element 17), FGS FF, the TIA lines of table 03; SE;
// then GE with the number of returns and IEA with 1.
//
// The writers read form 6 (form) or one form-3 copy (copy); "element k" below is element k of
// it. Conditional writers write nothing when their value is empty or 0, as marked.
//   WriteFedBti       BTI*T6*T1*47*RCCET*<today YYMMDD>**45*<"% 13s" of 3>*46*<code>*94*005A
//   WriteFedDtm222    DTM*222*****D8*<6 CCYYMMDD>       WriteFedDtm168 DTM*168*<161 YYMMDD>
//   WriteFedTiaSfd    TIA*SFD**<141>            (141 non-zero)
//   WriteFedRefNm     REF*NM*<4>                (4 non-empty and its numeric value not 0)
//   WriteFedN1Tp      N1*TP**34*<5 "%09ld">
//   WriteFedN3        N3*<14>[*<13> when 13 is not empty]
//   WriteFedN4        N4*<15>*<7>*<"% 3s" of 17's characters 1-3><"% 3s" of 5-7>**TX*<16>
//   WriteFedPer       PER*TP**TE*<52><26>
//   WriteFedN1Sy      N1*SY*<11>*34*<10>        (10 non-zero)
//   WriteFedTiaSnc    TIA*SNC**2                (30 holds a value that is not 0 or empty)
//   copies: TFS*T3*SFD*55*<4>, REF*IJ*<leading digits of 8>, REF*M8/M9/GT (14, 16, 401 non-
//   empty), DTM*193/194 (12, 13 YYMMDD), N1*DH*<9, a blank when empty>*, N3*<10>*<11's
//   characters 1-3 and 5-7>, TIA*PSB*****<15> (non-empty), TIA*BTC**<7>, TIA*TAO*<70 or 0>,
//   TIA*TAF*<80 or 0>, TIA*ACM**<23>, TIA*ACM**<17> (non-zero).
//
// The TIA lines: the rows of the line-code table (records.h) in order; a row whose element
// holds a value (a non-empty text, a real not 0.0, a long not 0) writes "TIA*<code>*<value>";
// 36 rows of table 02 take a second '*' ("TIA*<code>**<value>"). The value: a text's leading
// digits; a real x 100 in whole cents (a half away from zero, a minus sign kept); a long "%ld",
// except line code 3 of table 02, a date written CCYYMMDD.
//
// BuildFederalEdiBatch(stream, list): the outline of the batch builders (batchbuild.h) with
// the ISA before the first return is read, the progress text (30015, 0), and NOST the return's
// number. 1 when the batch and its batch.dbf rows were written; 0 after a message (or Cancel),
// the rows it appended marked deleted. The caller creates, names and, on failure, deletes the
// file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolkit/strlist.h"

class BatchProgress;
class KFile;
class KForm;
class KFormCopy;

int BuildFederalEdiBatch(KFile& stream, tk::StringList& list, BatchProgress* progress = nullptr,
                         std::vector<int32_t>* rows = nullptr);

// The writers of one set, in set order (ST to SE).
int WriteFedSet(KFile& stream, uint16_t* counter, int32_t set, const KForm* form6,
                const KForm* form3);

int WriteFedIsa(KFile& stream);
int WriteFedGs(KFile& stream, const KForm* form6);
int WriteFedSt(KFile& stream, uint16_t* counter, int32_t set);
int WriteFedBti(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedDtm222(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedDtm168(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaInr(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaSfd(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedRefVu(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedRefNm(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedN1Tp(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedIn205(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedIn202(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedN3(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedN4(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedPer(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTfsDtr(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedFgsFx(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedN1Sy(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaMrs(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaGst(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaSse(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaLan(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaAaa(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaSnc(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaNoc(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaSni(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedFgsFf(KFile& stream, uint16_t* counter, const KForm* form6);
int WriteFedTiaLines02(KFile& stream, uint16_t* counter, const KForm* form6);

int WriteFedTfsSfd(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedRefIj(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedRefM8(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedRefM9(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedRefGt(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedDtm193(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedDtm194(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedN1Dh(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedN3Copy(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaPsb(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaBtc(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaTao(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaTaf(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaAcm23(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaAcm17(KFile& stream, uint16_t* counter, const KFormCopy* copy);
int WriteFedTiaLines03(KFile& stream, uint16_t* counter, const KFormCopy* copy);

int WriteFedSe(KFile& stream, uint16_t* counter, int32_t set);
int WriteFedGe(KFile& stream, int32_t sets);
int WriteFedIea(KFile& stream, int32_t groups);
