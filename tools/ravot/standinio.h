// File helpers of the stand-ins for the outside programs (ravot, enc, netpeer's answers).
// Host paths only; every function answers false when a step fails and leaves no partial file
// under the target's name.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/kreplacefile.h"

namespace standin {

inline bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// Writes under a work name beside the target, then renames it into place.
inline bool WriteWhole(const std::string& path, const std::string& bytes) {
    return KReplaceFileBytes(path.c_str(), bytes) != 0;
}

inline bool CopyWhole(const std::string& from, const std::string& to) {
    std::string bytes;
    return ReadWhole(from, bytes) && WriteWhole(to, bytes);
}

// A rename, else (another file system) a copy and the removal of the source.
inline bool MoveWhole(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (!ec)
        return true;
    return CopyWhole(from, to) && std::remove(from.c_str()) == 0;
}

}  // namespace standin
