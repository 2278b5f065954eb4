/*
 * Holds the layouts of the bookkeeping tables as constant data and turns them into files, paths
 * and opened tables. Paths are built at each call from one directory string shared by the whole
 * program, so the directory has to be set before the first table is opened. Opening a table and
 * appending a row show a message when they fail; creating a table and deleting rows only answer 0
 * and leave the telling to the caller.
 */
#include "efile/tables/tables.h"

#include <cstdio>
#include <vector>

#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

// Ten characters hold every non-negative 32-bit value, up to 2147483647. A negative number needs
// one more for its sign, so -1000000000 would be refused.
constexpr uint8_t CONTROL_NUMBER = 10;
constexpr uint8_t TIME_DIGITS = 6;
constexpr uint8_t STATUS_DIGITS = 2;
constexpr uint8_t FLAG_DIGITS = 1;

// The order fixes where each value lies in a record: BATCH_NAME starts at offset 1, NOGS at 1 + 13
// = 14, NOGSL at 24, and the record is 1 + 209 = 210 bytes long.
constexpr TableField kBatch[] = {
    {FIELD_BATCH_NAME, 'C', BATCH_NAME_LENGTH},
    {FIELD_NOGS, 'N', CONTROL_NUMBER},
    {FIELD_NOGSL, 'N', FLAG_DIGITS},
    {FIELD_NOST, 'N', CONTROL_NUMBER},
    {FIELD_NAME, 'C', NAME_LENGTH},
    {FIELD_PATH, 'C', PATH_LENGTH},
    {FIELD_DATE, 'C', DATE_LENGTH},
    {FIELD_TIME, 'N', TIME_DIGITS},
    {FIELD_CRYPTED, 'N', FLAG_DIGITS},
};
constexpr TableField kTransmit[] = {
    {FIELD_NOTRANSMIT, 'N', CONTROL_NUMBER}, {FIELD_BATCH_NAME, 'C', BATCH_NAME_LENGTH},
    {FIELD_DATE, 'C', DATE_LENGTH},          {FIELD_TIME, 'N', TIME_DIGITS},
    {FIELD_STATUS, 'N', STATUS_DIGITS},
};
constexpr TableField kTisa[] = {
    {FIELD_NOTRANSMIT, 'N', CONTROL_NUMBER},
    {FIELD_NOISA, 'N', CONTROL_NUMBER},
};
constexpr TableField kTgs[] = {
    {FIELD_NOISA, 'N', CONTROL_NUMBER},  {FIELD_NOGS, 'N', CONTROL_NUMBER},
    {FIELD_GSSENT, 'N', FLAG_DIGITS},    {FIELD_ACKREC, 'N', FLAG_DIGITS},
    {FIELD_ACKANSWER, 'N', FLAG_DIGITS},
};
constexpr TableField kTst[] = {
    {FIELD_NOGS, 'N', CONTROL_NUMBER},
    {FIELD_NOST, 'N', CONTROL_NUMBER},
    {FIELD_ACK, 'N', FLAG_DIGITS},
    {FIELD_ACKANSWER, 'N', FLAG_DIGITS},
};
constexpr TableField kReceived[] = {
    {FIELD_NOTRANSMIT, 'N', CONTROL_NUMBER},
    {FIELD_NORECEIVED, 'N', CONTROL_NUMBER},
    {FIELD_BATCH_NAME, 'C', BATCH_NAME_LENGTH},
    {FIELD_DATE, 'C', DATE_LENGTH},
    {FIELD_TIME, 'N', TIME_DIGITS},
};
constexpr TableField kRisa[] = {
    {FIELD_NORECEIVED, 'N', CONTROL_NUMBER},
    {FIELD_NOISA, 'N', CONTROL_NUMBER},
};
constexpr TableField kRgs[] = {
    {FIELD_NOISA, 'N', CONTROL_NUMBER},  {FIELD_NOGS, 'N', CONTROL_NUMBER},
    {FIELD_ACKGEN, 'N', FLAG_DIGITS},    {FIELD_ACKSENT, 'N', FLAG_DIGITS},
    {FIELD_ACKANSWER, 'N', FLAG_DIGITS},
};
constexpr TableField kRst[] = {
    {FIELD_NOGS, 'N', CONTROL_NUMBER},
    {FIELD_NOST, 'N', CONTROL_NUMBER},
    {FIELD_ACK, 'N', FLAG_DIGITS},
    {FIELD_ACKANSWER, 'N', FLAG_DIGITS},
};

// Each schema refers to its field array without copying it, so the arrays need static storage.
// Pointers handed out by FindTableSchema stay valid for the same reason.
constexpr TableSchema kTables[] = {
    {TABLE_BATCH, kBatch}, {TABLE_TRANSMIT, kTransmit}, {TABLE_TISA, kTisa},
    {TABLE_TGS, kTgs},     {TABLE_TST, kTst},           {TABLE_RECEIVED, kReceived},
    {TABLE_RISA, kRisa},   {TABLE_RGS, kRgs},           {TABLE_RST, kRst},
};

std::string& Directory() {
    static std::string dir;
    return dir;
}

}  // namespace

std::span<const TableSchema> BookTables() {
    return kTables;
}

const TableSchema* FindTableSchema(std::string_view name) {
    for (const TableSchema& t : kTables) {
        if (charset::EqualNoCase(t.name, name)) {
            return &t;
        }
    }
    return nullptr;
}

void SetTableDirectory(std::string_view dir) {
    Directory() = dir;
}
void ResetTableDirectory() {
    Directory().clear();
}
const std::string& TableDirectory() {
    return Directory();
}

std::string TablePath(std::string_view name) {
    return dos::Join(Directory(), name);
}

int OpenTable(DbfTable& table, const char* name) {
    if (table.Open(TablePath(name).c_str())) {
        return 1;
    }
    ReportTableError(MSG_TABLE_OPEN, name);
    return 0;
}

void ReportTableError(int messageId, const char* name) {
    KReportError(static_cast<uint16_t>(messageId), {name});
}

// The fill runs only after the blank record has become the current one. Success means the values
// are in the record buffer; a failure to write them shows later, when the row is left or at Commit
// or Close.
int AppendRow(DbfTable& table, const char* name, const RowFill& fill) {
    if (table.AppendBlank() && fill(table))
        return 1;
    ReportTableError(MSG_TABLE_WRITE, name);
    return 0;
}

int CreateTable(const TableSchema& schema, const std::string& path) {
    std::vector<uint8_t> descriptors(schema.fields.size() * DBF_DESCRIPTOR_SIZE);
    for (size_t i = 0; i < schema.fields.size(); ++i) {
        DbfDescriptor d;
        std::snprintf(d.name, sizeof d.name, "%s", schema.fields[i].name);
        d.type = schema.fields[i].type;
        d.length = schema.fields[i].length;
        DbfFormatDescriptor(d, descriptors.data() + i * DBF_DESCRIPTOR_SIZE);
    }
    DbfTable table;
    return table.Create(path.c_str(), static_cast<int>(schema.fields.size()), descriptors.data());
}

int DeleteTableRows(const char* name, const std::vector<int32_t>& rows) {
    if (rows.empty())
        return 1;
    DbfTable table;
    if (!table.Open(TablePath(name).c_str()))
        return 0;
    int ok = 1;
    for (int32_t n : rows) {
        // Both tests are needed: Go past the last row leaves no current record, and then Delete
        // fails. A failed row does not stop the rest from being marked.
        if (!table.Go(n) || !table.Delete())
            ok = 0;
    }
    // Close stands first so that it runs even after a failed row; it writes the last mark, which
    // is still in the record buffer.
    return table.Close() && ok;
}
