/*
 * Checks that an X12 file's segments are properly nested and can be stamped, then walks them with
 * a caller's step that fills in dates and control numbers. RunX12Stamp reads the file, has the
 * envelope checked, takes a transmission number and books a row before the first step runs. The
 * steps change only the bytes in memory, sharing one X12StampState, and the file is written once
 * after they all succeed. StampIsa, StampGs and StampControl are the building blocks for such
 * steps.
 */
#include "efile/transmission/stampx12.h"

#include "efile/core/counters.h"
#include "efile/tables/dbftable.h"
#include "efile/transmission/booking.h"
#include "efile/transmission/stamp.h"
#include "efile/transmission/stampfile.h"
#include "efile/transmission/transmitmsg.h"
#include "efile/x12/x12reader.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

constexpr size_t kDateWidth = 6;
constexpr size_t kTimeWidth = 4;
constexpr size_t kControlWidth = 9;

// Follows the nesting with two flags: ISA, GS, ST, SE, GE, IEA passes, while a GE without an open
// GS or a second ISA before IEA is refused. Each placeholder is tested here because the stamping
// functions do not test again.
bool CheckSegments(std::string_view bytes, bool answer, X12Envelope& env) {
    bool inIsa = false, inGs = false;
    for (const X12Span& seg : env.segments) {
        const std::string_view text = SegmentText(bytes, seg);
        if (IsEmptySegment(text))
            continue;
        const std::string_view id = SegmentId(text);
        int32_t number = 0;
        if (id == "ISA") {
            if (inIsa || !CanStampElement(text, 9, kDateWidth) ||
                !CanStampElement(text, 10, kTimeWidth) || !CanStampElement(text, 13, kControlWidth))
                return false;
            inIsa = true;
            ++env.interchanges;
        } else if (id == "GS") {
            if (!inIsa || inGs || !CanStampElement(text, 6, kControlWidth))
                return false;
            inGs = true;
            ++env.groups;
        } else if (id == "GE") {
            if (!inGs || !CanStampElement(text, 2, kControlWidth))
                return false;
            inGs = false;
        } else if (id == "IEA") {
            if (!inIsa || inGs || !CanStampElement(text, 2, kControlWidth))
                return false;
            inIsa = false;
        } else if (answer && (id == "ST" || id == "AK1")) {
            if (!inGs || !ElementNumber(text, 2, &number))
                return false;
        } else if (!inGs) {
            return false;  // a set's segment outside any group
        }
    }
    // An open group needs no test of its own: IEA is refused while inGs is set, so an unclosed GS
    // also leaves inIsa set.
    return !inIsa;
}

// The last number taken for `count` values from the counter must have nine digits.
bool Fits(int keyId, int count, const char* path) {
    if (count == 0)
        return true;
    // With the counter at 999999998, two interchanges end at 999999999 and fit; three would end at
    // 1000000000 and are refused. The sum is made in 64 bits so that it cannot wrap.
    const uint64_t last = static_cast<uint64_t>(ReadEFileCounter(keyId)) + count - 1;
    if (last <= MAX_X12_CONTROL_NUMBER)
        return true;
    KReportError(MSG_NUMBER_TOO_LARGE, {last, path});
    return false;
}

}  // namespace

bool IsEmptySegment(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\x1a')
            return false;
    }
    return true;
}

int CheckX12Envelope(const char* path, const std::string& bytes, bool answer, X12Envelope& env) {
    env = X12Envelope();
    env.segments = SplitSegments(bytes);
    // A file of blank segments alone passes CheckSegments, so the count of interchanges is what
    // refuses it.
    if (env.segments.empty() || !CheckSegments(bytes, answer, env) || env.interchanges == 0) {
        KReportError(MSG_NOT_A_BATCH_LAYOUT, {path});
        return 0;
    }
    return Fits(INI_KEY_ISA_NUMBER, env.interchanges, path) &&
           Fits(INI_KEY_GS_NUMBER, env.groups, path);
}

int RunX12Stamp(const char* path, bool answer, SendTables& tables, const X12SegmentStep& step,
                const std::function<int()>& beforeWrite) {
    KFile file;
    std::string bytes;
    X12Envelope env;
    X12StampState state;
    int32_t record = 0;
    if (!ReadFileForUpdate(path, file, bytes) || !CheckX12Envelope(path, bytes, answer, env) ||
        !TakeCounter(INI_KEY_TRANSMISSION_NUMBER, &state.transmission) ||
        !AppendTransmitRow(tables.transmit, state.transmission, path, &record))
        return 0;
    // Read once, so that several interchanges in one file can carry the same date and time.
    state.now = KClockNow();
    bool ok = true;
    for (const X12Span& seg : env.segments) {
        const std::string_view text = SegmentText(bytes, seg);
        // The spans were measured before any stamping, so a step must keep the length of bytes
        // unchanged or the later spans would point at the wrong text.
        if (!step(SegmentId(text), text, seg, bytes, state)) {
            ok = false;
            break;
        }
    }
    // beforeWrite runs after the last step and can still stop the write, which leaves the file's
    // content as it was read.
    if (!ok || (beforeWrite && !beforeWrite()) || !WriteFileInPlace(path, file, bytes)) {
        MarkNotSent(tables.transmit, record);
        return 0;
    }
    return 1;
}

int StampIsa(std::string& bytes, const X12Span& seg, const KClockTime& now, uint32_t* isa) {
    if (!TakeCounter(INI_KEY_ISA_NUMBER, isa))
        return 0;
    StampElement(bytes, seg, 9, X12Date(now));
    StampElement(bytes, seg, 10, X12Time(now));
    StampElement(bytes, seg, 13, X12Number(*isa));
    return 1;
}

int StampGs(std::string& bytes, const X12Span& seg, uint32_t* gs) {
    if (!TakeCounter(INI_KEY_GS_NUMBER, gs))
        return 0;
    StampElement(bytes, seg, 6, X12Number(*gs));
    return 1;
}

void StampControl(std::string& bytes, const X12Span& seg, uint32_t number) {
    StampElement(bytes, seg, 2, X12Number(number));
}
