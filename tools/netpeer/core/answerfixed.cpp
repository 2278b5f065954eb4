// Answers to a fixed-record batch: .TSR and .ACK, or .EER (answer.h).

#include <algorithm>
#include <string>
#include <vector>

#include "efile/core/fieldfmt.h"
#include "tools/netpeer/core/answer.h"
#include "tools/netpeer/core/answerparts.h"

namespace netpeer {
namespace {

struct FixedReturn {
    std::string id;  // 13 characters
    int32_t nost = 0;
};

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string line(bytes.substr(start, end - start));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

bool Digits(std::string_view s, int32_t* value) {
    if (s.empty())
        return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = static_cast<int32_t>(v);
    return v <= INT32_MAX;
}

std::string Pad(std::string s, size_t width) {
    return field::Text(s, width);
}

}  // namespace

bool AnswerFixedBatch(std::string_view stem, std::string_view bytes, const AnswerOptions& options,
                      std::vector<Answer>& out, std::string& error) {
    const std::vector<std::string> lines = Lines(bytes);
    if (lines.empty() || lines[0].size() < 38 || lines[0].compare(0, 6, "010001") != 0) {
        error = "no record 01";
        return false;
    }
    const std::string& header = lines[0];
    const std::string group = header.substr(28, 10);
    std::vector<FixedReturn> returns;
    for (const std::string& l : lines) {
        if (l.size() < 19 || (l.compare(4, 2, "02") != 0 && l.compare(4, 2, "04") != 0))
            continue;
        FixedReturn r;
        r.id = l.substr(6, 13);
        Digits(std::string_view(r.id).substr(5, 8), &r.nost);
        returns.push_back(r);
    }
    const std::string name(stem);
    if (options.encryptionError) {
        out.push_back({name + "-eer.txt", Pad("A1", 22) + group + Pad("", 22) + "07\r\n"});
        return true;
    }
    out.push_back({name + "-tsr.txt", Pad("01TSR", 22) + group + Pad("", 30) + "000000\r\n"});
    int accepted = 0, rejected = 0;
    std::string records;
    for (const FixedReturn& r : returns) {
        const bool refused = std::find(options.rejected.begin(), options.rejected.end(), r.nost) !=
                             options.rejected.end();
        const std::string who = Pad("RETURN " + std::to_string(r.nost), 60);
        if (refused) {
            ++rejected;
            records +=
                "013606" + r.id + who + Pad("", 9) + "000101000102" + std::string(36, '0') + "\r\n";
        } else {
            ++accepted;
            records += "008805" + r.id + who + Pad("", 9) + "\r\n";
        }
    }
    const std::string head = "013701" + std::string("00") + Pad(header.substr(8, 5), 5) +
                             Pad(header.substr(13, 5), 5) + std::string(10, '0') + group +
                             Pad(options.date, 8) + Pad(options.time, 6) + Pad("ACK" + name, 8) +
                             Pad("", 7) + field::Number(accepted, 4) + field::Number(rejected, 4);
    out.push_back({name + "-ack.txt", Pad(head, 137) + "\r\n" + records + "001899" +
                                          field::Number(accepted, 4) + field::Number(rejected, 4) +
                                          field::Number(accepted + rejected, 4) + "\r\n"});
    return true;
}

}  // namespace netpeer
