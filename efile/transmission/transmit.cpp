/*
 * Runs an exchange from the user's choice of files to the booking of what was sent.
 * TransmitBatches hands the chosen list to ExchangeFiles, which checks the settings, has
 * PrepareFilesToSend cut the list down to the files that are ready, runs the communication program
 * and books the outcome. Preparation goes by file kind; fixed-record batches are either stamped
 * and encrypted or, when sent before, only booked again. The tables are opened once in a
 * SendTables that the preparing functions share, and they depend on its current records. The
 * settings file exists only around the program's run.
 */
#include "efile/transmission/transmit.h"

#include "efile/batches/batchcheck.h"
#include "efile/batches/batchpick.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/core/filelists.h"
#include "efile/received/process.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/runprog.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/transmitmsg.h"
#include "efile/transmission/xmitini.h"
#include "efile/windows/xmiterr.h"
#include "kernel/kfilehelp.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/toolkit.h"

namespace {

constexpr const char* kTraceFiles[] = {"modemtrc.qlw", "modemtrc.mrq", "modemtrc.rc",
                                       "modemtrc.dzk", "termtrc.qlw",  "termtrc.mrq",
                                       "termtrc.rc",   "termtrc.dzk"};

// Removes every file of the working directory that has this name in any case.
void RemoveAllCases(const char* name) {
    for (const dos::DirEntry& e : dos::ListDirectory(".", name)) {
        if (!e.isDirectory)
            dos::RemoveFile(e.name);
    }
}

// The encryption step's program for Transmission_Type, or null after message 30000.
const char* EncryptionStep() {
    int16_t type = 0;
    // A missing setting and a value that is neither production nor test end in the same message.
    if (ReadIniInt(INI_SECTION_EFILE, INI_KEY_TRANSMISSION_TYPE, &type, EFILE_INI)) {
        if (type == TRANSMISSION_PRODUCTION)
            return ENCRYPTION_PRODUCTION;
        if (type == TRANSMISSION_TEST)
            return ENCRYPTION_TEST;
    }
    KReportError(MSG_SETTING_MISSING);
    return nullptr;
}

// What PrepareFile answers for a batch that is not whole: left out, with its own message.
constexpr int kNotWhole = -1;

// The answer -1 differs from 0 so that PrepareFilesToSend drops the batch without adding its own
// message to the one shown here.
int RefuseUnlessWhole(const std::string& path) {
    if (BatchFileIsWhole(path.c_str(), GetFileTypeFromName(path.c_str())))
        return 1;
    KReportError(MSG_BATCH_NOT_WHOLE, {path});
    return kNotWhole;
}

// The first sending of a fixed-record batch: stamped, then replaced by its encrypted form.
int FirstSending(const std::string& path, SendTables& t) {
    if (RefuseUnlessWhole(path) != 1)
        return kNotWhole;
    // Settled before the stamping, so that a missing setting uses up no numbers and leaves no
    // transmit row behind.
    const char* step = EncryptionStep();
    if (step == nullptr)
        return 0;
    int32_t record = 0;
    if (!StampFixedBatch(path.c_str(), t, &record))
        return 0;
    // The last four characters are the extension: "f0012.pro" becomes "f0012.enc".
    const std::string enc = path.substr(0, path.size() - 4) + ".enc";
    // An .enc file of an earlier run must not pass for this run's result.
    if (dos::Exists(enc) && !dos::RemoveFile(enc)) {
        KReportError(MSG_WRITE_ERROR, {enc});
        MarkNotSent(t.transmit, record);
        return 0;
    }
    const std::vector<std::string> args = {dos::ToHostPath(path), dos::ToHostPath(enc)};
    if (!RunProgramAndWait(step, &args, 1)) {
        MarkNotSent(t.transmit, record);
        return 0;
    }
    // That the program ran does not prove a result, so the output file decides. An empty one is
    // removed and counts as none, and the plain batch stays in place.
    if (!dos::IsRegularFile(enc) || GetFileSize(enc.c_str()) <= 0) {
        if (dos::IsRegularFile(enc))
            dos::RemoveFile(enc);
        KReportError(MSG_NOT_ENCRYPTED, {step, path});
        MarkNotSent(t.transmit, record);
        return 0;
    }
    // The encrypted file takes over the batch's own name, so the table rows found by BATCH_NAME
    // still match it.
    if (!KRenameFile(enc.c_str(), path.c_str())) {
        KReportError(MSG_WRITE_ERROR, {path});
        MarkNotSent(t.transmit, record);
        return 0;
    }
    if (!FinishFixedBatch(path.c_str(), t)) {
        MarkNotSent(t.transmit, record);
        return 0;
    }
    return 1;
}

// A batch sent before, already stamped and encrypted: a new transmission row, and its
// interchange row pointed at it.
int Resending(const std::string& path, SendTables& t) {
    const char* name = GetFileNamePart(path.c_str());
    int32_t old = 0;
    // The old number has to be read before the new row is appended: that row books the same file
    // and would then be the last match.
    if (!FindLastRecordByString(t.transmit, FIELD_BATCH_NAME, name, true) ||
        !t.transmit.GetField(FIELD_NOTRANSMIT, old)) {
        ReportTableError(MSG_TABLE_READ, TABLE_TRANSMIT);
        return 0;
    }
    if (!FindRecordByLong(t.tisa, FIELD_NOTRANSMIT, old, true)) {
        ReportTableError(MSG_TABLE_READ, TABLE_TISA);
        return 0;
    }
    uint32_t tr = 0;
    int32_t record = 0;
    if (!TakeCounter(INI_KEY_TRANSMISSION_NUMBER, &tr) ||
        !AppendTransmitRow(t.transmit, tr, path.c_str(), &record))
        return 0;
    // This writes to the tisa row found above, so nothing in between may move that table to
    // another record. If the old number was 41 and the new one is 57, the row now says 57.
    if (!t.tisa.PutLong(FIELD_NOTRANSMIT, static_cast<int32_t>(tr))) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_TISA);
        MarkNotSent(t.transmit, record);
        return 0;
    }
    return 1;
}

// A batch without a batch row keeps crypted at 0 and is handled as a first sending; only a row
// that is found but cannot be read is an error.
int PrepareFixedBatch(const std::string& path, SendTables& t) {
    int32_t crypted = 0;
    if (FindRecordByString(t.batch, FIELD_BATCH_NAME, GetFileNamePart(path.c_str()), true) &&
        !t.batch.GetField(FIELD_CRYPTED, crypted)) {
        ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
        return 0;
    }
    return crypted == 0 ? FirstSending(path, t) : Resending(path, t);
}

int PrepareFile(const std::string& path, SendTables& t) {
    // The 0 makes the caller report the path as not prepared, before any number is taken or row
    // booked for it.
    if (!XmitIniCanList(path))
        return 0;
    switch (GetFileTypeFromName(path.c_str())) {
        case FILE_FEDERAL_X12:
        case FILE_QUEBEC_X12:
        case FILE_SEND_X12:
            // X12 batches are checked at each sending. Fixed batches are checked in FirstSending
            // only, since a resent one is already encrypted.
            if (RefuseUnlessWhole(path) != 1)
                return kNotWhole;
            return StampEdiBatch(path.c_str(), t);
        case FILE_FEDERAL_FIXED:
        case FILE_SEND_FIXED:
            return PrepareFixedBatch(path, t);
        case FILE_OTHER:
            return BookOtherFile(path.c_str());
        case FILE_X12_997:
            return StampAckFile(path.c_str(), t);
        case FILE_ESP:
            return BookEspFile(path.c_str(), t.transmit);
        default:
            return 1;
    }
}

}  // namespace

void DeleteExchangeFiles() {
    for (const char* name : {"xmit.ini", FILE_RECEIVED_LIST, FILE_TRANSMITTED_LIST})
        RemoveAllCases(name);
    for (const char* name : kTraceFiles)
        RemoveAllCases(name);
}

// Unlike DeleteExchangeFiles, this leaves the received and transmitted lists in place, because it
// runs before the outcome is booked.
void RemoveExchangeSecrets() {
    RemoveAllCases(XMIT_INI);
    for (const char* name : kTraceFiles)
        RemoveAllCases(name);
}

int PrepareFilesToSend(tk::StringList& list) {
    SendTables tables;
    if (!tables.Open())
        return 0;
    tk::StringList prepared;
    for (const auto& e : list) {
        // 1 keeps the file, 0 drops it with message 30251, and kNotWhole drops it silently because
        // its message has been shown. One file's failure does not stop the others.
        const int result = PrepareFile(e.text, tables);
        if (result == 1)
            prepared.Add(e.text, e.data);
        else if (result == 0)
            KReportError(MSG_NOT_PREPARED, {e.text});
    }
    // A table that cannot be written back has shown message 30010; the prepared files go.
    (void)tables.Close();
    list = std::move(prepared);
    return 1;
}

int ExchangeFiles(tk::StringList& list, int transmit, tk::StringList* notSent) {
    ProcessLeftoverDownloads();
    DeleteExchangeFiles();
    if (!AddPendingAcknowledgments(list))
        return 0;
    std::string described;
    // The text built here is thrown away; only the success counts. WriteXmitIni builds it again,
    // because PrepareFilesToSend may have shortened the list in the meantime.
    if (!BuildXmitIni(list, transmit, described) || !PrepareFilesToSend(list))
        return 0;
    // The && keeps the program from starting when XMIT.INI could not be written.
    const int ran =
        WriteXmitIni(list, transmit) && RunProgramAndWait(COMMUNICATION_PROGRAM, nullptr, transmit);
    // Placed ahead of the test of ran, so that the passwords are removed after a failed start too.
    RemoveExchangeSecrets();
    if (!ran) {
        BookNotSent(list, notSent);
        return 0;
    }
    BookTransmittedFiles(list, notSent);
    return 1;
}

int TransmitBatches() {
    DeleteExchangeFiles();
    TransmitBatchDialog dialog;
    if (dialog.DoModal() != 1)
        return 0;
    // No chosen list is not an error: the exchange then goes on with an empty one, to which
    // waiting answers may still be added.
    std::unique_ptr<tk::StringList> chosen = dialog.TakeChosen();
    tk::StringList list;
    if (chosen)
        list = std::move(*chosen);
    tk::SetBusyCursor();
    tk::StringList notSent;
    const int exchanged = ExchangeFiles(list, 1, &notSent);
    // Shown before the result is tested, because a failed run also fills notSent through
    // BookNotSent.
    ShowTransmissionErrors(notSent);
    if (!exchanged)
        return 0;
    ProcessReceivedFiles();
    KReportInfo(MSG_EXCHANGE_DONE);
    return 1;
}
