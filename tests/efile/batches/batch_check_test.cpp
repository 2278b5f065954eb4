// The check that a batch is whole: its closing record, or its X12 trailer.

#include <gtest/gtest.h>

#include <string>

#include "efile/batches/batchcheck.h"

namespace {

const std::string kRecord04 = "013704" + std::string(131, 'x') + "\r\n";
const std::string kHeader = "0100010" + std::string(93, '0') + "\r\n";

TEST(efile_BatchCheck, FixedBatches) {
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"header, two returns, trailer", kHeader + kRecord04 + kRecord04 + "001899000200000002\r\n",
         true},
        {"counts of a Federal batch", kHeader + "001899000300020005\r\n", true},
        {"cut inside the trailer", kHeader + kRecord04 + "0018990002000", false},
        {"trailer without its line end", kHeader + kRecord04 + "001899000100000001", false},
        {"cut inside a return", kHeader + kRecord04.substr(0, 80), false},
        {"no trailer", kHeader + kRecord04, false},
        {"counts that do not add up", kHeader + "001899000100000002\r\n", false},
        {"bytes after the trailer", kHeader + "001899000000000000\r\nx", false},
        {"a length that runs past the end", "9999" + kHeader, false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedBatchIsWhole(c.bytes), c.whole) << c.what;
}

TEST(efile_BatchCheck, X12Batches) {
    const std::string body = "ISA*00*x\rGS*TF*x\rST*813*0001\rSE*2*0001\rGE*1*!!!!!!!!!\r";
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"ends with IEA", body + "IEA*1*!!!!!!!!!\r", true},
        {"IEA, CR LF and the DOS end of file", body + "IEA*1*000000001\r\n\x1a", true},
        {"IEA without its CR", body + "IEA*1*!!!!!!!!!", true},
        {"IEA cut inside its control number", body + "IEA*1*!!!!\r", false},
        {"IEA without its groups", body + "IEA**000000001\r", false},
        {"cut before IEA", body, false},
        {"cut inside a set", body.substr(0, 30), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X12BatchIsWhole(c.bytes), c.whole) << c.what;
}

}  // namespace
