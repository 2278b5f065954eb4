/*
 * Finishes or undoes the batches whose number Batch_Number has not yet passed. The directory is
 * scanned first for the highest number in use, then undeleted batch.dbf rows are grouped by batch
 * name. For each group the presence of the file decides: without it the rows are discarded, with
 * it the documents of a fixed batch get their status. The counters are raised last, because they
 * are what marks a batch as interrupted: a stop midway through the groups leaves them behind, and
 * the next start finds the work again.
 */
#include "efile/batches/batchrecovery.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "efile/batches/batchbuild.h"
#include "efile/core/counters.h"
#include "efile/core/docstatus.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"

namespace {

constexpr size_t kNameLength = 12;
constexpr size_t kDigits = 7;

// The number of a name this program makes in the Batch directory (F, S, Q or O, seven digits,
// and the extension of a batch, answer or ESP file), or -1.
int64_t BatchNumber(const std::string& name) {
    if (name.size() != kNameLength)
        return -1;
    // Clearing bit 0x20 turns a lower-case letter into upper case: 'f' (0x66) becomes 'F' (0x46).
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter != 'F' && letter != 'S' && letter != 'Q' && letter != 'O')
        return -1;
    switch (GetFileTypeFromName(name.c_str())) {
        case FILE_FEDERAL_X12:
        case FILE_FEDERAL_FIXED:
        case FILE_QUEBEC_X12:
        case FILE_SEND_X12:
        case FILE_SEND_FIXED:
        case FILE_X12_997:
        case FILE_ESP:
            break;
        default:
            return -1;
    }
    int64_t n = 0;
    // The digits stand at indexes 1 to 7, inside the length checked above: F0000123.PRO gives 123.
    for (size_t i = 1; i <= kDigits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// The value of a three-character base-36 code (EncodeBase36), or -1.
int64_t DecodeBase36(std::string_view code) {
    if (code.size() != 3)
        return -1;
    int64_t value = 0;
    for (const char c : code) {
        const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'Z')
            digit = u - 'A' + 10;
        if (digit < 0)
            return -1;
        // "10Z" goes to 1, then 1 * 36 + 0 = 36, then 36 * 36 + 35 = 1331.
        value = value * 36 + digit;
    }
    return value;
}

// Padding left on a field would fail BatchNumber's length test or, on a delivered name, the
// three-character test of DecodeBase36.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// The rows of one interrupted batch.
struct Interrupted {
    int64_t number = 0;
    std::vector<int32_t> rows;
    int64_t espCode = -1;  // the code of an ESP file's delivered name
};

// The undeleted rows of batches numbered from `from` on, by name; false after message 30008
// or 30009.
bool ReadInterrupted(uint32_t from, std::map<std::string, Interrupted>& out) {
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return false;
    for (table.Go(1); !table.Eof(); table.Skip()) {
        if (table.IsDeleted())
            continue;
        std::string name, delivered;
        if (!table.GetField(FIELD_BATCH_NAME, name)) {
            table.Close();
            ReportTableError(MSG_TABLE_READ, TABLE_BATCH);
            return false;
        }
        name = Trimmed(name);
        const int64_t number = BatchNumber(name);
        // A name of another form gives -1, below any counter value, so this one test drops it
        // along with the batches already passed.
        if (number < static_cast<int64_t>(from))
            continue;
        // The first row of a batch creates its group; later rows of the same name join it.
        Interrupted& batch = out[name];
        batch.number = number;
        batch.rows.push_back(table.GetRecordNumber());
        if (GetFileTypeFromName(name.c_str()) == FILE_ESP &&
            table.GetField(FIELD_NAME, delivered)) {
            delivered = Trimmed(delivered);
            const size_t dot = delivered.rfind('.');
            if (dot != std::string::npos)
                batch.espCode = DecodeBase36(std::string_view(delivered).substr(dot + 1));
        }
    }
    table.Close();
    return true;
}

// The counter holds the next number to use: past 41 gives 42, and -1 means there is nothing to
// raise. A failed write is reported and does not stop the caller.
void Raise(int keyId, int64_t past) {
    if (past >= 0 && !RaiseEFileCounter(keyId, static_cast<uint32_t>(past + 1)))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
}

}  // namespace

int RecoverInterruptedBatches() {
    const uint32_t counter = ReadEFileCounter(INI_KEY_BATCH_NUMBER);
    KString dirText;
    GetBatchDirectory(dirText);
    const std::string dir = dirText.Length() > 0 ? std::string(dirText) : std::string(".");

    // Files under names the counter has not passed.
    int64_t highest = -1;
    // With the counter at 12, F0000012.PRO and S0000014.PRO give 14. Files without rows in
    // batch.dbf count as well, since their names are taken.
    for (const dos::DirEntry& e : dos::ListDirectory(dir)) {
        const int64_t n = e.isDirectory ? -1 : BatchNumber(e.name);
        if (n >= static_cast<int64_t>(counter))
            highest = std::max(highest, n);
    }

    std::map<std::string, Interrupted> interrupted;
    if (!ReadInterrupted(counter, interrupted)) {
        Raise(INI_KEY_BATCH_NUMBER, highest);
        return 0;
    }
    int64_t espCode = -1;
    int handled = 0;
    for (const auto& [name, batch] : interrupted) {
        // With no directory set, this is the bare name, which matches the "." scanned above.
        const std::string path = std::string(dirText) + name;
        if (!dos::IsRegularFile(path)) {
            DiscardBatchRows(batch.rows);
            KReportInfo(MSG_BATCH_UNDONE, {name});
            ++handled;
            continue;
        }
        const uint16_t kind = GetFileTypeFromName(name.c_str());
        // The X12, ESP and 997 kinds have no document status to set here; they only move the
        // counters.
        if (kind == FILE_FEDERAL_FIXED)
            SetBatchDocumentsStatus(path.c_str(), DOC_STATUS_IN_BATCH);
        else if (kind == FILE_SEND_FIXED)
            SetBatchDocumentsStatus(path.c_str(), DOC_STATUS_SEND_BATCH);
        // An undone batch has left the loop body by now, so its number does not raise a counter by
        // itself.
        espCode = std::max(espCode, batch.espCode);
        highest = std::max(highest, batch.number);
        KReportInfo(MSG_BATCH_RECOVERED, {name});
        ++handled;
    }
    Raise(INI_KEY_BATCH_NUMBER, highest);
    Raise(INI_KEY_ESP_NUMBER, espCode);
    return handled;
}
