#include "efile/batches/esp.h"

#include <cstring>

#include "efile/batches/batchbuild.h"
#include "efile/batches/batchpick.h"
#include "efile/core/basecodes.h"
#include "efile/core/compress.h"
#include "efile/core/counters.h"
#include "efile/core/dest.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/efiletime.h"
#include "efile/core/filekind.h"
#include "efile/core/namedfile.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/charset/asciicase.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dospath.h"

namespace {

EspPicker& Picker() {
    static EspPicker picker;
    return picker;
}

int RunPicker(const char* outputPath, std::string& source) {
    if (!Picker())
        return RunEspBatchPicker(outputPath, source);
    source.clear();
    return Picker()(outputPath, source) && !source.empty() ? 1 : 0;
}

// The addressee line of a source's name, or nothing.
const char* Addressee(std::string_view name) {
    if (name.size() < 2)
        return nullptr;
    switch (charset::UpperAscii(name[1])) {
        case 'E':
            return "TO: OXA_CEN";
        case 'U':
            return "TO: OXA_SHR";
        case 'Y':
            return "TO: OXA_WST";
        default:
            return nullptr;
    }
}

// Writes the header and the imploded source onto the new output and closes it; 1, or 0 after
// the message.
int WriteEspFile(KFile& out, const char* source, const std::string& header) {
    const char* path = out.GetName();
    out.Write(header.data(), static_cast<int>(header.size()));
    out.Flush();
    if (out.bad()) {
        KReportError(MSG_WRITE_ERROR, {path});
        return 0;
    }
    const int result = ImplodeFileToStream(source, out.GetFile());
    if (result == kCompressCannotOpen) {
        KReportError(MSG_CANNOT_OPEN, {source});
        return 0;
    }
    if (result == dcl::kWriteError) {  // a short write, a full disk, a failed flush
        KReportError(MSG_WRITE_ERROR, {path});
        return 0;
    }
    if (result != kCompressOk) {
        KReportError(MSG_COMPRESSION_FAILED);
        return 0;
    }
    return 1;
}

// Appends the row of the ESP file to batch.dbf and gives its record number; 1, or 0 after the
// message with no row left behind (a row appended already is marked deleted).
int AppendEspRow(const std::string& batchName, const std::string& delivered,
                 const std::string& sourceDir, int32_t& row) {
    DbfTable table;
    if (!OpenTable(table, TABLE_BATCH))
        return 0;
    const KClockTime now = KClockNow();
    bool appended = false;
    const int written = AppendRow(table, TABLE_BATCH, [&](DbfTable& t) {
        appended = true;
        row = t.GetRecordNumber();
        return t.PutString(FIELD_BATCH_NAME, batchName) && t.PutLong(FIELD_NOGS, 0) &&
               t.PutLong(FIELD_NOGSL, 0) && t.PutLong(FIELD_NOST, 0) &&
               t.PutString(FIELD_NAME, delivered) && t.PutString(FIELD_PATH, sourceDir) &&
               PutRowDateTime(t, now) && t.PutLong(FIELD_CRYPTED, 0);
    });
    if (appended && !written)
        (void)table.Delete();  // as far as the table can be written; the message is shown
    const bool closed = table.Close();
    if (!written || !closed) {
        // A row that could not be filled has had its message.
        if (written) {
            DiscardBatchRows({row});
            ReportTableError(MSG_TABLE_WRITE, TABLE_BATCH);
        }
        return 0;
    }
    return 1;
}

// Advances ESP_Number and Batch_Number; when either cannot be written, puts back what was
// advanced and shows message 25 with "efile.ini". 1, or 0.
int AdvanceCounters(uint32_t espNumber) {
    if (!IncrementEFileCounter(INI_KEY_ESP_NUMBER)) {
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
        return 0;
    }
    if (!IncrementEFileCounter(INI_KEY_BATCH_NUMBER)) {
        // As far as efile.ini can be written: message 25 follows either way.
        (void)WriteIniHex(INI_SECTION_EFILE, INI_KEY_ESP_NUMBER, static_cast<int32_t>(espNumber),
                          EFILE_INI);
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
        return 0;
    }
    return 1;
}

}  // namespace

EspPicker SetEspPicker(EspPicker picker) {
    EspPicker previous = std::move(Picker());
    Picker() = std::move(picker);
    return previous;
}

int MakeEspDeliveredName(const char* sourcePath, int64_t espNumber, std::string& name) {
    char code[3];
    if (!EncodeBase36(espNumber, code))
        return 0;
    std::string out(dos::FileNamePart(sourcePath));
    const size_t dot = out.rfind('.');
    if (dot != std::string::npos)
        out.erase(dot);
    if (!out.empty())
        out[0] = 'T';
    name = out + '.' + std::string(code, 3);
    return 1;
}

std::string MakeEspHeader(const char* sourcePath, const std::string& deliveredName) {
    std::string header = "TYPE: Tirvane+\r\n";
    if (const char* to = Addressee(dos::FileNamePart(sourcePath)))
        header += std::string(to) + "\r\n";
    header += "FILE: " + deliveredName + "\r\n\r\n";
    return header;
}

int CreateEspFile() {
    int16_t destId = 0;
    Destination dest;
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_EPS_DEST, &destId, EFILE_INI) || destId == 0 ||
        !dest.Load(static_cast<uint16_t>(destId))) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    KString output;
    if (!MakeBatchFileName(FILE_ESP, output, ReadEFileCounter(INI_KEY_BATCH_NUMBER)))
        return 0;
    std::string source;
    if (!RunPicker(output, source))
        return 0;
    if (source.size() > ESP_MAX_SOURCE_PATH) {
        KReportError(MSG_PATH_TOO_LONG, {static_cast<int>(ESP_MAX_SOURCE_PATH)});
        return 0;
    }
    const uint32_t espNumber = ReadEFileCounter(INI_KEY_ESP_NUMBER);
    std::string delivered;
    if (!MakeEspDeliveredName(source.c_str(), espNumber, delivered))
        return 0;

    // The file and its row are made under a work name; only a whole file takes the name.
    const std::string batchName = charset::UpperCopy(GetFileNamePart(output));
    int32_t row = 0;
    const int made = MakeNamedFile(output, false, [&](KFile& out) {
        return WriteEspFile(out, source.c_str(), MakeEspHeader(source.c_str(), delivered)) &&
               AppendEspRow(batchName, delivered, std::string(dos::DirectoryPart(source)), row);
    });
    if (!made) {
        if (row != 0)
            DiscardBatchRows({row});
        return 0;
    }
    // A crash before the counters pass the file is made good at the next start
    // (efile/batches/batchrecovery.h); counters that cannot be written undo the file.
    if (!AdvanceCounters(espNumber)) {
        dos::RemoveFile(static_cast<const char*>(output));
        DiscardBatchRows({row});
        return 0;
    }
    dos::RemoveFile(source);
    KReportInfo(MSG_ESP_CREATED);
    return 1;
}
