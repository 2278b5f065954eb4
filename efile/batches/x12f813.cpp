/*
 * Writes one Federal return as an 813 set whose segments follow a fixed order. WriteFedSet sends
 * ST, runs the writers of kReturnWriters over the main form and those of kCopyWriters over each
 * slip of kind "03", then closes with SE; the first writer that returns 0 ends the set. The
 * writers pick elements by number and pass them through the shared shapes or a Seg813 of their own
 * to Write813, which advances the counter. A conditional writer with nothing to say returns 1, so
 * the sequence goes on. TiaLines serves both levels, driven by the line-code tables.
 */
#include "efile/batches/x12f813.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "efile/batches/getters.h"
#include "efile/batches/records.h"
#include "efile/batches/x12_813.h"
#include "efile/core/fieldfmt.h"
#include "efile/core/filekind.h"
#include "kernel/kflagtype.h"
#include "kernel/kform.h"

namespace {

constexpr uint16_t kDateLineCode = 3;

// The rows of line-code table 02 (line code, element) that take "TIA*<code>**<value>".
constexpr std::pair<uint16_t, int16_t> kDoubleStarRows[] = {
    {3, 470},   {490, 348}, {534, 281}, {566, 347}, {568, 427}, {569, 394}, {570, 209}, {631, 84},
    {639, 415}, {641, 191}, {641, 247}, {658, 135}, {683, 322}, {684, 227}, {700, 319}, {701, 320},
    {702, 316}, {703, 317}, {704, 318}, {705, 313}, {706, 314}, {707, 315}, {726, 434}, {727, 435},
    {728, 436}, {733, 438}, {734, 439}, {735, 440}, {768, 252}, {770, 284}, {773, 43},  {932, 357},
    {933, 249}, {973, 416}, {975, 321}, {995, 308},
};

// Code and element must both match, since a code alone does not identify a row: 641 is listed with
// elements 191 and 247.
bool TakesDoubleStar(const LineCodeRow& row) {
    return std::find(std::begin(kDoubleStarRows), std::end(kDoubleStarRows),
                     std::pair<uint16_t, int16_t>{row.code, row.elt}) != std::end(kDoubleStarRows);
}

// The TIA lines of one table over a copy (x12f813.h).
int TiaLines(KFile& stream, uint16_t* counter, const KFormCopy* copy,
             std::span<const LineCodeRow> rows, bool bTable02) {
    for (const LineCodeRow& row : rows) {
        // A negative element ends the table, so rows after it are never read.
        if (row.elt < 0)
            break;
        const uint16_t elt = static_cast<uint16_t>(row.elt);
        const KFlagType* held = GetCopyValue(copy, elt);
        if (held == nullptr)
            continue;
        Seg813 seg("TIA", copy);
        // Lit turns the added star into an empty element: row 490 with element 348 gives
        // "TIA*490**<value>", while a row that is not listed gives "TIA*<code>*<value>".
        seg.Lit(std::to_string(row.code) + (bTable02 && TakesDoubleStar(row) ? "*" : ""));
        // Inside this switch, continue drops the unfinished segment and moves to the next row,
        // while break leads to the write below.
        switch (held->GetType()) {
            case KFlagType::isString: {
                const std::string text = X12Text(copy, elt);
                if (text.empty())
                    continue;
                // Digits cannot hold a separator, so Clean is enough. A text that starts with
                // another character gives an empty value, and the line is still written.
                seg.Clean(LeadingDigits(text));
                break;
            }
            case KFlagType::isReal: {
                const double amount = static_cast<const KReal*>(held)->GetValue();
                if (amount == 0.0)
                    continue;
                int64_t cents = 0;
                // Width 1 matters: Num refuses a negative number only when it has a width, and
                // with width 0 it would write "-1". Real cents go in with width 0, so -12.50 is
                // written as "-1250".
                if (!field::Cents(amount, cents))
                    seg.Num(-1, 1, elt);  // refused: the amount has no count of cents
                else
                    seg.Num(cents, 0, elt);
                break;
            }
            case KFlagType::isLong: {
                const int32_t number = static_cast<const KLong*>(held)->GetValue();
                if (number == 0)
                    continue;
                // Only table 02 treats code 3 as a day number, written CCYYMMDD; in table 03 the
                // same code would carry a plain number.
                if (bTable02 && row.code == kDateLineCode)
                    seg.Date(number, true, elt);
                else
                    seg.Num(number, 0, elt);
                break;
            }
            default:
                continue;
        }
        if (!Write813(stream, counter, seg))
            return 0;
    }
    return 1;
}

// True when the element holds a value that is not 0 or empty, whatever its type.
bool HoldsValue(const KFormCopy* copy, uint16_t elt) {
    const KFlagType* held = GetCopyValue(copy, elt);
    if (held == nullptr)
        return false;
    switch (held->GetType()) {
        case KFlagType::isString:
            return !GetCopyString(copy, elt).empty();
        case KFlagType::isReal:
            return static_cast<const KReal*>(held)->GetValue() != 0.0;
        case KFlagType::isLong:
            return static_cast<const KLong*>(held)->GetValue() != 0;
        default:
            return false;
    }
}

using FormWriter = int (*)(KFile&, uint16_t*, const KForm*);
using CopyWriter = int (*)(KFile&, uint16_t*, const KFormCopy*);

// The order of this table is the order of the segments in the batch, so moving an entry changes
// the output. Each entry receives the main form, even those that write fixed text.
constexpr FormWriter kReturnWriters[] = {
    WriteFedBti,        WriteFedDtm222, WriteFedDtm168, WriteFedTiaInr, WriteFedTiaSfd,
    WriteFedRefVu,      WriteFedRefNm,  WriteFedN1Tp,   WriteFedIn205,  WriteFedIn202,
    WriteFedN3,         WriteFedN4,     WriteFedPer,    WriteFedTfsDtr, WriteFedFgsFx,
    WriteFedN1Sy,       WriteFedTiaMrs, WriteFedTiaGst, WriteFedTiaSse, WriteFedTiaLan,
    WriteFedTiaAaa,     WriteFedTiaSnc, WriteFedTiaNoc, WriteFedTiaSni, WriteFedFgsFf,
    WriteFedTiaLines02,
};

// These run in this order for each slip, again fixing the order of the segments. The lambda adapts
// WriteFedFgsFf, which takes a form rather than a copy and does not look at it, so null will do.
constexpr CopyWriter kCopyWriters[] = {
    WriteFedTfsSfd,
    WriteFedRefIj,
    WriteFedRefM8,
    WriteFedRefM9,
    WriteFedRefGt,
    WriteFedDtm193,
    WriteFedDtm194,
    WriteFedN1Dh,
    WriteFedN3Copy,
    WriteFedTiaPsb,
    WriteFedTiaBtc,
    WriteFedTiaTao,
    WriteFedTiaTaf,
    WriteFedTiaAcm23,
    WriteFedTiaAcm17,
    [](KFile& s, uint16_t* c, const KFormCopy*) { return WriteFedFgsFf(s, c, nullptr); },
    WriteFedTiaLines03,
};

}  // namespace

int BuildFederalEdiBatch(KFile& stream, tk::StringList& list, BatchProgress* progress,
                         std::vector<int32_t>* rows) {
    // The order of the two form ids matters: forms[0] and forms[1] below rely on it.
    return BuildX12Batch(
        stream, list, {FORM_FEDERAL, FORM_SLIPS}, WriteFedIsa, WriteFedGs,
        [](KFile& out, uint16_t* counter, int32_t set, const KReadForms& forms) {
            return WriteFedSet(out, counter, set, forms[0].get(), forms[1].get());
        },
        progress, rows);
}

int WriteFedSet(KFile& stream, uint16_t* counter, int32_t set, const KForm* form6,
                const KForm* form3) {
    // ST comes before any counted segment because it sets the counter that the others add to.
    if (!WriteFedSt(stream, counter, set))
        return 0;
    for (FormWriter write : kReturnWriters)
        if (!write(stream, counter, form6))
            return 0;
    // A return without slips is still a full set: ST, the segments of the main form and SE.
    if (form3 != nullptr) {
        for (const KFormCopy* copy = form3->GetFirstCopy(); copy; copy = copy->GetNext()) {
            // The comparison is exact: a slip whose kind reads "3" or is empty is passed over and
            // adds nothing to the counter.
            if (GetCopyString(copy, ELT_SLIP_KIND) != "03")
                continue;
            // A failure ends the set at once, but the segments already written stay in the stream;
            // nothing here takes them back.
            for (CopyWriter write : kCopyWriters)
                if (!write(stream, counter, copy))
                    return 0;
        }
    }
    return WriteFedSe(stream, counter, set);
}

int WriteFedIsa(KFile& stream) {
    // false keeps the receiver name that follows from the transmission type instead of asking for
    // the destination's own.
    return Write813Isa(stream, FILE_FEDERAL_X12, false);
}

int WriteFedGs(KFile& stream, const KForm* form6) {
    return Write813Gs(stream, FILE_FEDERAL_X12, form6, "GCRCCETT1");
}

int WriteFedSt(KFile& stream, uint16_t* counter, int32_t set) {
    return Write813St(stream, counter, set);
}

int WriteFedBti(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Bti(stream, counter, FILE_FEDERAL_X12, form6, ELT_FEDERAL_ID, "T6*T1*47*RCCET",
                       "94*005A");
}

int WriteFedDtm222(KFile& stream, uint16_t* counter, const KForm* form6) {
    // The five stars leave four empty elements between "222" and "D8", so the date in CCYYMMDD
    // becomes the seventh element after the id.
    return Write813Date(stream, counter, X12Copy(form6), "222*****D8", 6, true);
}

int WriteFedDtm168(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Date(stream, counter, X12Copy(form6), "168", 161, false);
}

int WriteFedTiaInr(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "TIA", "INR**1");
}

int WriteFedTiaSfd(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Long(stream, counter, X12Copy(form6), "TIA", "SFD*", 141, true);
}

int WriteFedRefVu(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "REF", "VU", 1);
}

int WriteFedRefNm(KFile& stream, uint16_t* counter, const KForm* form6) {
    const std::string text = X12Text(X12Copy(form6), 4);
    // The number is only tested: "000" and "ABC" both read as 0 and write nothing, while "0012"
    // passes and is written as stored, zeros included.
    if (text.empty() || std::atol(text.c_str()) == 0)
        return 1;
    return Write813Text(stream, counter, X12Copy(form6), "REF", "NM", 4);
}

int WriteFedN1Tp(KFile& stream, uint16_t* counter, const KForm* form6) {
    Seg813 seg("N1", X12Copy(form6));
    // Nine digits with zeros on the left: 1234567 gives "001234567". A negative or longer number
    // refuses the segment and names element 5.
    seg.Lit("TP**34").Num(GetFormLong(form6, 5), 9, 5);
    return Write813(stream, counter, seg);
}

int WriteFedIn205(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "IN2", "05", 471);
}

int WriteFedIn202(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "IN2", "02", 12);
}

int WriteFedN3(KFile& stream, uint16_t* counter, const KForm* form6) {
    const KFormCopy* copy = X12Copy(form6);
    Seg813 seg("N3", copy);
    seg.Elt(14);
    // Element 13 follows 14 only when it has text, so an empty one adds no element at the end.
    if (!X12Text(copy, 13).empty())
        seg.Elt(13);
    return Write813(stream, counter, seg);
}

int WriteFedN4(KFile& stream, uint16_t* counter, const KForm* form6) {
    const KFormCopy* copy = X12Copy(form6);
    const std::string postal = X12Text(copy, 17);
    Seg813 seg("N4", copy);
    seg.Elt(15).Elt(7);
    // Each half is padded to three, which keeps the element at six characters: "K1A 0B1" gives
    // "K1A0B1", "K1A" gives "K1A" and three blanks, and an empty code gives six blanks.
    seg.Text(field::Text(PostalHead(postal), 3, ' ', field::Align::kRight) +
                 field::Text(PostalTail(postal), 3, ' ', field::Align::kRight),
             17);
    // The leading star puts an empty element before "TX".
    seg.Lit("*TX").Elt(16);
    return Write813(stream, counter, seg);
}

int WriteFedPer(KFile& stream, uint16_t* counter, const KForm* form6) {
    const KFormCopy* copy = X12Copy(form6);
    const std::string area = X12Text(copy, 52);
    Seg813 seg("PER", copy);
    seg.Lit("TP**TE");
    // The two texts become one element, but a refusal can name only one source. Testing 52 by
    // itself first means that a refusal of the joined text must come from 26.
    if (!X12ElementIsClean(area))
        seg.Text(area, 52);
    else
        seg.Text(area + X12Text(copy, 26), 26);
    return Write813(stream, counter, seg);
}

int WriteFedTfsDtr(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "TFS", "T3*DTR");
}

int WriteFedFgsFx(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "FGS", "FX");
}

int WriteFedN1Sy(KFile& stream, uint16_t* counter, const KForm* form6) {
    const int32_t spouse = GetFormLong(form6, 10);
    // Element 10 decides for the whole segment: when it is 0, the name in element 11 is not
    // written either.
    if (spouse == 0)
        return 1;
    Seg813 seg("N1", X12Copy(form6));
    // This number has no fixed width, unlike the one in WriteFedN1Tp, so leading zeros are not
    // restored.
    seg.Lit("SY").Elt(11).Lit("34").Num(spouse, 0, 10);
    return Write813(stream, counter, seg);
}

int WriteFedTiaMrs(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "TIA", "MRS*", 9);
}

int WriteFedTiaGst(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "TIA", "GST*", 44);
}

int WriteFedTiaSse(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "TIA", "SSE*", 285);
}

int WriteFedTiaLan(KFile& stream, uint16_t* counter, const KForm* form6) {
    // Nothing is skipped here: 0 is written as "0".
    return Write813Long(stream, counter, X12Copy(form6), "TIA", "LAN*", 229);
}

int WriteFedTiaAaa(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Text(stream, counter, X12Copy(form6), "TIA", "AAA*", 18);
}

int WriteFedTiaSnc(KFile& stream, uint16_t* counter, const KForm* form6) {
    // Element 30 only decides whether the line appears; the line itself is the same fixed text for
    // any value.
    if (!HoldsValue(X12Copy(form6), 30))
        return 1;
    return Write813Fixed(stream, counter, "TIA", "SNC**2");
}

int WriteFedTiaNoc(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Long(stream, counter, X12Copy(form6), "TIA", "NOC*", 47);
}

int WriteFedTiaSni(KFile& stream, uint16_t* counter, const KForm* form6) {
    return Write813Long(stream, counter, X12Copy(form6), "TIA", "SNI*", 20);
}

int WriteFedFgsFf(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "FGS", "FF");
}

int WriteFedTiaLines02(KFile& stream, uint16_t* counter, const KForm* form6) {
    return TiaLines(stream, counter, X12Copy(form6), LineCodeTable02(), true);
}

int WriteFedTfsSfd(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    // Written even when element 4 is 0, so each slip of kind "03" opens with this segment.
    return Write813Long(stream, counter, copy, "TFS", "T3*SFD*55", 4);
}

int WriteFedRefIj(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    Seg813 seg("REF", copy);
    // Reduced to its leading digits: "123-4" gives "123". There is no test for an empty result, so
    // the segment goes out in any case.
    seg.Lit("IJ").Clean(LeadingDigits(X12Text(copy, 8)));
    return Write813(stream, counter, seg);
}

int WriteFedRefM8(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Text(stream, counter, copy, "REF", "M8", 14, true);
}

int WriteFedRefM9(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Text(stream, counter, copy, "REF", "M9", 16, true);
}

int WriteFedRefGt(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Text(stream, counter, copy, "REF", "GT", 401, true);
}

int WriteFedDtm193(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    // The year has two digits here and in WriteFedDtm194, and neither skips a day number of 0.
    return Write813Date(stream, counter, copy, "193", 12, false);
}

int WriteFedDtm194(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Date(stream, counter, copy, "194", 13, false);
}

int WriteFedN1Dh(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    const std::string name = X12Text(copy, 9);
    Seg813 seg("N1", copy);
    // An empty name is replaced by one blank, so the element is never empty. Clean("") then adds
    // one more element without text after the name.
    seg.Lit("DH").Text(name.empty() ? std::string(" ") : name, 9).Clean("");
    return Write813(stream, counter, seg);
}

int WriteFedN3Copy(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    const std::string postal = X12Text(copy, 11);
    Seg813 seg("N3", copy);
    // The halves are joined without padding, unlike in WriteFedN4, so a short postal code gives a
    // short element.
    seg.Elt(10).Text(PostalHead(postal) + PostalTail(postal), 11);
    return Write813(stream, counter, seg);
}

int WriteFedTiaPsb(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    // The four stars put four empty elements between "PSB" and the text. An empty element 15 drops
    // the whole segment.
    return Write813Text(stream, counter, copy, "TIA", "PSB****", 15, true);
}

int WriteFedTiaBtc(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Text(stream, counter, copy, "TIA", "BTC*", 7);
}

namespace {

// "TIA*<code>*<element's text, or 0 when it is empty>".
int AmountTextSeg(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* code,
                  uint16_t elt) {
    const std::string text = X12Text(copy, elt);
    Seg813 seg("TIA", copy);
    seg.Lit(code).Text(text.empty() ? std::string("0") : text, elt);
    return Write813(stream, counter, seg);
}

}  // namespace

int WriteFedTiaTao(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return AmountTextSeg(stream, counter, copy, "TAO", 70);
}

int WriteFedTiaTaf(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return AmountTextSeg(stream, counter, copy, "TAF", 80);
}

int WriteFedTiaAcm23(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    // Both ACM lines carry the same code, but this one is written even for 0, while the one for
    // element 17 disappears when its value is 0.
    return Write813Long(stream, counter, copy, "TIA", "ACM*", 23);
}

int WriteFedTiaAcm17(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    return Write813Long(stream, counter, copy, "TIA", "ACM*", 17, true);
}

int WriteFedTiaLines03(KFile& stream, uint16_t* counter, const KFormCopy* copy) {
    // false turns off both the double-star rows and the date row, which belong to table 02 only.
    return TiaLines(stream, counter, copy, LineCodeTable03(), false);
}

int WriteFedSe(KFile& stream, uint16_t* counter, int32_t set) {
    // Must follow the last segment of the set, and set must equal the number given to WriteFedSt,
    // since both ends of the set carry it.
    return Write813Se(stream, counter, set);
}

int WriteFedGe(KFile& stream, int32_t sets) {
    return Write813Ge(stream, sets);
}

int WriteFedIea(KFile& stream, int32_t groups) {
    return Write813Iea(stream, groups);
}
