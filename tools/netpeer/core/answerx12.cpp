// Answers to an X12 813 batch: a 997 and a 151 (answer.h).

#include <algorithm>
#include <string>
#include <vector>

#include "efile/x12/x12reader.h"
#include "efile/x12/x12segment.h"
#include "efile/x12/x12span.h"
#include "kernel/ktrim.h"
#include "tools/netpeer/core/answer.h"
#include "tools/netpeer/core/answerparts.h"
#include "tools/netpeer/core/interchange151.h"

namespace netpeer {
namespace {

// The far side's control numbers: nine digits of their own, apart from the sender's.
constexpr uint32_t kAnswer997Base = 900000000;
constexpr uint32_t kAnswer151Base = 800000000;
constexpr uint32_t kBaseModulus = 100000000;

struct SentGroup {
    std::string app;  // GS02
    int32_t control = 0;
    std::vector<int32_t> sets;  // ST02
};

struct SentInterchange {
    std::string sender;  // ISA06, as sent
    int32_t control = 0;
    char usage = 'T';
    std::vector<SentGroup> groups;
};

std::string Element(std::string_view segment, int n) {
    std::string_view e;
    return SegmentElement(segment, n, e) ? std::string(e) : std::string();
}

bool Read(std::string_view bytes, std::vector<SentInterchange>& out, std::string& error) {
    for (const X12Span& span : SplitSegments(bytes)) {
        const std::string_view seg = SegmentText(bytes, span);
        const std::string_view id = SegmentId(seg);
        int32_t n = 0;
        if (id == "ISA") {
            SentInterchange i;
            i.sender = Element(seg, 6);
            const std::string usage = Element(seg, 15);
            i.usage = usage.empty() ? 'T' : usage[0];
            if (!ElementNumber(seg, 13, &i.control)) {
                error = "ISA13 is not stamped";
                return false;
            }
            out.push_back(i);
        } else if (id == "GS" && !out.empty()) {
            SentGroup g;
            g.app = Element(seg, 2);
            if (!ElementNumber(seg, 6, &g.control)) {
                error = "GS06 is not stamped";
                return false;
            }
            out.back().groups.push_back(g);
        } else if (id == "ST" && !out.empty() && !out.back().groups.empty()) {
            if (!ElementNumber(seg, 2, &n)) {
                error = "ST02 is not a number";
                return false;
            }
            out.back().groups.back().sets.push_back(n);
        }
    }
    if (out.empty())
        error = "no interchange";
    return !out.empty();
}

uint32_t Own(uint32_t base, int32_t control) {
    return base + static_cast<uint32_t>(control) % kBaseModulus;
}

bool Make997(const std::vector<SentInterchange>& sent, const AnswerOptions& o, std::string& out) {
    const std::string date = o.date.substr(2, 6), time = o.time.substr(0, 4);
    bool ok = true;
    auto put = [&](const X12Segment& s) {
        ok = ok && s.ok();
        out += s.Finish();
    };
    for (const SentInterchange& i : sent) {
        const uint32_t control = Own(kAnswer997Base, i.control);
        put(X12Segment("ISA")
                .Add("00")
                .Field("", 10)
                .Add("00")
                .Field("", 10)
                .Add("ZZ")
                .Field("REVCAN", 15)
                .Add("ZZ")
                .Field(i.sender, 15)
                .Add(date)
                .Add(time)
                .Add("U")
                .Add("00300")
                .Number(control, 9)
                .Add("0")
                .Add(std::string(1, i.usage))
                .SubElementSeparator());
        for (const SentGroup& g : i.groups) {
            put(X12Segment("GS")
                    .Add("FA")
                    .Add("REVCAN")
                    .Add(g.app)
                    .Add(date)
                    .Add(time)
                    .Whole(Own(kAnswer997Base, g.control))
                    .Add("X")
                    .Add("003041"));
            put(X12Segment("ST").Add("997").Add("0001"));
            put(X12Segment("AK1").Add("TF").Number(g.control, 9));
            for (int32_t st : g.sets) {
                put(X12Segment("AK2").Add("813").Number(st, 9));
                put(X12Segment("AK5").Add("A"));
            }
            const int64_t n = static_cast<int64_t>(g.sets.size());
            put(X12Segment("AK9").Add("A").Number(n, 6).Number(n, 6).Number(n, 6));
            put(X12Segment("SE").Whole(4 + 2 * n).Add("0001"));
            put(X12Segment("GE").Whole(1).Whole(Own(kAnswer997Base, g.control)));
        }
        put(X12Segment("IEA").Whole(static_cast<int64_t>(i.groups.size())).Number(control, 9));
    }
    return ok;
}

File151 Make151File(const std::vector<SentInterchange>& sent, const AnswerOptions& o) {
    File151 file;
    for (const SentInterchange& i : sent) {
        Interchange151 x;
        x.senderId = "REVCAN";
        x.receiverId = std::string(TrimRight(i.sender));
        x.control = Own(kAnswer151Base, i.control);
        x.usage = i.usage;
        x.date = o.date.substr(2, 6);
        x.time = o.time.substr(0, 4);
        for (const SentGroup& g : i.groups) {
            Group151 y;
            y.senderApp = "REVCAN";
            y.receiverApp = g.app;
            y.control = Own(kAnswer151Base, g.control);
            y.ackGroup = static_cast<uint32_t>(g.control);
            y.ackInterchange = static_cast<uint32_t>(i.control);
            uint32_t n = 0;
            for (int32_t st : g.sets) {
                Set151 s;
                s.control = ++n;
                s.returnNumber = static_cast<uint32_t>(st);
                s.accepted =
                    std::find(o.rejected.begin(), o.rejected.end(), st) == o.rejected.end();
                y.sets.push_back(s);
            }
            x.groups.push_back(y);
        }
        file.interchanges.push_back(x);
    }
    return file;
}

}  // namespace

bool AnswerX12Batch(std::string_view stem, std::string_view bytes, const AnswerOptions& options,
                    std::vector<Answer>& out, std::string& error) {
    std::vector<SentInterchange> sent;
    if (!Read(bytes, sent, error))
        return false;
    std::string ack, answer151;
    if (!Make997(sent, options, ack)) {
        error = "the 997 cannot be written";
        return false;
    }
    if (!Make151(Make151File(sent, options), answer151, error))
        return false;
    const std::string name(stem);
    out.push_back({name + "-997.txt", ack});
    out.push_back({name + "-151.txt", answer151});
    return true;
}

}  // namespace netpeer
