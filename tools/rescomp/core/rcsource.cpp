#include "tools/rescomp/core/rcsource.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/charset/charset.h"
#include "tools/rescomp/core/qzmreswriter.h"

namespace rescomp {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxIncludeDepth = 16;
constexpr int64_t kMaxZeros = 1 << 24;

enum class Tok { Word, String, Open, Close, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // a word as written; a string's contents between the quotes, raw
    int line = 0;
};

// Splits one source file into tokens. Strings are kept raw (escapes are read later, as text
// or as a path) but must end on their own line.
class Lexer {
public:
    Lexer(const std::string& text) : text_(text) {}

    bool Next(Token& tok, std::string& error) {
        SkipBlanksAndComments();
        tok = Token{};
        tok.line = line_;
        if (pos_ >= text_.size()) {
            return true;
        }
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            tok.kind = c == '{' ? Tok::Open : Tok::Close;
            ++pos_;
            return true;
        }
        if (c == '"') {
            tok.kind = Tok::String;
            ++pos_;
            while (pos_ < text_.size() && text_[pos_] != '"') {
                if (text_[pos_] == '\n' || text_[pos_] == '\r') {
                    break;
                }
                if (text_[pos_] == '\\' && pos_ + 1 < text_.size() && text_[pos_ + 1] != '\n') {
                    tok.text.push_back(text_[pos_++]);
                }
                tok.text.push_back(text_[pos_++]);
            }
            if (pos_ >= text_.size() || text_[pos_] != '"') {
                error = "string not closed on its line";
                return false;
            }
            ++pos_;
            return true;
        }
        tok.kind = Tok::Word;
        while (pos_ < text_.size() && !IsBlank(text_[pos_]) &&
               std::string_view("#\"{}").find(text_[pos_]) == std::string_view::npos) {
            tok.text.push_back(text_[pos_++]);
        }
        return true;
    }

    int line() const { return line_; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void SkipBlanksAndComments() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (IsBlank(c)) {
                ++pos_;
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') {
                    ++pos_;
                }
            } else {
                break;
            }
        }
    }

    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The escapes of a text: \n \r \t \\ \" and \xHH (a byte stored as it stands).
bool ReadEscape(const std::string& raw, size_t& i, std::string& out, std::string& error) {
    const char e = i + 1 < raw.size() ? raw[i + 1] : '\0';
    static constexpr std::string_view kLetters = "nrt\\\"";
    static constexpr std::string_view kBytes = "\n\r\t\\\"";
    if (const size_t k = kLetters.find(e); k != std::string_view::npos) {
        out.push_back(kBytes[k]);
    } else if (e == 'x') {
        const int hi = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
        const int lo = i + 3 < raw.size() ? HexDigit(raw[i + 3]) : -1;
        if (hi < 0 || lo < 0) {
            error = "\\x needs two hexadecimal digits";
            return false;
        }
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 4;
        return true;
    } else {
        error = std::string("unknown escape \\") + e;
        return false;
    }
    i += 2;
    return true;
}

// A string's contents as code page 850 bytes: the escapes, and the UTF-8 runs between them
// converted by the program's own code-page layer.
bool DecodeText(const std::string& raw, std::string& out, std::string& error) {
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] == '\\') {
            if (!ReadEscape(raw, i, out, error)) {
                return false;
            }
            continue;
        }
        const size_t end = std::min(raw.find('\\', i), raw.size());
        std::string run;
        if (!charset::Utf8ToOem(std::string_view(raw).substr(i, end - i), &run)) {
            error =
                "text is not UTF-8 or holds a character that code page 850 lacks (shown "
                "as '?'): " +
                charset::OemToUtf8(run);
            return false;
        }
        for (char c : run) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                error = "control character in a string (write it as an escape)";
                return false;
            }
        }
        out += run;
        i = end;
    }
    return true;
}

// A string's contents as a path: only \\ and \" are escapes; UTF-8 is kept.
std::string DecodePath(const std::string& raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '\\' || raw[i + 1] == '"')) {
            ++i;
        }
        out.push_back(raw[i]);
    }
    return out;
}

bool ParseNumber(const std::string& word, int64_t& value) {
    if (word.empty()) {
        return false;
    }
    const char* p = word.data();
    const char* end = word.data() + word.size();
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    int base = 10;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end) {
        return false;
    }
    uint64_t magnitude = 0;
    const auto [last, ec] = std::from_chars(p, end, magnitude, base);
    if (ec != std::errc() || last != end || magnitude > (1ull << 40)) {
        return false;
    }
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    bytes = ss.str();
    return true;
}

class Compiler {
public:
    Compiler(const std::vector<std::string>& includeDirs, Compilation& result)
        : includeDirs_(includeDirs), result_(result) {}

    // One top-level source; it (or a file it includes) must name the output.
    bool CompileTop(const std::string& name, const std::string& text, const fs::path& dir,
                    std::string& error) {
        topHasOutput_ = false;
        if (!CompileFile(name, text, dir, 0, error)) {
            return false;
        }
        if (!topHasOutput_) {
            error = name + ": error: no output line names the resource file";
            return false;
        }
        return true;
    }

    bool CompilePath(const fs::path& path, int depth, std::string& error, const std::string& from) {
        std::string text;
        if (!ReadFile(path, text)) {
            error = from + "cannot read " + path.string();
            return false;
        }
        result_.inputs.push_back(path.string());
        return CompileFile(path.string(), text, path.parent_path(), depth, error);
    }

private:
    struct Cursor {
        const std::string& name;
        const fs::path& dir;
        Lexer& lex;
        Token tok;
        int depth;
    };

    std::string Where(const Cursor& c, int line) const {
        return c.name + ":" + std::to_string(line);
    }

    bool Fail(const Cursor& c, int line, const std::string& what, std::string& error) {
        error = Where(c, line) + ": error: " + what;
        return false;
    }

    bool Advance(Cursor& c, std::string& error) {
        std::string lexError;
        if (!c.lex.Next(c.tok, lexError)) {
            return Fail(c, c.lex.line(), lexError, error);
        }
        return true;
    }

    bool CompileFile(const std::string& name, const std::string& text, const fs::path& dir,
                     int depth, std::string& error) {
        Lexer lex(text);
        Cursor c{name, dir, lex, {}, depth};
        if (!Advance(c, error)) {
            return false;
        }
        while (c.tok.kind != Tok::End) {
            if (c.tok.kind != Tok::Word) {
                return Fail(c, c.tok.line, "a statement must begin with a keyword", error);
            }
            if (!Statement(c, error)) {
                return false;
            }
        }
        return true;
    }

    bool Statement(Cursor& c, std::string& error) {
        const std::string keyword = c.tok.text;
        const int line = c.tok.line;
        if (!Advance(c, error)) {
            return false;
        }
        if (keyword == "output")
            return Output(c, line, error);
        if (keyword == "include")
            return Include(c, line, error);
        if (keyword == "string" || keyword == "file" || keyword == "record") {
            SourceRecord rec;
            rec.where = Where(c, line);
            if (!TypeAndId(c, rec, error)) {
                return false;
            }
            bool ok = keyword == "string" ? Texts(c, rec.bytes, error)
                      : keyword == "file" ? FileBytes(c, rec.bytes, error)
                                          : RecordItems(c, rec.bytes, error);
            return ok && AddRecord(c, line, std::move(rec), error);
        }
        return Fail(c, line, "unknown statement '" + keyword + "'", error);
    }

    bool Output(Cursor& c, int line, std::string& error) {
        if (c.tok.kind != Tok::Word && c.tok.kind != Tok::String) {
            return Fail(c, line, "output needs a file name", error);
        }
        const std::string name = c.tok.kind == Tok::String ? DecodePath(c.tok.text) : c.tok.text;
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos) {
            return Fail(c, line, "output names a bare file name, without a folder", error);
        }
        if (!result_.output.empty() && result_.output != name) {
            return Fail(c, line,
                        "output " + name + " differs from " + result_.output + " named before",
                        error);
        }
        result_.output = name;
        topHasOutput_ = true;
        return Advance(c, error);
    }

    bool Include(Cursor& c, int line, std::string& error) {
        fs::path path;
        if (!PathOperand(c, line, path, error)) {
            return false;
        }
        if (c.depth + 1 > kMaxIncludeDepth) {
            return Fail(c, line, "includes nest too deep (a cycle?)", error);
        }
        return CompilePath(path, c.depth + 1, error, Where(c, line) + ": error: ") &&
               Advance(c, error);
    }

    // A quoted path, found beside the current file, then in the include folders.
    bool PathOperand(Cursor& c, int line, fs::path& found, std::string& error) {
        if (c.tok.kind != Tok::String) {
            return Fail(c, line, "a quoted file name is needed", error);
        }
        const fs::path rel = DecodePath(c.tok.text);
        std::vector<fs::path> candidates;
        if (rel.is_absolute()) {
            candidates.push_back(rel);
        } else {
            candidates.push_back(c.dir / rel);
            for (const auto& d : includeDirs_) {
                candidates.push_back(fs::path(d) / rel);
            }
        }
        for (const auto& p : candidates) {
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                found = p;
                return true;
            }
        }
        return Fail(c, line, "file not found: " + rel.string(), error);
    }

    bool Number(Cursor& c, int64_t lo, int64_t hi, const char* what, int64_t& value,
                std::string& error) {
        if (c.tok.kind != Tok::Word || !ParseNumber(c.tok.text, value) || value < lo ||
            value > hi) {
            return Fail(c, c.tok.line,
                        std::string(what) + " must be a number from " + std::to_string(lo) +
                            " to " + std::to_string(hi),
                        error);
        }
        return Advance(c, error);
    }

    bool TypeAndId(Cursor& c, SourceRecord& rec, std::string& error) {
        int64_t type = 0, id = 0;
        // Type 0xFFFF ends a loaded directory, so a record of that type could never be found.
        if (!Number(c, 0, 0xFFFE, "the record type", type, error) ||
            !Number(c, 0, 0xFFFF, "the record id", id, error)) {
            return false;
        }
        rec.type = static_cast<uint16_t>(type);
        rec.id = static_cast<uint16_t>(id);
        return true;
    }

    // One or more adjacent strings, joined.
    bool Texts(Cursor& c, std::string& out, std::string& error) {
        if (c.tok.kind != Tok::String) {
            return Fail(c, c.tok.line, "a quoted text is needed", error);
        }
        while (c.tok.kind == Tok::String) {
            std::string textError;
            if (!DecodeText(c.tok.text, out, textError)) {
                return Fail(c, c.tok.line, textError, error);
            }
            if (!Advance(c, error)) {
                return false;
            }
        }
        return true;
    }

    bool FileBytes(Cursor& c, std::string& out, std::string& error) {
        const int line = c.tok.line;
        fs::path path;
        if (!PathOperand(c, line, path, error)) {
            return false;
        }
        std::string bytes;
        if (!ReadFile(path, bytes)) {
            return Fail(c, line, "cannot read " + path.string(), error);
        }
        result_.inputs.push_back(path.string());
        out += bytes;
        return Advance(c, error);
    }

    bool RecordItems(Cursor& c, std::string& out, std::string& error) {
        if (c.tok.kind != Tok::Open) {
            return Fail(c, c.tok.line, "record needs its items between { and }", error);
        }
        if (!Advance(c, error)) {
            return false;
        }
        while (c.tok.kind != Tok::Close) {
            if (c.tok.kind != Tok::Word) {
                return Fail(c, c.tok.line,
                            c.tok.kind == Tok::End ? "record not closed with }"
                                                   : "an item must begin with a keyword",
                            error);
            }
            const std::string item = c.tok.text;
            const int line = c.tok.line;
            if (!Advance(c, error) || !Item(c, item, line, out, error)) {
                return false;
            }
        }
        return Advance(c, error);
    }

    bool Item(Cursor& c, const std::string& item, int line, std::string& out, std::string& error) {
        if (item == "u8" || item == "u16" || item == "u32") {
            const int bits = item == "u8" ? 8 : item == "u16" ? 16 : 32;
            // Negative values are written in two's complement: u16 -1 is FF FF.
            const int64_t lo = -(int64_t{1} << (bits - 1));
            const int64_t hi = (int64_t{1} << bits) - 1;
            if (c.tok.kind != Tok::Word || !IsNumberWord(c.tok.text)) {
                return Fail(c, line, item + " needs at least one number", error);
            }
            while (c.tok.kind == Tok::Word && IsNumberWord(c.tok.text)) {
                int64_t v = 0;
                if (!Number(c, lo, hi, item.c_str(), v, error)) {
                    return false;
                }
                const auto u = static_cast<uint32_t>(v);
                if (bits == 8) {
                    out.push_back(static_cast<char>(u & 0xFF));
                } else if (bits == 16) {
                    PutU16(out, static_cast<uint16_t>(u & 0xFFFF));
                } else {
                    PutU32(out, u);
                }
            }
            return true;
        }
        if (item == "text")
            return Texts(c, out, error);
        if (item == "file")
            return FileBytes(c, out, error);
        if (item == "zeros") {
            int64_t n = 0;
            if (!Number(c, 0, kMaxZeros, "zeros", n, error)) {
                return false;
            }
            out.append(static_cast<size_t>(n), '\0');
            return true;
        }
        if (item == "bytes") {
            if (c.tok.kind != Tok::Word || !IsHexRun(c.tok.text)) {
                return Fail(c, line, "bytes needs pairs of hexadecimal digits", error);
            }
            while (c.tok.kind == Tok::Word && IsHexRun(c.tok.text)) {
                const std::string& w = c.tok.text;
                for (size_t i = 0; i < w.size(); i += 2) {
                    out.push_back(static_cast<char>(HexDigit(w[i]) * 16 + HexDigit(w[i + 1])));
                }
                if (!Advance(c, error)) {
                    return false;
                }
            }
            return true;
        }
        return Fail(c, line, "unknown item '" + item + "'", error);
    }

    static bool IsNumberWord(const std::string& w) {
        int64_t v;
        return ParseNumber(w, v);
    }

    static bool IsHexRun(const std::string& w) {
        if (w.empty() || w.size() % 2 != 0) {
            return false;
        }
        for (char ch : w) {
            if (HexDigit(ch) < 0) {
                return false;
            }
        }
        return true;
    }

    bool AddRecord(const Cursor& c, int line, SourceRecord rec, std::string& error) {
        const uint32_t key = (uint32_t{rec.type} << 16) | rec.id;
        const auto [it, inserted] = seen_.emplace(key, rec.where);
        if (!inserted) {
            return Fail(c, line,
                        "record (" + std::to_string(rec.type) + ", " + std::to_string(rec.id) +
                            ") is already defined at " + it->second,
                        error);
        }
        result_.records.push_back(std::move(rec));
        return true;
    }

    const std::vector<std::string>& includeDirs_;
    Compilation& result_;
    std::map<uint32_t, std::string> seen_;
    bool topHasOutput_ = false;
};

}  // namespace

bool CompileSources(const std::vector<std::string>& sources,
                    const std::vector<std::string>& includeDirs, Compilation& result,
                    std::string& error) {
    result = Compilation{};
    Compiler compiler(includeDirs, result);
    if (sources.empty()) {
        error = "error: no source given";
        return false;
    }
    for (const auto& s : sources) {
        std::string text;
        if (!ReadFile(s, text)) {
            error = "error: cannot read " + s;
            return false;
        }
        result.inputs.push_back(s);
        if (!compiler.CompileTop(s, text, fs::path(s).parent_path(), error)) {
            return false;
        }
    }
    return true;
}

bool CompileText(const std::string& name, const std::string& text,
                 const std::vector<std::string>& includeDirs, Compilation& result,
                 std::string& error) {
    result = Compilation{};
    Compiler compiler(includeDirs, result);
    return compiler.CompileTop(name, text, fs::path(name).parent_path(), error);
}

}  // namespace rescomp
