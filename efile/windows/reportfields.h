// The pieces of the list and report lines: fixed columns, numbers, the shown date and time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A stored "YYYYMMDD" as "YYYY/MM/DD"; a text of another length as it stands.
std::string ShownDate(std::string_view date);

// A number as printf's "%0<width>ld" writes it: zero-padded to width, longer when it needs to be.
std::string ZeroPadded(int32_t value, int width);

// Seconds since midnight as "HH:MM:SS" (hours, minutes and seconds of the value).
std::string ClockText(int32_t seconds);

// Writes `text` over `line` from `column` on, blank-filling the line first where it is shorter.
void PlaceText(std::string& line, size_t column, std::string_view text);
