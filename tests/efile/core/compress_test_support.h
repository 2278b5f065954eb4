// Helpers of the compression and archive tests: a private folder per test and whole-file I/O.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace compresstest {

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "efile_cmp_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const Bytes& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()),
               static_cast<std::streamsize>(data.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Text-like bytes that compress (lines of numbered words).
inline Bytes SampleText(size_t size, unsigned seed) {
    Bytes out;
    unsigned x = seed * 2654435761u + 1;
    static const char* const kWords[] = {"tax ",     "return ", "client ", "batch ", "file ",
                                         "federal ", "Quebec ", "amount ", "\r\n"};
    while (out.size() < size) {
        x = x * 1103515245u + 12345u;
        const char* w = kWords[(x >> 16) % 9];
        while (*w != '\0' && out.size() < size)
            out.push_back(static_cast<uint8_t>(*w++));
    }
    return out;
}

}  // namespace compresstest
