// netpeer: the far side of the network, for tests and the sample workspace.
//
//   netpeer gen151 SPEC OUTPUT    writes the 151 interchanges that SPEC describes
//                                 (core/spec151.h) to OUTPUT
//   netpeer answer NETWORK        answers what reached NETWORK/outbox (answer_cli.cpp)
//
// Exit codes: 0 done, 1 the input cannot be read or understood or the output cannot be
// written, 2 usage.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/netpeer/answer_cli.h"
#include "tools/netpeer/core/interchange151.h"
#include "tools/netpeer/core/spec151.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: netpeer gen151 SPEC OUTPUT | netpeer answer NETWORK\n");
    return 2;
}

bool ReadFile(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}

bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

int Gen151(const char* specPath, const char* outPath) {
    std::string desc;
    if (!ReadFile(specPath, desc)) {
        std::fprintf(stderr, "netpeer: cannot read %s\n", specPath);
        return 1;
    }
    netpeer::File151 file;
    std::string error, bytes;
    if (!netpeer::ParseSpec151(desc, file, error) || !netpeer::Make151(file, bytes, error)) {
        std::fprintf(stderr, "netpeer: %s: %s\n", specPath, error.c_str());
        return 1;
    }
    if (!WriteFile(outPath, bytes)) {
        std::fprintf(stderr, "netpeer: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "gen151")
        return Gen151(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "answer")
        return AnswerCommand(argv[2]);
    return Usage();
}
