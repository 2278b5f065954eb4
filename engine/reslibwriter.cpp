#include "engine/reslibwriter.h"

#include <cstdio>
#include <cstring>

#include "engine/resourcelibrary.h"
#include "kernel/kbytes.h"
#include "kernel/kreplacefile.h"

namespace engine {

int ResourceLibraryWriter::Add(const std::string& name, const std::string& type,
                               std::vector<uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error)
            *error = message;
        return 0;
    };
    if (name.empty() || name.size() > 8 || name.find('\0') != std::string::npos)
        return fail("resource name \"" + name + "\" must have 1 to 8 characters");
    if (type.size() != 4 || type.find('\0') != std::string::npos)
        return fail("resource type \"" + type + "\" must have exactly 4 characters");
    size_t t = 0;
    while (t < mTypes.size() && !SameWithoutCase(mTypes[t].c_str(), type.c_str()))
        ++t;
    if (t == mTypes.size())
        mTypes.push_back(type);
    for (const Resource& r : mResources) {
        if (r.type == t && SameWithoutCase(r.name.c_str(), name.c_str()))
            return fail("resource \"" + name + "\" of type \"" + type + "\" is already there");
    }
    mResources.push_back(Resource{name, t, std::move(bytes)});
    return 1;
}

std::vector<uint8_t> ResourceLibraryWriter::Image() const {
    std::vector<uint8_t> image;
    std::vector<uint32_t> starts;
    for (const Resource& r : mResources) {
        starts.push_back(static_cast<uint32_t>(image.size()));
        image.insert(image.end(), r.bytes.begin(), r.bytes.end());
    }
    std::vector<uint32_t> directories;
    for (size_t t = 0; t < mTypes.size(); ++t) {
        directories.push_back(static_cast<uint32_t>(image.size()));
        for (size_t i = 0; i < mResources.size(); ++i) {
            const Resource& r = mResources[i];
            if (r.type != t)
                continue;
            uint8_t entry[20] = {};
            std::memcpy(entry, r.name.data(), r.name.size());
            PutLE32(entry + 12, starts[i]);
            PutLE32(entry + 16, starts[i] + static_cast<uint32_t>(r.bytes.size()));
            image.insert(image.end(), entry, entry + sizeof entry);
        }
    }
    const uint32_t table = static_cast<uint32_t>(image.size());
    for (size_t t = 0; t <= mTypes.size(); ++t) {
        uint8_t entry[8] = {};
        if (t < mTypes.size()) {
            std::memcpy(entry, mTypes[t].data(), 4);
            PutLE32(entry + 4, directories[t]);
        } else {
            PutLE32(entry + 4, table);  // the end mark: where the last directory ends
        }
        image.insert(image.end(), entry, entry + sizeof entry);
    }
    uint8_t last[4];
    PutLE32(last, table);
    image.insert(image.end(), last, last + sizeof last);
    return image;
}

int ResourceLibraryWriter::WriteFile(const std::string& path, std::string* error) const {
    const std::vector<uint8_t> image = Image();
    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    if (!KReplaceFileBytes(path.c_str(), bytes)) {
        if (error)
            *error = "cannot write " + path;
        return 0;
    }
    return 1;
}

}  // namespace engine
