// modelc: compiles the return model into the files derived from it.
//
//   modelc --base-cells FILE --libraries DIR MODEL...
//
// Reads every model file (sections [forms], [choices], [engine], [header], [library NAME];
// the files under resources/model describe them), checks the model whole, then writes
//   FILE           the engine's compiled per-form base-cell table (630 initialisers);
//   DIR/NAME.rsrc  one reslib source per library of the model, in the model's order; the
//                  first library's "POINTERS" names the others.
// Exit status 0, or 1 with "file:line: message" on standard error.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/enginedims.h"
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

struct Library {
    std::string name;
    std::vector<std::string> resources;
    std::string where;
};

struct Model {
    std::vector<Form> forms = std::vector<Form>(engine::kFormBaseEntries);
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
            } else if (section != "forms" && section != "choices" && section != "engine" &&
                       section != "header") {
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
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (!f.present)
            throw Failure{"the model gives form " + std::to_string(n) + " no row"};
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

void CheckModel(const Model& model) {
    CheckForms(model);
    int expected = 1;
    for (const auto& [number, text] : model.choices) {
        if (number != expected)
            throw Failure{"choices must be numbered 1, 2, ... without gaps"};
        ++expected;
    }
    if (model.libraries.empty())
        throw Failure{"the model names no library"};
    static const std::set<std::string> kKnown = {"header", "local", "setstr", "dgntoken", "diagn"};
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
void WriteResource(std::ostream& out, const Model& model, const std::string& name) {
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
        // of the definition in "locstr" and the data position (the kinds are not modelled yet).
        for (int n = 1; n <= engine::kFormCount; ++n) {
            out << "  u16 " << model.forms[static_cast<size_t>(n)].cells << " 0 0 0\n  u32 0 0\n";
        }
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
    for (size_t i = 0; i < model.libraries.size(); ++i) {
        const Library& lib = model.libraries[i];
        std::ostringstream out;
        out << "# Generated by modelc from the return model (resources/model); do not edit.\n\n";
        for (const std::string& r : lib.resources)
            WriteResource(out, model, r);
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
