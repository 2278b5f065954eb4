#include "engine/tempname.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/edition.h"
#include "platform/dos/dospath.h"

namespace engine {
namespace {

EngineString gDirectory;

constexpr int kLastNumber = 998;
constexpr int kLastExtension = 33999;

// Creates the first free name; the open descriptor, or -1.
int CreateFirstFree(EngineString& out) {
    EngineString edition;
    GetStringResource(kStringEditionCode, edition);
    const std::string directory =
        gDirectory.IsEmpty() ? std::string() : dos::ToHostPath(gDirectory.str());
    for (int extension = 0; extension <= kLastExtension; ++extension) {
        for (int number = 0; number <= kLastNumber; ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "%.2s%06d.%03d", edition.c_str(), number, extension);
            std::string path = directory.empty() ? std::string(name) : directory + "/" + name;
            out = path.c_str();
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0)
                return fd;
            if (errno != EEXIST)
                return -1;
        }
    }
    return -1;
}

}  // namespace

int MakeTempName(const char* /*directory*/, const char* /*prefix*/, EngineString& out) {
    const int fd = CreateFirstFree(out);
    if (fd < 0)
        return 0;
    ::close(fd);
    return 1;
}

FILE* CreateTempFile(EngineString& out) {
    const int fd = CreateFirstFree(out);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        ::unlink(out.c_str());
    }
    return file;
}

void SetTempNameDirectory(const char* directory) {
    gDirectory = directory;
}

const EngineString& GetTempNameDirectory() {
    return gDirectory;
}

}  // namespace engine
