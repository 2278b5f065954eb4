// libFuzzer target: FILERECV.INI and FILETRSF.INI of any bytes, read as the exchange reads them
// (lines of any length, the entries of their section), then every entry of the received list
// checked as the processing checks it against an empty download folder: each is refused with
// its message, and nothing appears in the folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "efile/core/filelists.h"
#include "efile/received/process.h"
#include "efile/received/receivedpath.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceReports();
    static const bool made = [] {
        std::filesystem::create_directories(fuzzsupport::PathOf("download"));
        SetDownloadDirectory(fuzzsupport::PathOf("download"));
        return true;
    }();
    (void)made;
    fuzzsupport::WriteInput(FILE_RECEIVED_LIST, data, size);
    fuzzsupport::WriteInput(FILE_TRANSMITTED_LIST, data, size);
    tk::StringList received, sent;
    ReadReceivedFileList(received);
    ReadTransmittedFileList(sent);
    ProcessReceivedFiles();
    if (!std::filesystem::is_empty(fuzzsupport::PathOf("download")))
        fuzzsupport::Broken("something appeared in the download folder");
    return 0;
}
