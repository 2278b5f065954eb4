/*
 * Narrows two file-picker base classes to the files each batch command may take, by overriding
 * what is listed, what may be added and the title. AcceptFile decides from the document header or
 * the file name whether a file is shown; CheckFile then judges a choice against those already
 * made. The client-document pickers share one class and differ only in the Rule they hand it, the
 * first choice fixing the batch key that later ones must match. Transmit choices are compared by
 * extension and with the Federal destination, and the ESP picker takes a single file.
 */
#include "efile/batches/batchpick.h"

#include <cstring>
#include <memory>
#include <string>

#include "efile/core/dest.h"
#include "efile/core/destfields.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "kernel/kform.h"
#include "kernel/kreport.h"
#include "kernel/ktrim.h"
#include "main/docforms.h"
#include "platform/charset/asciicase.h"
#include "resources/dialogs/pickers.h"

namespace {

constexpr uint16_t kSendForm = 1, kSendKeyElement = 25;
constexpr uint16_t kFederalForm = 6, kFederalKeyElement = 3;
constexpr uint16_t kForm11 = 11, kForm11KeyElement = 8;

// The values follow the order of Rule's members: dialog, form, key element, limit, silentRefusal,
// listed. Form and element have the same type, so swapping them in the struct alone would still
// compile.
const ClientBatchDialog::Rule kSendRule{DLG_SEND_BATCH,  kSendForm,
                                        kSendKeyElement, BATCH_CLIENT_LIMIT,
                                        false,           ClientBatchDialog::Listed::SendStatus};
const ClientBatchDialog::Rule kFederalRule{
    DLG_FEDERAL_BATCH,  kFederalForm, kFederalKeyElement,
    BATCH_CLIENT_LIMIT, false,        ClientBatchDialog::Listed::FederalStatus};
const ClientBatchDialog::Rule kForm11Rule{
    DLG_FEDERAL_BATCH,  kForm11, kForm11KeyElement,
    BATCH_FORM11_LIMIT, true,    ClientBatchDialog::Listed::FederalStatus};

// The title: the prefix of the language and, when given, the name part of a path.
std::string Title(const char* english, const char* french, const char* path) {
    std::string title = gbUseFrench ? french : english;
    if (path != nullptr)
        title += GetFileNamePart(path);
    return title;
}

// The first characters of the key element of the form's current copy, leading blanks
// removed; empty when the form has no such text element.
std::string BatchKeyOf(const KForm& form, uint16_t element) {
    // The copy and the element index are checked before e() is called, and the type before the
    // cast to KString, which only holds for a text element.
    if (form.FindCopy(0) == nullptr || element >= form.GetMaxElems())
        return {};
    const KFlagType* value = form.e(element);
    if (value == nullptr || value->GetType() != KFlagType::isString)
        return {};
    const char* text = *static_cast<const KString*>(value);
    // Blanks go before the cut, so "  1234567" gives "12345"; a shorter text such as "123" is its
    // own key.
    return std::string(TrimLeft(text).substr(0, BATCH_KEY_LENGTH));
}

using charset::EqualNoCase;

// The extension of a batch file name: the name part from its tenth character on.
const char* BatchExtension(const char* path) {
    // In F0000012.PRO the dot is at index 8 and the extension starts at index 9. A name under nine
    // characters gives an empty string, so the pointer never passes the terminator.
    const char* name = GetFileNamePart(path);
    return std::strlen(name) >= 9 ? name + 9 : "";
}

bool IsEdiOrPro(const char* ext) {
    return EqualNoCase(ext, "EDI") || EqualNoCase(ext, "PRO");
}

}  // namespace

// Registers the dialogs before an id is handed out: the constructors call this while initialising
// their base class, so registration is done before the base receives the id.
int16_t BatchDialogId(int16_t englishId) {
    resources::RegisterPickerDialogs();
    return gbUseFrench ? static_cast<int16_t>(englishId + DLG_FRENCH_OFFSET) : englishId;
}

// ---- client documents ----

ClientBatchDialog::ClientBatchDialog(const Rule& rule, const char* batchPath)
    : XClientFileDialog(BatchDialogId(rule.dialogId)),
      mRule(rule),
      mBatchPath(batchPath != nullptr ? batchPath : "") {}

ClientBatchDialog::~ClientBatchDialog() = default;

void ClientBatchDialog::OnCreate() {
    SetTitle(Title("Batch ", "Lot ", mBatchPath).c_str());
    XClientFileDialog::OnCreate();
}

int ClientBatchDialog::AcceptFile(const char* path) {
    KDocHeader header;
    if (!ReadDocHeaderFile(path, &header))
        return 0;
    if (mRule.listed == Listed::SendStatus)
        return header.bSendStatus == 1;
    // Eligible, or rejected and to be sent again.
    return header.bFederalStatus == 1 || header.bFederalStatus == 5;
}

int ClientBatchDialog::CheckFile(const char* path) {
    tk::SetBusyCursor();
    // Tested before the document is opened, so a full list costs no read and no password prompt.
    // With a limit of 300, the 301st choice gets -1.
    if (mnChosen >= mRule.limit)
        return -1;
    KReadForms forms;
    if (!ReadDocumentForms(path, {mRule.form}, forms))
        return 0;
    // Must come before forms[0] is dereferenced below.
    if (!AllFormsRead(forms)) {
        KReportInfo(MSG_READ_ERROR, {path});
        return 0;
    }
    const std::string key = BatchKeyOf(*forms[0], mRule.element);
    // The key is set whenever mnChosen is 0, so a value left by an earlier check does not bind the
    // next document. An empty key is stored too, and then matches only other empty keys.
    if (mnChosen == 0) {
        std::strncpy(mszBatchKey, key.c_str(), BATCH_KEY_LENGTH);
        // strncpy writes no terminator when the key fills all five characters.
        mszBatchKey[BATCH_KEY_LENGTH] = '\0';
        return 1;
    }
    if (key != mszBatchKey) {
        if (!mRule.silentRefusal)
            KReportInfo(MSG_BATCH_KEY_DIFFERS, {path, key, mszBatchKey});
        return 0;
    }
    return 1;
}

int ClientBatchDialog::AllowDuplicates(const char*) {
    return 0;
}

SendBatchDialog::SendBatchDialog(const char* batchPath) : ClientBatchDialog(kSendRule, batchPath) {}

FederalBatchDialog::FederalBatchDialog(const char* batchPath)
    : ClientBatchDialog(kFederalRule, batchPath) {}

FederalEdiBatchDialog::FederalEdiBatchDialog(const char* batchPath)
    : ClientBatchDialog(kFederalRule, batchPath) {}

Form11BatchDialog::Form11BatchDialog(const char* batchPath)
    : ClientBatchDialog(kForm11Rule, batchPath) {}

// ---- batch files to transmit ----

TransmitBatchDialog::TransmitBatchDialog() : XFileDialog(BatchDialogId(DLG_TRANSMIT_BATCH), "*.*") {
    KString batch;
    GetBatchDirectory(batch);
    if (batch.Length() > 0)
        SetDirectory(batch);
}

TransmitBatchDialog::~TransmitBatchDialog() = default;

void TransmitBatchDialog::OnCreate() {
    SetTitle(Title("Batch Transmition ", "Transmition Lot ", nullptr).c_str());
    XFileDialog::OnCreate();
}

int TransmitBatchDialog::AcceptFile(const char* path) {
    const char* name = GetFileNamePart(path);
    if (std::strlen(name) != EFILE_NAME_LENGTH)
        return 0;
    // The length test has to come first: strchr would also find the terminator of an empty name,
    // and name + 9 below needs at least nine characters.
    if (std::strchr("FSQO", charset::UpperAscii(name[0])) == nullptr)
        return 0;
    const char* ext = name + 9;
    return IsEdiOrPro(ext) || EqualNoCase(ext, "OTR") || EqualNoCase(ext, "ESP");
}

int TransmitBatchDialog::CheckFile(const char* path) {
    const char* ext = BatchExtension(path);
    if (IsEdiOrPro(ext)) {
        // The whole list is compared, so an .EDI or .PRO file is also refused beside a chosen .OTR
        // or .ESP.
        const int32_t count = tk::ListCount(mChosenList);
        for (int32_t i = 0; i < count; ++i) {
            if (!EqualNoCase(BatchExtension(tk::ListGetText(mChosenList, i).c_str()), ext)) {
                KReportInfo(MSG_BATCH_KINDS_MIXED);
                return -2;
            }
        }
    }
    const char first = charset::UpperAscii(*GetFileNamePart(path));
    // Names in S are checked against the Federal destination too, loaded afresh for each choice;
    // names in Q and O skip this step.
    if (first == 'F' || first == 'S') {
        // Federal_Dest is read from efile.ini in the working directory, which the picker never
        // moves; a missing setting or destination has been reported (30000).
        Destination dest;
        if (!LoadBatchDestination(dest, FILE_FEDERAL_FIXED))
            return -2;
        const uint16_t type = dest.GetType();
        // Just the two contradicting pairs are refused; other extensions and destination types
        // pass.
        if ((EqualNoCase(ext, "EDI") && type == DEST_TYPE_FIXED) ||
            (EqualNoCase(ext, "PRO") && type == DEST_TYPE_X12)) {
            KReportInfo(MSG_BATCH_DEST_MISMATCH, {path});
            return -2;
        }
    }
    return 1;
}

int TransmitBatchDialog::AllowDuplicates(const char*) {
    return 0;
}

// ---- the file of an ESP batch ----

EspBatchDialog::EspBatchDialog(const char* outputPath)
    : XFileDialog(BatchDialogId(DLG_ESP_BATCH), "*.PSR"),
      mOutputPath(outputPath != nullptr ? outputPath : "") {
    SetDirectory("..");
}

EspBatchDialog::~EspBatchDialog() = default;

void EspBatchDialog::OnCreate() {
    SetTitle(Title("Batch ", "Lot ", mOutputPath).c_str());
    XFileDialog::OnCreate();
}

// The second choice gets -1, which is why RunEspBatchPicker looks only at the first entry.
int EspBatchDialog::CheckFile(const char*) {
    return mnChosen >= 1 ? -1 : 1;
}

int EspBatchDialog::AllowDuplicates(const char*) {
    return 0;
}

int RunEspBatchPicker(const char* outputPath, std::string& source) {
    // Cleared first, so that source is empty whenever the answer is 0.
    source.clear();
    EspBatchDialog picker(outputPath);
    if (picker.DoModal() != 1)
        return 0;
    std::unique_ptr<tk::StringList> chosen = picker.TakeChosen();
    if (chosen == nullptr || chosen->Empty())
        return 0;
    source = chosen->At(0)->text;
    return 1;
}
