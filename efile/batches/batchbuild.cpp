/*
 * Builds a batch by running one outline, BuildBatch, over a table of callbacks that supplies what
 * differs between batch forms. Each return's forms are read, written to the stream and freed
 * before the next is read, while the two counts for the trailer add up across the returns. The
 * batch.dbf rows come last, after the trailer, so a build that stops earlier leaves the table
 * untouched. The caller's list is replaced only when all of this has worked.
 */
#include "efile/batches/batchbuild.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "efile/batches/batchmsg.h"
#include "efile/batches/batchprogress.h"
#include "efile/batches/getters.h"
#include "efile/batches/records.h"
#include "efile/core/dest.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/efiletime.h"
#include "efile/core/fieldfmt.h"
#include "efile/core/filekind.h"
#include "efile/tables/dbfield.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kform.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "platform/charset/asciicase.h"

namespace {

constexpr uint16_t kPrefixDestination = 18;
constexpr size_t kPrefixLength = 2;
constexpr int32_t kProgressStep = 10;
constexpr size_t kIdLength = 13;
constexpr size_t kSequenceStart = 5;

// Reads the batch's forms of one return; a form the document lacks is message 23.
int ReadReturn(const std::string& path, const BatchOutline& kind, KReadForms& forms) {
    if (!ReadDocumentForms(path.c_str(), kind.forms, forms))
        return 0;
    // The forms that were read are freed here, because callers free them only after a 1.
    if (!AllFormsRead(forms)) {
        FreeReadForms(forms);
        KReportError(MSG_READ_ERROR, {path});
        return 0;
    }
    return 1;
}

// [EFile] Federal_Dest and, for destination 18, its prefix.
int ReadPrefixRule(RecordContext& context) {
    int16_t id = 0;
    // An unreadable setting and a stored 0 are treated alike: no destination has been chosen.
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_FEDERAL_DEST, &id, EFILE_INI) || id == 0) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    context.bPrefixRule = id == kPrefixDestination;
    if (!context.bPrefixRule)
        return 1;
    Destination dest;
    // The order matters: the field is looked up only in a destination that has loaded, and its
    // length is tested only once it has been found.
    if (!dest.Load(static_cast<uint16_t>(id)) ||
        !dest.FindField(FIELD_PREFIX, nullptr, nullptr, &context.prefix) ||
        context.prefix.size() != kPrefixLength) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    return 1;
}

// One batch.dbf row per return (the entry's data word is its sequence number), all written at
// once: the table counts them only when every one is there.
int AppendBatchRows(const std::string& batchName, const tk::StringList& list,
                    std::vector<int32_t>& appended) {
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    // Read once, so that all rows of a batch carry the same date and time even if midnight passes
    // meanwhile.
    const KClockTime now = KClockNow();
    const std::string date = field::Date8(now.year, now.month, now.day);
    // The fields are found once for all the rows; a field the table lacks fails the first row.
    const DbfFieldList* fields = table.GetFieldList();
    auto index = [fields](const char* name) {
        int i = -1;
        return fields != nullptr && fields->Find(name, i) ? i : -1;
    };
    const int batchField = index(FIELD_BATCH_NAME), nogs = index(FIELD_NOGS),
              nogsl = index(FIELD_NOGSL), nost = index(FIELD_NOST), name = index(FIELD_NAME),
              path = index(FIELD_PATH), dateField = index(FIELD_DATE), time = index(FIELD_TIME),
              crypted = index(FIELD_CRYPTED);
    const std::vector<tk::StringListEntry>& entries = list.Entries();
    std::vector<int32_t> numbers;
    numbers.reserve(entries.size());
    const int filled = table.AppendRows(entries.size(), [&](DbfTable& t, size_t i) {
        const tk::StringListEntry& entry = entries[i];
        // Noted before the row is filled; these numbers are what DiscardBatchRows later needs to
        // find the rows.
        numbers.push_back(t.GetRecordNumber());
        const char* fileName = GetFileNamePart(entry.text.c_str());
        // Everything before the file name, as a view into the entry's text: "C:\TAX\A.DAT" gives
        // PATH "C:\TAX\" and NAME "A.DAT".
        const std::string_view folder(entry.text.data(),
                                      static_cast<size_t>(fileName - entry.text.c_str()));
        return t.PutFieldByIndex(batchField, batchName) && t.PutFieldByIndex(nogs, 0) &&
               t.PutFieldByIndex(nogsl, 1) && t.PutFieldByIndex(nost, entry.data) &&
               t.PutFieldByIndex(name, fileName) && t.PutFieldByIndex(path, folder) &&
               t.PutFieldByIndex(dateField, date) && t.PutFieldByIndex(time, now.seconds) &&
               t.PutFieldByIndex(crypted, 0);
    });
    // No rows are discarded here, unlike after a failed Close, because an incomplete append is not
    // counted by the table.
    if (!filled) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
        table.Close();
        return 0;
    }
    // Handed over before Close, so that the rows can still be marked deleted when closing fails.
    appended = numbers;
    if (!table.Close()) {
        ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
        DiscardBatchRows(appended);
        return 0;
    }
    return 1;
}

}  // namespace

int BuildBatch(KFile& stream, tk::StringList& list, const BatchOutline& kind,
               BatchProgress* progress, std::vector<int32_t>* rowsOut) {
    // An empty list ends without a message and before anything is written; the code below relies
    // on there being a first entry.
    if (list.Empty())
        return 0;
    // An empty std::function would throw when called, so a kind without a start step is skipped
    // here.
    if (kind.start && !kind.start(stream))
        return 0;
    RecordContext context;
    {
        // The first return is read twice: here for the head of the batch, and again in the loop
        // for its own records.
        KReadForms first;
        if (!ReadReturn(list.At(0)->text, kind, first))
            return 0;
        // The result is held back so that the forms are freed whether or not the head was written.
        const int ok = kind.head(stream, first, context);
        FreeReadForms(first);
        if (!ok)
            return 0;
    }

    WindowBatchProgress shown;
    BatchProgress& window = progress ? *progress : shown;
    // Ten steps a return: with three returns the range is 30, and the position is 20 once the
    // second is written.
    window.Open(LoadResString(TEXT_FILE_KIND_NAMES, kind.progressItem),
                kProgressStep * static_cast<int32_t>(list.Count()));
    int countA = 0, countB = 0;
    // The work is done on a copy and a new list, so after a failure or Cancel the caller's list
    // still has its old data words.
    std::vector<tk::StringListEntry> entries = list.Entries();
    tk::StringList numbered;
    for (size_t i = 0; i < entries.size(); ++i) {
        tk::StringListEntry& entry = entries[i];
        // A path of exactly 80 characters passes; one of 81 ends the build.
        if (entry.text.size() > BATCH_MAX_CLIENT_PATH) {
            window.Close();
            KReportError(MSG_PATH_TOO_LONG, {BATCH_MAX_CLIENT_PATH});
            return 0;
        }
        KReadForms forms;
        // Changes with each return, whereas the prefix rule in the same context is set once by the
        // head step.
        context.source = entry.text;
        if (!ReadReturn(entry.text, kind, forms)) {
            window.Close();
            return 0;
        }
        const int32_t number = static_cast<int32_t>(i + 1);
        const int ok = kind.write(stream, forms, context, number, countA, countB);
        // Must come before the forms are freed, since the number may be read from them. After a
        // failed write it is simply not used.
        entry.data = kind.rowNumber(forms, number);
        FreeReadForms(forms);
        if (!ok) {
            window.Close();
            return 0;
        }
        numbered.Add(entry.text, entry.data);
        window.SetPosition(kProgressStep * number);
        // Looked at after each return, the last one included, so a Cancel there still gives up the
        // batch before its trailer and rows.
        if (window.IsCancelled()) {
            window.Close();
            return 0;
        }
    }
    window.Close();
    // The trailer goes out before the table is touched, so a failure here leaves no rows to take
    // back.
    if (!kind.tail(stream, static_cast<int32_t>(entries.size()), countA, countB))
        return 0;

    std::vector<int32_t> appended;
    // Rows carry the bare name in capitals: a stream named "c:\out\b1.pro" is entered as "B1.PRO".
    const std::string batchName = charset::UpperCopy(GetFileNamePart(stream.GetName()));
    if (!AppendBatchRows(batchName, numbered, appended))
        return 0;
    // From here the caller's entries carry the numbers that were stored as NOST.
    list = numbered;
    if (rowsOut)
        *rowsOut = appended;
    return 1;
}

namespace {

// Record 01 from the first return, after the destination-18 rule.
int ProHead(uint16_t fileKind, KFile& stream, const KReadForms& first, RecordContext& context) {
    // The rule is read first, so a missing setting stops the build before the header record is
    // written.
    return ReadPrefixRule(context) && WriteHeaderRecord(stream, fileKind, first[0].get());
}

// The number of returns is not needed: the trailer is made from the two counts alone.
int ProTail(KFile& stream, int32_t, int countA, int countB) {
    return WriteTrailerRecord(stream, countA, countB);
}

const BatchOutline& FederalKind() {
    // Made once, on the first call, and shared by later builds. The forms arrive in the order
    // listed, so forms[0] is the federal form and forms[1] the slips; record group 02 is given
    // count A and the records 03 count B.
    static const BatchOutline kind{
        FILE_FEDERAL_FIXED,
        {FORM_FEDERAL, FORM_SLIPS},
        {},
        [](KFile& stream, const KReadForms& first, RecordContext& context) {
            return ProHead(FILE_FEDERAL_FIXED, stream, first, context);
        },
        [](KFile& stream, const KReadForms& forms, const RecordContext& context, int32_t, int& a,
           int& b) {
            return WriteRecordGroup02(stream, forms[0].get(), context, a) &&
                   WriteRecords03(stream, forms[0].get(), forms[1].get(), context, b);
        },
        [](const KReadForms& forms, int32_t) {
            return ReturnSequenceNumber(GetFormString(forms[0].get(), ELT_FEDERAL_ID));
        },
        ProTail};
    return kind;
}

const BatchOutline& SendKind() {
    static const BatchOutline kind{
        FILE_SEND_FIXED,
        {FORM_SEND},
        {},
        [](KFile& stream, const KReadForms& first, RecordContext& context) {
            return ProHead(FILE_SEND_FIXED, stream, first, context);
        },
        [](KFile& stream, const KReadForms& forms, const RecordContext& context, int32_t, int& a,
           int&) {
            if (!WriteRecord04(stream, forms[0].get(), context))
                return 0;
            // One record 04 a return, and count B is never touched: after three returns the
            // trailer is given 3 and 0.
            ++a;
            return 1;
        },
        [](const KReadForms& forms, int32_t) {
            return ReturnSequenceNumber(GetFormString(forms[0].get(), ELT_SEND_ID));
        },
        ProTail};
    return kind;
}

}  // namespace

int BuildFederalProBatch(KFile& stream, tk::StringList& list, BatchProgress* progress,
                         std::vector<int32_t>* rows) {
    return BuildBatch(stream, list, FederalKind(), progress, rows);
}

int BuildSendProBatch(KFile& stream, tk::StringList& list, BatchProgress* progress,
                      std::vector<int32_t>* rows) {
    return BuildBatch(stream, list, SendKind(), progress, rows);
}

int DiscardBatchRows(const std::vector<int32_t>& rows) {
    return DeleteTableRows(TABLE_BATCH, rows);
}

// For "ABCDE00000042XY" the first 13 characters are "ABCDE00000042", and the digits from the sixth
// on give 42. An id of five characters or fewer gives 0, as does text there that does not begin
// with a number. Base 10 is stated so that leading zeros do not make the number octal.
int32_t ReturnSequenceNumber(const std::string& id) {
    const std::string head = id.substr(0, kIdLength);
    if (head.size() <= kSequenceStart)
        return 0;
    return static_cast<int32_t>(std::strtol(head.c_str() + kSequenceStart, nullptr, 10));
}

std::string ClientFileDirectory(const std::string& path) {
    const char* name = GetFileNamePart(path.c_str());
    return path.substr(0, static_cast<size_t>(name - path.c_str()));
}
