// libFuzzer target: ESP files made from a source of any bytes (the .PSR file that another
// program of the product prepared), through the whole Create Batch > ESP command with its
// picker answered. The ESP file read back must be the header the layout gives followed by the
// source imploded: exploded, it gives the source again, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "efile/batches/esp.h"
#include "efile/core/compress.h"
#include "efile/tables/tables.h"
#include "kernel/kresource.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/support/filebytes.h"

namespace {

using fuzzsupport::PathOf;

constexpr char kEfileIni[] =
    "[Path]\r\nBatch=batch\\\r\n[EFile]\r\nEPS_Dest=31\r\nBatch_Number=0x00000005\r\n"
    "ESP_Number=0x00000025\r\n";

std::string& EmptyBatchTable() {
    static std::string bytes;
    return bytes;
}

void MakeWorkspace() {
    const char* env = std::getenv("TAX_FUZZ_RESOURCES");
    const std::string resources = env && *env ? env : TAX_FUZZ_DEFAULT_RESOURCES;
    SetResourceFiles(resources + "/", {"efile.rse"}, "efile.ini");
    SetTableDirectory(fuzzsupport::Folder());
    std::filesystem::create_directories(PathOf("batch"));
    if (!CreateTable(*FindTableSchema(TABLE_BATCH), TablePath(TABLE_BATCH)) ||
        AllocCompressBuffer() != 1)
        fuzzsupport::Broken("the workspace cannot be made");
    EmptyBatchTable() = testsupport::ReadFile(PathOf(TABLE_BATCH));
    SetEspPicker([](const char*, std::string& source) {
        source = PathOf("XE123456.PSR");
        return 1;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    static const bool made = (MakeWorkspace(), true);
    (void)made;
    fuzzsupport::WriteInput("efile.ini", kEfileIni);
    fuzzsupport::WriteInput(TABLE_BATCH, EmptyBatchTable());
    std::filesystem::remove(PathOf("batch/O0000005.ESP"));
    const std::string source = fuzzsupport::WriteInput("XE123456.PSR", data, size);
    if (CreateEspFile() != 1)
        fuzzsupport::Broken("no ESP file was made of a readable source");
    const std::string esp = testsupport::ReadFile(PathOf("batch/O0000005.ESP"));
    const std::string header = MakeEspHeader(source.c_str(), "TE123456.011");
    if (esp.compare(0, header.size(), header) != 0)
        fuzzsupport::Broken("the ESP file does not begin with its header");
    fuzzsupport::WriteInput("body.imp", esp.substr(header.size()));
    if (ExplodeFile(PathOf("body.imp").c_str(), PathOf("body.out").c_str()) != kCompressOk ||
        testsupport::ReadFile(PathOf("body.out")) !=
            std::string(reinterpret_cast<const char*>(data), size))
        fuzzsupport::Broken("the ESP body does not explode to its source");
    return 0;
}
