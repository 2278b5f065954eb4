#include "tools/netpeer/core/interchange151.h"

#include <algorithm>

#include "efile/core/fieldfmt.h"
#include "efile/x12/x12segment.h"

namespace netpeer {

namespace {

constexpr size_t kIdWidth = 15;
constexpr size_t kInterchangeControlWidth = 9;
constexpr size_t kSetControlMinWidth = 4;

// Collects the segments of one file; the first refused segment names the failure.
class Writer {
public:
    explicit Writer(const std::string& end) : end_(end) {}

    void Put(const X12Segment& segment, const char* what) {
        if (!segment.ok()) {
            if (error_.empty())
                error_ = std::string("cannot write the ") + what + " segment";
            return;
        }
        std::string bytes = segment.Finish();
        bytes.pop_back();  // the segment's own CR: the file's segment end follows
        out_ += bytes + end_;
        ++count_;
    }
    size_t count() const { return count_; }
    void ResetCount() { count_ = 0; }
    std::string& out() { return out_; }
    const std::string& error() const { return error_; }

private:
    const std::string& end_;
    std::string out_;
    std::string error_;
    size_t count_ = 0;
};

// A set control number in at least four digits.
std::string SetControl(uint32_t value) {
    const std::string digits = field::Whole(value);
    return field::Number(value, std::max(digits.size(), kSetControlMinWidth));
}

void PutSet(Writer& w, const Group151& group, const Set151& set) {
    w.ResetCount();
    w.Put(X12Segment("ST").Add("151").Add(SetControl(set.control)), "ST");
    w.Put(X12Segment("BTA").Add(set.accepted ? "AT" : "RD"), "BTA");
    w.Put(X12Segment("REF").Add("43").Whole(set.returnNumber), "REF 43");
    w.Put(X12Segment("REF").Add("X7").Whole(group.ackGroup), "REF X7");
    w.Put(X12Segment("REF").Add("FI").Whole(group.ackInterchange), "REF FI");
    w.Put(X12Segment("SE").Whole(static_cast<int64_t>(w.count() + 1)).Add(SetControl(set.control)),
          "SE");
}

void PutInterchange(Writer& w, const Interchange151& isa) {
    X12Segment head("ISA");
    head.Add("00").Field("", 10).Add("00").Field("", 10);
    head.Add("ZZ").Field(isa.senderId, kIdWidth).Add("ZZ").Field(isa.receiverId, kIdWidth);
    head.Add(isa.date).Add(isa.time).Add("U").Add("00300");
    head.Number(isa.control, kInterchangeControlWidth).Add("0").Add(std::string(1, isa.usage));
    head.SubElementSeparator();
    w.Put(head, "ISA");
    for (const Group151& gs : isa.groups) {
        X12Segment group("GS");
        group.Add(gs.functionalId).Add(gs.senderApp).Add(gs.receiverApp).Add(isa.date);
        group.Add(isa.time).Whole(gs.control).Add("X").Add("003041");
        w.Put(group, "GS");
        for (const Set151& set : gs.sets)
            PutSet(w, gs, set);
        w.Put(X12Segment("GE").Whole(static_cast<int64_t>(gs.sets.size())).Whole(gs.control), "GE");
    }
    X12Segment end("IEA");
    end.Whole(static_cast<int64_t>(isa.groups.size()))
        .Number(isa.control, kInterchangeControlWidth);
    w.Put(end, "IEA");
}

}  // namespace

bool Make151(const File151& file, std::string& out, std::string& error) {
    Writer w(file.segmentEnd);
    for (const Interchange151& isa : file.interchanges)
        PutInterchange(w, isa);
    if (!w.error().empty()) {
        error = w.error();
        return false;
    }
    if (file.endOfFileMark)
        w.out() += '\x1a';
    out = std::move(w.out());
    return true;
}

}  // namespace netpeer
