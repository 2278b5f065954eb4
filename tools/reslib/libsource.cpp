#include "tools/reslib/libsource.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "tools/reslib/textsource.h"

namespace reslib {
namespace {

using textsource::Line;
using textsource::Token;

struct Context {
    const std::string& path;
    std::string directory;
    std::string& error;

    bool Fail(const Line& line, const std::string& message) {
        error = path + ":" + std::to_string(line.number) + ": " + message;
        return false;
    }
};

void PutLE(std::vector<uint8_t>& out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool Count(const Token& token, int64_t& n) {
    return !token.quoted && textsource::ParseNumber(token.text, n) && n >= 0 &&
           n <= (int64_t{1} << 28);
}

// One directive line of a resource's body.
bool Directive(Context& cx, const Line& line, std::vector<uint8_t>& out) {
    const std::string& word = line.tokens[0].text;
    const size_t args = line.tokens.size() - 1;
    struct NumberKind {
        const char* name;
        int width;
        int64_t low, high;
    };
    static const NumberKind kNumbers[] = {
        {"u8", 1, 0, 0xFF},
        {"u16", 2, 0, 0xFFFF},
        {"u32", 4, 0, 0xFFFFFFFF},
        {"i16", 2, -32768, 32767},
        {"i32", 4, -2147483648LL, 2147483647},
    };
    for (const NumberKind& kind : kNumbers) {
        if (word != kind.name)
            continue;
        if (args == 0)
            return cx.Fail(line, word + " needs at least one number");
        for (size_t i = 1; i <= args; ++i) {
            int64_t v;
            if (line.tokens[i].quoted || !textsource::ParseNumber(line.tokens[i].text, v) ||
                v < kind.low || v > kind.high)
                return cx.Fail(line, "\"" + line.tokens[i].text + "\" is not a " + word);
            PutLE(out, static_cast<uint64_t>(v), kind.width);
        }
        return true;
    }
    if (word == "text" || word == "cstr") {
        if (args != 1 || !line.tokens[1].quoted)
            return cx.Fail(line, word + " needs one string");
        out.insert(out.end(), line.tokens[1].text.begin(), line.tokens[1].text.end());
        if (word == "cstr")
            out.push_back(0);
        return true;
    }
    if (word == "field") {
        int64_t n;
        if (args != 2 || !Count(line.tokens[1], n) || !line.tokens[2].quoted)
            return cx.Fail(line, "field needs a width and a string");
        const std::string& s = line.tokens[2].text;
        if (static_cast<int64_t>(s.size()) > n)
            return cx.Fail(line, "\"" + s + "\" is longer than its field of " + std::to_string(n));
        out.insert(out.end(), s.begin(), s.end());
        out.insert(out.end(), static_cast<size_t>(n) - s.size(), 0);
        return true;
    }
    if (word == "zeros" || word == "fill") {
        int64_t n;
        int64_t byte = 0;
        const size_t want = word == "zeros" ? 1 : 2;
        if (args != want || !Count(line.tokens[1], n) ||
            (want == 2 &&
             (line.tokens[2].quoted || !textsource::ParseNumber(line.tokens[2].text, byte) ||
              byte < 0 || byte > 0xFF)))
            return cx.Fail(
                line, word == "zeros" ? "zeros needs a count" : "fill needs a count and a byte");
        out.insert(out.end(), static_cast<size_t>(n), static_cast<uint8_t>(byte));
        return true;
    }
    if (word == "hex") {
        for (size_t i = 1; i <= args; ++i) {
            const std::string& t = line.tokens[i].text;
            if (line.tokens[i].quoted || t.size() % 2 != 0)
                return cx.Fail(line, "\"" + t + "\" is not hexadecimal bytes");
            for (size_t k = 0; k < t.size(); k += 2) {
                const int hi = textsource::HexDigit(t[k]);
                const int lo = textsource::HexDigit(t[k + 1]);
                if (hi < 0 || lo < 0)
                    return cx.Fail(line, "\"" + t + "\" is not hexadecimal bytes");
                out.push_back(static_cast<uint8_t>(hi * 16 + lo));
            }
        }
        return true;
    }
    if (word == "file") {
        if (args != 1 || !line.tokens[1].quoted)
            return cx.Fail(line, "file needs one string");
        const std::string& name = line.tokens[1].text;
        const std::string full = (name.empty() || name[0] == '/' || cx.directory.empty())
                                     ? name
                                     : cx.directory + "/" + name;
        std::ifstream in(full, std::ios::binary);
        if (!in)
            return cx.Fail(line, "cannot read " + full);
        out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    return cx.Fail(line, "unknown directive \"" + word + "\"");
}

}  // namespace

bool CompileSource(const std::string& path, engine::ResourceLibraryWriter& writer,
                   std::string& error) {
    std::vector<Line> lines;
    if (!textsource::ReadLines(path, lines, error))
        return false;
    const size_t slash = path.rfind('/');
    Context cx{path, slash == std::string::npos ? std::string() : path.substr(0, slash), error};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& head = lines[i];
        if (head.tokens[0].quoted || head.tokens[0].text != "resource" || head.tokens.size() != 3)
            return cx.Fail(head, "expected: resource NAME TYPE");
        const std::string name = head.tokens[1].text;
        const std::string type = head.tokens[2].text;
        std::vector<uint8_t> bytes;
        bool ended = false;
        for (++i; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (!line.tokens[0].quoted && line.tokens[0].text == "end" && line.tokens.size() == 1) {
                ended = true;
                break;
            }
            if (line.tokens[0].quoted)
                return cx.Fail(line, "a directive cannot be a string");
            if (!Directive(cx, line, bytes))
                return false;
        }
        if (!ended)
            return cx.Fail(head, "resource \"" + name + "\" has no end");
        std::string message;
        if (!writer.Add(name, type, std::move(bytes), &message))
            return cx.Fail(head, message);
    }
    return true;
}

}  // namespace reslib
