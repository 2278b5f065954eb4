// The shape of a rolled document as the goldens of the linking routines compare it: the
// document is saved and listed by clientdoc, and only the records of the named forms with their
// copies and logical forms, and the links from or to those forms, are kept:
//   form towpv
//     copy 1 logical towpv
//   link torcaa 1 1 0 towpv 1 0
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include "kernel/kflagtype.h"
#include "main/returndocument.h"
#include "rollfixture.h"

namespace rolltest {

inline std::string Structure(RollFixture& roll, const std::string& name,
                             std::initializer_list<const char*> forms) {
    const std::string base = roll.Path(name);
    roll.Document().SetFileName(0, KString(base.c_str()));
    if (roll.Document().SaveAs() != 1)
        return "(not saved)";
    const auto named = [&](const std::string& form) {
        for (const char* f : forms)
            if (form == f)
                return true;
        return false;
    };
    std::istringstream listing(ListDocument(base + ".95"));
    std::string line, out;
    bool keep = false;
    while (std::getline(listing, line)) {
        std::istringstream words(line);
        std::string word, parent, child, skip;
        words >> word;
        if (word == "form" && line.rfind("  form ", 0) == 0) {
            words >> parent;
            keep = named(parent);
            if (keep)
                out += "form " + parent + "\n";
        } else if (word == "copy" && keep) {
            out += line.substr(2) + "\n";
        } else if (word == "link") {
            words >> parent >> skip >> skip >> skip >> child;
            if (named(parent) || named(child))
                out += line.substr(2) + "\n";
        }
    }
    return out;
}

}  // namespace rolltest
