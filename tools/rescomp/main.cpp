// rescomp: the resource compiler.
//
//   rescomp [-I DIR]... [-M DEPFILE] -o OUTPUT SOURCE...
//       compiles the sources (which must all name OUTPUT's file name in their output line)
//       into the QZMRES file OUTPUT; with -M also writes a make-style dependency file that
//       lists every file read. The output is replaced only when the whole compilation worked.
//   rescomp --list FILE
//       prints one line "type id size" per directory entry of a QZMRES file, in directory
//       order; exits 1 when the file is not a resource file or an entry lies outside it.
//
// The source language is described in README.md beside this file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/kreplacefile.h"
#include "kernel/kresourcedir.h"
#include "tools/rescomp/core/qzmreswriter.h"
#include "tools/rescomp/core/rcsource.h"

namespace {

namespace fs = std::filesystem;

int Usage() {
    fprintf(stderr,
            "usage: rescomp [-I DIR]... [-M DEPFILE] -o OUTPUT SOURCE...\n"
            "       rescomp --list FILE\n");
    return 2;
}

int List(const char* path) {
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "rescomp: cannot open %s\n", path);
        return 1;
    }
    std::vector<KResEntry> entries;
    uint64_t size = 0;
    const KResDirStatus st = ReadResourceEntries(f, entries, size);
    fclose(f);
    if (st != kResDirOk) {
        fprintf(stderr, "rescomp: %s: %s\n", path,
                st == kResDirBadMagic       ? "not a resource file (no QZMRES magic)"
                : st == kResDirBadDirectory ? "the directory lies outside the file"
                                            : "read error");
        return 1;
    }
    int result = 0;
    for (const auto& e : entries) {
        printf("%u %u %u\n", unsigned{e.type}, unsigned{e.id}, unsigned{e.size});
        if (!ResourceEntryInFile(e, size)) {
            fprintf(stderr, "rescomp: %s: record (%u, %u) lies outside the file\n", path,
                    unsigned{e.type}, unsigned{e.id});
            result = 1;
        }
    }
    return result;
}

std::string DepfileEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') {
            out.push_back('\\');
        } else if (c == '$') {
            out.push_back('$');
        }
        out.push_back(c);
    }
    return out;
}

bool WriteDepfile(const std::string& depfile, const std::string& output,
                  const std::vector<std::string>& inputs) {
    std::string text = DepfileEscape(fs::absolute(output).string()) + ":";
    std::vector<std::string> listed;
    for (const auto& in : inputs) {
        const std::string path = fs::absolute(in).lexically_normal().string();
        if (std::find(listed.begin(), listed.end(), path) == listed.end()) {
            listed.push_back(path);
            text += " " + DepfileEscape(path);
        }
    }
    text += "\n";
    return KReplaceFileBytes(depfile.c_str(), text) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--list") {
        return List(argv[2]);
    }
    std::vector<std::string> includeDirs, sources;
    std::string output, depfile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-I" && i + 1 < argc) {
            includeDirs.push_back(argv[++i]);
        } else if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "-M" && i + 1 < argc) {
            depfile = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            sources.push_back(a);
        }
    }
    if (output.empty() || sources.empty()) {
        return Usage();
    }
    rescomp::Compilation unit;
    std::string error;
    if (!rescomp::CompileSources(sources, includeDirs, unit, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (unit.output != fs::path(output).filename().string()) {
        fprintf(stderr, "rescomp: the sources name %s, not %s\n", unit.output.c_str(),
                output.c_str());
        return 1;
    }
    std::vector<rescomp::QzmresRecord> records;
    for (const auto& r : unit.records) {
        records.push_back({r.type, r.id, r.bytes});
    }
    std::string image;
    if (!rescomp::BuildQzmresImage(records, image)) {
        fprintf(stderr, "rescomp: %s: too many records or too large\n", output.c_str());
        return 1;
    }
    if (!KReplaceFileBytes(output.c_str(), image)) {
        fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!depfile.empty() && !WriteDepfile(depfile, output, unit.inputs)) {
        fprintf(stderr, "rescomp: cannot write %s\n", depfile.c_str());
        return 1;
    }
    return 0;
}
