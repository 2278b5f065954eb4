// printf formatting of the program's own literal formats into a string of any length.
// (Formats that come from resource files go through KFormat in kformat.h instead.)
#pragma once

#include <cstdarg>
#include <string>

std::string KVFormat(const char* format, va_list ap) __attribute__((format(printf, 1, 0)));
