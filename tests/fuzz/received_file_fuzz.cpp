// libFuzzer target: one received file of any bytes, fetched by an exchange and processed as
// Receive processes it: classified by its content (file classification, the X12 reading, the
// fixed-record answers, the reports), applied to bookkeeping tables that hold two earlier
// transmissions (a Federal fixed batch and a Federal X12 batch), and stored. Whatever it holds,
// it must leave the download folder (stored, or thrown away as the network's sample file), the
// tables must still open, and any 997 answer left to be sent must be a whole interchange.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "efile/core/filelists.h"
#include "efile/received/process.h"
#include "efile/received/receivedpath.h"
#include "efile/tables/tables.h"
#include "kernel/kfilehelp.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/filebytes.h"

namespace {

using fuzzsupport::PathOf;

constexpr char kEfileIni[] =
    "[Path]\r\nBatch=batch\\\r\nReceived=received\\\r\n[EFile]\r\nReception_Number=0x00000005\r\n"
    "Batch_Number=0x00000020\r\nTransmission_Type=133\r\nFederal_Dest=11\r\n";

void Row(const char* table, const std::map<const char*, int32_t>& numbers,
         const std::map<const char*, const char*>& texts = {}) {
    DbfTable t;
    if (!t.Open(TablePath(table).c_str()) || !t.AppendBlank())
        fuzzsupport::Broken("the tables cannot be made");
    bool ok = true;
    for (const auto& [field, value] : numbers)
        ok = t.PutLong(field, value) && ok;
    for (const auto& [field, value] : texts)
        ok = t.PutString(field, value) && ok;
    if (!t.Close() || !ok)
        fuzzsupport::Broken("the tables cannot be made");
}

// The tables of two earlier transmissions, made once; their bytes put back before each input.
std::map<std::string, std::string>& Tables() {
    static std::map<std::string, std::string> tables;
    return tables;
}

void MakeWorkspace() {
    SetTableDirectory(fuzzsupport::Folder());
    SetDownloadDirectory(PathOf("download"));
    for (const char* dir : {"batch", "received", "download"})
        std::filesystem::create_directories(PathOf(dir));
    for (const TableSchema& s : BookTables()) {
        if (!CreateTable(s, TablePath(s.name)))
            fuzzsupport::Broken("the tables cannot be made");
    }
    Row(TABLE_BATCH, {{FIELD_NOGS, 9}, {FIELD_NOST, 1}, {FIELD_CRYPTED, 1}},
        {{FIELD_BATCH_NAME, "F0000003.PRO"}, {FIELD_NAME, "a.95"}});
    Row(TABLE_BATCH, {{FIELD_NOGS, 10}, {FIELD_NOST, 1}},
        {{FIELD_BATCH_NAME, "F0000004.EDI"}, {FIELD_NAME, "c.95"}});
    Row(TABLE_TRANSMIT, {{FIELD_NOTRANSMIT, 7}}, {{FIELD_BATCH_NAME, "F0000003.PRO"}});
    Row(TABLE_TRANSMIT, {{FIELD_NOTRANSMIT, 8}}, {{FIELD_BATCH_NAME, "F0000004.EDI"}});
    Row(TABLE_TISA, {{FIELD_NOTRANSMIT, 7}, {FIELD_NOISA, 5}});
    Row(TABLE_TISA, {{FIELD_NOTRANSMIT, 8}, {FIELD_NOISA, 6}});
    Row(TABLE_TGS, {{FIELD_NOISA, 5}, {FIELD_NOGS, 9}, {FIELD_GSSENT, 1}});
    Row(TABLE_TGS, {{FIELD_NOISA, 6}, {FIELD_NOGS, 10}, {FIELD_GSSENT, 1}});
    Row(TABLE_TST, {{FIELD_NOGS, 9}, {FIELD_NOST, 1}});
    Row(TABLE_TST, {{FIELD_NOGS, 10}, {FIELD_NOST, 1}});
    for (const TableSchema& s : BookTables())
        Tables()[s.name] = testsupport::ReadFile(PathOf(s.name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    static const bool made = (MakeWorkspace(), true);
    (void)made;
    for (const auto& [name, bytes] : Tables())
        fuzzsupport::WriteInput(name, bytes);
    fuzzsupport::WriteInput("efile.ini", kEfileIni);
    for (const char* dir : {"batch", "received"}) {
        for (const auto& e : std::filesystem::directory_iterator(PathOf(dir)))
            std::filesystem::remove_all(e.path());
    }
    const std::string path = fuzzsupport::WriteInput("download/in.dat", data, size);
    fuzzsupport::WriteInput(FILE_RECEIVED_LIST, "[FileReceived]\r\n1=" + path + "\r\n");
    ProcessReceivedFiles();
    if (!std::filesystem::is_empty(PathOf("download")))
        fuzzsupport::Broken("a fetched file was left unprocessed");
    for (const TableSchema& s : BookTables()) {
        DbfTable t;
        if (!t.Open(TablePath(s.name).c_str()))
            fuzzsupport::Broken((std::string(s.name) + " no longer opens").c_str());
    }
    for (const auto& e : std::filesystem::directory_iterator(PathOf("batch"))) {
        const std::string answer = testsupport::ReadFile(e.path());
        if (answer.rfind("ISA*", 0) != 0 || answer.find("IEA*") == std::string::npos)
            fuzzsupport::Broken("an answer left to be sent is not whole");
    }
    return 0;
}
