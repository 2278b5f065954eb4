// Helpers of the engine's tests: the shared temporary folder with the engine's state reset,
// files of bytes, and hex text fixtures.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/enginestate.h"
#include "engine/reslibwriter.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace engine::test {

using testsupport::Bytes;

// Runs a command through the shell: its standard output and error, and its exit status in
// `status` (-1 when it did not exit).
inline std::string RunCommand(const std::string& command, int* status) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int rc = pipe ? pclose(pipe) : -1;
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A fresh temporary folder (tests/support) with the engine's process-wide state reset on both
// ends.
class TempDir : public testsupport::TempDir {
public:
    TempDir() {
        if (!ok())
            ADD_FAILURE() << "no temporary folder";
        ResetEngineState();
    }
    ~TempDir() { ResetEngineState(); }
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    testsupport::WriteBytes(path, bytes);
}

inline Bytes ReadFile(const std::string& path) {
    return testsupport::ReadBytes(path);
}

// Hex bytes of a text: pairs of hex digits, blanks and "#" comments to the end of a line.
inline Bytes ParseHex(const std::string& text) {
    Bytes out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            for (size_t i = 0; i + 1 < word.size(); i += 2)
                out.push_back(static_cast<uint8_t>(std::stoi(word.substr(i, 2), nullptr, 16)));
        }
    }
    return out;
}

// The named block of a golden file: the lines after "@name" up to the next "@".
inline Bytes GoldenBlock(const std::string& file, const std::string& name) {
    std::ifstream in(std::string(TAX_TEST_DATA) + "/" + file);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '@') {
            inside = line.substr(1, line.find_first_of(" \t") - 1) == name;
            continue;
        }
        if (inside)
            block += line + "\n";
    }
    return ParseHex(block);
}

inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

inline Bytes LE16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Writes a library of (name, type, bytes) resources and returns its path.
struct Res {
    std::string name, type;
    Bytes bytes;
};
inline std::string WriteLibrary(const TempDir& dir, const std::string& file,
                                const std::vector<Res>& resources) {
    ResourceLibraryWriter writer;
    for (const Res& r : resources) {
        std::string error;
        EXPECT_EQ(writer.Add(r.name, r.type, r.bytes, &error), 1) << error;
    }
    const std::string path = dir / file;
    WriteFile(path, writer.Image());
    return path;
}

}  // namespace engine::test
