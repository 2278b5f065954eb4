#include "tools/oldclient/clientdescription.h"

#include "tools/fixtures/textscan.h"

namespace oldclient {

namespace {

bool Value(const std::string& word, std::string* out) {
    if (!word.empty() && word[0] == '"')
        return fixtures::Unquote(word, out);
    *out = word;
    return true;
}

}  // namespace

bool ParseDescription(const std::string& text, Description* out, std::string* error) {
    fixtures::LineScanner scanner(text);
    std::vector<std::string> words;
    std::string rest;
    while (scanner.Next(&words, &rest)) {
        if (words.empty())
            continue;
        const int line = scanner.LineNumber();
        auto fail = [&](const std::string& message) {
            *error = "line " + std::to_string(line) + ": " + message;
            return false;
        };
        const std::string& key = words[0];
        uint32_t n = 0;
        int32_t s = 0;
        if ((key == "first" || key == "second") && words.size() == 2) {
            if (!fixtures::Unquote(words[1], key == "first" ? &out->first : &out->second))
                return fail("a quoted text is expected");
        } else if (key == "field80" && words.size() == 3) {
            if (!fixtures::ParseNumber(words[1], 255, &n) ||
                !fixtures::Unquote(words[2], &out->chars80))
                return fail("a byte and a quoted text are expected");
            out->hasField80 = true;
            out->byte80 = static_cast<uint8_t>(n);
        } else if ((key == "word90" || key == "flags" || key == "flags2") && words.size() == 2) {
            if (!fixtures::ParseNumber(words[1], 0xFFFF, &n))
                return fail("a 16-bit number is expected");
            const auto v = static_cast<uint16_t>(n);
            if (key == "word90")
                out->hasWord90 = true, out->word90 = v;
            else if (key == "flags")
                out->hasFlags = true, out->flags = v;
            else
                out->hasFlags2 = true, out->flags2 = v;
        } else if ((key == "data-version" || key == "file-version") && words.size() == 2) {
            if (!fixtures::ParseNumber(words[1], 0x7FFF, &n))
                return fail("a version number is expected");
            (key == "data-version" ? out->dataVersion : out->fileVersion) = static_cast<int>(n);
        } else if (key == "body" && words.size() == 2) {
            if (words[1] == "plain")
                out->body = Description::Body::kPlain;
            else if (words[1] == "imploded")
                out->body = Description::Body::kImploded;
            else if (words[1] == "marked")
                out->body = Description::Body::kMarked;
            else
                return fail("body is plain, imploded or marked");
        } else if (key == "quebec" && words.size() == 2 &&
                   (words[1] == "yes" || words[1] == "no")) {
            out->quebec = words[1] == "yes";
        } else if (key == "quebec-mark" && words.size() == 2) {
            if (!fixtures::ParseSigned(words[1], &s) || s < -32768 || s > 32767)
                return fail("a signed 16-bit number is expected");
            out->hasQuebecMark = true;
            out->quebecMark = static_cast<int16_t>(s);
        } else if (key == "cell" && words.size() == 3) {
            CellSetting c;
            c.line = line;
            if (!fixtures::ParseNumber(words[1], 65535, &c.cell) || !Value(words[2], &c.value))
                return fail("cell NUMBER VALUE is expected");
            out->cells.push_back(c);
        } else if (key == "form" && words.size() == 4) {
            CellSetting c;
            c.line = line;
            c.form = words[1];
            if (!fixtures::ParseNumber(words[2], 499, &c.cell) || c.cell == 0 ||
                !Value(words[3], &c.value))
                return fail("form NAME CELL VALUE is expected (cells 1 to 499)");
            out->cells.push_back(c);
        } else if (key == "tokens") {
            for (size_t k = 1; k < words.size(); ++k) {
                if (!fixtures::ParseNumber(words[k], 0xFFFF, &n))
                    return fail("token words are 16-bit numbers");
                out->tokens.push_back(static_cast<uint16_t>(n));
            }
        } else if (key == "token-numbering" && words.size() == 2) {
            if (!fixtures::ParseNumber(words[1], 0xFFFF, &n))
                return fail("a 16-bit number is expected");
            out->tokenNumbering = static_cast<uint16_t>(n);
        } else if (key == "record" && words.size() >= 2 && words.size() % 2 == 0) {
            TableRecord r;
            r.line = line;
            r.table = words[1];
            if (r.table != "asset" && r.table != "cca" && r.table != "tslips")
                return fail("the tables are asset, cca and tslips");
            for (size_t k = 2; k + 1 < words.size(); k += 2) {
                std::string value;
                if (!Value(words[k + 1], &value))
                    return fail("a malformed quoted value");
                r.fields.emplace_back(words[k], value);
            }
            out->records.push_back(r);
        } else {
            return fail("unknown or malformed setting \"" + key + "\"");
        }
    }
    return true;
}

}  // namespace oldclient
