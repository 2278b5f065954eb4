// The checked message formatter.
//
// Message texts are printf-style formats that come from the resource files, that is, from
// outside the program. They are therefore never handed to the C library's printf family
// together with a variable argument list. Instead the caller passes its arguments as a typed
// list, and KFormat walks the format itself:
//   - a conversion takes the next argument of the list; when the list is used up, the
//     conversion is copied to the output as written ("%s"), so a message with too few
//     arguments shows where they are missing and reads nothing it was not given;
//   - an argument is converted by the conversion's kind, never reinterpreted: a number given
//     to %s prints as its decimal text, a text given to %d prints as the text, a real given to
//     %d prints its whole part, an integer given to %f prints as a real;
//   - flags "-+ #0", a width and a precision (digits or '*', taken from the list as an
//     integer) are honoured; widths and precisions above 400 are cut to 400; length
//     modifiers h, hh, l, ll, L, j, z, t are accepted: h and hh narrow an integer to 16 or
//     8 bits, the others change nothing (every integer argument is carried at 64 bits);
//   - %n writes nothing and prints nothing; %% prints '%'; an unknown conversion is copied
//     as written;
//   - the output is cut to the buffer: KFormat never writes past `size` bytes and always
//     terminates the text when `size` is at least 1.
// Texts are bytes (the Windows character set inside the program); nothing is converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class KString;

class KFormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
        KFormatArg(T v) {  // NOLINT(google-explicit-constructor): lists are written as {a, b, c}
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
        }
    }
    KFormatArg(bool v) : kind_(Kind::Signed), i_(v ? 1 : 0) {}
    KFormatArg(double v) : kind_(Kind::Real), d_(v) {}
    KFormatArg(const char* s) : kind_(Kind::Text), s_(s ? s : "(null)") {}
    KFormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {}
    KFormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {}
    KFormatArg(const KString& s);

    Kind kind() const { return kind_; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsReal() const;
    // The text of a Text argument; the decimal text of a number.
    std::string AsText() const;
    const std::string& text() const { return s_; }

    bool operator==(const KFormatArg& o) const;

private:
    Kind kind_;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::string s_;
};

using KFormatArgs = std::vector<KFormatArg>;

// Formats into buf (at most size - 1 characters and the NUL). Returns the number of
// characters stored. With size 0 nothing is written and 0 returned.
size_t KFormat(char* buf, size_t size, const char* format, const KFormatArgs& args);

// The whole formatted text, however long.
std::string KFormatString(const char* format, const KFormatArgs& args);
