// libFuzzer target: a resource file of any bytes. Its directory is read and checked; when it
// passes, the file becomes the program's only resource file and every record its directory
// names is looked up, opened and read as text. Nothing may read outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kernel/kresource.h"
#include "kernel/kresourcedir.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("fuzz.rse", data, size);
    std::vector<KResEntry> entries;
    uint64_t fileSize = 0;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            fuzzsupport::Broken("the input cannot be opened");
        const KResDirStatus status = ReadResourceEntries(f, entries, fileSize);
        std::fclose(f);
        // A file without the magic ends the program (the resource module's rule): only files
        // that pass go on.
        if (status != kResDirOk)
            return 0;
    }
    SetResourceFiles(fuzzsupport::Folder() + "/", {"fuzz.rse"}, "efile.ini");
    for (size_t i = 0; i < entries.size() && i < 64; ++i) {
        LoadResString(entries[i].type, entries[i].id);
        uint32_t recordSize = 0;
        if (FILE* record = OpenResource(entries[i].type, entries[i].id, &recordSize)) {
            if (recordSize > fileSize)
                fuzzsupport::Broken("a record is larger than its file");
            std::vector<char> bytes(recordSize);
            if (recordSize > 0 && std::fread(bytes.data(), 1, recordSize, record) != recordSize)
                fuzzsupport::Broken("a record found cannot be read whole");
            std::fclose(record);
        }
    }
    LoadResString(900, 23);
    FreeResourceFiles();
    return 0;
}
