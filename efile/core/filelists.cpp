#include "efile/core/filelists.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "efile/core/dest.h"
#include "efile/core/destfields.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"

namespace {

// The number before the "=", as far as it reads (digits only, held below 2^31).
int32_t EntryNumber(const std::string& line, size_t eq) {
    int64_t n = 0;
    for (size_t i = 0; i < eq && line[i] >= '0' && line[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (line[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(n);
}

void ReadExchangeFileList(const char* file, const char* header, tk::StringList& list) {
    std::vector<std::string> lines;
    ReadTextLines(file, &lines);
    bool inSection = false;
    for (const std::string& line : lines) {
        if (!inSection) {
            inSection = line == header;
            continue;
        }
        if (line.empty() || line[0] < '0' || line[0] > '9')
            break;
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            list.Add(std::string_view(line).substr(eq + 1), EntryNumber(line, eq));
    }
}

}  // namespace

void ReadReceivedFileList(tk::StringList& list) {
    ReadExchangeFileList(FILE_RECEIVED_LIST, "[FileReceived]", list);
}

void ReadTransmittedFileList(tk::StringList& list) {
    ReadExchangeFileList(FILE_TRANSMITTED_LIST, "[FileTransmitted]", list);
}

int AddPendingAcknowledgments(tk::StringList& list) {
    Destination dest;
    if (!LoadBatchDestination(dest, FILE_FEDERAL_X12))
        return 0;
    if (dest.GetType() != DEST_TYPE_X12)
        return 1;
    KString dir;
    GetBatchDirectory(dir);
    const char* listed = dir.Length() > 0 ? static_cast<const char*>(dir) : ".";
    for (const dos::DirEntry& e : dos::ListDirectory(listed, "F???????.997")) {
        if (!e.isDirectory)
            list.AddFront(std::string(dir) + e.name);
    }
    return 1;
}
