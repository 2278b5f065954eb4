// tessaro's run (rolldriver.h).

#include "rollforward/rolldriver.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/cellindex.h"
#include "engine/clientfile.h"
#include "engine/tablerules.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/returndocument.h"
#include "platform/charset/charset.h"
#include "platform/dos/dospath.h"
#include "rollforward/rollshared.h"
#include "rollforward/rollsteps.h"

namespace {

// Texts of the command line and the list are at most this long.
constexpr size_t kMaxPath = 259;
constexpr size_t kMaxPartner = 127;
constexpr size_t kHeaderText = 40;
constexpr uint32_t kSkipCell = 3919;
constexpr char kNewExtension[] = ".95";

// The messages on standard error, texts of type 900 in tessaro's resource files: the file the
// INI files list (TESSARO.RES or TESSAROF.RES) gives the language, as for the code tables.
constexpr uint16_t kMsgListUnreadable = 31000;
constexpr uint16_t kMsgNotWritten = 31001;
constexpr uint16_t kMsgNoCellIndex = 31002;

// One line "tessaro: NAME: text". The name is written by the program, not by the text, so the
// file is named even when the resource files lack the text (a placeholder stands in for it);
// the texts are stored in the DOS character set and the terminal takes UTF-8.
void ReportFault(const std::string& name, uint16_t message) {
    const std::string text = charset::OemToUtf8(LoadResString(kMessageResType, message));
    std::fprintf(stderr, "tessaro: %s: %s\n", name.c_str(), text.c_str());
}

struct Settings {
    std::string destination;
    uint16_t overwrite = 0;
    uint16_t beside = 0;
    uint16_t remove = 0;
    std::string list;
    bool quiet = false;
};

// An argument after its first two characters, up to the first white space.
std::string ArgumentText(const char* argument) {
    const size_t n = std::strlen(argument);
    if (n <= 2)
        return {};
    std::string text(argument + 2);
    const size_t end = text.find_first_of(" \t\r\n\v\f");
    return end == std::string::npos ? text : text.substr(0, end);
}

// An unsigned 16-bit number as "%u" reads it (a sign accepted, the value wrapping); 0 when the
// text holds none.
uint16_t ArgumentNumber(const char* argument) {
    return static_cast<uint16_t>(std::strtoul(ArgumentText(argument).c_str(), nullptr, 10));
}

// A destination ends in a backslash; an empty one is the working folder and stays empty.
void EndWithBackslash(std::string& directory) {
    if (!directory.empty() && directory.back() != '\\')
        directory += '\\';
}

std::string UpperCopy(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The list's entries: runs of characters that are not white space. A DOS end-of-file byte
// (Ctrl-Z) ends the list, as DOS text files end there.
class ListReader {
public:
    explicit ListReader(FILE* file) : file_(file) {}
    bool Next(std::string& entry) {
        entry.clear();
        int c;
        while ((c = std::fgetc(file_)) != EOF && c != 0x1A && IsBlank(c)) {
        }
        while (c != EOF && c != 0x1A && !IsBlank(c)) {
            entry += static_cast<char>(c);
            c = std::fgetc(file_);
        }
        return !entry.empty();
    }

private:
    static bool IsBlank(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    FILE* file_;
};

// True when the two paths name one file on disk.
bool SameFile(const std::string& a, const std::string& b) {
    const std::string hostA = dos::ToHostPath(a), hostB = dos::ToHostPath(b);
    if (hostA == hostB)
        return true;
    struct stat sa {
    }, sb{};
    return ::stat(hostA.c_str(), &sa) == 0 && ::stat(hostB.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

class PhaseClock {
public:
    explicit PhaseClock(double* total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~PhaseClock() {
        if (total_ != nullptr)
            *total_ +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

private:
    double* total_;
    std::chrono::steady_clock::time_point start_;
};

// The three current objects of one entry. The clean-up destroys the return document, then the
// cell index, then the client file, and clears each pointer with its object.
class CurrentObjects {
public:
    CurrentObjects() = default;
    ~CurrentObjects() { Clear(); }
    CurrentObjects(const CurrentObjects&) = delete;
    CurrentObjects& operator=(const CurrentObjects&) = delete;

    void Clear() {
        context.document = nullptr;
        document.reset();
        context.index = nullptr;
        engine::FreeCellIndex();
        context.client = nullptr;
        client.reset();
    }

    std::unique_ptr<engine::ClientFile> client;
    std::unique_ptr<ReturnDocument> document;
    RollContext context;
};

// The folder the new documents go into, listed once while the entries write there: each output
// name is looked up in it (without case) several times before it exists, and a folder of
// thousands of documents would otherwise be read again for every look-up.
class OutputFolder {
public:
    void Use(const std::string& directory) {
        if (index_ && directory == directory_)
            return;
        index_.reset();  // indexes nest: the old one ends before the new one begins
        directory_ = directory;
        index_ = std::make_unique<dos::FolderIndex>(directory);
    }

private:
    std::string directory_;
    std::unique_ptr<dos::FolderIndex> index_;
};

enum class EntryResult { kDone, kSkipped, kFatal };

EntryResult RollEntry(const Settings& settings, const std::string& entry, OutputFolder& folder,
                      RollPhaseTimes* times) {
    const std::string directory(dos::DirectoryPart(entry));
    std::string name(dos::FileNamePart(entry));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    const std::string base = (settings.beside ? directory : settings.destination) + name;
    const std::string output = base + kNewExtension;
    if (entry.size() > kMaxPath || output.size() > kMaxPath)
        return EntryResult::kSkipped;
    folder.Use(std::string(dos::DirectoryPart(output)));
    if (FileExists(output.c_str()) && settings.overwrite == 0)
        return EntryResult::kSkipped;
    // A new document written over its own old file would lose the old one, and deleting it
    // afterwards would lose both.
    if (SameFile(entry, output))
        return EntryResult::kSkipped;

    CurrentObjects current;
    current.client = std::make_unique<engine::ClientFile>();
    {
        PhaseClock clock(times ? &times->libraries : nullptr);
        if (current.client->OpenLibraries() == engine::kLibrariesFatal)
            return EntryResult::kFatal;
    }
    current.context.client = current.client.get();
    current.context.index = engine::GetCellIndex();
    {
        PhaseClock clock(times ? &times->load : nullptr);
        if (!current.client->Load(entry.c_str()))
            return EntryResult::kSkipped;
    }
    if (!settings.quiet)
        std::printf("%s -> %s\n", UpperCopy(entry).c_str(), UpperCopy(output).c_str());
    char text[kOldTextSize] = {};
    current.client->Cells().GetText(kSkipCell, text, sizeof text);
    if (std::atoi(text) != 0)
        return EntryResult::kSkipped;

    {
        PhaseClock clock(times ? &times->document : nullptr);
        current.document = std::make_unique<ReturnDocument>(0);
        if (!current.document->New())
            return EntryResult::kSkipped;
    }
    (void)current.document->SetFileName(current.document->GetCurrentPage(), KString(base.c_str()));
    current.context.document = current.document.get();
    {
        PhaseClock clock(times ? &times->roll : nullptr);
        RunRollSteps(current.context);
        FinishRolledReturn(current.context);
    }
    bool saved;
    {
        PhaseClock clock(times ? &times->save : nullptr);
        saved = current.document->SaveAs() != 0;
    }
    const bool closed = current.document->Close() != 0;
    if (saved)
        dos::NoteNewName(output);
    else
        ReportFault(output, kMsgNotWritten);
    if (settings.remove != 0 && saved && closed)
        (void)dos::RemoveFile(entry);
    PhaseClock clock(times ? &times->cleanup : nullptr);
    current.Clear();
    return EntryResult::kDone;
}

}  // namespace

int FileExists(const char* path) {
    return path != nullptr && dos::IsRegularFile(path) ? 1 : 0;
}

void FinishRolledReturn(RollContext& context) {
    KDocHeader& header = context.document->HeaderImage(0);
    const KFlagType* name = NewElement(context, 199, 10);
    std::snprintf(header.szName, kHeaderText + 1, "%.40s",
                  name && name->GetType() == KFlagType::isString
                      ? static_cast<const char*>(*static_cast<const KString*>(name))
                      : "");
    static_assert(sizeof header.szName2 == kHeaderText + 1);
    std::memcpy(header.szName2, context.client->Header(), kHeaderText);
    header.szName2[kHeaderText] = '\0';
    const KFlagType* sin = NewElement(context, 199, 11);
    if (sin != nullptr && sin->GetType() == KFlagType::isLong)
        header.dwSin = static_cast<uint32_t>(static_cast<const KLong*>(sin)->GetValue());
    else if (sin != nullptr && sin->GetType() == KFlagType::isString)
        header.dwSin = static_cast<uint32_t>(std::atol(*static_cast<const KString*>(sin)));
    const KFlagType* partner = NewElement(context, 216, 1);
    if (partner != nullptr && partner->GetType() == KFlagType::isString &&
        static_cast<const KString*>(partner)->Length() > 0)
        std::snprintf(header.szPartnerFile, kMaxPartner + 1, "%s%s",
                      static_cast<const char*>(*static_cast<const KString*>(partner)),
                      kNewExtension);
    SetNewText(context, 267, 123, "X");
}

int RunTessaro(int argc, const char* const* argv, RollPhaseTimes* times) {
    if (argc != 6 && argc != 7)
        return 0;
    Settings settings;
    settings.destination = ArgumentText(argv[1]);
    settings.overwrite = ArgumentNumber(argv[2]);
    settings.beside = ArgumentNumber(argv[3]);
    settings.remove = ArgumentNumber(argv[4]);
    settings.list = ArgumentText(argv[5]);
    settings.quiet = argc == 7;
    EndWithBackslash(settings.destination);

    engine::InstallTableRules();
    InitResourceFiles(nullptr);
    int status = 0;
    FILE* list = std::fopen(dos::ToHostPath(settings.list).c_str(), "r");
    if (list == nullptr) {
        ReportFault(settings.list, kMsgListUnreadable);
    } else {
        ListReader reader(list);
        OutputFolder folder;
        std::string entry;
        while (reader.Next(entry)) {
            if (entry[0] == '<') {
                settings.destination = entry.size() > 2 ? entry.substr(1, entry.size() - 2) : "";
                EndWithBackslash(settings.destination);
                continue;
            }
            if (RollEntry(settings, entry, folder, times) == EntryResult::kFatal) {
                ReportFault(entry, kMsgNoCellIndex);
                status = 1;
                break;
            }
        }
        std::fclose(list);
    }
    FreeResourceFiles();
    return status;
}
