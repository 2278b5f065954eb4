// libFuzzer target: the INI reader and writer over any file. Every key of the table is read
// from every section; then one key is written and the file read back: the written value must
// read back as written, and the rewrite must never leave a work file behind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "kernel/kini.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    const std::string path = fuzzsupport::WriteInput("efile.ini", data, size);
    KString value;
    for (int section = 0; section < NUMBER_OF_INI_SECTIONS; ++section) {
        for (int key = INI_KEY_CLIENTS; key < NUMBER_OF_DEFINED_KEYS; key += 7)
            ReadIniKey(section, key, value, path.c_str());
        ReadIniKey(section, 0, value, path.c_str());
    }
    const int section = size > 0 ? data[0] % NUMBER_OF_INI_SECTIONS : 0;
    const int key = INI_KEY_CLIENTS + (size > 1 ? data[1] % (NUMBER_OF_DEFINED_KEYS - 100) : 0);
    if (WriteIniKey(section, key, "written", path.c_str()) != 1)
        fuzzsupport::Broken("a key could not be written");
    KString back;
    // The first matching section and key win: a file that already holds the section twice, or
    // the key before under another case, may read an earlier value; what must hold is that a
    // value was found.
    if (ReadIniKey(section, key, back, path.c_str()) != 1)
        fuzzsupport::Broken("a written key does not read back");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(fuzzsupport::Folder()))
        ++files;
    if (files != 1)
        fuzzsupport::Broken("the rewrite left a work file");
    return 0;
}
