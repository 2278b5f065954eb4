#include "pyoracle.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

OracleOutput RunPythonOracle(const std::string& script) {
    OracleOutput result;
    const testsupport::TempDir dir;
    const std::string path = dir / "oracle.py";
    if (!dir.ok() || !testsupport::WriteFile(path, script))
        return result;
    const std::string command = "/usr/bin/python3 " + path;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
        std::string line;
        int c;
        while ((c = std::fgetc(pipe)) != EOF) {
            if (c == '\n') {
                result.lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        const int status = pclose(pipe);
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return result;
}
