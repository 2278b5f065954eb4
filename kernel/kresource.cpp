#include "kernel/kresource.h"

#include <new>

#include "kernel/kappoptions.h"
#include "kernel/kdirectory.h"
#include "kernel/kfile.h"
#include "kernel/kfilehelp.h"
#include "kernel/kformat.h"
#include "kernel/kini.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "platform/charset/charset.h"
#include "platform/dos/dospath.h"

namespace {

// Message ids (string type 900).
constexpr uint16_t kMsgNoMemoryForDirectory = 18;
constexpr uint16_t kMsgTooManyResourceFiles = 19;

struct ResourceModule {
    std::string directory;
    std::vector<std::string> names;
    std::unique_ptr<KResEntry[]> cached;
    int cachedIndex = -1;
    char buffers[NUMBER_OF_LOAD_STRING_BUFS][MAX_LOAD_STRING_BUF_LEN] = {};
    int nextBuffer = 0;
};

ResourceModule& Module() {
    static ResourceModule module;
    return module;
}

// The interface language of the program.
bool FrenchInterface() {
    return KAppOptions::UseFrench(TheAppOptions()) != 0;
}

// Loads file i's directory into the cache (dropping the previous one) and looks for the
// record in it; null when the file holds no such record or its directory cannot be loaded.
const KResEntry* LoadAndFind(int i, uint16_t type, uint16_t id) {
    ResourceModule& m = Module();
    FreeResourceDirectory();
    m.cached = ReadResourceDirectory(GetResourceFilePath(i).c_str());
    if (m.cached == nullptr) {
        return nullptr;
    }
    m.cachedIndex = i;
    return FindResourceEntry(m.cached.get(), type, id);
}

// The placeholder that stands for a text that cannot be loaded.
const char* Placeholder(char* buf, uint16_t type, uint16_t id, const char* why) {
    KFormat(buf, MAX_LOAD_STRING_BUF_LEN, "(text %u/%u %s)", {type, id, why});
    return buf;
}

}  // namespace

int InitResourceFiles(const char* ini) {
    KDirectory current;
    KGetCurrentDirectory(&current);
    KString value;
    std::string directory;
    if (ReadIniString(INI_SECTION_PATH, INI_KEY_RESOURCES, value, ini) &&
        dos::IsAbsolute(static_cast<const char*>(value))) {
        directory = static_cast<const char*>(value);
    } else {
        directory = current.path + "\\" + static_cast<const char*>(value);
    }
    // Every id up to the first missing one; the limit is applied by SetResourceFiles, which
    // needs to know of one name more than it keeps.
    std::vector<std::string> names;
    const size_t wanted = IsSendora() ? MAX_NUMBER_OF_RESOURCE_FILES : MAX_TESSARO_RESOURCE_FILES;
    for (int id = 0; id < 100 && names.size() < wanted; ++id) {
        KString name;
        if (!ReadIniString(INI_SECTION_RESOURCES, id, name, ini)) {
            break;
        }
        names.emplace_back(static_cast<const char*>(name));
    }
    return SetResourceFiles(directory, names, ini);
}

int SetResourceFiles(const std::string& directory, const std::vector<std::string>& names,
                     const char* iniName) {
    FreeResourceFiles();
    ResourceModule& m = Module();
    m.directory = directory;
    const size_t limit =
        IsSendora() ? MAX_NUMBER_OF_RESOURCE_FILES - 1 : MAX_TESSARO_RESOURCE_FILES;
    for (const auto& name : names) {
        if (m.names.size() == limit) {
            break;
        }
        m.names.push_back(name);
        if (IsSendora()) {
            const std::string path = GetResourceFilePath(static_cast<int>(m.names.size()) - 1);
            if (!CanOpenFile(path.c_str())) {
                KReportPlainError(KFormatString(
                    "You are missing the file %s which\nis ESSENTIAL to this program", {path}));
                KExitProgram(1);
            }
        }
    }
    if (names.size() > m.names.size()) {
        KReportWarning(
            kMsgTooManyResourceFiles,
            {iniName ? iniName : "", static_cast<int>(m.names.size()), names[m.names.size()]});
    }
    return 1;
}

void FreeResourceFiles() {
    ResourceModule& m = Module();
    m.directory.clear();
    m.names.clear();
    FreeResourceDirectory();
    m.nextBuffer = 0;
}

void FreeResourceDirectory() {
    Module().cached.reset();
    Module().cachedIndex = -1;
}

int GetResourceFileCount() {
    return static_cast<int>(Module().names.size());
}

std::string GetResourceFilePath(int fileIndex) {
    const ResourceModule& m = Module();
    if (fileIndex < 0 || fileIndex >= GetResourceFileCount()) {
        return {};
    }
    std::string path = m.directory + m.names[fileIndex];
    if (IsSendora() && FrenchInterface() && !path.empty() && path.back() == 'e') {
        path.back() = 'f';
    }
    return path;
}

std::unique_ptr<KResEntry[]> ReadResourceDirectory(const char* path) {
    KFile file;
    if (!file.Open(path, KVios::in | KVios::nocreate)) {
        return nullptr;
    }
    std::vector<KResEntry> entries;
    uint64_t fileSize = 0;
    KResDirStatus status;
    try {
        status = ReadResourceEntries(file.GetFile(), entries, fileSize);
    } catch (const std::bad_alloc&) {
        KReportError(kMsgNoMemoryForDirectory, {path});
        return nullptr;
    }
    file.Close();
    if (status == kResDirBadMagic) {
        if (IsSendora()) {
            KReportPlainError("Error reading resource header");
        }
        KExitProgram(1);
    }
    if (status != kResDirOk) {
        return nullptr;
    }
    std::unique_ptr<KResEntry[]> directory(new (std::nothrow) KResEntry[entries.size() + 1]);
    if (directory == nullptr) {
        KReportError(kMsgNoMemoryForDirectory, {path});
        return nullptr;
    }
    size_t n = 0;
    for (const auto& e : entries) {
        // A stored type 0xFFFF would end the directory early and hide the entries after it.
        if (e.type != RESOURCE_END_TYPE && ResourceEntryInFile(e, fileSize)) {
            directory[n++] = e;
        }
    }
    directory[n].type = RESOURCE_END_TYPE;
    return directory;
}

const KResEntry* LocateResource(uint16_t type, uint16_t id, int* fileIndex) {
    ResourceModule& m = Module();
    const int count = GetResourceFileCount();
    const KResEntry* found = nullptr;
    int where = -1;
    if (IsTessaro() && m.cached != nullptr) {
        found = FindResourceEntry(m.cached.get(), type, id);
        where = m.cachedIndex;
    }
    const int skip = found == nullptr && IsTessaro() ? m.cachedIndex : -1;
    for (int i = 0; found == nullptr && i < count; ++i) {
        if (i != skip) {
            found = LoadAndFind(i, type, id);
            where = i;
        }
    }
    if (found != nullptr && fileIndex != nullptr) {
        *fileIndex = where;
    }
    return found;
}

FILE* OpenResource(uint16_t type, uint16_t id, uint32_t* size, const char* mode) {
    int index = -1;
    const KResEntry* entry = LocateResource(type, id, &index);
    if (entry == nullptr) {
        return nullptr;
    }
    const std::string host = dos::ToHostPath(GetResourceFilePath(index));
    FILE* f = fopen(host.c_str(), mode != nullptr ? mode : "rb");
    if (f == nullptr) {
        return nullptr;
    }
    if (fseek(f, static_cast<long>(entry->offset), SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    if (size != nullptr) {
        *size = entry->size;
    }
    return f;
}

const char* LoadResString(uint16_t type, uint16_t id) {
    ResourceModule& m = Module();
    char* buf = m.buffers[m.nextBuffer];
    m.nextBuffer = (m.nextBuffer + 1) % NUMBER_OF_LOAD_STRING_BUFS;
    uint32_t size = 0;
    FILE* f = OpenResource(type, id, &size, "rb");
    if (f == nullptr) {
        return Placeholder(buf, type, id, "missing");
    }
    if (size > MAX_LOAD_STRING_BUF_LEN - 2) {
        fclose(f);
        return Placeholder(buf, type, id, "too long");
    }
    const size_t got = fread(buf, 1, size, f);
    fclose(f);
    if (got != size) {
        return Placeholder(buf, type, id, "missing");
    }
    buf[size] = '\0';
    if (IsSendora()) {
        charset::OemToAnsiInPlace(buf);
    }
    return buf;
}
