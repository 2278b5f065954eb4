// Helpers of the compression and archive tests: sample bytes, with the shared temporary
// folder and whole-file bytes of tests/support.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace compresstest {

using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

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
