#include "tests/support/workdir.h"

#include "tests/support/filebytes.h"

namespace testsupport {

CwdGuard::CwdGuard(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

CwdGuard::~CwdGuard() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
}

void WorkDirTest::Write(const std::string& name, std::string_view bytes) {
    ASSERT_TRUE(WriteFile(Path(name), bytes)) << name;
}

std::string WorkDirTest::Read(const std::string& name) const {
    return ReadFile(Path(name));
}

}  // namespace testsupport
