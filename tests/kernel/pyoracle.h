// Runs a Python oracle (Debian's /usr/bin/python3 with its packages) and gives its output.
#pragma once

#include <string>
#include <vector>

// The lines that the script printed; ok is false when the interpreter could not be run or
// the script failed.
struct OracleOutput {
    bool ok = false;
    std::vector<std::string> lines;
};

OracleOutput RunPythonOracle(const std::string& script);
