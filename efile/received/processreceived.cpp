// The walk over FILERECV.INI.

#include <limits.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "efile/core/counters.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "efile/core/filelists.h"
#include "efile/received/classify.h"
#include "efile/received/heldreceived.h"
#include "efile/received/process.h"
#include "efile/received/processchain.h"
#include "efile/received/received.h"
#include "efile/received/receivedpath.h"
#include "efile/received/receivemsg.h"
#include "efile/tables/tablesearch.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"
#include "platform/toolkit/strlist.h"

namespace {

void ProcessOne(const char* path) {
    const uint16_t kind = GetFileTypeFromContent(path);
    switch (kind) {
        case FILE_ACKNOWLEDGMENT:
            ProcessAckFile(path);
            break;
        case FILE_X12_151:
            Process151File(path);
            break;
        case FILE_X12_997:
            Process997File(path);
            break;
        case FILE_ENCRYPTION_ERROR:
            ProcessEerFile(path);
            break;
        case FILE_NETWORK_STATUS:
            ProcessEmFile(path);
            break;
        case FILE_NEWS:
        case FILE_TAX_LETTER:
        case FILE_TAX_TIPS:
        case FILE_TROUBLE_SHOOTING:
        case FILE_BUDGET:
        case FILE_RC_NEWS:
        case FILE_NEWS_INFORMATION:
        case FILE_SCHEDULE:
            StoreMessageFile(path);
            break;
        case FILE_STATISTICS:
            ProcessStaFile(path);
            break;
        case FILE_TRANSMISSION_STATUS:
            ProcessTsrFile(path);
            break;
        case FILE_RETURN_STATUS:
            ProcessTiFile(path);
            break;
        case FILE_UNKNOWN:
            // Only the network's sample file is thrown away; anything else unrecognised is
            // kept for the user.
            if (IsSampleFile(path)) {
                ForgetHeldFile(path);
                dos::RemoveFile(path);
            } else
                StoreUnknownFile(path);
            break;
        default:
            break;  // kinds of files sent, never given by content: left where they are
    }
}

// The counters of a run over received files, read once and written (in one rewrite of
// efile.ini, synced) when a file is done that moved one besides Reception_Number, and at the
// end of the run. Reception_Number alone is written only at the end: each number it hands out
// is the NORECEIVED of a received.dbf row, and a stored name taken by an earlier file is
// searched free (MoveReceivedFile), so a crash that loses its moves loses no file and no number:
// the next run starts past the rows (RecoverReceptionNumber). The others name the 997 answers
// and their batch.dbf rows, which are written when each file is done, as before.
class RunCounters {
public:
    RunCounters() { RecoverReceptionNumber(); }
    ~RunCounters() { Report(counters_.Flush()); }
    RunCounters(const RunCounters&) = delete;
    RunCounters& operator=(const RunCounters&) = delete;

    void FileDone() { Report(counters_.FlushExcept(INI_KEY_RECEPTION_NUMBER)); }

private:
    static void Report(int written) {
        if (!written)
            KReportError(MSG_WRITE_ERROR, {EFILE_INI});
    }

    EFileCounterBatch counters_;
};

void ProcessReceivedFile(const char* path, RunCounters& counters) {
    KIniReadCache::NextStep();
    {
        const HeldReceivedFile held(path);
        ProcessOne(path);
    }
    counters.FileDone();
}

// What a run over many files looks up again and again, held for the run: the tables' rows by
// the values searched, and the names in the Received and Batch folders (a stored file's or an
// answer's new name is looked for there without regard to case), and efile.ini's lines.
class RunIndexes {
public:
    RunIndexes()
        : received_(Directory(GetReceivedDirectory)), batch_(Directory(GetBatchDirectory)) {}

private:
    static std::string Directory(void (*get)(KString&)) {
        KString dir;
        get(dir);
        return dir.Length() > 0 ? std::string(dir) : std::string(".");
    }

    KIniReadCache ini_;
    TableSearchIndex tables_;
    HeldTables held_;
    dos::FolderIndex received_;
    dos::FolderIndex batch_;
};

// The checks of the list's entries, made on the whole list before any file is moved (so that
// an entry listed twice is not taken for a missing one once the first was stored). Each
// returns the message of an entry that is not processed, or 0.
class EntryChecks {
public:
    uint16_t Check(const tk::StringListEntry& entry) {
        const std::string& path = entry.text;
        if (path.find_first_not_of(' ') == std::string::npos) {
            KReportError(MSG_RECEIVED_EMPTY_ENTRY, {entry.data, FILE_RECEIVED_LIST});
            return MSG_RECEIVED_EMPTY_ENTRY;
        }
        if (path.size() >= PATH_MAX) {
            KReportError(MSG_RECEIVED_PATH_TOO_LONG,
                         {FILE_RECEIVED_LIST, PATH_MAX - 1, GetFileNamePart(path.c_str())});
            return MSG_RECEIVED_PATH_TOO_LONG;
        }
        // The same file however it is spelt: its folder with every link resolved, and its name
        // (a link in the folder is a file of its own).
        std::string host;
        struct stat st;
        const bool there = LookAtListedPath(path, host, st);
        const size_t slash = host.find_last_of('/');
        const std::string dir = slash == std::string::npos ? "." : host.substr(0, slash + 1);
        const std::string key =
            Resolved(dir) + "/" + host.substr(slash == std::string::npos ? 0 : slash + 1);
        if (!seen_.insert(key).second) {
            KReportError(MSG_RECEIVED_TWICE, {path, FILE_RECEIVED_LIST});
            return MSG_RECEIVED_TWICE;
        }
        if (!there) {
            KReportError(MSG_RECEIVED_MISSING, {path, FILE_RECEIVED_LIST});
            return MSG_RECEIVED_MISSING;
        }
        if (!download_.Passes(path, host, st)) {
            KReportError(MSG_RECEIVED_OUTSIDE, {path, GetDownloadDirectory()});
            return MSG_RECEIVED_OUTSIDE;
        }
        return 0;
    }

private:
    // A folder with every link resolved (as written when it cannot be), once per folder: the
    // entries of a list are checked before any file moves, and most share one folder.
    const std::string& Resolved(const std::string& dir) {
        auto [at, added] = resolved_.try_emplace(dir);
        if (added) {
            char resolved[PATH_MAX];
            at->second = realpath(dir.c_str(), resolved) ? std::string(resolved) : dir;
        }
        return at->second;
    }

    std::set<std::string> seen_;
    std::map<std::string, std::string> resolved_;
    DownloadFolderCheck download_;
};

}  // namespace

void ProcessReceivedFiles() {
    RunIndexes indexes;
    RunCounters counters;
    tk::StringList list;
    ReadReceivedFileList(list);
    EntryChecks checks;
    std::vector<bool> taken;
    for (const tk::StringListEntry& entry : list)
        taken.push_back(checks.Check(entry) == 0);
    for (size_t i = 0; i < list.Count(); ++i) {
        if (taken[i])
            ProcessReceivedFile(list.At(i)->text.c_str(), counters);
    }
}

void ProcessLeftoverDownloads() {
    RunIndexes indexes;
    RunCounters counters;
    const std::string folder = GetDownloadDirectory();
    DownloadFolderCheck download;
    for (const dos::DirEntry& e : dos::ListDirectory(folder)) {
        const std::string path = dos::Join(folder, e.name);
        if (e.isDirectory || !download.Passes(path.c_str())) {
            KReportError(MSG_LEFTOVER_NOT_PROCESSED, {path});
            continue;
        }
        ProcessReceivedFile(path.c_str(), counters);
    }
}
