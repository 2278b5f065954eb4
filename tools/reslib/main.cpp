// reslib: writes a resource library from a text source, and lists one.
//
//   reslib -o LIBRARY SOURCE   compile SOURCE (libsource.h) into LIBRARY
//   reslib --list LIBRARY      one line per resource: "TYPE" NAME SIZE
//
// Exit status 0 on success; 1 with a message on standard error otherwise.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/reslibwriter.h"
#include "engine/resourcelibrary.h"
#include "tools/reslib/libsource.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: reslib -o LIBRARY SOURCE\n       reslib --list LIBRARY\n");
    return 1;
}

int List(const char* path) {
    int status = 0;
    const auto library = engine::LoadResourceLibrary(path, &status);
    if (!library) {
        std::fprintf(stderr, "reslib: %s: %s\n", path, engine::LibraryStatusText(status));
        return 1;
    }
    for (const engine::ResourceType& type : library->mTypes) {
        for (const engine::ResourceEntry& r : type.names) {
            std::printf("\"%s\" %s %u\n", type.type, r.name, r.end - r.start);
        }
    }
    return 0;
}

int Compile(const std::string& output, const std::string& source) {
    engine::ResourceLibraryWriter writer;
    std::string error;
    if (!reslib::CompileSource(source, writer, error) || !writer.WriteFile(output, &error)) {
        std::fprintf(stderr, "reslib: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0)
        return List(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "-o") == 0)
        return Compile(argv[2], argv[3]);
    return Usage();
}
