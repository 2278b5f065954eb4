// dcl: implode or explode one file, for tests, benchmarks and by hand.
//
//   dcl implode [--ascii] [--dict 1024|2048|4096] IN OUT
//   dcl explode IN OUT
//
// The result is written to a temporary file beside OUT and renamed over OUT only when the whole
// operation succeeded, so a failure leaves OUT as it was. Exit status: 0 success, 1 failure
// (with a message on stderr), 2 bad arguments.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/kreplacefile.h"
#include "platform/dcl/dcl.h"

namespace {

struct Files {
    FILE* in = nullptr;
    FILE* out = nullptr;
};

int32_t ReadFile(uint8_t* buffer, uint32_t size, void* param) {
    FILE* f = static_cast<Files*>(param)->in;
    const size_t n = std::fread(buffer, 1, size, f);
    if (n == 0 && std::ferror(f))
        return -1;
    return static_cast<int32_t>(n);
}

int WriteFile(const uint8_t* buffer, uint32_t size, void* param) {
    return std::fwrite(buffer, 1, size, static_cast<Files*>(param)->out) == size ? 1 : 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: dcl implode [--ascii] [--dict 1024|2048|4096] IN OUT\n"
                 "       dcl explode IN OUT\n");
    return 2;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "dcl: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command != "implode" && command != "explode")
        return Usage();
    uint32_t mode = dcl::kBinary;
    uint32_t dict = 4096;
    std::vector<std::string> paths;
    for (int a = 2; a < argc; ++a) {
        const std::string arg = argv[a];
        if (command == "implode" && arg == "--ascii") {
            mode = dcl::kAscii;
        } else if (command == "implode" && arg == "--dict" && a + 1 < argc) {
            const std::string value = argv[++a];
            if (value != "1024" && value != "2048" && value != "4096")
                return Usage();
            dict = static_cast<uint32_t>(std::atoi(value.c_str()));
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2)
        return Usage();
    const std::string& inPath = paths[0];
    const std::string& outPath = paths[1];

    Files files;
    files.in = std::fopen(inPath.c_str(), "rb");
    if (files.in == nullptr)
        return Fail("cannot open " + inPath + ": " + std::strerror(errno));
    auto work = dcl::Workspace::Create();
    if (work == nullptr) {
        std::fclose(files.in);
        return Fail("out of memory");
    }
    int result = dcl::kOk;
    KReplaceFailure failure = KReplaceFailure::kNone;
    const int replaced = KReplaceFile(
        outPath.c_str(),
        [&](FILE* out) {
            files.out = out;
            result = command == "implode"
                         ? dcl::Implode(ReadFile, WriteFile, &files, *work, mode, dict)
                         : dcl::Explode(ReadFile, WriteFile, &files, *work);
            return result == dcl::kOk;
        },
        KReplaceMode::kKeep, &failure);
    const int e = errno;
    std::fclose(files.in);
    if (replaced)
        return 0;
    if (failure == KReplaceFailure::kCreate)
        return Fail("cannot create a file beside " + outPath + ": " + std::strerror(e));
    if (failure == KReplaceFailure::kRename)
        return Fail("cannot replace " + outPath + ": " + std::strerror(e));
    if (result == dcl::kOk)
        result = dcl::kWriteError;  // the flush, sync or close of a whole result
    return Fail(command + " " + inPath + ": " + dcl::ResultText(result));
}
