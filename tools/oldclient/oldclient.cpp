// oldclient: writes one of last year's client files from a text description, or lists one.
//
//   oldclient [--library QB1D.RES] -o FILE DESCRIPTION
//   oldclient [--library QB1D.RES] --list FILE
//
// The library (by default QB1D.RES in the working folder) is the first of the libraries
// generated from the return model; the others are those it names. The description's settings
// are in clientdescription.h. Exit status 0, or 1 with a message on standard error.
#include <cstdio>
#include <string>

#include "tools/fixtures/bytes.h"
#include "tools/oldclient/clientdescription.h"
#include "tools/oldclient/clientlisting.h"
#include "tools/oldclient/clientwriter.h"
#include "tools/oldclient/oldclientmodel.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: oldclient [--library LIB] -o FILE DESCRIPTION\n"
                 "       oldclient [--library LIB] --list FILE\n");
    return 1;
}

int Fail(const std::string& where, const std::string& message) {
    std::fprintf(stderr, "oldclient: %s: %s\n", where.c_str(), message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string library = "QB1D.RES", output, input, list;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--library" && k + 1 < argc)
            library = argv[++k];
        else if (a == "-o" && k + 1 < argc)
            output = argv[++k];
        else if (a == "--list" && k + 1 < argc)
            list = argv[++k];
        else if (!a.empty() && a[0] != '-' && input.empty())
            input = a;
        else
            return Usage();
    }
    if (list.empty() == (output.empty() || input.empty()))
        return Usage();
    oldclient::Model model;
    std::string error;
    const bool haveModel = model.Open(library, &error);
    if (!list.empty()) {
        fixtures::Bytes file;
        if (!fixtures::ReadFileBytes(list, &file))
            return Fail(list, "cannot be read");
        std::string text;
        if (!oldclient::ListClientFile(file, haveModel ? &model : nullptr, &text, &error))
            return Fail(list, error);
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (!haveModel)
        return Fail(library, error);
    fixtures::Bytes text;
    if (!fixtures::ReadFileBytes(input, &text))
        return Fail(input, "cannot be read");
    oldclient::Description description;
    if (!oldclient::ParseDescription(std::string(text.begin(), text.end()), &description, &error))
        return Fail(input, error);
    fixtures::Bytes file;
    if (!oldclient::WriteClientFile(model, description, &file, &error))
        return Fail(input, error);
    if (!fixtures::WriteFileBytes(output, file))
        return Fail(output, "cannot be written");
    return 0;
}
