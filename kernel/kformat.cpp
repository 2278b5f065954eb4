#include "kernel/kformat.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "kernel/kflagtype.h"

namespace {

constexpr int kMaxField = 400;

// Collects the output of one formatting run.
class Sink {
public:
    explicit Sink(std::string* out) : out_(out) {}
    void Put(char c) { *out_ += c; }
    void Put(std::string_view s) { out_->append(s); }

private:
    std::string* out_;
};

struct Spec {
    std::string flags;
    int width = -1;
    int precision = -1;
    int narrow = 0;  // 16 for h, 8 for hh
    char conv = 0;
};

int ClampField(int64_t v) {
    if (v < 0)
        return -1;
    return v > kMaxField ? kMaxField : static_cast<int>(v);
}

// Runs snprintf on a conversion that we built ourselves from checked pieces.
template <class T>
void PutNumber(Sink& sink, const Spec& fmtSpec, char conv, const char* length, T value) {
    std::string f = "%" + fmtSpec.flags;
    if (fmtSpec.width >= 0)
        f += std::to_string(fmtSpec.width);
    if (fmtSpec.precision >= 0)
        f += "." + std::to_string(fmtSpec.precision);
    f += length;
    f += conv;
    char buf[kMaxField * 2 + 400];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(buf, sizeof buf, f.c_str(), value);
#pragma GCC diagnostic pop
    if (n < 0)
        return;
    if (static_cast<size_t>(n) >= sizeof buf)
        n = sizeof buf - 1;
    sink.Put(std::string_view(buf, static_cast<size_t>(n)));
}

void PutText(Sink& sink, const Spec& fmtSpec, std::string_view text) {
    if (fmtSpec.precision >= 0 && text.size() > static_cast<size_t>(fmtSpec.precision)) {
        text = text.substr(0, static_cast<size_t>(fmtSpec.precision));
    }
    const size_t pad = fmtSpec.width > 0 && text.size() < static_cast<size_t>(fmtSpec.width)
                           ? static_cast<size_t>(fmtSpec.width) - text.size()
                           : 0;
    const bool left = fmtSpec.flags.find('-') != std::string::npos;
    if (!left)
        sink.Put(std::string(pad, ' '));
    sink.Put(text);
    if (left)
        sink.Put(std::string(pad, ' '));
}

int64_t NarrowSigned(int64_t v, int narrow) {
    if (narrow == 16)
        return static_cast<int16_t>(v);
    if (narrow == 8)
        return static_cast<signed char>(v);
    return v;
}

uint64_t NarrowUnsigned(uint64_t v, int narrow) {
    if (narrow == 16)
        return static_cast<uint16_t>(v);
    if (narrow == 8)
        return static_cast<unsigned char>(v);
    return v;
}

void Convert(Sink& sink, const Spec& fmtSpec, const KFormatArg& arg) {
    switch (fmtSpec.conv) {
        case 'd':
        case 'i':
            if (arg.kind() == KFormatArg::Kind::Text)
                return PutText(sink, fmtSpec, arg.text());
            return PutNumber(sink, fmtSpec, 'd', "ll",
                             static_cast<long long>(NarrowSigned(arg.AsSigned(), fmtSpec.narrow)));
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (arg.kind() == KFormatArg::Kind::Text)
                return PutText(sink, fmtSpec, arg.text());
            return PutNumber(
                sink, fmtSpec, fmtSpec.conv, "ll",
                static_cast<unsigned long long>(NarrowUnsigned(arg.AsUnsigned(), fmtSpec.narrow)));
        case 'p': {
            Spec s = fmtSpec;
            s.flags += '#';
            if (arg.kind() == KFormatArg::Kind::Text)
                return PutText(sink, fmtSpec, arg.text());
            return PutNumber(sink, s, 'x', "ll", static_cast<unsigned long long>(arg.AsUnsigned()));
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (arg.kind() == KFormatArg::Kind::Text)
                return PutText(sink, fmtSpec, arg.text());
            return PutNumber(sink, fmtSpec, fmtSpec.conv, "", arg.AsReal());
        case 'c': {
            char c = arg.kind() == KFormatArg::Kind::Text
                         ? (arg.text().empty() ? '\0' : arg.text()[0])
                         : static_cast<char>(arg.AsSigned());
            Spec s = fmtSpec;
            s.precision = -1;
            return PutText(sink, s, std::string_view(&c, c == '\0' ? 0 : 1));
        }
        case 's':
            return PutText(sink, fmtSpec, arg.AsText());
        default:
            return;
    }
}

bool IsConversion(char c) {
    switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
        case 'p':
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
        case 'c':
        case 's':
        case 'n':
            return true;
        default:
            return false;
    }
}

void FormatInto(std::string& out, const char* format, const KFormatArgs& args) {
    Sink sink(&out);
    size_t next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            sink.Put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            sink.Put('%');
            ++p;
            continue;
        }
        Spec fmtSpec;
        bool missing = false;
        while (*p && std::string_view("-+ #0").find(*p) != std::string_view::npos) {
            if (fmtSpec.flags.find(*p) == std::string::npos)
                fmtSpec.flags += *p;
            ++p;
        }
        if (*p == '*') {
            ++p;
            if (next < args.size()) {
                int64_t w = args[next++].AsSigned();
                if (w < 0) {
                    if (fmtSpec.flags.find('-') == std::string::npos)
                        fmtSpec.flags += '-';
                    w = w == std::numeric_limits<int64_t>::min() ? kMaxField : -w;
                }
                fmtSpec.width = ClampField(w);
            } else {
                missing = true;
            }
        } else {
            int64_t w = -1;
            while (*p >= '0' && *p <= '9') {
                w = (w < 0 ? 0 : w) * 10 + (*p++ - '0');
                if (w > kMaxField)
                    w = kMaxField;
            }
            fmtSpec.width = ClampField(w);
        }
        if (*p == '.') {
            ++p;
            fmtSpec.precision = 0;
            if (*p == '*') {
                ++p;
                if (next < args.size()) {
                    fmtSpec.precision = ClampField(args[next++].AsSigned());
                } else {
                    missing = true;
                }
            } else {
                int64_t v = 0;
                while (*p >= '0' && *p <= '9') {
                    v = v * 10 + (*p++ - '0');
                    if (v > kMaxField)
                        v = kMaxField;
                }
                fmtSpec.precision = ClampField(v);
            }
        }
        if (*p == 'h') {
            ++p;
            fmtSpec.narrow = 16;
            if (*p == 'h') {
                ++p;
                fmtSpec.narrow = 8;
            }
        } else {
            while (*p == 'l' || *p == 'L' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'q')
                ++p;
        }
        if (!IsConversion(*p)) {
            // Not a conversion we know: copy what we have seen as it stands.
            sink.Put(std::string_view(start, static_cast<size_t>(p - start)));
            continue;
        }
        fmtSpec.conv = *p++;
        if (fmtSpec.conv == 'n')
            continue;
        if (missing || next >= args.size()) {
            sink.Put(std::string_view(start, static_cast<size_t>(p - start)));
            continue;
        }
        Convert(sink, fmtSpec, args[next++]);
    }
}

}  // namespace

KFormatArg::KFormatArg(const KString& s) : kind_(Kind::Text), s_(static_cast<const char*>(s)) {}

int64_t KFormatArg::AsSigned() const {
    switch (kind_) {
        case Kind::Signed:
            return i_;
        case Kind::Unsigned:
            return static_cast<int64_t>(u_);
        case Kind::Real:
            if (std::isnan(d_))
                return 0;
            if (d_ >= 9.2e18)
                return std::numeric_limits<int64_t>::max();
            if (d_ <= -9.2e18)
                return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d_);
        case Kind::Text:
            return 0;
    }
    return 0;
}

uint64_t KFormatArg::AsUnsigned() const {
    switch (kind_) {
        case Kind::Signed:
            return static_cast<uint64_t>(i_);
        case Kind::Unsigned:
            return u_;
        case Kind::Real:
            return static_cast<uint64_t>(AsSigned());
        case Kind::Text:
            return 0;
    }
    return 0;
}

double KFormatArg::AsReal() const {
    switch (kind_) {
        case Kind::Signed:
            return static_cast<double>(i_);
        case Kind::Unsigned:
            return static_cast<double>(u_);
        case Kind::Real:
            return d_;
        case Kind::Text:
            return 0;
    }
    return 0;
}

std::string KFormatArg::AsText() const {
    switch (kind_) {
        case Kind::Signed:
            return std::to_string(i_);
        case Kind::Unsigned:
            return std::to_string(u_);
        case Kind::Real: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", d_);
            return buf;
        }
        case Kind::Text:
            return s_;
    }
    return s_;
}

bool KFormatArg::operator==(const KFormatArg& o) const {
    if (kind_ != o.kind_)
        return false;
    switch (kind_) {
        case Kind::Signed:
            return i_ == o.i_;
        case Kind::Unsigned:
            return u_ == o.u_;
        case Kind::Real:
            return d_ == o.d_ || (std::isnan(d_) && std::isnan(o.d_));
        case Kind::Text:
            return s_ == o.s_;
    }
    return false;
}

std::string KFormatString(const char* format, const KFormatArgs& args) {
    std::string out;
    if (format)
        FormatInto(out, format, args);
    return out;
}

size_t KFormat(char* buf, size_t size, const char* format, const KFormatArgs& args) {
    if (size == 0 || buf == nullptr)
        return 0;
    const std::string text = KFormatString(format, args);
    const size_t n = text.size() < size ? text.size() : size - 1;
    text.copy(buf, n);
    buf[n] = '\0';
    return n;
}
