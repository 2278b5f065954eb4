// netpeer's received 151 files: their bytes, the text description the tool reads, and the tool.

#include <gtest/gtest.h>

#include "tests/efile/x12_test_util.h"
#include "tests/kernel/kernel_test_util.h"
#include "tools/netpeer/core/interchange151.h"
#include "tools/netpeer/core/spec151.h"

namespace {

const char kSpec[] = R"(# one return accepted, one rejected
interchange control=17 sender=REVCAN receiver=TRANSMIT01 usage=P date=040102 time=0930
group control=5 receiver=T01 ackgroup=12 ackisa=7
set control=1 return=1
set control=2 return=2 status=rejected
eof
)";

TEST(efile_X12Netpeer, MakesTheReceived151Layout) {
    netpeer::File151 file;
    std::string error, bytes;
    ASSERT_TRUE(netpeer::ParseSpec151(kSpec, file, error)) << error;
    ASSERT_TRUE(netpeer::Make151(file, bytes, error)) << error;
    EXPECT_EQ(bytes, x12test::Join({
                         "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMIT01     *"
                         "040102*0930*U*00300*000000017*0*P*:",
                         "GS*TF*REVCAN*T01*040102*0930*5*X*003041",
                         "ST*151*0001",
                         "BTA*AT",
                         "REF*43*1",
                         "REF*X7*12",
                         "REF*FI*7",
                         "SE*6*0001",
                         "ST*151*0002",
                         "BTA*RD",
                         "REF*43*2",
                         "REF*X7*12",
                         "REF*FI*7",
                         "SE*6*0002",
                         "GE*2*5",
                         "IEA*1*000000017",
                     }) + "\x1a");

    file.endOfFileMark = false;
    file.segmentEnd = "\r\n";
    ASSERT_TRUE(netpeer::Make151(file, bytes, error)) << error;
    EXPECT_EQ(bytes.substr(bytes.size() - 19), "\r\nIEA*1*000000017\r\n");
}

TEST(efile_X12Netpeer, RefusesWhatAnInterchangeCannotCarry) {
    netpeer::File151 file;
    file.interchanges.resize(1);
    file.interchanges[0].groups.resize(1);
    std::string error, bytes = "kept";
    file.interchanges[0].groups[0].senderApp = "REV*CAN";
    EXPECT_FALSE(netpeer::Make151(file, bytes, error));
    EXPECT_EQ(error, "cannot write the GS segment");
    file.interchanges[0].groups[0].senderApp = "REVCAN";
    file.interchanges[0].control = 1000000000;
    EXPECT_FALSE(netpeer::Make151(file, bytes, error));
    EXPECT_EQ(error, "cannot write the ISA segment");
    EXPECT_EQ(bytes, "kept");
}

TEST(efile_X12Netpeer, DescriptionErrorsNameTheirLine) {
    const struct {
        const char* desc;
        const char* error;
    } cases[] = {
        {"group control=1\n", "line 1: a group needs an enclosing interchange"},
        {"interchange\nset\n", "line 2: a set needs an enclosing group"},
        {"interchange control=x\n", "line 1: cannot take 'control=x'"},
        {"interchange usage=Q\n", "line 1: cannot take 'usage=Q'"},
        {"interchange\ngroup\nset status=maybe\n", "line 3: cannot take 'status=maybe'"},
        {"\n# nothing\nreceipt\n", "line 3: unknown statement 'receipt'"},
        {"interchange date=1\n", "line 1: cannot take 'date=1'"},
    };
    for (const auto& c : cases) {
        netpeer::File151 file;
        std::string error;
        EXPECT_FALSE(netpeer::ParseSpec151(c.desc, file, error)) << c.desc;
        EXPECT_EQ(error, c.error);
    }
}

TEST(efile_X12Netpeer, ToolWritesTheFileItIsGiven) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir / "desc.txt", kSpec));
    ASSERT_TRUE(testsupport::WriteFile(dir / "bad.txt", "set\n"));
    int status = -1;
    ktest::RunCommand(std::string(TAX_NETPEER) + " gen151 " + (dir / "desc.txt") + " " +
                          (dir / "R.151") + " 2>&1",
                      &status);
    EXPECT_EQ(status, 0);
    const std::string bytes = testsupport::ReadFile(dir / "R.151");
    EXPECT_EQ(bytes.substr(0, 4), "ISA*");
    EXPECT_EQ(bytes.back(), '\x1a');

    const std::string out = ktest::RunCommand(
        std::string(TAX_NETPEER) + " gen151 " + (dir / "bad.txt") + " " + (dir / "X.151") + " 2>&1",
        &status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("a set needs an enclosing group"), std::string::npos) << out;
    EXPECT_FALSE(ktest::Exists(dir / "X.151"));
    ktest::RunCommand(std::string(TAX_NETPEER) + " 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
