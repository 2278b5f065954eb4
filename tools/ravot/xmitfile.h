// XMIT.INI as the stand-in communication program reads it: sections in order, each with its
// lines "key=value" in order (CR LF or LF line ends; blank lines and lines without '=' are
// passed over; section names are matched without regard to case).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravot {

struct XmitSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> lines;
};

class XmitFile {
public:
    void Parse(std::string_view text);

    // The section of that name, or null.
    const XmitSection* Find(std::string_view name) const;
    // The value of key in section, or empty.
    std::string Value(std::string_view section, std::string_view key) const;
    // The values of the numbered lines ("1=...", "2=...") of a section, in order.
    std::vector<std::string> Files(std::string_view section) const;

private:
    std::vector<XmitSection> sections_;
};

}  // namespace ravot
