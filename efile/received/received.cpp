/*
 * Moves a received file to a numbered name and books it as a row in received.dbf, in that order,
 * so a row is added only for a file already in place. The storing functions all go through
 * MoveReceivedFile and then AddReceivedRow, and the two share Reception_Number: the move may raise
 * it, and the booking reads it afresh and advances it. A kind that cannot be stored under its own
 * name may get a second try as unknown. RecoverReceptionNumber brings the counter back in step
 * with the rows.
 */
#include "efile/received/received.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "efile/core/counters.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/efiletime.h"
#include "efile/core/filekind.h"
#include "efile/received/heldreceived.h"
#include "efile/received/processchain.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/dbftable.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"
#include "kernel/kini.h"
#include "kernel/kreplacefile.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"

namespace {

// Kinds whose file goes to the unknown files when it cannot be stored under its own name.
bool FallsBackToUnknown(uint16_t kind) {
    return (kind >= FILE_ACKNOWLEDGMENT && kind <= FILE_NETWORK_STATUS) ||
           (kind >= FILE_STATISTICS && kind <= FILE_RETURN_STATUS);
}

}  // namespace

int32_t AddReceivedRow(const char* storedPath, int32_t transmission) {
    ProcessTables tables;
    if (!tables.Open({TABLE_RECEIVED}))
        return 0;
    DbfTable& table = tables[TABLE_RECEIVED];
    const int32_t reception = static_cast<int32_t>(ReadEFileCounter(INI_KEY_RECEPTION_NUMBER));
    const KClockTime now = KClockNow();
    const int written = AppendRow(table, TABLE_RECEIVED, [&](DbfTable& t) {
        return t.PutLong(FIELD_NOTRANSMIT, transmission) &&
               t.PutLong(FIELD_NORECEIVED, reception) &&
               t.PutString(FIELD_BATCH_NAME, charset::UpperCopy(GetFileNamePart(storedPath))) &&
               PutRowDateTime(t, now);
    });
    // Close runs first so that the table is closed even when the append failed. It is told not to
    // report, because the message is given below, once.
    if (!tables.Close(false) || !written) {
        if (written)  // a row that could not be filled has had its message
            ReportTableError(MSG_TABLE_WRITE, TABLE_RECEIVED);
        return 0;
    }
    // The counter moves only after the row is committed. If a crash falls in between, the row
    // carries the counter's own value, and RecoverReceptionNumber steps past it.
    if (!IncrementEFileCounter(INI_KEY_RECEPTION_NUMBER))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    return reception;
}

uint32_t RecoverReceptionNumber() {
    const uint32_t counter = ReadEFileCounter(INI_KEY_RECEPTION_NUMBER);
    DbfTable table;
    if (!table.Open(TablePath(TABLE_RECEIVED).c_str()))
        return counter;
    uint64_t next = counter;
    // With the counter at 120 and last rows 119, 120, 121, 122, the walk reads 122, 121 and 120,
    // stops at 119, and the counter becomes 123.
    for (int64_t n = table.GetRecordCount(); n >= 1; --n) {
        std::string raw;
        int32_t booked = 0;
        if (!table.Go(static_cast<int32_t>(n)) || !table.GetFieldRaw(FIELD_NORECEIVED, raw))
            break;
        // A row a crash left blank, appended and never filled, books nothing.
        if (raw.find_first_not_of(' ') == std::string::npos)
            continue;
        // The negative test has to precede the cast, which would turn a negative number into a
        // huge unsigned one that passes for a lost reception.
        if (!table.GetField(FIELD_NORECEIVED, booked) || booked < 0 ||
            static_cast<uint32_t>(booked) < counter)
            break;
        next = std::max<uint64_t>(next, static_cast<uint64_t>(booked) + 1);
    }
    table.Close();
    if (next > counter && next <= UINT32_MAX &&
        !RaiseEFileCounter(INI_KEY_RECEPTION_NUMBER, static_cast<uint32_t>(next)))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    return ReadEFileCounter(INI_KEY_RECEPTION_NUMBER);
}

int MoveReceivedFile(const char* path, uint16_t kind, uint32_t number, KString& stored) {
    if (!MakeReceivedFileName(kind, stored, number))
        return 0;
    if (kind == FILE_STATISTICS) {
        // Each newer statistics file replaces the one of its name, whole.
        if (!KMoveFileReplacing(path, stored)) {
            KReportError(MSG_RECEIVED_NOT_STORED, {path, stored});
            return 0;
        }
        ForgetHeldFile(path);
        return 1;
    }
    uint32_t next = ReadEFileCounter(INI_KEY_RECEPTION_NUMBER);
    bool searched = false;
    for (;;) {
        KReplaceFailure failure = KReplaceFailure::kNone;
        if (KMoveFileNoReplace(path, stored, &failure))
            break;
        // Only a taken name is worth another number; any other failure ends the search with the
        // file still at path.
        if (failure != KReplaceFailure::kExists) {
            KReportError(MSG_RECEIVED_NOT_STORED, {path, stored});
            return 0;
        }
        // Taken: the next number from Reception_Number on.
        if (next == number)
            ++next;
        // If number 57 is taken and the counter stands at 300, 300 is tried next, then 301. If the
        // taken number was 300 itself, the step above goes straight to 301.
        number = next++;
        searched = true;
        if (!MakeReceivedFileName(kind, stored, number))
            return 0;  // message 30200: no free number is left
    }
    ForgetHeldFile(path);
    // Without a search the number may be a transmission's, unrelated to the counter, so the
    // counter is left alone. After one, the raise must come before AddReceivedRow reads the
    // counter.
    if (searched && !RaiseEFileCounter(INI_KEY_RECEPTION_NUMBER, number))
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    return 1;
}

int StoreReceivedFile(const char* path, uint16_t kind, uint32_t number, int32_t transmission) {
    KString stored;
    if (!MoveReceivedFile(path, kind, number, stored)) {
        if (FallsBackToUnknown(kind))
            StoreUnknownFile(path);
        return 0;
    }
    // A failed booking does not change the answer, since the file has already been moved.
    AddReceivedRow(stored, transmission);
    return 1;
}

int StoreUnknownFile(const char* path, KString* storedOut) {
    KString stored;
    // Calling MoveReceivedFile directly, not StoreReceivedFile, keeps a failure here from falling
    // back to this function again.
    if (!MoveReceivedFile(path, FILE_UNKNOWN, ReadEFileCounter(INI_KEY_RECEPTION_NUMBER), stored))
        return 0;
    AddReceivedRow(stored, 0);
    if (storedOut)
        *storedOut = stored;
    return 1;
}

int StoreDamagedFile(const char* path) {
    KString stored;
    if (StoreUnknownFile(path, &stored))
        KReportError(MSG_READ_ERROR, {stored});
    else
        KReportError(MSG_READ_ERROR, {path});
    return 0;
}

int IsSampleFile(const char* path) {
    ReceivedStream file;
    if (!file.OpenReceived(path))
        return 0;
    char line[256] = {};
    file.ReadLine(line, sizeof line, '\n');
    // The length test, 47 + 6 = 53, keeps the comparison at offset 47 within the text read; the
    // zeroed buffer makes an empty read fail on "00".
    return std::strncmp(line, "00", 2) == 0 && std::strlen(line) >= 53 &&
                   std::strncmp(line + 47, "SAMPLE", 6) == 0
               ? 1
               : 0;
}
