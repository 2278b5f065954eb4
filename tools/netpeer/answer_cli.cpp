// netpeer answer NETWORK: one round of the far side over a network folder (core/answer.h).
//
// Settings, from the environment:
//   NETPEER_REJECT   the returns (sequence numbers, separated by commas) to reject
//   NETPEER_EER      "1": fixed-record batches come back with an encryption error report only
//   NETPEER_EXTRAS   "1": a news message and the statistics files come with every round
// The answers are dated by the local clock.
#include "tools/netpeer/answer_cli.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tools/netpeer/core/answer.h"

namespace {

bool Flag(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && std::string(v) == "1";
}

std::vector<int32_t> Numbers(const char* text) {
    std::vector<int32_t> out;
    if (text == nullptr)
        return out;
    std::string s(text);
    size_t start = 0;
    while (start <= s.size()) {
        size_t end = s.find(',', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string item = s.substr(start, end - start);
        if (!item.empty())
            out.push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)));
        start = end + 1;
    }
    return out;
}

}  // namespace

int AnswerCommand(const char* network) {
    netpeer::AnswerOptions o;
    o.rejected = Numbers(std::getenv("NETPEER_REJECT"));
    o.encryptionError = Flag("NETPEER_EER");
    o.extras = Flag("NETPEER_EXTRAS");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(time, sizeof time, "%H%M%S", &local);
    o.date = date;
    o.time = time;
    std::string log;
    const bool ok = netpeer::AnswerOutbox(network, o, log);
    std::fputs(log.c_str(), stdout);
    return ok ? 0 : 1;
}
