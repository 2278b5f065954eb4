// Letter case as the programs use it: only the ASCII letters A-Z and a-z have a case; every other
// byte (digits, punctuation, the accented letters of either code page) is its own upper and lower
// case. File names, INI sections and keys, table values, form and window-class names are folded
// and compared this way, so that a name written by another program under another case is found,
// and no byte of a stored text changes other than an ASCII letter.
//
// EqualNoCase: the same length and the same bytes but for the case of ASCII letters.
// LessNoCase:  an order without case (the bytes compared lower-cased, unsigned); two texts that
//              differ only in case are ordered by their bytes, so the order is total.
// UpperCopy, LowerCopy: the text with its ASCII letters in that case.
#pragma once

#include <string>
#include <string_view>

namespace charset {

constexpr char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b);
bool LessNoCase(std::string_view a, std::string_view b);
std::string UpperCopy(std::string_view text);
std::string LowerCopy(std::string_view text);

}  // namespace charset
