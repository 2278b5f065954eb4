// libFuzzer target: ClientFile::Load of any bytes, over the libraries of the return model. It
// must end with 1 or 0, never crash, hang or read outside the file, and leave no temporary
// copy of an imploded body behind. The model's libraries come from the ordinary build
// (TAX_FUZZ_MODEL_DIR, or the folder the target was built to read).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/clientfile.h"
#include "engine/tempname.h"

namespace {

struct Setup {
    std::string dir, file;
    engine::ClientFile libraries;  // holds the libraries open for every input
    bool ok = false;
    Setup() {
        char pattern[] = "/tmp/clientfuzzXXXXXX";
        if (!mkdtemp(pattern))
            return;
        dir = pattern;
        file = dir + "/input";
        engine::SetTempNameDirectory(dir.c_str());
        const char* model = std::getenv("TAX_FUZZ_MODEL_DIR");
        ok = libraries.OpenLibraries(model ? model : TAX_FUZZ_DEFAULT_MODEL_DIR) == 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (!setup.ok)
        std::abort();
    if (FILE* f = std::fopen(setup.file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        engine::ClientFile client;
        const int result = client.Load(setup.file.c_str());
        if (result != 0 && result != 1)
            std::abort();
    }
    // Everything the client file made is gone with it; only the input is left.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(setup.dir))
        ++files;
    if (files != 1)
        std::abort();
    return 0;
}
