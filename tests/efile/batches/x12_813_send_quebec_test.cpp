// The X12 813 Send batch (a golden batch of two returns from client documents of the fixture
// writer, checked by node-x12) and the Quebec segment writers (one line each, and an
// interchange made of them that node-x12 accepts).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/batches/x12_813.h"
#include "efile/batches/x12q813.h"
#include "efile/batches/x12s813.h"
#include "efile/core/efilemsg.h"
#include "kernel/kfile.h"
#include "tests/efile/batches/batch_test_util.h"
#include "tests/efile/batches/x12_813_util.h"

namespace {

using batchtest::Copy;
using batchtest::MakeForm;
using batchtest::ScriptedProgress;

// Checks the Send batch as a whole and the Quebec segments writer by writer. A Send test builds
// two client documents into one file and then looks at its segments, its rows and the outside
// parser's verdict. The Quebec tests call the writers directly on forms made in memory, then chain
// them into a small interchange to show that the pieces fit together. In both, the segment counter
// passed from writer to writer supplies the number that SE reports.
class efile_X12Send813 : public x12_813test::Fixture {};

TEST_F(efile_X12Send813, BatchOfTwoReturns) {
    tk::StringList list;
    list.Add(Document("batch_return1.txt", "smith.95"));
    list.Add(Document("batch_return2.txt", "tremblay.95"));
    ScriptedProgress progress;
    std::vector<int32_t> rows;
    {
        // The inner block destroys the stream, and so closes the file, before Read opens it below.
        KTextFile stream(Path("batch/S0000008.EDI").c_str(), KVios::out);
        ASSERT_EQ(BuildSendEdiBatch(stream, list, &progress, &rows), 1);
    }
    EXPECT_TRUE(reporter_.entries().empty());
    const std::string batch = Read("batch/S0000008.EDI");
    x12_813test::ExpectGolden(batch, "x12_813_send.edi");
    const std::vector<std::string> segs = x12test::Split(batch);
    // The sum is the layout: ISA and GS, twelve segments for the first return, ten for the second,
    // then GE and IEA. The fixed indexes below follow from it: the first set runs from 2 to 13 and
    // the second from 14 to 23. The ASSERT keeps those indexes within bounds.
    ASSERT_EQ(segs.size(), 2u + 12u + 10u + 2u);
    EXPECT_EQ(segs[1].substr(0, 24), "GS*TF*T9999*GCRCCETSEND*");
    EXPECT_EQ(segs[2], "ST*813*0001");
    EXPECT_EQ(segs[13], "SE*12*0001");
    EXPECT_EQ(segs[14], "ST*813*0002");
    // The second return has neither element 26 nor a mark in 30: no REF NM, no TIA SNC.
    EXPECT_EQ(segs[23], "SE*10*0002");
    EXPECT_EQ(segs[24], "GE*2*!!!!!!!!!");
    EXPECT_EQ(segs[25], "IEA*1*!!!!!!!!!");
    EXPECT_EQ(progress.text_, "Federal EDI batch");
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(DbfRows(),
              Row("S0000008.EDI", 1, "smith.95") + Row("S0000008.EDI", 2, "tremblay.95"));

    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed";
    EXPECT_EQ(OracleComplaint(batch), "");
}

TEST_F(efile_X12Send813, OxaDestinationTakesTheCodeFromTheReturn) {
    // Destination 15 has a sender id but no transmitter code of its own, unlike destination 13 of
    // the fixture. The code S1234 expected below is therefore the first five characters of the
    // batch id S123400000001 in element 25.
    UseResourceSource(R"(
record 30010 15 { u16 1 1 1501 }
record 30010 1501 { u16 2 2 15 text "OXA" zeros 12 }
)");
    WriteEfileIni({"[EFile]", "Federal_Dest=15", "Transmission_Type=132"});
    auto form1 = MakeForm(1, 40, Copy{{25, "S123400000001"}});
    uint16_t counter = 1;
    EXPECT_EQ(Run([&](KFile& f) { return WriteSendBti(f, &counter, form1.get()); }),
              "BTI*T6*T1*47*RCCET*960314**45*S123400000001*46*S1234*94*005A\r");
    // A batch id longer than 13 characters is cut to its first 13.
    auto longer = MakeForm(1, 40, Copy{{25, "S12340000000199"}});
    EXPECT_EQ(Run([&](KFile& f) { return WriteSendBti(f, &counter, longer.get()); }),
              "BTI*T6*T1*47*RCCET*960314**45*S123400000001*46*S1234*94*005A\r");
    // The first 82 characters run up to the star after the time placeholder, so the check covers
    // both ids and both placeholders and leaves the rest of the segment open.
    EXPECT_EQ(Run([&](KFile& f) { return WriteSendIsa(f); }).substr(0, 82),
              "ISA*00*          *00*          *ZZ*OXA            *ZZ*REVCANPR       *!!!!!!*!!!!*");
}

class efile_X12Quebec813 : public x12_813test::Fixture {};

TEST_F(efile_X12Quebec813, EachWriterItsLine) {
    // Element 271 holds its date as text here, and DTM 222 writes it as it stands. The other DTM
    // writers have no date in this form and still write their segment, with the last element
    // empty. TIA PDE differs: without a value it writes nothing.
    auto form = MakeForm(217, 430,
                         Copy{{421, "Q123400000001"},
                              {271, "20030305"},
                              {273, "2"},
                              {274, int32_t{46454286}},
                              {275, "MARIE"},
                              {276, "TREMBLAY"},
                              {277, "1 RUE X"},
                              {279, "QUEBEC"},
                              {280, "QC"},
                              {281, "G1R 4P3"},
                              {284, "M"},
                              {285, "Y"},
                              {288, "F"}});
    // A form without any element, used to show that TIA SFD is left out when element 273 is empty.
    auto bare = MakeForm(217, 430, Copy{});
    struct Case {
        int (*write)(KFile&, uint16_t*, const KForm*);
        const KForm* form;
        const char* expected;
    } cases[] = {
        {WriteQcBti, form.get(),
         "BTI*T6*TP1*47*MRQ*960314**45*Q123400000001*46*Q1234*94*0005A01\r"},
        {WriteQcTfs, form.get(), "TFS*T2*TP1\r"},
        {WriteQcFgsDr, form.get(), "FGS*DR\r"},
        {WriteQcFgsPi, form.get(), "FGS*PI\r"},
        {WriteQcDtm222, form.get(), "DTM*222*****D8*20030305\r"},
        {WriteQcDtm197, form.get(), "DTM*197*****D8*\r"},
        {WriteQcDtm230, form.get(), "DTM*230*****D8*\r"},
        {WriteQcDtm234, form.get(), "DTM*234*****D8*\r"},
        {WriteQcDtm379, form.get(), "DTM*379*****D8*\r"},
        {WriteQcDtm442, form.get(), "DTM*442*****D8*\r"},
        {WriteQcDtmZzz, form.get(), "DTM*ZZZ*****D8*\r"},
        {WriteQcTiaInr, form.get(), "TIA*INR**1\r"},
        {WriteQcTiaSfd, form.get(), "TIA*SFD**2\r"},
        {WriteQcTiaSfd, bare.get(), ""},
        {WriteQcN1Tp, form.get(), "N1*TP**34*046454286\r"},
        {WriteQcIn205, form.get(), "IN2*05*MARIE\r"},
        {WriteQcIn202, form.get(), "IN2*02*TREMBLAY\r"},
        {WriteQcN3, form.get(), "N3*1 RUE X\r"},
        {WriteQcN4, form.get(), "N4*QUEBEC*QC*G1R4P3\r"},
        {WriteQcTiaMrs, form.get(), "TIA*MRS**M\r"},
        {WriteQcTiaCor, form.get(), "TIA*COR**Y\r"},
        {WriteQcTiaPde, form.get(), ""},
        {WriteQcTiaSex, form.get(), "TIA*SEX**F\r"},
    };
    for (const Case& c : cases) {
        uint16_t counter = 1;
        const std::string bytes = Run([&](KFile& f) { return c.write(f, &counter, c.form); });
        EXPECT_EQ(bytes, c.expected);
        // A writer adds at most one segment, so the count goes from 1 to 2, or stays at 1 when
        // nothing was written.
        EXPECT_EQ(counter, bytes.empty() ? 1 : 2) << c.expected;
    }
    EXPECT_TRUE(reporter_.entries().empty());
}

TEST_F(efile_X12Quebec813, InterchangeWithThePaddedReceiverParses) {
    auto form = MakeForm(217, 430, Copy{{421, "Q123400000001"}, {274, int32_t{46454286}}});
    // The order is that of the envelope, and each && stops the chain at the first writer that
    // fails. A failure then shows as fewer than nine segments.
    const std::string bytes = Run([&](KFile& f) {
        // The count starts at 0 and is shared from ST to SE. ST, BTI, TFS, N1 and SE make five,
        // which is the number expected in SE*5*0001; ISA, GS, GE and IEA take no counter.
        uint16_t counter = 0;
        return WriteQcIsa(f) && WriteQcGs(f, form.get()) && WriteQcSt(f, &counter, 1) &&
               WriteQcBti(f, &counter, form.get()) && WriteQcTfs(f, &counter, form.get()) &&
               WriteQcN1Tp(f, &counter, form.get()) && WriteQcSe(f, &counter, 1) &&
               WriteQcGe(f, 1) && WriteQcIea(f, 1);
    });
    const std::vector<std::string> segs = x12test::Split(bytes);
    ASSERT_EQ(segs.size(), 9u);
    // The receiver id of the Quebec destination, padded to 15 like the sender's.
    EXPECT_EQ(segs[0].size(), 105u);
    // Offset 32 is the sender's qualifier. The 37 characters are two qualifiers with their stars
    // and two ids of fifteen characters: 3 + 15 + 1 + 3 + 15.
    EXPECT_EQ(segs[0].substr(32, 37), "ZZ*QCPREP         *ZZ*MRQ            ");
    EXPECT_EQ(segs[1].substr(0, 20), "GS*TF*Q1234*PROVMRQ*");
    EXPECT_EQ(segs[6], "SE*5*0001");
    if (!x12test::OracleReady())
        GTEST_SKIP() << "node-x12 is not installed";
    EXPECT_EQ(OracleComplaint(bytes), "");
}

// The refused texts hold a component separator, a segment terminator and an element separator,
// each of which would break up the segment. The refused numbers are a negative one and one of ten
// digits, where the field has nine. The last case has no forbidden character but is too long for a
// segment, so it gets a message of its own.
TEST_F(efile_X12Quebec813, RefusedValuesWriteNothing) {
    struct Case {
        int (*write)(KFile&, uint16_t*, const KForm*);
        Copy values;
        uint16_t message;
    } cases[] = {
        {WriteQcIn202, {{276, "A:B"}}, MSG_X12_VALUE_REFUSED},
        {WriteQcN3, {{277, "1 RUE"}, {278, "APT\r2"}}, MSG_X12_VALUE_REFUSED},
        {WriteQcDtm222, {{271, "2003*03"}}, MSG_X12_VALUE_REFUSED},
        {WriteQcN1Tp, {{274, int32_t{-5}}}, MSG_X12_VALUE_REFUSED},
        {WriteQcN1Tp, {{274, int32_t{1234567890}}}, MSG_X12_VALUE_REFUSED},
        {WriteQcTiaMrs, {{284, std::string(300, 'M')}}, MSG_X12_SEGMENT_TOO_LONG},
    };
    for (const Case& c : cases) {
        // Clearing at the start of each pass, not at its end, leaves the last case's message in
        // place for the check after the loop.
        reporter_.Clear();
        auto form = MakeForm(217, 430, c.values);
        uint16_t counter = 3;
        int ok = 1;
        EXPECT_EQ(Run([&](KFile& f) { return c.write(f, &counter, form.get()); }, &ok), "");
        EXPECT_EQ(ok, 0);
        // A refused segment must not be counted, or the total in SE would no longer match what was
        // written.
        EXPECT_EQ(counter, 3);
        EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{c.message});
    }
    // Outside a build the message names the stream.
    EXPECT_EQ(reporter_.entries()[0].args, (KFormatArgs{Path("seg.edi"), std::string("TIA")}));
    // Transmission_Type 131: message 30000 and nothing written.
    WriteEfileIni({"[EFile]", "Quebec_Dest=20", "Transmission_Type=131"});
    reporter_.Clear();
    // Quebec_Dest is still valid in these settings, so the refusal can only come from the
    // transmission type.
    EXPECT_EQ(Run([](KFile& f) { return WriteQcIsa(f); }), "");
    EXPECT_EQ(reporter_.MessageIds(), std::vector<uint16_t>{MSG_SETTING_MISSING});
}

}  // namespace
