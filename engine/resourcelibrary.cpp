#include "engine/resourcelibrary.h"

#include <cstring>
#include <new>

#include "kernel/kbytes.h"
#include "platform/dos/dospath.h"

namespace engine {
namespace {

ResourceLibrary* gFirstLibrary = nullptr;

constexpr uint32_t kTypeEntrySize = 8;
constexpr uint32_t kNameEntrySize = 20;

char Capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool ReadAt(FileStream& stream, uint32_t at, uint8_t* buffer, uint32_t n) {
    if (stream.Seek(static_cast<int32_t>(at), kSeekBegin) != static_cast<int32_t>(at))
        return false;
    return stream.Read(buffer, n) == n;
}

}  // namespace

const char* LibraryStatusText(int status) {
    switch (status) {
        case kLibraryOk:
            return "ok";
        case kLibraryCannotOpen:
            return "cannot be opened";
        case kLibraryTooShort:
            return "too short to be a resource library";
        case kLibraryBadTypeTable:
            return "type table offset outside the file";
        case kLibraryBadDirectory:
            return "name directory offsets out of order or outside the file";
        case kLibraryBadResource:
            return "a resource lies outside the file";
        case kLibraryReadError:
            return "read error";
        case kLibraryNoMemory:
            return "out of memory";
        default:
            return "unknown error";
    }
}

bool SameWithoutCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (Capital(*a) != Capital(*b))
            return false;
        if (*a == '\0')
            return true;
    }
}

int ReadLibraryDirectory(ResourceLibrary& library) {
    FileStream& stream = library.mStream;
    const int32_t length = stream.GetLength();
    if (length < 4)
        return kLibraryTooShort;
    const uint32_t size = static_cast<uint32_t>(length);
    uint8_t word[4];
    if (!ReadAt(stream, size - 4, word, 4))
        return kLibraryReadError;
    const uint32_t table = GetLE32(word);
    if (table > size - 4)
        return kLibraryBadTypeTable;
    const uint32_t entries = (size - 4 - table) / kTypeEntrySize;
    if (entries < 2) {
        library.mTypes.clear();  // only the end mark, or not even that: no type
        return kLibraryOk;
    }
    std::vector<uint8_t> raw;
    try {
        raw.resize(entries * kTypeEntrySize);
        library.mTypes.resize(entries - 1);
    } catch (const std::bad_alloc&) {
        return kLibraryNoMemory;
    }
    if (!ReadAt(stream, table, raw.data(), static_cast<uint32_t>(raw.size())))
        return kLibraryReadError;
    for (uint32_t i = 0; i + 1 < entries; ++i) {
        const uint8_t* entry = raw.data() + i * kTypeEntrySize;
        const uint32_t from = GetLE32(entry + 4);
        const uint32_t to = GetLE32(entry + kTypeEntrySize + 4);
        if (from > to || to > table)
            return kLibraryBadDirectory;
        ResourceType& type = library.mTypes[i];
        std::memcpy(type.type, entry, 4);
        type.type[4] = '\0';
        const uint32_t count = (to - from) / kNameEntrySize;
        std::vector<uint8_t> names;
        try {
            names.resize(count * kNameEntrySize);
            type.names.resize(count);
        } catch (const std::bad_alloc&) {
            return kLibraryNoMemory;
        }
        if (count && !ReadAt(stream, from, names.data(), static_cast<uint32_t>(names.size())))
            return kLibraryReadError;
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t* n = names.data() + k * kNameEntrySize;
            ResourceEntry& resource = type.names[k];
            std::memcpy(resource.name, n, 8);
            resource.name[8] = '\0';
            resource.start = GetLE32(n + 12);
            resource.end = GetLE32(n + 16);
            if (resource.start > resource.end || resource.end > table)
                return kLibraryBadResource;
        }
    }
    return kLibraryOk;
}

std::unique_ptr<ResourceLibrary> LoadResourceLibrary(const char* path, int* status) {
    int dummy;
    int& result = status ? *status : dummy;
    std::unique_ptr<ResourceLibrary> library(new (std::nothrow) ResourceLibrary);
    if (!library) {
        result = kLibraryNoMemory;
        return nullptr;
    }
    if (!library->mStream.Open(path, kOpenLibrary)) {
        result = kLibraryCannotOpen;
        return nullptr;
    }
    library->mPath = path;
    result = ReadLibraryDirectory(*library);
    if (result != kLibraryOk)
        return nullptr;
    return library;
}

int OpenResourceLibrary(const char* path) {
    std::unique_ptr<ResourceLibrary> library = LoadResourceLibrary(path, nullptr);
    if (!library)
        return 0;
    ResourceLibrary** tail = &gFirstLibrary;
    while (*tail)
        tail = &(*tail)->mpNext;
    *tail = library.release();
    return 1;
}

void CloseResourceLibraries() {
    while (gFirstLibrary) {
        ResourceLibrary* next = gFirstLibrary->mpNext;
        delete gFirstLibrary;
        gFirstLibrary = next;
    }
}

ResourceLibrary* FirstResourceLibrary() {
    return gFirstLibrary;
}

int FindResource(const char* name, const char* type, int /*reserved*/, FileStream** library,
                 uint32_t* start, uint32_t* end) {
    if (!name || !type)
        return 0;
    for (ResourceLibrary* lib = gFirstLibrary; lib; lib = lib->mpNext) {
        for (ResourceType& t : lib->mTypes) {
            if (!SameWithoutCase(t.type, type))
                continue;
            // Only the first entry of a type is searched.
            for (const ResourceEntry& r : t.names) {
                if (!SameWithoutCase(r.name, name))
                    continue;
                if (library)
                    *library = &lib->mStream;
                if (start)
                    *start = r.start;
                if (end)
                    *end = r.end;
                return 1;
            }
            break;
        }
    }
    return 0;
}

namespace {

bool IsBareName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '\\' || c == '/' || c == ':')
            return false;
    }
    return true;
}

}  // namespace

int OpenListedLibraries() {
    // Read through the library's own stream rather than a ResourceStream, which is built on
    // this module's look-up.
    FileStream* stream = nullptr;
    uint32_t start = 0, end = 0;
    if (!FindResource(kPointersName, kPointersType, 0, &stream, &start, &end))
        return 0;
    std::vector<uint8_t> list(end - start);
    if (list.size() < 2)
        return 0;
    stream->Seek(static_cast<int32_t>(start), kSeekBegin);
    if (stream->Read(list.data(), static_cast<uint32_t>(list.size())) != list.size())
        return 0;
    // The list's own library: the first one that holds "POINTERS".
    std::string directory;
    for (ResourceLibrary* lib = gFirstLibrary; lib; lib = lib->mpNext) {
        if (&lib->mStream == stream) {
            directory = std::string(dos::DirectoryPart(lib->mPath.str()));
            break;
        }
    }
    const uint16_t count = GetLE16(list.data());
    int opened = 0;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = 2 + size_t{i} * kPointerNameSize;
        if (at + kPointerNameSize > list.size())
            break;
        char raw[kPointerNameSize + 1] = {};
        std::memcpy(raw, list.data() + at, kPointerNameSize);
        const std::string name(raw);
        if (!IsBareName(name))
            continue;
        opened += OpenResourceLibrary(dos::Join(directory, name).c_str());
    }
    return opened;
}

}  // namespace engine
