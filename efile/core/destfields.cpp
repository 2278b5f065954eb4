/*
 * Turns a batch type into texts taken from its configured destination record. Each getter clears
 * its output, loads the destination through LoadBatchDestination, which finds the record id in
 * efile.ini, and then looks for one field kind. A failed lookup shows its message where it fails,
 * so callers need only pass the 0 on. The transmitter code differs: a missing field is no error
 * there, and the main form may supply the text.
 */
#include "efile/core/destfields.h"

#include "efile/core/dest.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "kernel/kform.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

constexpr size_t kTransmitterLength = 5;

int KeyOfBatchType(uint16_t batchType, bool sendStatusIsFederal) {
    switch (batchType) {
        case FILE_FEDERAL_X12:
        case FILE_FEDERAL_FIXED:
        case FILE_SEND_X12:
        case FILE_SEND_FIXED:
            return INI_KEY_FEDERAL_DEST;
        case FILE_QUEBEC_X12:
            return INI_KEY_QUEBEC_DEST;
        case FILE_SEND_STATUS:
            // Only GetTransmitterCode asks for type 5; the sender and receiver ids leave the flag
            // false, so type 5 ends in the message there.
            return sendStatusIsFederal ? INI_KEY_FEDERAL_DEST : 0;
        default:
            return 0;
    }
}

int GetRequiredField(std::string& text, uint16_t batchType, uint16_t kind) {
    text.clear();
    Destination dest;
    if (!LoadBatchDestination(dest, batchType))
        return 0;
    if (!dest.FindField(kind, nullptr, nullptr, &text)) {
        text.clear();
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    return 1;
}

// The first characters of a text element of the form, or empty.
std::string ElementPrefix(const KForm* form, uint16_t element, size_t n) {
    if (form == nullptr || !form->FindCopy(0) || element >= form->GetMaxElems())
        return {};
    const KFlagType* value = form->e(element);
    if (value == nullptr || value->GetType() != KFlagType::isString)
        return {};
    return std::string(static_cast<const char*>(*static_cast<const KString*>(value))).substr(0, n);
}

}  // namespace

int LoadBatchDestination(Destination& dest, uint16_t batchType, bool sendStatusIsFederal) {
    const int key = KeyOfBatchType(batchType, sendStatusIsFederal);
    int16_t id = 0;
    // The order matters: key 0 never reaches the ini read, and a negative id is refused before the
    // cast, which would turn -1 into 65535.
    if (key == 0 || !ReadIniInt(INI_SECTION_EFILE, key, &id, EFILE_INI) || id <= 0 ||
        !dest.Load(static_cast<uint16_t>(id))) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    return 1;
}

int GetDestSenderId(std::string& text, uint16_t batchType) {
    return GetRequiredField(text, batchType, FIELD_SENDER_ID);
}

int GetDestReceiverId(std::string& text, uint16_t batchType) {
    return GetRequiredField(text, batchType, FIELD_RECEIVER_ID);
}

int GetTransmitterCode(std::string& text, uint16_t batchType, const KForm* mainForm) {
    text.clear();
    Destination dest;
    if (!LoadBatchDestination(dest, batchType, true))
        return 0;
    if (dest.FindField(FIELD_TRANSMITTER, nullptr, nullptr, &text))
        return 1;
    text.clear();
    // Types 2 and 5 match neither branch and return 1 with the empty text.
    if (batchType == FILE_FEDERAL_X12 || batchType == FILE_FEDERAL_FIXED)
        text = ElementPrefix(mainForm, 3, kTransmitterLength);
    else if (batchType == FILE_SEND_X12 || batchType == FILE_SEND_FIXED)
        text = ElementPrefix(mainForm, 25, kTransmitterLength);
    return 1;
}
