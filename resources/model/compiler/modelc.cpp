// modelc: compiles the return model into the files derived from it.
//
//   modelc --base-cells FILE --libraries DIR MODEL...
//
// Reads every model file (sections [forms], [layout], [choices], [engine], [header],
// [library NAME];
// the files under resources/model describe them), checks the model whole, then writes
//   FILE           the engine's compiled per-form base-cell table (630 initialisers);
//   DIR/NAME.rsrc  one reslib source per library of the model, in the model's order; the
//                  first library's "POINTERS" names the others.
// Exit status 0, or 1 with "file:line: message" on standard error.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/enginedims.h"
#include "engine/formhash.h"
#include "tools/reslib/textsource.h"

namespace {

using textsource::Line;

constexpr int kFirstFormCell = 500;  // cells 1 to 499: the current form's window
constexpr int kEngineCells = 20829;  // from here on the engine's own cells
constexpr int kMaxFormCells = 499;
constexpr size_t kHeaderSize = 572;
constexpr size_t kDiagnosticHeadSize = 32;

struct Form {
    bool present = false;
    std::string name;  // four characters, or empty
    int base = 0;
    int cells = 0;
    std::string where;
};

// One cell of a form's layout: its kind (0 int6, 1 text, 2 DecimalCell) and, for a text
// cell, the capacity of its entry.
struct CellSpec {
    int kind = 0;
    int capacity = 0;
};

struct Library {
    std::string name;
    std::vector<std::string> resources;
    std::string where;
};

struct Model {
    std::vector<Form> forms = std::vector<Form>(engine::kFormBaseEntries);
    std::map<int, std::vector<CellSpec>> layouts;
    std::map<int, std::string> layoutWhere;
    std::map<int, std::string> choices;
    int64_t tokens = 0;
    std::string diagnostics;
    std::map<std::string, int64_t> header;
    std::vector<Library> libraries;
};

struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw Failure{where + ": " + message};
}

int64_t Number(const std::string& where, const textsource::Token& token, int64_t low,
               int64_t high) {
    int64_t v;
    if (token.quoted || !textsource::ParseNumber(token.text, v) || v < low || v > high)
        Fail(where, "\"" + token.text + "\" is not a number from " + std::to_string(low) + " to " +
                        std::to_string(high));
    return v;
}

// The fields of the header preset that the model may name: offset and width.
struct HeaderField {
    const char* name;
    size_t offset;
    int width;
};
constexpr HeaderField kHeaderFields[] = {
    {"flags", 92, 2},
    {"data-version", 94, 2},
    {"file-version", 96, 2},
};

// A layout token: a count, a kind letter (i int6, t text, a DecimalCell) and, for text, an
// optional capacity (default kDefaultCapacity).
constexpr int kDefaultCapacity = 16;
void ParseLayoutToken(const std::string& where, const textsource::Token& token,
                      std::vector<CellSpec>& cells) {
    const std::string& w = token.text;
    size_t i = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i])))
        ++i;
    if (token.quoted || i == 0 || i == w.size() || (w[i] != 'i' && w[i] != 't' && w[i] != 'a'))
        Fail(where, "\"" + w + "\" is not a layout token such as 10a, 3i or 2t80");
    const int count = std::stoi(w.substr(0, i));
    const int kind = w[i] == 'i' ? 0 : w[i] == 't' ? 1 : 2;
    int capacity = 0;
    if (kind == 1) {
        capacity = kDefaultCapacity;
        if (i + 1 < w.size()) {
            const std::string digits = w.substr(i + 1);
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3 ||
                std::stoi(digits) < 1 || std::stoi(digits) > 255)
                Fail(where, "a text capacity is 1 to 255");
            capacity = std::stoi(digits);
        }
    } else if (i + 1 != w.size()) {
        Fail(where, "\"" + w + "\": only text cells have a capacity");
    }
    if (count < 1 || count > kMaxFormCells)
        Fail(where, "\"" + w + "\": a count is 1 to 499");
    cells.insert(cells.end(), static_cast<size_t>(count), CellSpec{kind, capacity});
}

void ReadModelFile(const std::string& path, Model& model) {
    std::vector<Line> lines;
    std::string error;
    if (!textsource::ReadLines(path, lines, error))
        throw Failure{error};
    std::string section;
    Library* library = nullptr;
    for (const Line& line : lines) {
        const std::string where = path + ":" + std::to_string(line.number);
        const auto& t = line.tokens;
        if (!t[0].quoted && t[0].text.front() == '[') {
            std::string head = t[0].text;
            for (size_t i = 1; i < t.size(); ++i)
                head += " " + t[i].text;
            if (head.back() != ']')
                Fail(where, "a section head ends with ]");
            section = head.substr(1, head.size() - 2);
            library = nullptr;
            if (section.rfind("library ", 0) == 0) {
                model.libraries.push_back(Library{section.substr(8), {}, where});
                library = &model.libraries.back();
                section = "library";
            } else if (section != "forms" && section != "layout" && section != "choices" &&
                       section != "engine" && section != "header") {
                Fail(where, "unknown section [" + section + "]");
            }
            continue;
        }
        if (section == "forms") {
            if (t.size() != 4)
                Fail(where, "a form row is: number name base cells");
            const int number =
                static_cast<int>(Number(where, t[0], 0, engine::kFormBaseEntries - 1));
            Form& form = model.forms[static_cast<size_t>(number)];
            if (form.present)
                Fail(where, "form " + std::to_string(number) + " is already at " + form.where);
            form.present = true;
            form.where = where;
            if (t[1].text != "-") {
                if (t[1].text.size() != 4)
                    Fail(where, "a form name has four characters after the prefix");
                form.name = t[1].text;
            }
            form.base = static_cast<int>(Number(where, t[2], 0, kEngineCells - 1));
            form.cells = static_cast<int>(Number(where, t[3], 0, kMaxFormCells));
        } else if (section == "layout") {
            if (t.size() < 2)
                Fail(where, "a layout row is: number cells... (10a 3i 2t80)");
            const int number =
                static_cast<int>(Number(where, t[0], 1, engine::kFormBaseEntries - 1));
            if (model.layouts.count(number))
                Fail(where, "form " + std::to_string(number) + " has a layout already");
            std::vector<CellSpec>& cells = model.layouts[number];
            model.layoutWhere[number] = where;
            for (size_t i = 1; i < t.size(); ++i)
                ParseLayoutToken(where, t[i], cells);
        } else if (section == "choices") {
            if (t.size() != 2 || !t[1].quoted)
                Fail(where, "a choice row is: number \"text\"");
            const int number = static_cast<int>(Number(where, t[0], 1, 65535));
            if (!model.choices.emplace(number, t[1].text).second)
                Fail(where, "choice " + std::to_string(number) + " is given twice");
        } else if (section == "engine") {
            if (t.size() != 2)
                Fail(where, "an engine row is: key value");
            if (t[0].text == "tokens") {
                model.tokens = Number(where, t[1], 0, 65535);
            } else if (t[0].text == "diagnostics") {
                if (!t[1].quoted || t[1].text.size() > kDiagnosticHeadSize)
                    Fail(where, "diagnostics is a string of at most 32 bytes");
                model.diagnostics = t[1].text;
            } else {
                Fail(where, "unknown engine key \"" + t[0].text + "\"");
            }
        } else if (section == "header") {
            if (t.size() != 2)
                Fail(where, "a header row is: field value");
            const auto* field =
                std::find_if(std::begin(kHeaderFields), std::end(kHeaderFields),
                             [&](const HeaderField& f) { return t[0].text == f.name; });
            if (field == std::end(kHeaderFields))
                Fail(where, "unknown header field \"" + t[0].text + "\"");
            model.header[field->name] = Number(where, t[1], 0, 65535);
        } else if (section == "library") {
            for (const auto& token : t)
                library->resources.push_back(token.text);
        } else {
            Fail(where, "a row outside any section");
        }
    }
}

// Every form number once; bases and blocks as the header of lastyear-forms.model says.
void CheckForms(const Model& model) {
    std::map<int, int> uses;  // base -> number of forms
    std::map<int, int> blockEnd;
    std::map<std::string, std::string> names;  // folded name -> where
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (!f.present)
            throw Failure{"the model gives form " + std::to_string(n) + " no row"};
        if (!f.name.empty()) {
            std::string folded = f.name;
            for (char& c : folded)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (names.count(folded))
                Fail(f.where, "the form name " + f.name + " is already at " + names[folded]);
            names[folded] = f.where;
        }
        if (f.base == 0) {
            if (f.cells != 0)
                Fail(f.where, "a form without a base has no cells");
            continue;
        }
        if (f.base < kFirstFormCell)
            Fail(f.where, "a form's cells begin at 500 or later");
        if (f.cells == 0)
            Fail(f.where, "a form with a base has at least one cell");
        if (f.base + f.cells > kEngineCells)
            Fail(f.where, "the form's cells reach the engine's cells");
        ++uses[f.base];
        blockEnd[f.base] = std::max(blockEnd[f.base], f.base + f.cells);
    }
    int lastRising = 0;
    std::string lastWhere;
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (f.base == 0 || uses[f.base] > 1)
            continue;
        if (f.base <= lastRising)
            Fail(f.where, "the base does not rise above that of " + lastWhere);
        lastRising = f.base;
        lastWhere = f.where;
    }
    int previousEnd = 0;
    int previousBase = 0;
    for (const auto& [base, end] : blockEnd) {
        if (base < previousEnd)
            Fail("forms", "the block at cell " + std::to_string(base) + " overlaps the block at " +
                              std::to_string(previousBase));
        previousEnd = end;
        previousBase = base;
    }
}

// The layout of form n's cells: its [layout] row, else the default pattern (cell k of a form
// is a text cell of capacity 16 when k mod 8 is 0, an int6 cell when it is 4, else a
// DecimalCell), which forms sharing one block of cells therefore agree on.
std::vector<CellSpec> FormLayout(const Model& model, int n) {
    if (auto it = model.layouts.find(n); it != model.layouts.end())
        return it->second;
    std::vector<CellSpec> cells;
    for (int k = 0; k < model.forms[static_cast<size_t>(n)].cells; ++k) {
        if (k % 8 == 0)
            cells.push_back(CellSpec{1, kDefaultCapacity});
        else if (k % 8 == 4)
            cells.push_back(CellSpec{0, 0});
        else
            cells.push_back(CellSpec{2, 0});
    }
    return cells;
}

// A layout row belongs to a form with a block of its own and gives each of its cells a kind.
void CheckLayouts(const Model& model) {
    std::map<int, int> uses;
    for (const Form& f : model.forms)
        if (f.base)
            ++uses[f.base];
    for (const auto& [n, cells] : model.layouts) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        const std::string& where = model.layoutWhere.at(n);
        if (f.base == 0 || uses[f.base] > 1)
            Fail(where, "only a form with a block of cells of its own has a layout row");
        if (static_cast<int>(cells.size()) != f.cells)
            Fail(where, "the layout gives " + std::to_string(cells.size()) +
                            " cells, the form has " + std::to_string(f.cells));
    }
}

// Kinds cover the engine's cells too, up to its last argument cell (21066).
constexpr int kKindCells = 21067;
constexpr int kFirstVariable = 20837;
constexpr int kVariables = 184;
// Ends of last year's data in each storage (federal and Quebec data).
constexpr int kIntDataEnd = engine::kFirstDataSixByte + engine::kDataCounts.sixByte;
constexpr int kDecimalDataEnd = engine::kFirstDataSevenByte + engine::kDataCounts.sevenByte;
constexpr int kTextDataEnd = engine::kFirstDataText + engine::kDataCounts.textBytes;

// What the cell resources hold, derived from the forms and their layouts.
struct Derived {
    std::vector<uint16_t> descriptors = std::vector<uint16_t>(engine::kIndexSize);
    std::vector<uint8_t> kinds = std::vector<uint8_t>((kKindCells + 3) / 4);
    std::vector<uint8_t> strings;  // the text block from byte 600
    std::vector<uint8_t> local;    // records of forms 1 to 628
    std::vector<uint8_t> locstr;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void SetKind(std::vector<uint8_t>& kinds, int cell, int kind) {
    kinds[static_cast<size_t>(cell / 4)] |= static_cast<uint8_t>(kind << (2 * (cell % 4)));
}

// A text entry: capacity, flag byte 0, the empty text and its NUL.
void PutEntry(std::vector<uint8_t>& out, int capacity) {
    out.push_back(static_cast<uint8_t>(capacity));
    out.push_back(0);
    out.insert(out.end(), static_cast<size_t>(capacity) + 1, 0);
}

Derived Derive(const Model& model) {
    Derived d;
    // Each block takes the layout of its largest form; blocks are placed in cell order, each
    // kind in its storage from the first data slot on.
    std::map<int, int> blockForm;
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (f.base && (!blockForm.count(f.base) ||
                       model.forms[static_cast<size_t>(blockForm[f.base])].cells < f.cells))
            blockForm[f.base] = n;
    }
    int nextInt = engine::kFirstDataSixByte;
    int nextDecimal = engine::kFirstDataSevenByte;
    int nextText = engine::kFirstDataText;
    for (const auto& [base, n] : blockForm) {
        const std::vector<CellSpec> cells = FormLayout(model, n);
        for (size_t k = 0; k < cells.size(); ++k) {
            const int cell = base + static_cast<int>(k);
            int descriptor = 0;
            if (cells[k].kind == 0) {
                descriptor = nextInt++;
            } else if (cells[k].kind == 2) {
                descriptor = nextDecimal++;
            } else {
                descriptor = nextText;
                nextText += cells[k].capacity + 3;
                PutEntry(d.strings, cells[k].capacity);
            }
            if (nextInt > kIntDataEnd || nextDecimal > kDecimalDataEnd || nextText > kTextDataEnd)
                Fail(model.forms[static_cast<size_t>(n)].where,
                     "the forms' cells do not fit last year's data (int6 " +
                         std::to_string(nextInt) + ", decimal " + std::to_string(nextDecimal) +
                         ", text " + std::to_string(nextText) + ")");
            d.descriptors[static_cast<size_t>(cell)] = static_cast<uint16_t>(descriptor);
            SetKind(d.kinds, cell, cells[k].kind);
        }
    }
    // The engine's own cells: four int6 and four DecimalCell results, then the variables
    // (variable k: int6 when k mod 3 is 0, text when 1, DecimalCell when 2).
    // Their slots lie below the cell engine's pools (int6 1-4, DecimalCell 1-4) and in the gaps
    // between last year's data and the arena: int6 variables take slots 5-15, then 2701 on;
    // DecimalCell variables 11985 on. Text variables have no entry: the first assignment gives
    // them a fresh slot of the text pool.
    for (int c = 20829; c <= 20832; ++c)
        d.descriptors[static_cast<size_t>(c)] = static_cast<uint16_t>(c - 20828);
    for (int c = 20833; c <= 20836; ++c) {
        SetKind(d.kinds, c, 2);
        d.descriptors[static_cast<size_t>(c)] = static_cast<uint16_t>(c - 20832);
    }
    int nextIntVariable = 5;
    int nextDecimalVariable = kDecimalDataEnd;
    for (int k = 0; k < kVariables; ++k) {
        SetKind(d.kinds, kFirstVariable + k, k % 3);
        int descriptor = 0;
        if (k % 3 == 0) {
            descriptor = nextIntVariable++;
            if (nextIntVariable == 16)
                nextIntVariable = kIntDataEnd;
        } else if (k % 3 == 2) {
            descriptor = nextDecimalVariable++;
        }
        d.descriptors[static_cast<size_t>(kFirstVariable + k)] = static_cast<uint16_t>(descriptor);
    }
    if (nextIntVariable > engine::kStoreCounts.sixByte ||
        nextDecimalVariable > engine::kStoreCounts.sevenByte)
        Fail("engine cells",
             "the engine variables do not fit between last year's data and the arena");

    // Each form's definition for the arena: kinds of cells 0 to n, the descriptors of cells 1
    // to n inside the arena, the default texts.
    for (int n = 1; n <= engine::kFormCount; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        const std::vector<CellSpec> cells = FormLayout(model, n);
        uint32_t ints = 0, decimals = 0, textBytes = 0;
        std::vector<uint8_t> kinds(f.cells ? static_cast<size_t>(f.cells / 4 + 1) : 0);
        std::vector<uint8_t> descriptors, texts;
        for (size_t k = 0; k < cells.size(); ++k) {
            SetKind(kinds, static_cast<int>(k) + 1, cells[k].kind);
            if (cells[k].kind == 0) {
                Put16(descriptors, engine::kStoreCounts.sixByte + ints++);
            } else if (cells[k].kind == 2) {
                Put16(descriptors, engine::kStoreCounts.sevenByte + decimals++);
            } else {
                Put16(descriptors, engine::kStoreCounts.textBytes + textBytes);
                textBytes += static_cast<uint32_t>(cells[k].capacity) + 3;
                PutEntry(texts, cells[k].capacity);
            }
        }
        if (ints > engine::kArenaCounts.sixByte || decimals > engine::kArenaCounts.sevenByte ||
            textBytes > engine::kArenaCounts.textBytes)
            Fail(f.where, "the form's cells do not fit the arena");
        Put16(d.local, static_cast<uint32_t>(f.cells));
        Put16(d.local, ints);
        Put16(d.local, textBytes);
        Put16(d.local, decimals);
        Put32(d.local, f.cells ? static_cast<uint32_t>(d.locstr.size()) : 0);
        Put32(d.local, 0);
        d.locstr.insert(d.locstr.end(), kinds.begin(), kinds.end());
        d.locstr.insert(d.locstr.end(), descriptors.begin(), descriptors.end());
        d.locstr.insert(d.locstr.end(), texts.begin(), texts.end());
    }
    return d;
}

// Bytes as reslib "hex" lines.
void EmitBytes(std::ostream& out, const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < bytes.size(); i += 32) {
        out << "  hex ";
        for (size_t k = i; k < bytes.size() && k < i + 32; ++k)
            out << kDigits[bytes[k] >> 4] << kDigits[bytes[k] & 15];
        out << "\n";
    }
}

std::string KindTableName() {
    return std::string(engine::kFormPrefix) + "1";
}

std::string DirectoryName() {
    return std::string("$") + engine::kFormPrefix;
}

// The forms directory: every named form in number order after the unused entry 0, kind 1,
// its token index its form number; each entry joins the end of the chain of its full name's
// hash; then the 507 chain heads.
std::vector<uint8_t> FormsDirectory(const Model& model) {
    std::vector<uint8_t> entries(12, 0);
    std::vector<int> heads(507, 0);
    std::vector<int> last(507, 0);
    int index = 0;
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (f.name.empty())
            continue;
        ++index;
        const std::string full = std::string(engine::kFormPrefix) + f.name;
        const int h = engine::FormNameHash(full.c_str(), full.size());
        if (h < 0)
            Fail(f.where, "the form name has no hash chain");
        const auto chain = static_cast<size_t>(h);
        if (last[chain]) {
            const auto next = static_cast<size_t>(12 * last[chain] + 4);
            entries[next] = static_cast<uint8_t>(index);
            entries[next + 1] = static_cast<uint8_t>(index >> 8);
        } else {
            heads[chain] = index;
        }
        last[chain] = index;
        entries.insert(entries.end(), f.name.begin(), f.name.end());
        Put16(entries, 0);
        Put16(entries, static_cast<uint32_t>(n));
        Put16(entries, static_cast<uint32_t>(n));
        entries.push_back(1);
        entries.push_back(0);
    }
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint32_t>(entries.size()));
    out.insert(out.end(), entries.begin(), entries.end());
    Put16(out, static_cast<uint32_t>(heads.size() * 2));
    for (int h : heads)
        Put16(out, static_cast<uint32_t>(h));
    return out;
}

void CheckModel(const Model& model) {
    CheckForms(model);
    CheckLayouts(model);
    int expected = 1;
    for (const auto& [number, text] : model.choices) {
        if (number != expected)
            throw Failure{"choices must be numbered 1, 2, ... without gaps"};
        ++expected;
    }
    if (model.libraries.empty())
        throw Failure{"the model names no library"};
    static const std::set<std::string> kKnown = {
        "header", "local",         "setstr",  "dgntoken", "diagn",
        "cells",  KindTableName(), "strings", "locstr",   DirectoryName()};
    std::set<std::string> placed;
    for (const Library& lib : model.libraries) {
        if (lib.name.empty() || lib.name.size() > 12 ||
            lib.name.find_first_of("/\\:") != std::string::npos)
            Fail(lib.where, "a library name is a bare file name of at most 12 characters");
        for (const std::string& r : lib.resources) {
            if (!kKnown.count(r))
                Fail(lib.where, "the model cannot make a resource \"" + r + "\"");
            if (!placed.insert(r).second)
                Fail(lib.where, "\"" + r + "\" is in two libraries");
        }
    }
}

std::string VersionType() {
    return std::to_string(engine::kEngineVersion) + " ";
}

void WriteBaseCells(const Model& model, const std::string& path) {
    std::ostringstream out;
    out << "// Generated by modelc from the return model (resources/model); do not edit.\n";
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        out << model.forms[static_cast<size_t>(n)].base << ",";
        out << ((n % 10 == 9) ? "\n" : " ");
    }
    out << "\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    if (!file)
        throw Failure{"cannot write " + path};
}

// The reslib source of one resource.
void WriteResource(std::ostream& out, const Model& model, const Derived& derived,
                   const std::string& name) {
    const std::string type = name == "diagn" ? "MSG " : VersionType();
    out << "resource " << name << " " << textsource::Quote(type) << "\n";
    if (name == "header") {
        size_t at = 0;
        std::vector<std::pair<size_t, const HeaderField*>> fields;
        for (const HeaderField& f : kHeaderFields) {
            if (model.header.count(f.name))
                fields.emplace_back(f.offset, &f);
        }
        std::sort(fields.begin(), fields.end());
        for (const auto& [offset, f] : fields) {
            if (offset > at)
                out << "  zeros " << offset - at << "\n";
            out << "  u16 " << model.header.at(f->name) << "   # " << f->name << "\n";
            at = offset + static_cast<size_t>(f->width);
        }
        if (at < kHeaderSize)
            out << "  zeros " << kHeaderSize - at << "\n";
    } else if (name == "local") {
        // One 16-byte record per form 1 to 628: cell count, the three kind counts, the offset
        // of the definition in "locstr" and the data position (0).
        EmitBytes(out, derived.local);
    } else if (name == "locstr") {
        EmitBytes(out, derived.locstr);
    } else if (name == "cells") {
        std::vector<uint8_t> bytes;
        for (uint16_t descriptor : derived.descriptors)
            Put16(bytes, descriptor);
        EmitBytes(out, bytes);
    } else if (name == KindTableName()) {
        out << "  u16 0 " << derived.kinds.size() << "\n";
        EmitBytes(out, derived.kinds);
    } else if (name == "strings") {
        EmitBytes(out, derived.strings);
    } else if (name == DirectoryName()) {
        EmitBytes(out, FormsDirectory(model));
    } else if (name == "setstr") {
        out << "  u16 " << model.choices.size() << "\n";
        size_t offset = 0;
        for (const auto& [number, text] : model.choices) {
            out << "  u16 " << offset << "\n";
            offset += text.size() + 1;
        }
        for (const auto& [number, text] : model.choices)
            out << "  cstr " << textsource::Quote(text) << "\n";
    } else if (name == "dgntoken") {
        out << "  u16 " << model.tokens << "\n";
    } else if (name == "diagn") {
        out << "  field 32 " << textsource::Quote(model.diagnostics) << "\n";
    }
    out << "end\n\n";
}

void WriteLibraries(const Model& model, const std::string& directory) {
    const Derived derived = Derive(model);
    for (size_t i = 0; i < model.libraries.size(); ++i) {
        const Library& lib = model.libraries[i];
        std::ostringstream out;
        out << "# Generated by modelc from the return model (resources/model); do not edit.\n\n";
        for (const std::string& r : lib.resources)
            WriteResource(out, model, derived, r);
        if (i == 0 && model.libraries.size() > 1) {
            out << "resource POINTERS \"RES \"\n  u16 " << model.libraries.size() - 1 << "\n";
            for (size_t k = 1; k < model.libraries.size(); ++k)
                out << "  field 12 " << textsource::Quote(model.libraries[k].name) << "\n";
            out << "end\n";
        }
        const std::string path = directory + "/" + lib.name + ".rsrc";
        std::ofstream file(path, std::ios::binary);
        file << out.str();
        if (!file)
            throw Failure{"cannot write " + path};
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string baseCells;
    std::string libraries;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--base-cells" && i + 1 < argc) {
            baseCells = argv[++i];
        } else if (arg == "--libraries" && i + 1 < argc) {
            libraries = argv[++i];
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty() || (baseCells.empty() && libraries.empty())) {
        std::fprintf(stderr, "usage: modelc [--base-cells FILE] [--libraries DIR] MODEL...\n");
        return 1;
    }
    try {
        Model model;
        for (const std::string& path : inputs)
            ReadModelFile(path, model);
        CheckModel(model);
        Derive(model);  // the cell resources must fit, whatever is written
        if (!baseCells.empty())
            WriteBaseCells(model, baseCells);
        if (!libraries.empty())
            WriteLibraries(model, libraries);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "modelc: %s\n", failure.message.c_str());
        return 1;
    }
    return 0;
}
