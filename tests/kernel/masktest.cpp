#include "masktest.h"

#include <cmath>

#include "kernel/kappoptions.h"
#include "kernel/kresource.h"

namespace masktest {

std::unique_ptr<KFlagType> MakeValue(const Val& v) {
    switch (v.type) {
        case KFlagType::isString:
            return std::make_unique<KString>(v.s.c_str());
        case KFlagType::isReal:
            return std::make_unique<KReal>(v.r);
        case KFlagType::isLong:
            return std::make_unique<KLong>(v.l);
    }
    return std::make_unique<KFlagType>();
}

bool Equals(const KFlagType& value, const Val& v) {
    if (value.GetType() != v.type) {
        return false;
    }
    switch (v.type) {
        case KFlagType::isString:
            return static_cast<const KString&>(value) == v.s.c_str();
        case KFlagType::isReal:
            return std::fabs(static_cast<const KReal&>(value).GetValue() - v.r) < 1e-9;
        case KFlagType::isLong:
            return static_cast<const KLong&>(value).GetValue() == v.l;
    }
    return true;
}

Language::Language(bool french) {
    TheAppOptions().useFrench = french;
}
Language::~Language() {
    TheAppOptions().useFrench = false;
}

ProductResources::ProductResources() {
    SetResourceFiles(TAX_BINARY_DIR "/resources/", {"efile.rse"}, "test.ini");
}
ProductResources::~ProductResources() {
    FreeResourceFiles();
}

}  // namespace masktest
