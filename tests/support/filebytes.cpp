/*
 * Reads and writes whole files in binary mode through C stdio; the byte-vector functions convert
 * and pass on to the string ones.
 */
#include "tests/support/filebytes.h"

#include <cstdio>

namespace testsupport {

std::string ReadFile(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return out;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = ReadFile(path);
    return Bytes(text.begin(), text.end());
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    // An empty view may have a null data pointer, so fwrite is skipped.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that a short write still releases the file; buffered bytes may also
    // fail only here.
    return std::fclose(f) == 0 && written;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    return WriteFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace testsupport
