// Helpers of the mask tests: typed values written as table cells, the interface language,
// and the product's own resource files.
#pragma once

#include <memory>
#include <string>

#include "kernel/kflagtype.h"

namespace masktest {

// A value as a table cell: S("text"), R(1.5), L(42).
struct Val {
    uint8_t type;
    std::string s;
    double r = 0;
    int32_t l = 0;
};
inline Val S(const std::string& s) {
    return {KFlagType::isString, s, 0, 0};
}
inline Val R(double r) {
    return {KFlagType::isReal, "", r, 0};
}
inline Val L(int32_t l) {
    return {KFlagType::isLong, "", 0, l};
}

std::unique_ptr<KFlagType> MakeValue(const Val& v);
// True when the value has the cell's type and payload.
bool Equals(const KFlagType& value, const Val& v);

// Sets the interface language for its lifetime (English afterwards).
class Language {
public:
    explicit Language(bool french);
    ~Language();
};

// Makes the program's resource list the compiled efile.rse (efile.rsf in French) of the
// build for its lifetime.
class ProductResources {
public:
    ProductResources();
    ~ProductResources();
};

}  // namespace masktest
