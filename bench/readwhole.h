// The peer of the benchmarks that read client or received files: each file opened, read whole
// through a 64 KiB buffer and closed, the least any program can do with it.
#pragma once

#include <cstdio>
#include <vector>

// Reads the file whole into buffer's room; the bytes read, or -1 when it cannot be opened.
inline long ReadFileWhole(const char* path, std::vector<char>& buffer) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return -1;
    long total = 0;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
        total += static_cast<long>(n);
    std::fclose(f);
    return total;
}
