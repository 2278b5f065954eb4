// frmsdb: writes the forms database file frms.db from its text source, and
// lists a frms.db file as text.
//   frmsdb write SOURCE OUT
//   frmsdb list FILE

#include "tools/fixtures/frmsdb.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: frmsdb write SOURCE OUT | frmsdb list FILE\n");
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
            std::fprintf(stderr, "frmsdb: cannot read %s\n", argv[2]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string err;
        if (!fixtures::WriteFrmsDbFromSource(text.str(), argv[3], &err)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], err.c_str());
            return 1;
        }
        return 0;
    }
    if (cmd == "list" && argc == 3) {
        fixtures::Bytes bytes;
        if (!fixtures::ReadFileBytes(argv[2], &bytes)) {
            std::fprintf(stderr, "frmsdb: cannot read %s\n", argv[2]);
            return 1;
        }
        std::string listing;
        bool ok = fixtures::ListFrmsDb(bytes, &listing);
        std::fputs(listing.c_str(), stdout);
        return ok ? 0 : 1;
    }
    return Usage();
}
