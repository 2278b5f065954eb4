// clientdoc: writes a client document (or a profile file Q7K.pro) from a small
// text description, and lists either file as text.
//   clientdoc write DESCRIPTION OUT
//   clientdoc list FILE
// The description text is told in tools/fixtures/docfile.h.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/fixtures/docfile.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: clientdoc write DESCRIPTION OUT | clientdoc list FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    std::string cmd = argv[1];
    if (cmd == "write" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "clientdoc: cannot read %s\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string err;
        if (!fixtures::WriteDocFromDescription(text.str(), argv[3], &err)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "list" && argc == 3) {
        fixtures::Bytes bytes;
        if (!fixtures::ReadFileBytes(argv[2], &bytes)) {
            std::fprintf(stderr, "clientdoc: cannot read %s\n", argv[2]);
            return 1;
        }
        std::string listing;
        bool ok = fixtures::ListDocFile(bytes, &listing);
        std::fputs(listing.c_str(), stdout);
        return ok ? 0 : 1;
    }
    return Usage();
}
