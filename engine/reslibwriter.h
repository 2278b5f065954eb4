// ResourceLibraryWriter: builds a resource library file (the layout of resourcelibrary.h).
//
// Nothing in the engine writes libraries; the tools and the tests do. The writer lays out the
// resources' bytes in the order they were added, then one name directory per type, the type
// table with its end mark, and the type table's offset. Types that differ only in case are one
// type entry (the spelling first added is kept), since a reader searches only the first entry
// of a type; a name added twice under one type is refused, since it could never be found.
// The 4 unread bytes of a name entry and the end mark's type characters are written as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ResourceLibraryWriter {
public:
    // Adds a resource: 1, or 0 with a message in `error` (name empty or longer than 8
    // characters, type not exactly 4 characters, the same name twice in one type).
    int Add(const std::string& name, const std::string& type, std::vector<uint8_t> bytes,
            std::string* error = nullptr);

    // The whole file.
    std::vector<uint8_t> Image() const;

    // Writes the file through a temporary file in the same directory, renamed over the target
    // only when every byte was written: 1 / 0 with a message.
    int WriteFile(const std::string& path, std::string* error = nullptr) const;

    size_t Count() const { return mResources.size(); }

private:
    struct Resource {
        std::string name;
        size_t type;  // index into mTypes
        std::vector<uint8_t> bytes;
    };
    std::vector<std::string> mTypes;
    std::vector<Resource> mResources;
};

}  // namespace engine
