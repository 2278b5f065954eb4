#include "pyoracle.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

OracleOutput RunPythonOracle(const std::string& script) {
    OracleOutput result;
    char dir[] = "/tmp/oracleXXXXXX";
    if (!mkdtemp(dir)) {
        return result;
    }
    const std::string path = std::string(dir) + "/oracle.py";
    {
        std::ofstream f(path);
        f << script;
    }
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
    unlink(path.c_str());
    rmdir(dir);
    return result;
}
