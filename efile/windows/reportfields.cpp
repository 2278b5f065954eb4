/*
 * Formats dates, numbers and times for the report lines and places text in their fixed columns.
 */
#include "efile/windows/reportfields.h"

#include <cstdio>

std::string ShownDate(std::string_view date) {
    if (date.size() != 8)
        return std::string(date);
    std::string out;
    out.append(date.substr(0, 4))
        .append("/")
        .append(date.substr(4, 2))
        .append("/")
        .append(date.substr(6, 2));
    return out;
}

std::string ZeroPadded(int32_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", width, static_cast<long>(value));
    return text;
}

std::string ClockText(int32_t seconds) {
    char clock[40];
    // Hours are not wrapped at 24: 3661 gives "01:01:01" and 90000 gives "25:00:00".
    std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", static_cast<long>(seconds / 3600),
                  static_cast<long>(seconds / 60 % 60), static_cast<long>(seconds % 60));
    return clock;
}

void PlaceText(std::string& line, size_t column, std::string_view text) {
    // The line is lengthened first because replace throws when it starts past the end. Text beyond
    // the replaced columns stays.
    if (line.size() < column + text.size())
        line.resize(column + text.size(), ' ');
    line.replace(column, text.size(), text);
}
