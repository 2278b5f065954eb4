/*
 * Writes single segments of a Quebec 813 batch, with no builder here to put them in order, so the
 * caller sets the sequence. Each function picks a segment tag, literal elements and form element
 * numbers, hands them to the shared 813 code and returns its result unchanged. Writers inside a
 * set pass on the caller's counter, which has to be the same variable from WriteQcSt to WriteQcSe.
 * The envelope writers take no counter because ISA, GS, GE and IEA lie outside the sets.
 */
#include "efile/batches/x12q813.h"

#include "efile/batches/getters.h"
#include "efile/batches/x12_813.h"
#include "efile/core/filekind.h"
#include "kernel/kform.h"

namespace {

// Feeds both the padded identification field of BTI and, for destination 15, the five-character
// code, so a change here moves both.
constexpr uint16_t kIdElt = 421;

}  // namespace

int WriteQcIsa(KFile& stream) {
    return Write813Isa(stream, FILE_QUEBEC_X12, true);
}

int WriteQcGs(KFile& stream, const KForm* form) {
    return Write813Gs(stream, FILE_QUEBEC_X12, form, "PROVMRQ");
}

int WriteQcSt(KFile& stream, uint16_t* counter, int32_t set) {
    return Write813St(stream, counter, set);
}

int WriteQcBti(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Bti(stream, counter, FILE_QUEBEC_X12, form, kIdElt, "T6*TP1*47*MRQ",
                       "94*0005A01");
}

int WriteQcTfs(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "TFS", "T2*TP1");
}

int WriteQcFgsDr(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "FGS", "DR");
}

int WriteQcFgsPi(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "FGS", "PI");
}

// D8 announces a CCYYMMDD date, but the element goes out as text with no conversion, so it must
// already be stored in that form.
int WriteQcDtm222(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "DTM", "222*****D8", 271);
}

int WriteQcDtm197(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "197*****D8*");
}

int WriteQcDtm230(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "230*****D8*");
}

int WriteQcDtm234(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "234*****D8*");
}

int WriteQcDtm379(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "379*****D8*");
}

int WriteQcDtm442(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "442*****D8*");
}

int WriteQcDtmZzz(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "DTM", "ZZZ*****D8*");
}

int WriteQcTiaInr(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "TIA", "INR**1");
}

// The star ending the literal leaves one element empty: a value of 3 gives TIA*SFD**3. The final
// true drops the segment when the element is empty.
int WriteQcTiaSfd(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "TIA", "SFD*", 273, true);
}

// Reading the element as a long loses leading zeros; the width of 9 restores them, so 1234567 is
// written as 001234567.
int WriteQcN1Tp(KFile& stream, uint16_t* counter, const KForm* form) {
    Seg813 seg("N1", X12Copy(form));
    seg.Lit("TP**34").Num(GetFormLong(form, 274), 9, 274);
    return Write813(stream, counter, seg);
}

int WriteQcIn205(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "IN2", "05", 275);
}

int WriteQcIn202(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "IN2", "02", 276);
}

int WriteQcN3(KFile& stream, uint16_t* counter, const KForm* form) {
    const KFormCopy* copy = X12Copy(form);
    Seg813 seg("N3", copy);
    seg.Elt(277);
    // An empty second address line is left out, since its separator would otherwise end the
    // segment with nothing after it.
    if (!X12Text(copy, 278).empty())
        seg.Elt(278);
    return Write813(stream, counter, seg);
}

int WriteQcN4(KFile& stream, uint16_t* counter, const KForm* form) {
    const KFormCopy* copy = X12Copy(form);
    // The fourth character is taken to be a separator and is dropped: "H2X 1Y4" becomes H2X1Y4.
    const std::string postal = X12Text(copy, 281);
    Seg813 seg("N4", copy);
    seg.Elt(279).Elt(280).Text(PostalHead(postal) + PostalTail(postal), 281);
    return Write813(stream, counter, seg);
}

int WriteQcTiaMrs(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "TIA", "MRS*", 284);
}

int WriteQcTiaCor(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "TIA", "COR*", 285);
}

int WriteQcTiaPde(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "TIA", "PDE*", 286, true);
}

int WriteQcTiaSex(KFile& stream, uint16_t* counter, const KForm* form) {
    return Write813Text(stream, counter, X12Copy(form), "TIA", "SEX*", 288);
}

// SE carries the segment count and repeats the number given to ST, so it comes last in the set,
// with the same set value.
int WriteQcSe(KFile& stream, uint16_t* counter, int32_t set) {
    return Write813Se(stream, counter, set);
}

int WriteQcGe(KFile& stream, int32_t sets) {
    return Write813Ge(stream, sets);
}

int WriteQcIea(KFile& stream, int32_t groups) {
    return Write813Iea(stream, groups);
}
