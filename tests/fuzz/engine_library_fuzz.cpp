// libFuzzer target: resource libraries of any bytes. A library is read whole or refused; every
// resource of one that was read lies inside the file, is found by its name and type (those of a
// type's first entry: a later entry of the same type is never searched), and reads whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resourcelibrary.h"
#include "tests/fuzz/fuzzinput.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteInput("FUZZ.RES", data, size);
    int status = kLibraryOk;
    std::unique_ptr<ResourceLibrary> library = LoadResourceLibrary(path.c_str(), &status);
    if (library == nullptr)
        return 0;
    CloseResourceLibraries();
    if (OpenResourceLibrary(path.c_str()) != 1)
        fuzzsupport::Broken("a library read once does not open");
    for (size_t t = 0; t < library->mTypes.size(); ++t) {
        const ResourceType& type = library->mTypes[t];
        // Only the first entry of a type is searched: a later one of the same type is never
        // found, by design.
        bool earlier = false;
        for (size_t u = 0; u < t && !earlier; ++u)
            earlier = SameWithoutCase(library->mTypes[u].type, type.type);
        if (earlier)
            continue;
        for (const ResourceEntry& entry : type.names) {
            if (entry.end < entry.start || entry.end > size)
                fuzzsupport::Broken("a resource lies outside its library");
            FileStream* stream = nullptr;
            uint32_t start = 0, end = 0;
            if (FindResource(entry.name, type.type, 0, &stream, &start, &end) != 1 ||
                stream == nullptr || end < start || end > size)
                fuzzsupport::Broken("a resource of the library is not found in it");
            std::vector<uint8_t> bytes(end - start);
            stream->Seek(static_cast<int32_t>(start), kSeekBegin);
            if (!bytes.empty() &&
                stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size())
                fuzzsupport::Broken("a resource found does not read whole");
        }
    }
    OpenListedLibraries();
    CloseResourceLibraries();
    return 0;
}
