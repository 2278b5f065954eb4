// The resource compiler's source language (described in tools/rescomp/README.md).
//
// A compilation takes one or more source files that all name the same output resource file,
// follows their include lines, and yields the records in the order they were written. Every
// text is stored in code page 850; any error stops the compilation with one message of the
// form "file:line: error: ...".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct SourceRecord {
    uint16_t type = 0;
    uint16_t id = 0;
    std::string bytes;
    std::string where;  // "file:line" of the statement that made it
};

struct Compilation {
    std::string output;                 // the name given by the sources' output lines
    std::vector<SourceRecord> records;  // in source order
    std::vector<std::string> inputs;    // every file read: sources, includes, binary files
};

// Compiles the sources into result. includeDirs are searched, after the folder of the file
// that names it, for include and file paths. Returns false and sets error on the first error.
bool CompileSources(const std::vector<std::string>& sources,
                    const std::vector<std::string>& includeDirs, Compilation& result,
                    std::string& error);

// Compiles source text given in memory (name is used in messages and to resolve relative
// paths from the current directory). For tests and for sources made on the fly.
bool CompileText(const std::string& name, const std::string& text,
                 const std::vector<std::string>& includeDirs, Compilation& result,
                 std::string& error);

}  // namespace rescomp
