// Line-oriented text sources of the resource tools: lines of tokens.
//
// "#" begins a comment to the end of the line (outside a string). Tokens are separated by
// blanks or tabs; a token in double quotes may hold blanks and these escapes: \\ \" \n \r \t
// \0 and \xHH. Bytes outside printable ASCII must be written as escapes, so that no text of
// another code page slips into a stored file by accident.
//
// Shared by reslib (library sources) and the return model's compiler; header-only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace textsource {

struct Token {
    std::string text;
    bool quoted = false;
};

struct Line {
    int number = 0;
    std::vector<Token> tokens;
};

inline int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits one line; false with a message on a bad string.
inline bool SplitLine(std::string_view text, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token token;
            token.quoted = true;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    error = "string not closed";
                    return false;
                }
                const char s = text[i++];
                if (s == '"')
                    break;
                if (static_cast<unsigned char>(s) < 0x20 || static_cast<unsigned char>(s) > 0x7E) {
                    error = "a byte outside printable ASCII in a string: write it as \\xHH";
                    return false;
                }
                if (s != '\\') {
                    token.text += s;
                    continue;
                }
                if (i >= text.size()) {
                    error = "escape at the end of the line";
                    return false;
                }
                const char e = text[i++];
                switch (e) {
                    case '\\':
                        token.text += '\\';
                        break;
                    case '"':
                        token.text += '"';
                        break;
                    case 'n':
                        token.text += '\n';
                        break;
                    case 'r':
                        token.text += '\r';
                        break;
                    case 't':
                        token.text += '\t';
                        break;
                    case '0':
                        token.text += '\0';
                        break;
                    case 'x': {
                        const int hi = i < text.size() ? HexDigit(text[i]) : -1;
                        const int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                        if (hi < 0 || lo < 0) {
                            error = "\\x needs two hex digits";
                            return false;
                        }
                        token.text += static_cast<char>(hi * 16 + lo);
                        i += 2;
                        break;
                    }
                    default:
                        error = std::string("unknown escape \\") + e;
                        return false;
                }
            }
            tokens.push_back(std::move(token));
        } else {
            Token token;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
                   text[i] != '#') {
                token.text += text[i++];
            }
            tokens.push_back(std::move(token));
        }
    }
    return true;
}

// Reads a source into its non-empty lines; false with "path:line: message" on an error.
inline bool ReadLines(const std::string& path, std::vector<Line>& lines, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        Line line;
        line.number = number;
        std::string message;
        if (!SplitLine(text, line.tokens, message)) {
            error = path + ":" + std::to_string(number) + ": " + message;
            return false;
        }
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
    }
    return true;
}

// A decimal or 0x hexadecimal integer, optionally negative.
inline bool ParseNumber(const std::string& token, int64_t& value) {
    if (token.empty())
        return false;
    size_t i = 0;
    bool negative = false;
    if (token[0] == '-') {
        negative = true;
        i = 1;
    }
    int base = 10;
    if (token.size() > i + 2 && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= token.size())
        return false;
    int64_t v = 0;
    for (; i < token.size(); ++i) {
        const int d = HexDigit(token[i]);
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
        if (v > (int64_t{1} << 40))
            return false;
    }
    value = negative ? -v : v;
    return true;
}

// A string token that reads back as `bytes`.
inline std::string Quote(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u >= 0x20 && u <= 0x7E) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out + "\"";
}

}  // namespace textsource
