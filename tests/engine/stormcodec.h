// Debian's libstorm as the outside implementation of implode and explode, memory to memory.
#pragma once

#include <StormLib.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "testsupport.h"

namespace engine::test {

inline Bytes StormImplode(const Bytes& in) {
    Bytes out(in.size() * 2 + 64);
    int size = static_cast<int>(out.size());
    EXPECT_NE(SCompImplode(out.data(), &size, const_cast<uint8_t*>(in.data()),
                           static_cast<int>(in.size())),
              0);
    out.resize(static_cast<size_t>(size));
    return out;
}

inline bool StormExplode(const Bytes& in, size_t expected, Bytes& out) {
    // libstorm copies a body that is not smaller than its output buffer as stored data.
    out.assign(std::max(expected, in.size()) + 4096, 0);
    int size = static_cast<int>(out.size());
    const int ok = SCompExplode(out.data(), &size, const_cast<uint8_t*>(in.data()),
                                static_cast<int>(in.size()));
    out.resize(static_cast<size_t>(size));
    return ok != 0;
}

}  // namespace engine::test
