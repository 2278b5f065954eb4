// The model compiler's reader and checks of the return model, and the images derived from it.
#include "resources/model/compiler/returnmodel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/formhash.h"
#include "kernel/dbfformat.h"
#include "tools/reslib/textsource.h"

namespace returnmodel {

using textsource::Line;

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

// A layout token: a count, a kind letter (i int6, t text, a DecimalCell) and, for text, an
// optional capacity (default kDefaultCapacity).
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

// A row of a [table] section:
//   field NAME TYPE LENGTH [DECIMALS]   C (text), N (a number) or D (a date, length 8)
//   record "value" ...                  one value per field
//   deleted "value" ...                 the same, marked deleted
//   blank-records N                     blank records up to N records in all
void ReadTableRow(const std::string& where, const std::vector<textsource::Token>& t, Table& table) {
    const std::string& word = t[0].text;
    if (word == "field") {
        if ((t.size() != 4 && t.size() != 5) || t[2].text.size() != 1)
            Fail(where, "a field row is: field NAME TYPE LENGTH [DECIMALS]");
        TableField f;
        f.name = t[1].text;
        f.type = t[2].text[0];
        f.length = static_cast<int>(Number(where, t[3], 1, 254));
        f.decimals = t.size() == 5 ? static_cast<int>(Number(where, t[4], 0, 15)) : 0;
        f.where = where;
        if (!table.records.empty())
            Fail(where, "the fields come before the records");
        table.fields.push_back(f);
    } else if (word == "record" || word == "deleted") {
        TableRecord r;
        r.deleted = word == "deleted";
        r.where = where;
        for (size_t i = 1; i < t.size(); ++i) {
            if (!t[i].quoted)
                Fail(where, "a record's values are quoted");
            r.values.push_back(t[i].text);
        }
        if (r.values.size() != table.fields.size())
            Fail(where, "the record gives " + std::to_string(r.values.size()) +
                            " values, the table has " + std::to_string(table.fields.size()) +
                            " fields");
        table.records.push_back(r);
    } else if (word == "blank-records") {
        if (t.size() != 2)
            Fail(where, "a blank-records row is: blank-records N");
        const auto n = static_cast<size_t>(Number(where, t[1], 0, 65535));
        if (n < table.records.size())
            Fail(where,
                 "the table has " + std::to_string(table.records.size()) + " records already");
        table.records.resize(n, TableRecord{false, {}, where});
    } else {
        Fail(where, "a table row is field, record, deleted or blank-records");
    }
}

void ReadModelFile(const std::string& path, Model& model) {
    std::vector<Line> lines;
    std::string error;
    if (!textsource::ReadLines(path, lines, error))
        throw Failure{error};
    std::string section;
    Library* library = nullptr;
    Table* table = nullptr;
    CellMap* map = nullptr;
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
            table = nullptr;
            map = nullptr;
            std::vector<std::string> words;
            std::istringstream split(section);
            for (std::string w; split >> w;)
                words.push_back(w);
            if (words.size() == 2 && words[0] == "library") {
                model.libraries.push_back(Library{words[1], {}, where});
                library = &model.libraries.back();
                section = "library";
            } else if ((words.size() == 2 || words.size() == 3) && words[0] == "table") {
                if (model.tables.count(words[1]))
                    Fail(where,
                         "table " + words[1] + " is already at " + model.tables[words[1]].where);
                if (words.size() == 3 && words[2] != "dbf" && words[2] != "DBF")
                    Fail(where, "a table's resource type is dbf or DBF");
                table = &model.tables[words[1]];
                *table =
                    Table{words[1], (words.size() == 3 ? words[2] : "dbf") + " ", {}, {}, where};
                section = "table";
            } else if (words.size() == 3 && words[0] == "map") {
                if (model.maps.count(words[1]))
                    Fail(where, "map " + words[1] + " is already at " + model.maps[words[1]].where);
                map = &model.maps[words[1]];
                *map = CellMap{words[1], words[2], {}, where};
                section = "map";
            } else if (section != "forms" && section != "layout" && section != "choices" &&
                       section != "engine" && section != "header" && section != "variables") {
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
        } else if (section == "variables") {
            if (t.size() != 2 || !t[1].quoted)
                Fail(where, "a variable row is: number \"text\"");
            const int k = static_cast<int>(Number(where, t[0], 0, kVariables - 1));
            if (k % 3 != 1)
                Fail(where,
                     "variable " + std::to_string(k) + " is no text variable (k mod 3 is 1)");
            if (t[1].text.size() > kVariableCapacity)
                Fail(where, "a variable's text has at most 80 characters");
            if (!model.variables.emplace(k, t[1].text).second)
                Fail(where, "variable " + std::to_string(k) + " is given twice");
            model.variableWhere[k] = where;
        } else if (section == "table") {
            ReadTableRow(where, t, *table);
        } else if (section == "map") {
            if ((t.size() != 2 && t.size() != 3) || t[0].quoted)
                Fail(where, "a map row is: field cell [flag-field]");
            map->rows.push_back(MapRow{t[0].text,
                                       static_cast<int>(Number(where, t[1], 1, kEngineCells - 1)),
                                       t.size() == 3 ? t[2].text : std::string(), where});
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
            // The roll-forward opens the cell field maps by these names and takes a map for a
            // form only when the name is no form's; a form of such a name would hide its map.
            for (const char* map : {"WFA", "WFAA", "WCLS", "WPV", "WLI", "WCON"}) {
                if (folded == map)
                    Fail(f.where, "the form name TO" + f.name + " is the name of a cell field map");
            }
        }
        // A form without a base has no block in last year's data: its cells, if any, are only
        // its own data, reached by selecting the form.
        if (f.base == 0)
            continue;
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

int FormNumberOf(const Model& model, const std::string& name) {
    std::string rest = Folded(name);
    const std::string prefix = Folded(engine::kFormPrefix);
    if (rest.size() == 4 + prefix.size() && rest.compare(0, prefix.size(), prefix) == 0)
        rest = rest.substr(prefix.size());
    for (int n = 0; n < engine::kFormBaseEntries; ++n) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        if (!f.name.empty() && Folded(f.name) == rest)
            return n;
    }
    return -1;
}

int EngineCellKind(int cell) {
    if (cell >= kEngineCells && cell < kFirstVariable - 4)
        return 0;
    if (cell >= kFirstVariable - 4 && cell < kFirstVariable)
        return 2;
    if (cell >= kFirstVariable && cell < kFirstVariable + kVariables)
        return (cell - kFirstVariable) % 3;
    return -1;
}

namespace {

// The default pattern: cell k of a form (from 0) is a text cell of capacity 16 when k mod 8 is
// 0, an int6 cell when it is 4, else a DecimalCell.
CellSpec DefaultCell(size_t k) {
    if (k % 8 == 0)
        return CellSpec{1, kDefaultCapacity};
    if (k % 8 == 4)
        return CellSpec{0, 0};
    return CellSpec{2, 0};
}

bool SameCell(const CellSpec& a, const CellSpec& b) {
    return a.kind == b.kind && (a.kind != 1 || a.capacity == b.capacity);
}

std::string CellSpecText(const CellSpec& c) {
    return c.kind == 0 ? "int6" : c.kind == 2 ? "an amount" : "text " + std::to_string(c.capacity);
}

}  // namespace

// The layout of a block of cells, as long as its largest form: every cell as the layout rows of
// the block's forms give it (they agree where they overlap, CheckLayouts), the cells no row
// covers in the default pattern.
std::vector<CellSpec> BlockLayout(const Model& model, int base) {
    size_t size = 0;
    for (const Form& f : model.forms)
        if (f.base == base)
            size = std::max(size, static_cast<size_t>(f.cells));
    std::vector<CellSpec> cells(size);
    std::vector<bool> given(size, false);
    for (const auto& [n, row] : model.layouts) {
        if (model.forms[static_cast<size_t>(n)].base != base)
            continue;
        for (size_t k = 0; k < row.size() && k < size; ++k) {
            cells[k] = row[k];
            given[k] = true;
        }
    }
    for (size_t k = 0; k < size; ++k)
        if (!given[k])
            cells[k] = DefaultCell(k);
    return cells;
}

// The layout of form n's cells: its [layout] row, else its block's layout (for a block of its
// own, the default pattern), cut to its cells.
std::vector<CellSpec> FormLayout(const Model& model, int n) {
    if (auto it = model.layouts.find(n); it != model.layouts.end())
        return it->second;
    const Form& f = model.forms[static_cast<size_t>(n)];
    if (f.base == 0) {
        std::vector<CellSpec> own;
        for (size_t k = 0; k < static_cast<size_t>(f.cells); ++k)
            own.push_back(DefaultCell(k));
        return own;
    }
    std::vector<CellSpec> cells = BlockLayout(model, f.base);
    cells.resize(static_cast<size_t>(f.cells));
    return cells;
}

// A layout row belongs to a form with cells and gives each of them a kind. Forms that share a
// block of cells read one another's cells through it, so their rows agree cell by cell where
// they overlap.
void CheckLayouts(const Model& model) {
    for (const auto& [n, cells] : model.layouts) {
        const Form& f = model.forms[static_cast<size_t>(n)];
        const std::string& where = model.layoutWhere.at(n);
        if (f.cells == 0)
            Fail(where, "a form without cells has no layout row");
        if (static_cast<int>(cells.size()) != f.cells)
            Fail(where, "the layout gives " + std::to_string(cells.size()) +
                            " cells, the form has " + std::to_string(f.cells));
        for (const auto& [other, otherCells] : model.layouts) {
            // Forms without a base share no block: each has its own data.
            if (f.base == 0 || other >= n || model.forms[static_cast<size_t>(other)].base != f.base)
                continue;
            for (size_t k = 0; k < cells.size() && k < otherCells.size(); ++k) {
                if (!SameCell(cells[k], otherCells[k]))
                    Fail(where, "cell " + std::to_string(k + 1) + " is " + CellSpecText(cells[k]) +
                                    " here and " + CellSpecText(otherCells[k]) +
                                    " in the layout of form " + std::to_string(other) +
                                    ", which shares its block (" + model.layoutWhere.at(other) +
                                    ")");
            }
        }
    }
}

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

// A text entry: capacity, flag byte 0, the text NUL-padded to the capacity, and its NUL.
void PutEntry(std::vector<uint8_t>& out, int capacity, const std::string& text = "") {
    out.push_back(static_cast<uint8_t>(capacity));
    out.push_back(0);
    const size_t at = out.size();
    out.insert(out.end(), static_cast<size_t>(capacity) + 1, 0);
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

Derived Derive(const Model& model) {
    Derived d;
    // Each block takes the layout its forms give it; blocks are placed in cell order, each kind
    // in its storage from the first data slot on.
    std::map<int, int> blockForm;  // base -> its largest form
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
        const std::vector<CellSpec> cells = BlockLayout(model, base);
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
            d.cellKind[static_cast<size_t>(cell)] = cells[k].kind;
            d.cellCapacity[static_cast<size_t>(cell)] = cells[k].capacity;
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
    // Text variables with a preset ([variables]) get an entry of capacity 80 after the forms'
    // texts in last year's data, holding the preset; the others none.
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
        } else if (auto preset = model.variables.find(k); preset != model.variables.end()) {
            descriptor = nextText;
            nextText += static_cast<int>(kVariableCapacity) + 3;
            if (nextText > kTextDataEnd)
                Fail(model.variableWhere.at(k),
                     "the variable's entry does not fit last year's data");
            PutEntry(d.strings, static_cast<int>(kVariableCapacity), preset->second);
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
            Fail(f.where, "the form's cells do not fit the arena: " + std::to_string(ints) +
                              " int6 cells (at most " +
                              std::to_string(engine::kArenaCounts.sixByte) + "), " +
                              std::to_string(textBytes) + " text bytes (at most " +
                              std::to_string(engine::kArenaCounts.textBytes) + "), " +
                              std::to_string(decimals) + " amounts (at most " +
                              std::to_string(engine::kArenaCounts.sevenByte) + ")");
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

// --- tables and maps ------------------------------------------------------------------------

std::string Folded(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsNumberText(const std::string& v, int decimals) {
    size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
    size_t digits = 0, after = 0;
    bool point = false;
    for (; i < v.size(); ++i) {
        if (v[i] == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++digits;
            after += point ? 1 : 0;
        } else {
            return false;
        }
    }
    return digits > 0 && static_cast<int>(after) <= decimals;
}

// A record value as the field stores it: text and numbers left-aligned and blank-padded (as the
// engine's table cursor writes them), dates written "YYYY-MM-DD" stored day before month
// (YYYYDDMM); "" is a blank field.
std::string FieldBytes(const TableField& f, const std::string& value, const std::string& where) {
    std::string out = value;
    if (!value.empty() && f.type == 'N' && !IsNumberText(value, f.decimals))
        Fail(where, "\"" + value + "\" is not a number for field " + f.name);
    if (!value.empty() && f.type == 'D') {
        const bool shape = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                           value.find_first_not_of("0123456789-") == std::string::npos;
        if (!shape)
            Fail(where, "a date is written YYYY-MM-DD (field " + f.name + ")");
        out = value.substr(0, 4) + value.substr(8, 2) + value.substr(5, 2);
    }
    if (static_cast<int>(out.size()) > f.length)
        Fail(where, "\"" + value + "\" does not fit field " + f.name);
    out.resize(static_cast<size_t>(f.length), ' ');
    return out;
}

void CheckTables(const Model& model) {
    for (const auto& [name, t] : model.tables) {
        if (name.empty() || name.size() > 8)
            Fail(t.where, "a table's name has 1 to 8 characters");
        if (t.fields.empty() || t.fields.size() > DBF_MAX_FIELDS)
            Fail(t.where, "a table has 1 to 255 fields");
        std::set<std::string> names;
        int length = 1;
        for (const TableField& f : t.fields) {
            if (f.name.empty() || f.name.size() > DBF_NAME_SIZE - 1)
                Fail(f.where, "a field name has 1 to 10 characters");
            if (!names.insert(Folded(f.name)).second)
                Fail(f.where, "the field " + f.name + " is given twice");
            if (f.type != 'C' && f.type != 'N' && f.type != 'D')
                Fail(f.where, "a field's type is C, N or D");
            if (f.type == 'D' && f.length != 8)
                Fail(f.where, "a date field has length 8");
            if (f.type != 'N' && f.decimals != 0)
                Fail(f.where, "only N fields have decimals");
            if (f.type == 'N' && f.decimals >= f.length)
                Fail(f.where, "a number field has fewer decimals than characters");
            length += f.length;
        }
        if (length > 0xFFFF)
            Fail(t.where, "the record is too long");
        for (const TableRecord& r : t.records) {
            for (size_t i = 0; i < r.values.size(); ++i)
                FieldBytes(t.fields[i], r.values[i], r.where);
        }
    }
}

// The complete dBASE III file of a table: the header (version 3, the model's date 1 January
// 1995), the descriptors and 0x0D, the records and 0x1A.
std::vector<uint8_t> TableImage(const Table& t) {
    uint8_t header[DBF_HEADER_SIZE] = {};
    header[0] = 3;
    DbfSetDate(header, 1995, 1, 1);
    int recordLength = 1;
    for (const TableField& f : t.fields)
        recordLength += f.length;
    DbfSetRecordCount(header, static_cast<uint32_t>(t.records.size()));
    DbfSetHeaderLength(header, static_cast<uint16_t>(DBF_HEADER_SIZE * (1 + t.fields.size()) + 1));
    DbfSetRecordLength(header, static_cast<uint16_t>(recordLength));
    std::vector<uint8_t> out(header, header + DBF_HEADER_SIZE);
    for (const TableField& f : t.fields) {
        DbfDescriptor d;
        std::snprintf(d.name, sizeof d.name, "%s", f.name.c_str());
        d.type = f.type;
        d.length = static_cast<uint8_t>(f.length);
        d.decimals = static_cast<uint8_t>(f.decimals);
        uint8_t bytes[DBF_DESCRIPTOR_SIZE];
        DbfFormatDescriptor(d, bytes);
        out.insert(out.end(), bytes, bytes + DBF_DESCRIPTOR_SIZE);
    }
    out.push_back(DBF_TERMINATOR);
    for (const TableRecord& r : t.records) {
        out.push_back(r.deleted ? '*' : ' ');
        for (size_t i = 0; i < t.fields.size(); ++i) {
            const std::string bytes =
                FieldBytes(t.fields[i], r.values.empty() ? "" : r.values[i], r.where);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    out.push_back(0x1A);
    return out;
}

int FieldIndexOf(const Table& t, const std::string& name) {
    for (size_t i = 0; i < t.fields.size(); ++i) {
        if (Folded(t.fields[i].name) == Folded(name))
            return static_cast<int>(i);
    }
    return -1;
}

// The base cell a map's offsets count from: the base of the form that the engine's look-up
// (FormDirectory::Lookup with kind 1) finds for the map's name, walking the name's hash chain
// in entry order and comparing the characters after the prefix over their own length; 0 for a
// name that is no form, so that the offsets are cell numbers.
int MapBase(const Model& model, const std::string& name) {
    const int h = engine::FormNameHash(name.c_str(), name.size());
    const std::string rest = name.size() > 2 ? Folded(name.substr(2)) : std::string();
    if (rest.size() > 4)
        return 0;
    for (const Form& f : model.forms) {
        if (f.name.empty())
            continue;
        const std::string full = std::string(engine::kFormPrefix) + f.name;
        if (engine::FormNameHash(full.c_str(), full.size()) == h &&
            Folded(f.name).compare(0, rest.size(), rest) == 0)
            return f.base;
    }
    return 0;
}

// A cell of a form's block whose kind fits the field: text of a capacity that holds the field
// for C, an int6 for D (a day number), an amount for N with decimals, an amount or an int6 for
// N without.
void CheckMapCell(const Derived& d, const TableField& f, const MapRow& row) {
    const int kind = d.cellKind[static_cast<size_t>(row.cell)];
    const std::string cell = "cell " + std::to_string(row.cell);
    if (kind < 0)
        Fail(row.where, cell + " lies in no form's block");
    const bool fits =
        (f.type == 'C' && kind == 1 && d.cellCapacity[static_cast<size_t>(row.cell)] >= f.length) ||
        (f.type == 'D' && kind == 0) ||
        (f.type == 'N' && (kind == 2 || (kind == 0 && f.decimals == 0)));
    if (!fits)
        Fail(row.where, cell + " is of no kind that takes field " + f.name + " (" +
                            std::string(1, f.type) + " " + std::to_string(f.length) + ")");
}

// The entries of a map: {field index, flag field index or -1, cell offset}.
std::vector<uint8_t> MapImage(const Model& model, const Derived& d, const CellMap& m) {
    if (m.name.empty() || m.name.size() > 8)
        Fail(m.where, "a map's name has 1 to 8 characters");
    const auto table = model.tables.find(m.table);
    if (table == model.tables.end())
        Fail(m.where, "the map's table " + m.table + " is not in the model");
    const int base = MapBase(model, m.name);
    std::vector<uint8_t> entries;
    for (const MapRow& row : m.rows) {
        const int field = FieldIndexOf(table->second, row.field);
        if (field < 0)
            Fail(row.where, "table " + m.table + " has no field " + row.field);
        int flag = -1;
        if (!row.flagField.empty()) {
            flag = FieldIndexOf(table->second, row.flagField);
            if (flag < 0 || table->second.fields[static_cast<size_t>(flag)].type != 'C')
                Fail(row.where, "the flag field " + row.flagField + " is no C field of " + m.table);
        }
        CheckMapCell(d, table->second.fields[static_cast<size_t>(field)], row);
        if (row.cell - base < 1)
            Fail(row.where, "cell " + std::to_string(row.cell) + " lies before the base " +
                                std::to_string(base) + " of form " + m.name);
        Put16(entries, static_cast<uint32_t>(field));
        Put16(entries, static_cast<uint16_t>(flag));
        Put16(entries, static_cast<uint32_t>(row.cell - base));
    }
    std::vector<uint8_t> out;
    Put16(out, static_cast<uint32_t>(entries.size() + 2));
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

void CheckModel(const Model& model) {
    CheckForms(model);
    CheckLayouts(model);
    CheckTables(model);
    int expected = 1;
    for (const auto& [number, text] : model.choices) {
        if (number != expected)
            throw Failure{"choices must be numbered 1, 2, ... without gaps"};
        ++expected;
    }
    if (model.libraries.empty())
        throw Failure{"the model names no library"};
    std::set<std::string> known = {
        "header",  "local",  "setstr",        "dgntoken", "diagn",  "cells",   KindTableName(),
        "strings", "locstr", DirectoryName(), "tkn2fm",   "fm2tkn", "t1fm2tkn"};
    // Older data versions' form records, header preset and token numbering ("local@301" is
    // "local" of type "301 "): files written by an older version convert their forms and
    // their tokens through them.
    for (const char* older : {"local@", "header@", "fm2tkn@", "t1fm2tkn@"}) {
        for (int version = 301; version < engine::kEngineVersion; ++version)
            known.insert(older + std::to_string(version));
    }
    for (const auto& [name, t] : model.tables) {
        if (!known.insert(name).second)
            Fail(t.where, "\"" + name + "\" is the name of another resource");
    }
    for (const auto& [name, m] : model.maps) {
        if (!known.insert(name).second)
            Fail(m.where, "\"" + name + "\" is the name of another resource");
    }
    std::set<std::string> placed;
    for (const Library& lib : model.libraries) {
        if (lib.name.empty() || lib.name.size() > 12 ||
            lib.name.find_first_of("/\\:") != std::string::npos)
            Fail(lib.where, "a library name is a bare file name of at most 12 characters");
        for (const std::string& r : lib.resources) {
            if (!known.count(r))
                Fail(lib.where, "the model cannot make a resource \"" + r + "\"");
            if (!placed.insert(r).second)
                Fail(lib.where, "\"" + r + "\" is in two libraries");
        }
    }
}

Model ReadModel(const std::vector<std::string>& paths) {
    Model model;
    for (const std::string& path : paths)
        ReadModelFile(path, model);
    CheckModel(model);
    // The cell resources and the maps must fit, whatever is written.
    const Derived derived = Derive(model);
    for (const auto& [name, m] : model.maps)
        MapImage(model, derived, m);
    return model;
}

}  // namespace returnmodel
