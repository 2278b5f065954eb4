// A private temporary folder for one test: made fresh under the system's temporary folder
// (or under a folder of the test's choosing), removed with everything in it when the object
// goes. Nothing is shared between tests, so they may run in parallel.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
public:
    // A new folder under `under`, or under the system's temporary folder when it is empty.
    // ok() is false when it could not be made (path() is then empty).
    explicit TempDir(const std::string& under = "");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace testsupport
