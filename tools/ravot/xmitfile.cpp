#include "tools/ravot/xmitfile.h"

#include "platform/charset/asciicase.h"

namespace ravot {
namespace {

bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

void XmitFile::Parse(std::string_view text) {
    sections_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || sections_.empty())
            continue;
        sections_.back().lines.emplace_back(std::string(line.substr(0, eq)),
                                            std::string(line.substr(eq + 1)));
    }
}

const XmitSection* XmitFile::Find(std::string_view name) const {
    for (const XmitSection& s : sections_) {
        if (charset::EqualNoCase(s.name, name))
            return &s;
    }
    return nullptr;
}

std::string XmitFile::Value(std::string_view section, std::string_view key) const {
    const XmitSection* s = Find(section);
    if (s == nullptr)
        return {};
    for (const auto& [k, v] : s->lines) {
        if (charset::EqualNoCase(k, key))
            return v;
    }
    return {};
}

std::vector<std::string> XmitFile::Files(std::string_view section) const {
    std::vector<std::string> out;
    if (const XmitSection* s = Find(section)) {
        for (const auto& [k, v] : s->lines) {
            if (AllDigits(k))
                out.push_back(v);
        }
    }
    return out;
}

}  // namespace ravot
