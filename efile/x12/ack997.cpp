/*
 * Builds the segments of a 997 answer and writes them to a stream the caller has opened. Each
 * writer fills an X12Segment, whose ok() is tested before any byte goes out. ISA, GS, ST, GE and
 * IEA go straight to WriteSegment, while the segments after ST pass through CountAndWrite, which
 * raises the caller's counter first. ST has to open each set, because it is what restarts that
 * counter.
 */
#include "efile/x12/ack997.h"

#include <string>
#include <utility>

#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/x12/x12segment.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

constexpr size_t kInterchangeIdWidth = 15;
constexpr size_t kControlWidth = 9;  // group and set control numbers of AK1, AK2
constexpr size_t kCountWidth = 6;    // the counts of AK9
constexpr size_t kSetControlWidth = 4;

// Writes a finished segment in one piece and flushes it (see the header).
int WriteSegment(KFile& file, X12Segment&& segment) {
    if (!segment.ok()) {
        KReportError(MSG_ANSWER_REFUSED, {file.GetName()});
        return 0;
    }
    // Finish consumes the segment, so ok() has to be tested before this line.
    const std::string bytes = std::move(segment).Finish();
    file.Write(bytes.data(), static_cast<int>(bytes.size()));
    // The flush comes before the test of bad(), so that an error in buffered output is reported
    // for this segment and not for a later one.
    file.Flush();
    if (file.bad()) {
        KReportError(MSG_WRITE_ERROR, {file.GetName()});
        return 0;
    }
    return 1;
}

// Adds one to the caller's counter and writes the segment; a refused segment or a counter
// that would pass 65535 writes nothing and leaves the counter as it was.
int CountAndWrite(KFile& file, uint16_t* counter, X12Segment&& segment) {
    // The limit is tested before the increment, because 65535 plus one would wrap to 0. Once the
    // counter is raised, a failed write does not lower it again.
    if (!segment.ok() || *counter == UINT16_MAX) {
        KReportError(MSG_ANSWER_REFUSED, {file.GetName()});
        return 0;
    }
    ++*counter;
    return WriteSegment(file, std::move(segment));
}

}  // namespace

int Write997ISA(KFile& file, const char* ownId, const char* partnerId) {
    int16_t type = 0;
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_TRANSMISSION_TYPE, &type, EFILE_INI) ||
        (type != TRANSMISSION_PRODUCTION && type != TRANSMISSION_TEST)) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    X12Segment isa("ISA");
    // The fixed widths put ISA09 at offset 70: 4 for "ISA*", then 3 + 11 + 3 + 11 for the first
    // four elements and 3 + 16 + 3 + 16 for the ids, separators included. Changing a width here
    // moves every placeholder after it.
    isa.Add("00").Field("", 10).Add("00").Field("", 10);
    isa.Add("ZZ").Field(ownId, kInterchangeIdWidth).Add("ZZ").Field(partnerId, kInterchangeIdWidth);
    isa.Placeholder(6).Placeholder(4).Add("U").Add("00300").Placeholder(kControlWidth).Add("1");
    isa.Add(type == TRANSMISSION_PRODUCTION ? "P" : "T").SubElementSeparator();
    return WriteSegment(file, std::move(isa));
}

int Write997GS(KFile& file, const char* ownId, const char* partnerId) {
    const KClockTime now = KClockNow();
    X12Segment gs("GS");
    gs.Add("FA").Add(ownId).Add(partnerId);
    gs.Add(field::Number(now.year % 100, 2) + field::Number(now.month, 2) +
           field::Number(now.day, 2));
    // Seconds since midnight become HHMM with the seconds dropped: 49530 gives 13 hours and 2730
    // left over, so 45 minutes and "1345".
    gs.Add(field::Number(now.seconds / 3600, 2) + field::Number((now.seconds % 3600) / 60, 2));
    gs.Placeholder(kControlWidth).Add("X").Add("003041");
    return WriteSegment(file, std::move(gs));
}

int Write997ST(KFile& file, uint16_t* counter, int32_t setControl) {
    X12Segment st("ST");
    st.Add("997").Number(setControl, kSetControlWidth);
    // A refused set number leaves the counter of the caller unchanged.
    if (st.ok())
        *counter = 1;
    return WriteSegment(file, std::move(st));
}

int Write997AK1(KFile& file, uint16_t* counter, int32_t groupControl) {
    X12Segment ak1("AK1");
    ak1.Add("TF").Number(groupControl, kControlWidth);
    return CountAndWrite(file, counter, std::move(ak1));
}

int Write997AK2(KFile& file, uint16_t* counter, int32_t setControl) {
    X12Segment ak2("AK2");
    ak2.Add("151").Number(setControl, kControlWidth);
    return CountAndWrite(file, counter, std::move(ak2));
}

int Write997AK5(KFile& file, uint16_t* counter) {
    X12Segment ak5("AK5");
    ak5.Add("A");
    return CountAndWrite(file, counter, std::move(ak5));
}

int Write997AK9(KFile& file, uint16_t* counter, int32_t included, int32_t received,
                int32_t accepted) {
    X12Segment ak9("AK9");
    ak9.Add("A").Number(included, kCountWidth).Number(received, kCountWidth);
    ak9.Number(accepted, kCountWidth);
    return CountAndWrite(file, counter, std::move(ak9));
}

int Write997SE(KFile& file, uint16_t* counter, int32_t setControl) {
    X12Segment se("SE");
    // The count includes SE itself, which CountAndWrite adds only afterwards. ST, AK1, two AK2 and
    // AK5 pairs and AK9 make 7, so SE carries 8.
    se.Whole(*counter + 1).Number(setControl, kSetControlWidth);
    return CountAndWrite(file, counter, std::move(se));
}

int Write997GE(KFile& file, int32_t sets) {
    X12Segment ge("GE");
    // The number of sets is written without leading zeros, unlike the padded control numbers.
    ge.Whole(sets).Placeholder(kControlWidth);
    return WriteSegment(file, std::move(ge));
}

int Write997IEA(KFile& file, int32_t groups) {
    X12Segment iea("IEA");
    iea.Whole(groups).Placeholder(kControlWidth);
    return WriteSegment(file, std::move(iea));
}
