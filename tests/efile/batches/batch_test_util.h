// Helpers of the batch tests: forms built in memory the way the e-filing program's document
// reader builds them (multipage, every element's type taken from the values it holds).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "kernel/kflagtype.h"
#include "kernel/kform.h"

namespace batchtest {

using Value = std::variant<std::string, double, int32_t>;
using Copy = std::map<uint16_t, Value>;

inline uint8_t TypeOf(const Value& v) {
    if (std::holds_alternative<std::string>(v))
        return KFlagType::isString;
    if (std::holds_alternative<double>(v))
        return KFlagType::isReal;
    return KFlagType::isLong;
}

// A form of n elements with one copy per entry of copies; an element that no copy holds has
// type 0.
inline std::unique_ptr<KForm> MakeForm(uint16_t number, uint16_t n,
                                       const std::vector<Copy>& copies) {
    std::vector<uint8_t> types(n, KFlagType::isUndefined);
    for (const Copy& c : copies)
        for (const auto& [elt, v] : c)
            types.at(elt) = TypeOf(v);
    auto form = std::make_unique<KForm>();
    form->Init(number, 0, 1, 0, 0, types.data(), n);
    for (const Copy& c : copies) {
        const uint16_t made = form->AddCopy();
        KFormCopy* copy = form->FindCopy(made);
        for (const auto& [elt, v] : c) {
            KFlagType* e = copy->e(elt);
            if (const auto* s = std::get_if<std::string>(&v))
                static_cast<KString*>(e)->Assign(s->c_str());
            else if (const auto* r = std::get_if<double>(&v))
                *static_cast<KReal*>(e) = *r;
            else
                *static_cast<KLong*>(e) = std::get<int32_t>(v);
        }
    }
    return form;
}

inline std::unique_ptr<KForm> MakeForm(uint16_t number, uint16_t n, const Copy& copy) {
    return MakeForm(number, n, std::vector<Copy>{copy});
}

}  // namespace batchtest
