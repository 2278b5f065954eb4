// Tables of cases for the roll routines: old cells set on a loaded file, elements locked before
// the routine runs, and what each new element holds afterwards, compared by the element's own
// type (a text, an amount or a whole number; "" is an element nothing wrote).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/kflagtype.h"
#include "rollfixture.h"
#include "rollforward/rollshared.h"
#include "rollforward/rollsteps.h"

namespace rolltest {

struct OldCell {
    uint32_t cell;
    const char* text;
    uint8_t flags = 0;
};

struct ElementRef {
    uint16_t form;
    uint16_t element;
};

struct Wanted {
    uint16_t form;
    uint16_t element;
    std::string value;  // "" for an element left empty
    uint8_t flags = 0;  // flag bit 0: the override mark
};

struct RollCase {
    const char* what;
    const char* routine;
    std::vector<OldCell> old;
    std::vector<ElementRef> locked;
    std::vector<Wanted> wanted;
};

// Runs the routine of that name, as the driver finds it.
inline void RunRoutine(RollFixture& roll, const char* name) {
    RollFn run = FindRollRoutine(name);
    ASSERT_NE(run, nullptr) << name;
    run(roll.Context());
}

inline void ExpectElement(RollFixture& roll, const Wanted& want, const std::string& where) {
    SCOPED_TRACE(where + ": element " + std::to_string(want.form) + "." +
                 std::to_string(want.element));
    ASSERT_TRUE(roll.Has(want.form, want.element));
    switch (roll.Type(want.form, want.element)) {
        case KFlagType::isString:
            EXPECT_EQ(roll.Text(want.form, want.element), want.value);
            break;
        case KFlagType::isReal:
            EXPECT_EQ(roll.Real(want.form, want.element), std::atof(want.value.c_str()));
            break;
        case KFlagType::isLong:
            EXPECT_EQ(roll.Long(want.form, want.element), std::atol(want.value.c_str()));
            break;
        default:
            ADD_FAILURE() << "no value";
    }
    EXPECT_EQ(roll.Flags(want.form, want.element) & 1, want.flags & 1);
}

// Each case on a file of its own.
inline void RunCases(const std::vector<RollCase>& cases) {
    for (const RollCase& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + ": " + c.what);
        RollFixture roll;
        ASSERT_TRUE(roll.Load("first \"CASE\"\n"));
        for (const OldCell& old : c.old)
            roll.SetOld(old.cell, old.text, old.flags);
        for (const ElementRef& e : c.locked) {
            KFlagType* value = NewElement(roll.Context(), e.form, e.element);
            ASSERT_NE(value, nullptr);
            value->SetFlags(static_cast<uint8_t>(value->GetFlags() | 1));
        }
        RunRoutine(roll, c.routine);
        for (const Wanted& want : c.wanted)
            ExpectElement(roll, want, c.what);
    }
}

}  // namespace rolltest
