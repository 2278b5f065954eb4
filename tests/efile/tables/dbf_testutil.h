// Helpers shared by the table tests: small tables made from a field list and running an
// outside program; temporary folders and whole-file bytes come from tests/support.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "efile/tables/tables.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace dbftest {

// Makes an empty table of the given fields through our own writer.
inline bool MakeTable(const std::string& path, std::initializer_list<TableField> fields) {
    std::vector<TableField> list(fields);
    TableSchema schema{"test", list};
    return CreateTable(schema, path) == 1;
}

// Runs a shell command (fixed text built by the test) and returns its standard output.
inline std::string Run(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

inline bool HaveProgram(const char* path) {
    return access(path, X_OK) == 0;
}

}  // namespace dbftest
