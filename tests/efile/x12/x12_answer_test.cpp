// The 997 answers of received 151 files: golden answers for the shapes of received files,
// checked after stamping with npm node-x12 in strict mode; the placeholders' places; write
// errors and the Transmission_Type setting.

#include <gtest/gtest.h>

#include "efile/x12/ack997.h"
#include "efile/x12/ack997answer.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "tests/efile/efiling_test_util.h"
#include "tests/efile/x12_test_util.h"
#include "tools/netpeer/core/spec151.h"

namespace {

using x12test::Join;

// 5 March 2003, 14:07:30.
const KClockTime kClock{2003, 3, 5, 14 * 3600 + 7 * 60 + 30};

// The exclamation marks hold the places of the date, the time and the control number, which are
// stamped in later. The ids are in the opposite order to the received file, since the answer goes
// back to its sender.
const std::string kIsaP =
    "ISA*00*          *00*          *ZZ*TRANSMITTER    *ZZ*REVCAN         *!!!!!!*!!!!*U*00300*"
    "!!!!!!!!!*1*P*:";
// Unlike in the ISA, the date and time are written at once, from the fixed clock: 14:07:30 becomes
// 1407. The group number alone is left to be stamped.
const std::string kGs = "GS*FA*TRANSMITTER*REVCAN*030305*1407*!!!!!!!!!*X*003041";

// One received file, described in the notation of ParseSpec151, and the segments of its answer,
// given without their line ends for Join to put together.
struct Case {
    const char* name;
    const char* desc;  // the received 151 (tools/netpeer/core/spec151.h)
    // Goes into efile.ini before the answer is written. In the cases, 132 gives the usage letter P
    // in the ISA and 133 gives T.
    const char* transmissionType;
    std::vector<std::string> answer;
};

// SE counts the segments from ST to itself: three sets give ST, AK1, three pairs of AK2 and AK5,
// AK9 and SE, which is 10; one set gives 6 and none gives 4. IEA counts the groups. A set whose
// return was rejected still gets AK5*A, because the answer is about the receipt of the set and not
// about the return.
const Case kCases[] = {
    {"one group of three sets",
     "interchange control=17\n"
     "group control=7\n"
     "set control=1 return=1\nset control=2 return=2 status=rejected\nset control=3 return=3\n",
     "132",
     {kIsaP, kGs, "ST*997*0001", "AK1*TF*000000007", "AK2*151*000000001", "AK5*A",
      "AK2*151*000000002", "AK5*A", "AK2*151*000000003", "AK5*A", "AK9*A*000003*000003*000003",
      "SE*10*0001", "GE*1*!!!!!!!!!", "IEA*1*!!!!!!!!!"}},
    {"group number 123",
     "interchange control=5\ngroup control=123\nset control=42 return=9\n",
     "132",
     {kIsaP, kGs, "ST*997*0001", "AK1*TF*000000123", "AK2*151*000000042", "AK5*A",
      "AK9*A*000001*000001*000001", "SE*6*0001", "GE*1*!!!!!!!!!", "IEA*1*!!!!!!!!!"}},
    {"two groups",
     "interchange control=5\n"
     "group control=8\nset control=1\nset control=2\n"
     "group control=9\nset control=1\n",
     "132",
     {kIsaP,
      kGs,
      "ST*997*0001",
      "AK1*TF*000000008",
      "AK2*151*000000001",
      "AK5*A",
      "AK2*151*000000002",
      "AK5*A",
      "AK9*A*000002*000002*000002",
      "SE*8*0001",
      "GE*1*!!!!!!!!!",
      kGs,
      "ST*997*0001",
      "AK1*TF*000000009",
      "AK2*151*000000001",
      "AK5*A",
      "AK9*A*000001*000001*000001",
      "SE*6*0001",
      "GE*1*!!!!!!!!!",
      "IEA*2*!!!!!!!!!"}},
    {"two interchanges, the second from another sender",
     "interchange control=5\ngroup control=8\nset control=1\n"
     "interchange control=6 sender=TAXNET\ngroup control=8 sender=TAXNET\nset control=1\n"
     "eof\n",
     "132",
     {kIsaP,
      kGs,
      "ST*997*0001",
      "AK1*TF*000000008",
      "AK2*151*000000001",
      "AK5*A",
      "AK9*A*000001*000001*000001",
      "SE*6*0001",
      "GE*1*!!!!!!!!!",
      "IEA*1*!!!!!!!!!",
      "ISA*00*          *00*          *ZZ*TRANSMITTER    *ZZ*TAXNET         *!!!!!!*!!!!*U*"
      "00300*!!!!!!!!!*1*P*:",
      "GS*FA*TRANSMITTER*TAXNET*030305*1407*!!!!!!!!!*X*003041",
      "ST*997*0001",
      "AK1*TF*100000008",
      "AK2*151*000000001",
      "AK5*A",
      "AK9*A*000001*000001*000001",
      "SE*6*0001",
      "GE*1*!!!!!!!!!",
      "IEA*1*!!!!!!!!!"}},
    {"test transmissions",
     "interchange control=5 usage=T\ngroup control=1\nset control=1\n",
     "133",
     {"ISA*00*          *00*          *ZZ*TRANSMITTER    *ZZ*REVCAN         *!!!!!!*!!!!*U*00300*"
      "!!!!!!!!!*1*T*:",
      kGs, "ST*997*0001", "AK1*TF*000000001", "AK2*151*000000001", "AK5*A",
      "AK9*A*000001*000001*000001", "SE*6*0001", "GE*1*!!!!!!!!!", "IEA*1*!!!!!!!!!"}},
    // A group without any transaction set still gets a whole answer set.
    {"a group without sets",
     "interchange control=5\ngroup control=4\ngroup control=5\nset control=1\n",
     "132",
     {kIsaP, kGs, "ST*997*0001", "AK1*TF*000000004", "AK9*A*000000*000000*000000", "SE*4*0001",
      "GE*1*!!!!!!!!!", kGs, "ST*997*0001", "AK1*TF*000000005", "AK2*151*000000001", "AK5*A",
      "AK9*A*000001*000001*000001", "SE*6*0001", "GE*1*!!!!!!!!!", "IEA*2*!!!!!!!!!"}},
};

// Keeps the clock at one moment for each test, as the expected GS segments contain its date and
// time.
class efile_X12Answer : public efiletest::WorkDirTest {
protected:
    efile_X12Answer() { KSetClock(&kClock); }
    ~efile_X12Answer() override { KSetClock(nullptr); }

    // Has to come before the ISA is written: without a valid setting Write997ISA refuses, as a
    // test below shows.
    void SetTransmissionType(const char* value) {
        WriteEfileIni({"[EFile]", (std::string("Transmission_Type=") + value).c_str()});
    }

    // The received file of the description and the answer to it.
    void Answer(const Case& c, std::string& received, std::string& answer) {
        netpeer::File151 file;
        std::string error;
        // An ASSERT in a helper leaves the helper alone. The calling test goes on, with an empty
        // answer that then fails its comparison.
        ASSERT_TRUE(netpeer::ParseSpec151(c.desc, file, error)) << error;
        ASSERT_TRUE(netpeer::Make151(file, received, error)) << error;
        SetTransmissionType(c.transmissionType);
        {
            // The block ends the life of the writer and the stream before the file is read back,
            // so that everything written is on the disk.
            KFile out(Path("F0000001.997").c_str(), KVios::out);
            Ack997Answer writer(out);
            // Goes through the received segments and passes them to the writer, which puts out the
            // answer as it goes; Complete() then tells that nothing is left open.
            ASSERT_EQ(x12test::AnswerFrom151(received, writer), 1) << c.name;
            EXPECT_TRUE(writer.Complete());
            EXPECT_EQ(out.Close(), 0);
        }
        answer = Read("F0000001.997");
    }
};

TEST_F(efile_X12Answer, GoldenAnswersStampedParseStrictly) {
    // The comparison with the expected segments runs in any case. The strict parser is an extra
    // check that needs node-x12 to be installed.
    const bool oracle = x12test::OracleReady();
    for (const Case& c : kCases) {
        std::string received, answer;
        Answer(c, received, answer);
        EXPECT_EQ(answer, Join(c.answer)) << c.name;
        EXPECT_TRUE(reporter_.entries().empty()) << c.name;
        if (!oracle)
            continue;
        // The received file itself is what a strict parser accepts (without the DOS end mark).
        std::string report;
        // A file without the end mark stays whole: find then gives npos, and substr takes that as
        // "to the end".
        const std::string plain = received.substr(0, received.find('\x1a'));
        Write("received.151", plain);
        EXPECT_EQ(x12test::CheckX12(Path("received.151"), &report), 0) << c.name << ": " << report;
        // The raw answer still has exclamation marks where numbers belong, so it is stamped before
        // the strict parser sees it.
        Write("stamped.997", x12test::Stamp997(answer, 41, 70000, "030306", "0915"));
        EXPECT_EQ(x12test::CheckX12(Path("stamped.997"), &report), 0) << c.name << ": " << report;
    }
    // Skipping comes after the loop, so the comparisons have been made for all cases by then.
    if (!oracle)
        GTEST_SKIP() << "node-x12 is not installed (scripts/setup.d/x12.sh)";
}

// A check of the checker: if it let a wrong count pass, its consent to the answers above would
// prove nothing.
TEST_F(efile_X12Answer, StrictParserRejectsAWrongSegmentCount) {
    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed (scripts/setup.d/x12.sh)";
    std::string received, answer;
    Answer(kCases[0], received, answer);
    std::string stamped = x12test::Stamp997(answer, 41, 70000, "030306", "0915");
    // The first case has three sets and so ten segments. Six characters are found here and
    // replaced by the five of "SE*9*".
    const size_t se = stamped.find("SE*10*");
    ASSERT_NE(se, std::string::npos);
    Write("good.997", stamped);
    // The replacement changes `stamped` itself, so the good file has to be written before this
    // line.
    Write("bad.997", stamped.replace(se, 6, "SE*9*"));
    std::string report;
    EXPECT_EQ(x12test::CheckX12(Path("good.997"), &report), 0) << report;
    EXPECT_NE(x12test::CheckX12(Path("bad.997"), &report), 0) << report;
    EXPECT_NE(report.find("SE01"), std::string::npos) << report;
}

// The ids run from one character to far too many. "AN-ID-OF-EXACTLY" has 16, one more than fits,
// so the cut at 15 is tested at its edge.
TEST_F(efile_X12Answer, PlaceholdersSitWhereTheSenderStampsThem) {
    // Ids of any length become exactly 15 characters, so the offsets never move.
    for (const char* own : {"A", "TRANSMITTER", "AN-ID-OF-EXACTLY", "FAR-TOO-LONG-AN-IDENTIFIER"}) {
        SetTransmissionType("132");
        {
            KFile out(Path("isa.997").c_str(), KVios::out);
            ASSERT_EQ(Write997ISA(out, own, "REVCAN"), 1);
        }
        const std::string isa = Read("isa.997");
        // Stops the test here if the length is wrong, since the pieces below are cut at fixed
        // offsets: the date at 70 to 75, the time at 77 to 80 and the control number at 90 to 98.
        ASSERT_EQ(isa.size(), 106u) << own;
        EXPECT_EQ(isa.substr(35, 15), field::Text(own, 15)) << own;
        EXPECT_EQ(isa.substr(54, 15), field::Text("REVCAN", 15)) << own;
        EXPECT_EQ(isa.substr(70, 6), "!!!!!!");
        EXPECT_EQ(isa.substr(77, 4), "!!!!");
        EXPECT_EQ(isa.substr(90, 9), "!!!!!!!!!");
        EXPECT_EQ(isa.substr(99), "*1*P*:\r");
    }
}

TEST_F(efile_X12Answer, CounterIsTheCallersAndCountsSetSegments) {
    SetTransmissionType("132");
    KFile out(Path("count.997").c_str(), KVios::out);
    // Starting at 77 shows two things: ISA and GS leave the counter alone, and ST sets it to 1
    // instead of adding to it, which would give 78.
    uint16_t counter = 77;
    ASSERT_EQ(Write997ISA(out, "A", "B"), 1);
    ASSERT_EQ(Write997GS(out, "A", "B"), 1);
    EXPECT_EQ(counter, 77);
    ASSERT_EQ(Write997ST(out, &counter, 1), 1);
    EXPECT_EQ(counter, 1);
    ASSERT_EQ(Write997AK1(out, &counter, 5), 1);
    ASSERT_EQ(Write997AK2(out, &counter, 6), 1);
    ASSERT_EQ(Write997AK5(out, &counter), 1);
    ASSERT_EQ(Write997AK9(out, &counter, 1, 2, 3), 1);
    // ST made it 1, and AK1, AK2, AK5 and AK9 add one each.
    EXPECT_EQ(counter, 5);
    ASSERT_EQ(Write997SE(out, &counter, 1), 1);
    // SE counts itself before it writes the number, so the segment reads 6 and not 5. GE and IEA
    // stand outside the set and do not count.
    EXPECT_EQ(counter, 6);
    ASSERT_EQ(Write997GE(out, 1), 1);
    ASSERT_EQ(Write997IEA(out, 1), 1);
    EXPECT_EQ(counter, 6);
    out.Close();
    const auto segments = x12test::Split(Read("count.997"));
    // ISA, GS, ST, AK1, AK2, AK5, AK9, SE, GE and IEA, so AK9 is at index 6 and SE at 7. The three
    // different numbers in AK9 show that the arguments keep their order.
    ASSERT_EQ(segments.size(), 10u);
    EXPECT_EQ(segments[6], "AK9*A*000001*000002*000003");
    EXPECT_EQ(segments[7], "SE*6*0001");
}

// Every writer, on a stream whose writes fail, shows message 25 with the stream's name and
// answers 0.
TEST_F(efile_X12Answer, WriteErrorsGiveMessage25) {
    // A valid setting, so that the ISA writer gets as far as writing and fails there, not earlier
    // over the missing setting.
    SetTransmissionType("132");
    using Writer = int (*)(KFile&, uint16_t*);
    // The lambdas capture nothing and so turn into plain function pointers. That gives writers
    // with different parameters one shape for the loop.
    const Writer writers[] = {
        [](KFile& f, uint16_t*) { return Write997ISA(f, "A", "B"); },
        [](KFile& f, uint16_t*) { return Write997GS(f, "A", "B"); },
        [](KFile& f, uint16_t* c) { return Write997ST(f, c, 1); },
        [](KFile& f, uint16_t* c) { return Write997AK1(f, c, 1); },
        [](KFile& f, uint16_t* c) { return Write997AK2(f, c, 1); },
        [](KFile& f, uint16_t* c) { return Write997AK5(f, c); },
        [](KFile& f, uint16_t* c) { return Write997AK9(f, c, 1, 1, 1); },
        [](KFile& f, uint16_t* c) { return Write997SE(f, c, 1); },
        [](KFile& f, uint16_t*) { return Write997GE(f, 1); },
        [](KFile& f, uint16_t*) { return Write997IEA(f, 1); },
    };
    for (size_t i = 0; i < std::size(writers); ++i) {
        reporter_.Clear();
        // On Linux this device opens normally but answers each write with "no space left", so the
        // stream is good until a writer uses it.
        KFile full("/dev/full", KVios::out);
        ASSERT_TRUE(full.good());
        uint16_t counter = 1;
        // The stream is still open here, so the writer itself has to notice the failure; it cannot
        // be left to the closing of the file.
        EXPECT_EQ(writers[i](full, &counter), 0) << i;
        ASSERT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{25}) << i;
        EXPECT_EQ(reporter_.entries()[0].args[0].text(), "/dev/full");
    }
}

TEST_F(efile_X12Answer, TransmissionTypeMissingOrInvalidWritesNothing) {
    // No setting at all, a number that is not accepted, a word instead of a number, and a valid
    // value in the wrong section.
    for (const char* ini :
         {"", "[EFile]\r\nTransmission_Type=131\r\n", "[EFile]\r\nTransmission_Type=test\r\n",
          "[Path]\r\nTransmission_Type=132\r\n"}) {
        reporter_.Clear();
        Write("efile.ini", ini);
        {
            KFile out(Path("none.997").c_str(), KVios::out);
            EXPECT_EQ(Write997ISA(out, "A", "B"), 0) << ini;
        }
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{30000}) << ini;
        // The setting is checked before the first byte is written, so the file exists but is
        // empty.
        EXPECT_EQ(Read("none.997"), "") << ini;
    }
}

// An id or a number that would change the answer's structure or widths is refused with
// message 30210, and nothing is written.
TEST_F(efile_X12Answer, RefusesWhatTheAnswerCannotCarry) {
    SetTransmissionType("132");
    using Writer = int (*)(KFile&, uint16_t*);
    // The characters *, :, CR and LF would be read as separators or line ends. The numbers are one
    // digit too long for their places: ten digits where nine fit, seven for six, five for four; a
    // negative one has no form there. A counter at 65535 would wrap to 0 with the next segment. ST
    // starts from 0, so that setting it to 1 in spite of the refusal would show.
    const struct {
        uint16_t counter;
        Writer write;
    } refused[] = {
        {1, [](KFile& f, uint16_t*) { return Write997ISA(f, "OWN*ID", "B"); }},
        {1, [](KFile& f, uint16_t*) { return Write997ISA(f, "A", "PART:NER"); }},
        {1, [](KFile& f, uint16_t*) { return Write997ISA(f, "A\r", "B"); }},
        {1, [](KFile& f, uint16_t*) { return Write997GS(f, "APP\n", "B"); }},
        {1, [](KFile& f, uint16_t*) { return Write997GS(f, "A", "B*C"); }},
        {1, [](KFile& f, uint16_t* c) { return Write997AK1(f, c, 1000000000); }},
        {1, [](KFile& f, uint16_t* c) { return Write997AK2(f, c, -1); }},
        {1, [](KFile& f, uint16_t* c) { return Write997AK9(f, c, 1000000, 1, 1); }},
        {65535, [](KFile& f, uint16_t* c) { return Write997AK5(f, c); }},
        {65535, [](KFile& f, uint16_t* c) { return Write997SE(f, c, 1); }},
        {0, [](KFile& f, uint16_t* c) { return Write997ST(f, c, 10000); }},
        {1, [](KFile& f, uint16_t*) { return Write997GE(f, -1); }},
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        reporter_.Clear();
        // A fresh copy for each case, to compare with the starting value afterwards.
        uint16_t counter = refused[i].counter;
        {
            KFile out(Path("refused.997").c_str(), KVios::out);
            EXPECT_EQ(refused[i].write(out, &counter), 0) << i;
        }
        // A refused segment was not written, so it must not be counted either; otherwise a later
        // SE would give a wrong number.
        EXPECT_EQ(counter, refused[i].counter) << i;
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_ANSWER_REFUSED}) << i;
        EXPECT_EQ(Read("refused.997"), "") << i;
    }
}

TEST_F(efile_X12Answer, SegmentsOutOfOrderAreRefused) {
    SetTransmissionType("132");
    // In each order the last segment alone is out of place; those before it open what is needed to
    // reach that state.
    struct Order {
        const char* name;
        std::vector<std::string> received;
    } orders[] = {
        {"ST before GS", {"ISA", "ST"}},
        {"GS before ISA", {"GS"}},
        {"ISA inside an interchange", {"ISA", "ISA"}},
        {"GS inside a group", {"ISA", "GS", "GS"}},
        {"GE without GS", {"ISA", "GE"}},
        {"IEA inside a group", {"ISA", "GS", "IEA"}},
    };
    for (const Order& o : orders) {
        reporter_.Clear();
        KFile out(Path("order.997").c_str(), KVios::out);
        Ack997Answer answer(out);
        // Keeps the answer of the last call alone. That the earlier ones went through is seen from
        // the message list, which holds a single refusal.
        int result = 1;
        for (const std::string& seg : o.received) {
            // The names stand for calls with fixed arguments, as the order is what matters here; a
            // name not listed would count as IEA.
            if (seg == "ISA")
                result = answer.OnISA("REVCAN", "ME");
            else if (seg == "GS")
                result = answer.OnGS("REVCAN", "ME", 1);
            else if (seg == "ST")
                result = answer.OnST(1);
            else if (seg == "GE")
                result = answer.OnGE();
            else
                result = answer.OnIEA();
        }
        EXPECT_EQ(result, 0) << o.name;
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_ANSWER_REFUSED}) << o.name;
    }
}

}  // namespace
