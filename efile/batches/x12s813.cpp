/*
 * Builds the Send batch, whose sets need a single form per return. BuildSendEdiBatch gives the
 * shared X12 builder the form to read, the two opening envelope writers and a callback that writes
 * one set. The callback runs WriteSendSet, which frames the writers of kSetWriters between ST and
 * SE. Zero from a writer means failure and ends the set at once.
 */
#include "efile/batches/x12s813.h"

#include "efile/batches/getters.h"
#include "efile/batches/records.h"
#include "efile/batches/x12_813.h"
#include "efile/core/filekind.h"
#include "kernel/kform.h"

namespace {

using FormWriter = int (*)(KFile&, uint16_t*, const KForm*);

// Table order is segment order in the output. ST and SE stay outside because they also need the
// set number.
constexpr FormWriter kSetWriters[] = {
    WriteSendBti,   WriteSendDtm222, WriteSendDtm168, WriteSendTiaIni, WriteSendTiaSnc,
    WriteSendRefVu, WriteSendRefNm,  WriteSendN1Tp,   WriteSendIn205,  WriteSendIn202,
};

}  // namespace

int BuildSendEdiBatch(KFile& stream, tk::StringList& list, BatchProgress* progress,
                      std::vector<int32_t>* rows) {
    return BuildX12Batch(
        stream, list, {FORM_SEND}, WriteSendIsa, WriteSendGs,
        [](KFile& out, uint16_t* counter, int32_t set, const KReadForms& forms) {
            // Only one form is requested, so it is at index 0; the pointer is borrowed and forms
            // keeps ownership.
            return WriteSendSet(out, counter, set, forms[0].get());
        },
        progress, rows);
}

// On failure the segments already written stay in the stream and no SE follows.
int WriteSendSet(KFile& stream, uint16_t* counter, int32_t set, const KForm* form1) {
    if (!WriteSendSt(stream, counter, set))
        return 0;
    for (FormWriter write : kSetWriters)
        if (!write(stream, counter, form1))
            return 0;
    return WriteSendSe(stream, counter, set);
}

int WriteSendIsa(KFile& stream) {
    return Write813Isa(stream, FILE_SEND_X12, false);
}

int WriteSendGs(KFile& stream, const KForm* form1) {
    return Write813Gs(stream, FILE_SEND_X12, form1, "GCRCCETSEND");
}

int WriteSendSt(KFile& stream, uint16_t* counter, int32_t set) {
    return Write813St(stream, counter, set);
}

int WriteSendBti(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Bti(stream, counter, FILE_SEND_X12, form1, ELT_SEND_ID, "T6*T1*47*RCCET",
                       "94*005A");
}

// The D8 qualifier calls for an eight-digit CCYYMMDD date, hence the true here; DTM 168 has no
// qualifier and passes false.
int WriteSendDtm222(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Date(stream, counter, X12Copy(form1), "222*****D8", 28, true);
}

int WriteSendDtm168(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Date(stream, counter, X12Copy(form1), "168", 32, false);
}

int WriteSendTiaIni(KFile& stream, uint16_t* counter, const KForm*) {
    return Write813Fixed(stream, counter, "TIA", "INI**1");
}

int WriteSendTiaSnc(KFile& stream, uint16_t* counter, const KForm* form1) {
    // Returning 1 lets the set go on without this segment and leaves the counter untouched. Only
    // emptiness is tested, so a stored "0" still writes it, and the element's own value is never
    // sent.
    if (GetFormString(form1, 30).empty())
        return 1;
    return Write813Fixed(stream, counter, "TIA", "SNC**2");
}

int WriteSendRefVu(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Text(stream, counter, X12Copy(form1), "REF", "VU", 23);
}

int WriteSendRefNm(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Text(stream, counter, X12Copy(form1), "REF", "NM", 26, true);
}

// Padded to nine digits: 7654321 goes out as 007654321.
int WriteSendN1Tp(KFile& stream, uint16_t* counter, const KForm* form1) {
    Seg813 seg("N1", X12Copy(form1));
    seg.Lit("TP**34").Num(GetFormLong(form1, 27), 9, 27);
    return Write813(stream, counter, seg);
}

int WriteSendIn205(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Text(stream, counter, X12Copy(form1), "IN2", "05", 36);
}

int WriteSendIn202(KFile& stream, uint16_t* counter, const KForm* form1) {
    return Write813Text(stream, counter, X12Copy(form1), "IN2", "02", 29);
}

int WriteSendSe(KFile& stream, uint16_t* counter, int32_t set) {
    return Write813Se(stream, counter, set);
}

// Takes the number of sets in the group, whereas WriteSendIea takes the number of groups.
int WriteSendGe(KFile& stream, int32_t sets) {
    return Write813Ge(stream, sets);
}

int WriteSendIea(KFile& stream, int32_t groups) {
    return Write813Iea(stream, groups);
}
