// Helpers of the X12 813 tests: a batch folder with client documents (batch_build_util.h), a
// segment writer run into a file and read back, golden files, and the outside check of a
// stamped batch with npm node-x12.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "kernel/kfile.h"
#include "tests/efile/batches/batch_build_util.h"
#include "tests/efile/x12_test_util.h"

namespace x12_813test {

// The golden files are hand-checked runs; BATCH_UPDATE_GOLDEN=1 rewrites them.
inline void ExpectGolden(const std::string& actual, const std::string& golden) {
    if (std::getenv("BATCH_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(testsupport::WriteFile(batchtest::DataFile(golden), actual));
    }
    const std::string expected = testsupport::ReadFile(batchtest::DataFile(golden));
    ASSERT_FALSE(expected.empty()) << golden;
    EXPECT_EQ(actual, expected) << golden;
}

// Destinations of our own: 13 (Federal, X12) and 20 (Quebec), with their sender and receiver
// ids and transmitter codes, and the progress texts.
class Fixture : public batchtest::BatchDirTest {
protected:
    void SetUp() override {
        batchtest::BatchDirTest::SetUp();
        UseResourceSource(R"(
record 30010 13 { u16 1 3 1301 1302 1303 }
record 30010 1301 { u16 2 2 15 text "TAXPREP01" zeros 6 }
record 30010 1302 { u16 4 4 15 text "REVCAN" zeros 9 }
record 30010 1303 { u16 12 12 5 text "T9999" }
record 30010 20 { u16 1 3 2001 2002 2003 }
record 30010 2001 { u16 2 2 15 text "QCPREP" zeros 9 }
record 30010 2002 { u16 4 4 15 text "MRQ" zeros 12 }
record 30010 2003 { u16 12 12 5 text "Q1234" }
string 30015 0 "Federal EDI batch"
string 30015 3 "Send EDI batch"
)");
        WriteEfileIni({"[Path]", "Batch=batch", "[EFile]", "Federal_Dest=13", "Quebec_Dest=20",
                       "Transmission_Type=133"});
    }

    // Runs one writer into a fresh file; the bytes it wrote (the result in *result).
    std::string Run(const std::function<int(KFile&)>& write, int* result = nullptr) {
        const std::string path = Path("seg.edi");
        int ok = 0;
        {
            KTextFile stream(path.c_str(), KVios::out);
            EXPECT_TRUE(stream.good());
            ok = write(stream);
        }
        if (result)
            *result = ok;
        return Read("seg.edi");
    }

    // Stamps the batch as the transmission would and parses it with node-x12 strict; "" when it
    // parsed, else the parser's complaint (or the test is skipped without the oracle).
    std::string OracleComplaint(const std::string& bytes) {
        const std::string path = Path("stamped.edi");
        EXPECT_TRUE(
            testsupport::WriteFile(path, x12test::Stamp997(bytes, 17, 42, "960314", "1234")));
        std::string out;
        return x12test::CheckX12(path, &out) == 0 ? std::string() : out;
    }
};

}  // namespace x12_813test
