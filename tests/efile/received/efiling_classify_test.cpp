// The kind of a received file by its content.

#include <gtest/gtest.h>

#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/received/classify.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// A first line with text placed at the given offsets (blanks elsewhere).
std::string LineWith(std::initializer_list<std::pair<size_t, const char*>> parts,
                     size_t length = 80) {
    // The line starts as blanks, 80 of them by default, so it reaches past the markers used below
    // at 47, 52 and 56. A case that places no text there is then refused for its blanks and not
    // for being too short.
    std::string line(length, ' ');
    for (const auto& [at, text] : parts) {
        const std::string t(text);
        // Text that would run past the end widens the line first, because replace throws when its
        // position lies beyond the string. "SAMPLE" at 47 needs 53 columns, so the default line
        // keeps its 80.
        if (line.size() < at + t.size())
            line.resize(at + t.size(), ' ');
        // Exactly as many columns are replaced as are written, so text placed earlier does not
        // shift. Where two parts overlap, the later one in the list wins.
        line.replace(at, t.size(), t);
    }
    return line;
}

class efile_ClassifyByContent : public efiletest::WorkDirTest {
protected:
    // The same file name serves every call, so the kind can come only from the bytes and not from
    // a name or extension.
    uint16_t Kind(const std::string& bytes) {
        Write("received.dat", bytes);
        return GetFileTypeFromContent(Path("received.dat").c_str());
    }
};

// Near misses show what the match rests on: "TXLETTZZ" still counts as a tax letter, "taxtips" in
// lower case does not, and "00" at 6 makes the file RC news even with "TXLETTER" at 52. For the
// "ISA" files the first ST line decides, so 810 followed by 151 stays unknown, and CR, LF and CR
// LF all end a line.
TEST_F(efile_ClassifyByContent, FirstLinesOfEveryKind) {
    struct Case {
        const char* what;
        std::string bytes;
        uint16_t kind;
    } cases[] = {
        {"sample", LineWith({{0, "00"}, {47, "SAMPLE"}}) + "\r\n", FILE_UNKNOWN},
        {"acknowledgment", "0137" + LineWith({{0, "05"}}) + "\r\n", FILE_ACKNOWLEDGMENT},
        {"news 00 at 6", LineWith({{0, "0104"}, {6, "00"}, {52, "TXLETTER"}}) + "\r\n",
         FILE_RC_NEWS},
        {"tax letter", LineWith({{0, "0104"}, {6, "12"}, {52, "TXLETTZZ"}}) + "\r\n",
         FILE_TAX_LETTER},
        {"tax tips", LineWith({{0, "0104"}, {52, "TAXTIPS"}}) + "\r\n", FILE_TAX_TIPS},
        {"trouble", LineWith({{0, "0104"}, {52, "TROUBLE"}}) + "\r\n", FILE_TROUBLE_SHOOTING},
        {"budget", LineWith({{0, "0104"}, {52, "BUDGET"}}) + "\r\n", FILE_BUDGET},
        {"rc news", LineWith({{0, "0104"}, {52, "NEWSNEWS"}}) + "\r\n", FILE_RC_NEWS},
        {"our news", LineWith({{0, "0104"}, {52, "OURNEWS"}}) + "\r\n", FILE_NEWS_INFORMATION},
        {"schedule", LineWith({{0, "0104"}, {52, "SCHEDULE"}}) + "\r\n", FILE_SCHEDULE},
        {"other news", LineWith({{0, "0104"}, {52, "WEATHER"}}) + "\r\n", FILE_UNKNOWN},
        {"news, case counts", LineWith({{0, "0104"}, {52, "taxtips"}}) + "\r\n", FILE_UNKNOWN},
        {"tsr 01", "01" + LineWith({}) + "\r\n", FILE_TRANSMISSION_STATUS},
        {"tsr 12", "12\r\n", FILE_TRANSMISSION_STATUS},
        {"tsr 07", "07\r\n", FILE_TRANSMISSION_STATUS},
        {"not tsr 03", "03\r\n", FILE_UNKNOWN},
        {"return status EX", "EX123\r\n", FILE_RETURN_STATUS},
        {"return status IX", "IX\r\n", FILE_RETURN_STATUS},
        {"encryption A1", "A1 bad\r\n", FILE_ENCRYPTION_ERROR},
        {"encryption B7", "B7\r\n", FILE_ENCRYPTION_ERROR},
        {"151", "ISA*00*\r\nGS*XX\r\nST*151*0001\r\nSE*2\r\n", FILE_X12_151},
        {"997", "ISA*00*\rGS*FA\rST*997*0001\rSE*2\r", FILE_X12_997},
        {"other set", "ISA*00*\nST*810*0001\nST*151\n", FILE_UNKNOWN},
        {"no ST", "ISA*00*\r\nGS*XX\r\nGE*1\r\nIEA*1\r\n", FILE_UNKNOWN},
        {"ST on the last line without end", "ISA*00*\r\nST*151*1", FILE_X12_151},
        {"network status", LineWith({{56, "*ED"}}) + "\r\n", FILE_NETWORK_STATUS},
        {"statistics HR8", "HR8 1995\r\n", FILE_STATISTICS},
        {"statistics HR9", "HR9\r\n", FILE_STATISTICS},
        {"anything else", "Hello\r\n", FILE_UNKNOWN},
        {"lower case", "isa*00*\r\nst*151\r\n", FILE_UNKNOWN},
        {"one line, no line end", "HR8", FILE_STATISTICS},
        // The order of the tests decides.
        {"tsr before network status", "011" + LineWith({{56, "*ED"}}).substr(3) + "\r\n",
         FILE_TRANSMISSION_STATUS},
        {"acknowledgment before tsr", "0137\r\n", FILE_ACKNOWLEDGMENT},
        {"news before tsr", "0104\r\n", FILE_UNKNOWN},
        {"sample before tsr", LineWith({{0, "01"}, {47, "SAMPLE"}}) + "\r\n",
         FILE_TRANSMISSION_STATUS},
        {"sample needs 00", LineWith({{0, "00"}, {47, "SAMPLE"}}).substr(0, 50) + "\r\n",
         FILE_UNKNOWN},
        {"offset past a short line", "0104XX\r\n" + LineWith({{52, "TAXTIPS"}}) + "\r\n",
         FILE_UNKNOWN},
        {"second line never looked at", "Hello\r\nHR8\r\n", FILE_UNKNOWN},
    };
    // EXPECT and not ASSERT, so one wrong kind does not hide the rest; c.what names the case that
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(Kind(c.bytes), c.kind) << c.what;
    // Checked once after the loop: an unknown kind is an ordinary result and must not raise a
    // message.
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_ClassifyByContent, EmptyAndMissingFiles) {
    EXPECT_EQ(Kind(""), FILE_UNKNOWN);
    EXPECT_TRUE(reporter_.entries().empty());  // an empty file is unknown without a message
    const std::string missing = Path("nothere.dat");
    EXPECT_EQ(GetFileTypeFromContent(missing.c_str()), FILE_UNKNOWN);
    // ASSERT stops the test here when nothing was reported, since the next line reads
    // entries()[0].
    ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_CANNOT_OPEN}));
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{missing}));
}

TEST_F(efile_ClassifyByContent, NameOnDiskInAnotherCase) {
    // Stored in upper case and asked for in lower case, so on a file system that tells case apart
    // the classifier has to find the file by a search that ignores case.
    Write("R0000001.ACK", "0137\r\n");
    EXPECT_EQ(GetFileTypeFromContent(Path("r0000001.ack").c_str()), FILE_ACKNOWLEDGMENT);
}

}  // namespace
