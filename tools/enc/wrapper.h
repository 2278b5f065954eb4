// The stand-in encryption step's output: a marked, reversible wrapper of the batch.
//
// THIS IS NOT ENCRYPTION. The real encryption step belongs to the tax authority; on this
// machine the stand-in only marks the batch, so that the exchange runs end to end and the far
// side (netpeer) can read the batch back. The wrapper is one line, then the batch's bytes
// unchanged:
//   "STAND-IN WRAPPER, NOT ENCRYPTED, TYPE 132\r\n"  (enc, production)
//   "STAND-IN WRAPPER, NOT ENCRYPTED, TYPE 133\r\n"  (enc93b, test)
#pragma once

#include <string>
#include <string_view>

namespace standin {

constexpr std::string_view kWrapperMark = "STAND-IN WRAPPER, NOT ENCRYPTED, TYPE ";

inline std::string WrapperLine(int type) {
    return std::string(kWrapperMark) + std::to_string(type) + "\r\n";
}

// The batch inside a wrapper; false when bytes do not begin with the mark's line.
inline bool Unwrap(std::string_view bytes, std::string& batch) {
    if (bytes.substr(0, kWrapperMark.size()) != kWrapperMark)
        return false;
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos)
        return false;
    batch.assign(bytes.substr(end + 2));
    return true;
}

}  // namespace standin
