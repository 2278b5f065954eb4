// Helpers of the X12 tests: segments joined into file bytes, a reader of received 151 bytes
// that drives the 997 answer as the processing of received files does, the stamping of an
// answer's placeholders as the transmission stamps them, and the outside check with npm
// node-x12 in strict mode.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "efile/core/fieldfmt.h"
#include "efile/x12/ack997answer.h"
#include "tests/kernel/kernel_test_util.h"

namespace x12test {

// The segments, each followed by CR.
inline std::string Join(const std::vector<std::string>& segments) {
    std::string out;
    for (const auto& s : segments)
        out += s + '\r';
    return out;
}

// The segments of file bytes (split at CR; an LF after the CR is dropped).
inline std::vector<std::string> Split(const std::string& bytes) {
    std::vector<std::string> out;
    std::string seg;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            out.push_back(seg);
            seg.clear();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            seg += bytes[i];
        }
    }
    if (!seg.empty())
        out.push_back(seg);
    return out;
}

inline std::vector<std::string> Elements(const std::string& segment) {
    std::vector<std::string> out(1);
    for (char c : segment) {
        if (c == '*')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Drives the answer from received 151 bytes the way the received-file processing does: numbers
// of an interchange whose sender does not begin with "REVCAN" are booked with 100000000 added,
// and the answer carries the booked group number. Answers the first 0 of the answer's entry
// points, else 1.
inline int AnswerFrom151(const std::string& bytes, Ack997Answer& answer) {
    int64_t offset = 0;
    for (const std::string& seg : Split(bytes)) {
        const std::vector<std::string> e = Elements(seg);
        int ok = 1;
        if (e[0] == "ISA") {
            offset = e.at(6).rfind("REVCAN", 0) == 0 ? 0 : 100000000;
            ok = answer.OnISA(e.at(6).c_str(), e.at(8).c_str());
        } else if (e[0] == "GS") {
            ok = answer.OnGS(e.at(2).c_str(), e.at(3).c_str(),
                             static_cast<int32_t>(std::stoll(e.at(6)) + offset));
        } else if (e[0] == "ST") {
            ok = answer.OnST(static_cast<int32_t>(std::stoll(e.at(2))));
        } else if (e[0] == "GE") {
            ok = answer.OnGE();
        } else if (e[0] == "IEA") {
            ok = answer.OnIEA();
        }
        if (!ok)
            return 0;
    }
    return 1;
}

// Fills the placeholders of an answer as the transmission does when it sends it: the ISA's date
// at offset 70, time at 77 and interchange number at 90; GS06 and GE02 the group number, IEA02
// the interchange number, each "%09ld"; the numbers advance after each GE and IEA.
inline std::string Stamp997(const std::string& bytes, uint32_t isa, uint32_t gs,
                            const std::string& date, const std::string& time) {
    std::vector<std::string> out;
    for (std::string seg : Split(bytes)) {
        std::vector<std::string> e = Elements(seg);
        if (e[0] == "ISA" && seg.size() >= 99) {
            seg.replace(70, 6, date);
            seg.replace(77, 4, time);
            seg.replace(90, 9, field::Number(isa, 9));
        } else if (e[0] == "GS" && e.size() > 6) {
            e[6] = field::Number(gs, 9);
        } else if (e[0] == "GE" && e.size() > 2) {
            e[2] = field::Number(gs++, 9);
        } else if (e[0] == "IEA" && e.size() > 2) {
            e[2] = field::Number(isa++, 9);
        }
        if (e[0] != "ISA") {
            seg = e[0];
            for (size_t i = 1; i < e.size(); ++i)
                seg += "*" + e[i];
        }
        out.push_back(seg);
    }
    return Join(out);
}

// The node_modules folder that scripts/setup.d/x12.sh fills.
inline std::string NodeModules() {
    if (const char* cache = std::getenv("TAX_NODE_CACHE"))
        return std::string(cache) + "/node_modules";
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"))
        return std::string(xdg) + "/taxsuite-node/node_modules";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.cache/taxsuite-node/node_modules";
}

// Whether node-x12 is there. Missing, it fails the test under CI (the setup must have run) and
// skips it elsewhere; use as: if (!x12test::OracleReady()) GTEST_SKIP() << ...;
inline bool OracleReady() {
    if (ktest::Exists(NodeModules() + "/node-x12/package.json"))
        return true;
    EXPECT_EQ(std::getenv("CI"), nullptr)
        << "node-x12 is missing from " << NodeModules() << ": scripts/setup.d/x12.sh did not run";
    return false;
}

// Runs node-x12's strict parser over the file; 0 when it parsed. *output gets its report.
inline int CheckX12(const std::string& path, std::string* output = nullptr) {
    int status = -1;
    const std::string out = ktest::RunCommand(
        "NODE_PATH='" + NodeModules() + "' node '" TAX_SOURCE_DIR "/tools/netpeer/x12check.js' '" +
            path + "' 2>&1",
        &status);
    if (output)
        *output = out;
    return status;
}

}  // namespace x12test
