#include "tests/support/tempdir.h"

#include <stdlib.h>

#include <filesystem>

namespace testsupport {

TempDir::TempDir(const std::string& under) {
    const std::filesystem::path base =
        under.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(under);
    std::string pattern = (base / "test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
