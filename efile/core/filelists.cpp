#include "efile/core/filelists.h"

#include <cstring>

#include "efile/core/dest.h"
#include "efile/core/destfields.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "kernel/kfile.h"
#include "platform/dos/dospath.h"

namespace {

constexpr int kLineMax = 256;

// Reads the next line; false when nothing more could be read.
bool NextLine(KTextFile& file, char* buf) {
    buf[0] = '\0';
    const int n = file.ReadLine(buf, kLineMax, '\n');
    return n >= 0 || buf[0] != '\0';
}

void ReadExchangeFileList(const char* file, const char* header, tk::StringList& list) {
    KTextFile in;
    if (!in.Open(file, KVios::in))
        return;
    char line[kLineMax];
    bool inSection = false;
    while (NextLine(in, line)) {
        if (!inSection) {
            inSection = std::strcmp(line, header) == 0;
            continue;
        }
        if (line[0] < '0' || line[0] > '9')
            break;
        const char* eq = std::strchr(line, '=');
        if (eq != nullptr)
            list.Add(eq + 1);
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
