// Trimming the blanks that pad fixed-width texts: table fields, record fields, form values,
// report columns. Only the space ' ' is a blank here; tabs, NULs and every other byte stay, as
// the stored formats pad with spaces alone.
//
// TrimRight: the text without its trailing blanks. TrimLeft: without its leading blanks. Both
// answer a view into the text given.
#pragma once

#include <string_view>

constexpr std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

constexpr std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}
