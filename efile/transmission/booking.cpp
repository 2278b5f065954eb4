/*
 * Gives outgoing files their control numbers and table rows, and later corrects the status of
 * those that did not go out. A number is taken from its counter first and then written by the
 * Append functions; the same number in two tables links them, transmission to ISA, ISA to GS, GS
 * to ST. After the communication program both booking entry points run one walk, BookAgainst, and
 * differ only in the list of sent names they give it. That walk finds a file's row again by its
 * name, so both sides must cut the name from the path in the same way.
 */
#include "efile/transmission/booking.h"

#include <string>

#include "efile/core/counters.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/efiletime.h"
#include "efile/core/filekind.h"
#include "efile/core/filelists.h"
#include "efile/tables/tables.h"
#include "efile/tables/tablesearch.h"
#include "kernel/kclock.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

// The counters are unsigned and the table fields are filled from signed 32-bit values; numbers up
// to 2,147,483,647 come through unchanged.
int32_t Value(uint32_t v) {
    return static_cast<int32_t>(v);
}

}  // namespace

int TakeCounter(int keyId, uint32_t* value) {
    // Read before the advance, so the caller gets the number that stood in the counter, not the
    // next one. On failure *value is left untouched.
    const uint32_t v = ReadEFileCounter(keyId);
    if (!IncrementEFileCounter(keyId)) {
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
        return 0;
    }
    *value = v;
    return 1;
}

int AppendTransmitRow(DbfTable& transmit, uint32_t notransmit, const char* path, int32_t* record) {
    const KClockTime now = KClockNow();
    const std::string name = charset::UpperCopy(GetFileNamePart(path));
    const int ok = AppendRow(transmit, TABLE_TRANSMIT, [&](DbfTable& t) {
        return t.PutLong(FIELD_NOTRANSMIT, Value(notransmit)) &&
               t.PutString(FIELD_BATCH_NAME, name) && PutRowDateTime(t, now) &&
               t.PutLong(FIELD_STATUS, TRANSMIT_BOOKED);
    });
    // After a successful append the new row is still the current record, so its number can be
    // asked for here. The 0 of a failed append can go straight to MarkNotSent, which ignores it.
    if (record != nullptr)
        *record = ok ? transmit.GetRecordNumber() : 0;
    return ok;
}

int AppendTisaRow(DbfTable& tisa, uint32_t notransmit, uint32_t noisa) {
    return AppendRow(tisa, TABLE_TISA, [&](DbfTable& t) {
        return t.PutLong(FIELD_NOTRANSMIT, Value(notransmit)) &&
               t.PutLong(FIELD_NOISA, Value(noisa));
    });
}

int AppendTgsRow(DbfTable& tgs, uint32_t noisa, uint32_t nogs) {
    return AppendRow(tgs, TABLE_TGS, [&](DbfTable& t) {
        return t.PutLong(FIELD_NOISA, Value(noisa)) && t.PutLong(FIELD_NOGS, Value(nogs)) &&
               t.PutLong(FIELD_GSSENT, 1) && t.PutLong(FIELD_ACKREC, 0) &&
               t.PutLong(FIELD_ACKANSWER, 0);
    });
}

int AppendTstRow(DbfTable& tst, uint32_t nogs, uint32_t nost) {
    return AppendRow(tst, TABLE_TST, [&](DbfTable& t) {
        return t.PutLong(FIELD_NOGS, Value(nogs)) && t.PutLong(FIELD_NOST, Value(nost)) &&
               t.PutLong(FIELD_ACK, 0) && t.PutLong(FIELD_ACKANSWER, 0);
    });
}

int MarkNotSent(DbfTable& transmit, int32_t record) {
    if (record <= 0)
        return 1;
    // The table may have moved since the row was booked, so the record is made current before its
    // field is set.
    if (transmit.Go(record) && transmit.PutLong(FIELD_STATUS, TRANSMIT_NOT_SENT))
        return 1;
    ReportTableError(MSG_TABLE_WRITE, TABLE_TRANSMIT);
    return 0;
}

int BookEspFile(const char* file, DbfTable& transmit) {
    uint32_t t = 0;
    if (!TakeCounter(INI_KEY_TRANSMISSION_NUMBER, &t))
        return 0;
    return AppendTransmitRow(transmit, t, file);
}

int BookOtherFile(const char*) {
    return 1;
}

namespace {

// The table is opened at the first file that was not sent, so a run in which everything went out
// never touches it. Once tableUsable is false it stays false, which also keeps the same trouble
// from being reported for each further file.
int BookAgainst(const tk::StringList& list, const tk::StringList& sent, tk::StringList* notSent) {
    DbfTable transmit;
    bool tableUsable = true;
    int notSentCount = 0;
    for (const auto& offered : list) {
        const char* name = GetFileNamePart(offered.text.c_str());
        bool wasSent = false;
        for (const auto& s : sent) {
            if (charset::EqualNoCase(GetFileNamePart(s.text.c_str()), name))
                wasSent = true;
        }
        if (wasSent) {
            // Only the file goes; its transmit row keeps the status it was booked with.
            dos::RemoveFile(offered.text);
            continue;
        }
        // Counted before the other tests, so the result can exceed what is added to notSent: with
        // A.PRO and B.997 both unsent it is 2, but only A.PRO is listed.
        ++notSentCount;
        if (notSent != nullptr && GetFileTypeFromName(offered.text.c_str()) != FILE_X12_997)
            notSent->Add(name);
        if (!tableUsable)
            continue;
        if (!transmit.IsOpen() && !OpenTable(transmit, TABLE_TRANSMIT)) {
            tableUsable = false;
            continue;
        }
        // A name can have been booked in earlier exchanges too: with rows 3 and 8 of one name, row
        // 8 is taken. The search leaves the table on that row, where PutLong then writes.
        if (!FindLastRecordByString(transmit, FIELD_BATCH_NAME, name, true))
            continue;  // nothing was booked for it (an .OTR file)
        if (!transmit.PutLong(FIELD_STATUS, TRANSMIT_NOT_SENT)) {
            ReportTableError(MSG_TABLE_WRITE, TABLE_TRANSMIT);
            tableUsable = false;
        }
    }
    // A changed row may reach the disk only on closing, so a failure here counts as a write error,
    // unless an earlier message already told of one.
    if (transmit.IsOpen() && !transmit.Close() && tableUsable)
        ReportTableError(MSG_TABLE_WRITE, TABLE_TRANSMIT);
    return notSentCount;
}

}  // namespace

int BookTransmittedFiles(const tk::StringList& list, tk::StringList* notSent) {
    tk::StringList sent;
    ReadTransmittedFileList(sent);
    return BookAgainst(list, sent, notSent);
}

int BookNotSent(const tk::StringList& list, tk::StringList* notSent) {
    // An empty sent list matches no name, so the branch that deletes files is not reached.
    return BookAgainst(list, tk::StringList{}, notSent);
}
