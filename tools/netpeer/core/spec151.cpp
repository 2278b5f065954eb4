#include "tools/netpeer/core/spec151.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace netpeer {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

template <class T, class V>
bool Take(T& field, const V& value) {
    field = value;
    return true;
}

// Applies one key=value word to the statement's record; false when it is not understood.
bool Apply(const std::string& statement, const std::string& key, const std::string& value,
           File151& file) {
    if (statement == "interchange") {
        Interchange151& isa = file.interchanges.back();
        if (key == "control")
            return ParseNumber(value, isa.control);
        if (key == "sender")
            return Take(isa.senderId, value);
        if (key == "receiver")
            return Take(isa.receiverId, value);
        if (key == "usage" && (value == "P" || value == "T"))
            return Take(isa.usage, value[0]);
        if (key == "date" && value.size() == 6)
            return Take(isa.date, value);
        if (key == "time" && value.size() == 4)
            return Take(isa.time, value);
        return false;
    }
    if (statement == "group") {
        Group151& gs = file.interchanges.back().groups.back();
        if (key == "control")
            return ParseNumber(value, gs.control);
        if (key == "sender")
            return Take(gs.senderApp, value);
        if (key == "receiver")
            return Take(gs.receiverApp, value);
        if (key == "ackgroup")
            return ParseNumber(value, gs.ackGroup);
        if (key == "ackisa")
            return ParseNumber(value, gs.ackInterchange);
        if (key == "id")
            return Take(gs.functionalId, value);
        return false;
    }
    Set151& st = file.interchanges.back().groups.back().sets.back();
    if (key == "control")
        return ParseNumber(value, st.control);
    if (key == "return")
        return ParseNumber(value, st.returnNumber);
    if (key == "status" && (value == "accepted" || value == "rejected"))
        return Take(st.accepted, value == "accepted");
    return false;
}

// Opens the record a statement describes; false when it has nothing to belong to.
bool Open(const std::string& statement, File151& file) {
    if (statement == "interchange") {
        file.interchanges.emplace_back();
        return true;
    }
    if (file.interchanges.empty())
        return false;
    auto& groups = file.interchanges.back().groups;
    if (statement == "group") {
        groups.emplace_back();
        return true;
    }
    if (groups.empty())
        return false;
    groups.back().sets.emplace_back();
    return true;
}

}  // namespace

bool ParseSpec151(const std::string& text, File151& file, std::string& error) {
    file = File151{};
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::string& statement = words[0];
        if (words.size() == 1 && (statement == "eof" || statement == "crlf")) {
            if (statement == "eof")
                file.endOfFileMark = true;
            else
                file.segmentEnd = "\r\n";
            continue;
        }
        if (statement != "interchange" && statement != "group" && statement != "set") {
            error = where + "unknown statement '" + statement + "'";
            return false;
        }
        if (!Open(statement, file)) {
            error = where + "a " + statement + " needs an enclosing " +
                    (statement == "group" ? "interchange" : "group");
            return false;
        }
        for (size_t i = 1; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos ||
                !Apply(statement, words[i].substr(0, eq), words[i].substr(eq + 1), file)) {
                error = where + "cannot take '" + words[i] + "'";
                return false;
            }
        }
    }
    return true;
}

}  // namespace netpeer
