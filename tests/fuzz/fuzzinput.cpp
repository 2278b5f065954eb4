#include "tests/fuzz/fuzzinput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kernel/kreport.h"
#include "tests/support/filebytes.h"

namespace fuzzsupport {

namespace {

// The folder's path, kept where the removal at exit still finds it after the statics are gone.
char gFolder[4096];

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(gFolder, ec);
}

}  // namespace

const std::string& Folder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzzXXXXXX";
        if (pattern.size() >= sizeof gFolder || mkdtemp(pattern.data()) == nullptr ||
            chdir(pattern.c_str()) != 0)
            Broken("no folder for the inputs");
        std::snprintf(gFolder, sizeof gFolder, "%s", pattern.c_str());
        std::atexit(RemoveFolder);
        return pattern;
    }();
    return folder;
}

std::string PathOf(std::string_view name) {
    return Folder() + "/" + std::string(name);
}

std::string WriteInput(std::string_view name, const uint8_t* data, size_t size) {
    const std::string path = PathOf(name);
    if (!testsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size)))
        Broken("the input cannot be written");
    return path;
}

std::string WriteInput(std::string_view name, std::string_view bytes) {
    return WriteInput(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void SilenceReports() {
    static KSilentReporter silent;
    KSetReporter(&silent);
}

void Broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

}  // namespace fuzzsupport
