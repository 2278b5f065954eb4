// The roll routines' cell lists against last year's return model (resources/model, read by the
// model compiler's own reader) and this year's forms (resources/forms/frms.txt): every old cell a
// routine reads lies in a block of the model, and its kind fits the element it is copied to.
//
// What "fits" means, by the row's reading (old kind: the model's kind of the old cell; element
// type: the element's type in frms.txt; CopyOldFieldToCell reads the old cell as text and stores
// it by the element's type, atol for a long and atof for a real):
//   Copy, FiveWhenEmpty    a text cell into a string element; an int6 or amount cell into a
//                          long or real element (the number's text is what atol / atof read)
//   PostalCode, Telephone  a text cell into a string element (the text is reshaped)
//   Amount, WholeNumber    an int6 or amount cell into a long or real element ("%lf" or atol
//                          of its text)
// A text cell never goes into a number element (atol of a name is 0), a number never into a
// string element (the element would hold digits where a name or code belongs), and an element
// of no type (or beyond its form's elements) stores nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel/kflagtype.h"
#include "resources/model/compiler/returnmodel.h"
#include "rollforward/rollroutine.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tools/fixtures/frmsdb.h"

namespace {

constexpr int kInt6 = 0, kText = 1, kAmount = 2;

std::string KindName(int kind) {
    return kind == kInt6 ? "an int6 cell" : kind == kText ? "a text cell" : "an amount cell";
}

std::string TypeName(uint8_t type) {
    switch (type) {
        case KFlagType::isString:
            return "a string element";
        case KFlagType::isReal:
            return "a real element";
        case KFlagType::isLong:
            return "a long element";
        default:
            return "an element of no type";
    }
}

std::string ReadingName(CellReading reading) {
    switch (reading) {
        case CellReading::Copy:
            return "copy";
        case CellReading::PostalCode:
            return "postal code";
        case CellReading::Telephone:
            return "telephone";
        case CellReading::FiveWhenEmpty:
            return "5 when empty";
        case CellReading::Amount:
            return "amount";
        case CellReading::WholeNumber:
            return "whole number";
    }
    return "reading " + std::to_string(static_cast<int>(reading));
}

bool Fits(int kind, uint8_t type, CellReading reading) {
    const bool number = kind == kInt6 || kind == kAmount;
    const bool numberElement = type == KFlagType::isLong || type == KFlagType::isReal;
    switch (reading) {
        case CellReading::Copy:
        case CellReading::FiveWhenEmpty:
            return (kind == kText && type == KFlagType::isString) || (number && numberElement);
        case CellReading::PostalCode:
        case CellReading::Telephone:
            return kind == kText && type == KFlagType::isString;
        case CellReading::Amount:
        case CellReading::WholeNumber:
            return number && numberElement;
    }
    return false;
}

// The model and this year's forms, read once for every test.
struct Sources {
    returnmodel::Model model;
    returnmodel::Derived derived;
    fixtures::FrmsDb forms;
    std::string error;  // why they could not be read
};

const Sources& ReadSources() {
    static const Sources sources = [] {
        Sources s;
        std::vector<std::string> paths;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TAX_SOURCE_DIR) + "/resources/model"))
            if (entry.path().extension() == ".model")
                paths.push_back(entry.path().string());
        std::sort(paths.begin(), paths.end());
        try {
            s.model = returnmodel::ReadModel(paths);
            s.derived = returnmodel::Derive(s.model);
        } catch (const returnmodel::Failure& failure) {
            s.error = failure.message;
            return s;
        }
        const std::string text =
            testsupport::ReadFile(std::string(TAX_SOURCE_DIR) + "/resources/forms/frms.txt");
        if (!fixtures::ParseFrmsSource(text, &s.forms, &s.error))
            s.error = "frms.txt: " + s.error;
        return s;
    }();
    return sources;
}

// The old cell's kind, or why the cell is in no block of the model.
int OldCellKind(const Sources& s, const CellRollTable& table, const CellRoll& row,
                std::string* why) {
    if (table.source == OldCellSource::Fixed) {
        const int cell = row.oldCell;
        if (cell < returnmodel::kKindCells && s.derived.cellKind[static_cast<size_t>(cell)] >= 0)
            return s.derived.cellKind[static_cast<size_t>(cell)];
        if (const int kind = returnmodel::EngineCellKind(cell); kind >= 0)
            return kind;
        *why = "lies in no form's block of the model";
        return -1;
    }
    if (!table.oldForm) {
        *why = "the list selects no old form";
        return -1;
    }
    const int form = returnmodel::FormNumberOf(s.model, table.oldForm);
    if (form < 0) {
        *why = std::string("the model has no old form ") + table.oldForm;
        return -1;
    }
    const std::vector<returnmodel::CellSpec> layout = returnmodel::FormLayout(s.model, form);
    if (row.oldCell < 1 || row.oldCell > layout.size()) {
        *why = std::string("old form ") + table.oldForm + " has cells 1 to " +
               std::to_string(layout.size());
        return -1;
    }
    return layout[row.oldCell - 1u].kind;
}

// One line per row that does not hold: routine, row, old cell, why.
std::vector<std::string> CheckTable(const Sources& s, const CellRollTable& table) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const CellRoll& row = table.rows[i];
        std::string why;
        const int kind = OldCellKind(s, table, row, &why);
        uint8_t type = KFlagType::isUndefined;
        const auto form =
            std::find_if(s.forms.forms.begin(), s.forms.forms.end(),
                         [&](const fixtures::FrmsForm& f) { return f.wForm == row.form; });
        if (why.empty() && form == s.forms.forms.end())
            why = "this year's forms have no form " + std::to_string(row.form);
        else if (why.empty() && row.element >= form->types.size())
            why = "form " + std::to_string(row.form) + " has elements 0 to " +
                  std::to_string(form->types.size() - 1);
        else if (why.empty())
            type = form->types[row.element];
        if (why.empty() && !Fits(kind, type, row.reading))
            why = KindName(kind) + " does not fit " + TypeName(type) + " by the reading " +
                  ReadingName(row.reading);
        if (!why.empty())
            problems.push_back(
                std::string(table.routine ? table.routine : "(no routine)") + " row " +
                std::to_string(i) + ": old cell " + std::to_string(row.oldCell) +
                (table.oldForm ? std::string(" of ") + table.oldForm : "") + " to form " +
                std::to_string(row.form) + " element " + std::to_string(row.element) + ": " + why);
    }
    return problems;
}

struct Group {
    const char* name;
    std::span<const CellRollTable> (*tables)();
};
constexpr Group kGroups[] = {
    {"FixedCellTables", FixedCellTables},
    {"ComputedTables", ComputedTables},
    {"SelectedFormTables", SelectedFormTables},
    {"RentalStagingTables", RentalStagingTables},
    {"SlipTables", SlipTables},
    {"CcaTables", CcaTables},
    {"LinkedCopyTables", LinkedCopyTables},
    {"StatementTables", StatementTables},
    {"QuebecTables", QuebecTables},
};

// The first cell of the model of a kind, and the first element of this year's forms of a type.
int FirstCellOfKind(const Sources& s, int kind) {
    for (int c = returnmodel::kFirstFormCell; c < returnmodel::kEngineCells; ++c)
        if (s.derived.cellKind[static_cast<size_t>(c)] == kind)
            return c;
    return 0;
}

struct Element {
    uint16_t form = 0, element = 0;
};
Element FirstElementOfType(const Sources& s, uint8_t type) {
    for (const fixtures::FrmsForm& f : s.forms.forms)
        for (size_t e = 1; e < f.types.size(); ++e)
            if (f.types[e] == type)
                return {f.wForm, static_cast<uint16_t>(e)};
    return {};
}

}  // namespace

TEST(rollforward_ModelCheck, EveryCellListFitsTheModelAndThisYearsForms) {
    const Sources& s = ReadSources();
    ASSERT_TRUE(s.error.empty()) << s.error;
    size_t rows = 0;
    for (const Group& group : kGroups) {
        for (const CellRollTable& table : group.tables()) {
            EXPECT_NE(table.routine, nullptr) << group.name << " lists a table without routine";
            EXPECT_EQ(table.source == OldCellSource::SelectedForm, table.oldForm != nullptr)
                << group.name << " " << (table.routine ? table.routine : "")
                << ": a list selects an old form exactly when its cells are the form's";
            for (const std::string& problem : CheckTable(s, table))
                ADD_FAILURE() << group.name << ": " << problem;
            rows += table.rows.size();
        }
    }
    RecordProperty("rows", static_cast<int>(rows));
}

// The check itself: rows made from the model's and the forms' own cells and elements, good and
// bad, each bad one refused for its reason.
TEST(rollforward_ModelCheck, RefusesCellsOutsideTheModelAndKindsThatDoNotFit) {
    const Sources& s = ReadSources();
    ASSERT_TRUE(s.error.empty()) << s.error;
    const auto text = static_cast<uint16_t>(FirstCellOfKind(s, kText));
    const auto whole = static_cast<uint16_t>(FirstCellOfKind(s, kInt6));
    const auto amount = static_cast<uint16_t>(FirstCellOfKind(s, kAmount));
    const Element string = FirstElementOfType(s, KFlagType::isString);
    const Element real = FirstElementOfType(s, KFlagType::isReal);
    const Element longer = FirstElementOfType(s, KFlagType::isLong);
    ASSERT_TRUE(text && whole && amount && string.form && real.form && longer.form);

    // A named old form of the model with cells, and the first cell of each kind in it.
    std::string oldForm;
    std::vector<returnmodel::CellSpec> layout;
    for (int n = 1; n < engine::kFormBaseEntries && oldForm.empty(); ++n) {
        const returnmodel::Form& f = s.model.forms[static_cast<size_t>(n)];
        if (!f.name.empty() && f.cells > 0) {
            oldForm = "to" + f.name;
            layout = returnmodel::FormLayout(s.model, n);
        }
    }
    ASSERT_FALSE(oldForm.empty());
    auto inForm = [&](int kind) {
        for (size_t k = 0; k < layout.size(); ++k)
            if (layout[k].kind == kind)
                return static_cast<uint16_t>(k + 1);
        return uint16_t{0};
    };

    struct Case {
        OldCellSource source;
        CellRoll row;
        const char* why;  // null: the row holds
    };
    const Case cases[] = {
        {OldCellSource::Fixed, {text, string.form, string.element}, nullptr},
        {OldCellSource::Fixed, {whole, longer.form, longer.element}, nullptr},
        {OldCellSource::Fixed, {amount, real.form, real.element, CellReading::Amount}, nullptr},
        {OldCellSource::Fixed, {whole, real.form, real.element, CellReading::Amount}, nullptr},
        {OldCellSource::Fixed,
         {text, string.form, string.element, CellReading::PostalCode},
         nullptr},
        {OldCellSource::Fixed, {499, string.form, string.element}, "lies in no form's block"},
        {OldCellSource::Fixed, {0, string.form, string.element}, "lies in no form's block"},
        {OldCellSource::Fixed, {text, longer.form, longer.element}, "does not fit a long"},
        {OldCellSource::Fixed, {amount, string.form, string.element}, "does not fit a string"},
        {OldCellSource::Fixed,
         {text, real.form, real.element, CellReading::Amount},
         "a text cell does not fit a real element by the reading amount"},
        {OldCellSource::Fixed, {amount, longer.form, longer.element, CellReading::Amount}, nullptr},
        {OldCellSource::Fixed,
         {amount, string.form, string.element, CellReading::WholeNumber},
         "does not fit a string element by the reading whole number"},
        {OldCellSource::Fixed,
         {whole, longer.form, longer.element, CellReading::Telephone},
         "by the reading telephone"},
        {OldCellSource::Fixed, {text, 9999, 1}, "have no form 9999"},
        {OldCellSource::Fixed, {text, string.form, 4000}, "has elements 0 to"},
        {OldCellSource::SelectedForm, {inForm(kText), string.form, string.element}, nullptr},
        {OldCellSource::SelectedForm,
         {inForm(kAmount), real.form, real.element, CellReading::Amount},
         nullptr},
        {OldCellSource::SelectedForm, {0, string.form, string.element}, "has cells 1 to"},
        {OldCellSource::SelectedForm,
         {static_cast<uint16_t>(layout.size() + 1), string.form, string.element},
         "has cells 1 to"},
        {OldCellSource::SelectedForm,
         {inForm(kText), longer.form, longer.element},
         "a text cell does not fit a long element"},
    };
    for (const Case& c : cases) {
        const CellRoll rows[] = {c.row};
        const CellRollTable table{
            "RollSample", c.source == OldCellSource::SelectedForm ? oldForm.c_str() : nullptr,
            c.source, rows};
        const std::vector<std::string> problems = CheckTable(s, table);
        const std::string seen = problems.empty() ? "" : problems.front();
        if (!c.why) {
            EXPECT_TRUE(problems.empty()) << seen;
        } else {
            EXPECT_NE(seen.find(c.why), std::string::npos)
                << "old cell " << c.row.oldCell << ": expected \"" << c.why << "\", got \"" << seen
                << "\"";
            EXPECT_NE(seen.find("RollSample row 0: old cell " + std::to_string(c.row.oldCell)),
                      std::string::npos)
                << seen;
        }
    }
    // An old form the model does not name.
    const CellRoll row[] = {{1, string.form, string.element}};
    const auto problems =
        CheckTable(s, CellRollTable{"RollSample", "tozzzz", OldCellSource::SelectedForm, row});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the model has no old form tozzzz"), std::string::npos)
        << problems[0];
}

// The model compiler takes the rows the roll routines' forms need: a layout row for a form that
// shares its block of cells with others gives the whole block its kinds where it covers it, the
// forms without a row take the block's layout, and rows that disagree over a shared cell, or
// forms whose cells do not fit the arena, are refused with the place and the reason.
TEST(rollforward_ReturnModel, LayoutRowsInSharedBlocksAndTheArena) {
    const std::string source = std::string(TAX_SOURCE_DIR) + "/resources/model/";
    const std::string forms = testsupport::ReadFile(source + "lastyear-forms.model");
    const Sources& shipped = ReadSources();
    ASSERT_TRUE(shipped.error.empty()) << shipped.error;
    // The forms of the largest shared block: its largest form and two smaller ones.
    std::map<int, std::vector<int>> blocks;
    for (int n = 0; n < engine::kFormBaseEntries; ++n)
        if (const int base = shipped.model.forms[static_cast<size_t>(n)].base)
            blocks[base].push_back(n);
    auto shared = std::max_element(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) {
        return a.second.size() < b.second.size();
    });
    ASSERT_GE(shared->second.size(), 3u);
    std::vector<int> block = shared->second;
    auto cellsOf = [&](int n) { return shipped.model.forms[static_cast<size_t>(n)].cells; };
    std::sort(block.begin(), block.end(), [&](int a, int b) { return cellsOf(a) < cellsOf(b); });
    const int small = block.front(), other = block[1], largest = block.back();
    ASSERT_GE(cellsOf(small), 6);
    ASSERT_GT(cellsOf(largest), cellsOf(small));
    // A form whose cells, all texts of capacity 255, pass the arena's text bytes.
    const auto wide = *std::find_if(block.begin(), block.end(), [&](int n) {
        return cellsOf(n) * 258 > engine::kArenaCounts.textBytes;
    });

    auto compile = [&](const std::string& rows, returnmodel::Model* out) -> std::string {
        testsupport::TempDir dir;
        std::string text = forms;
        const size_t at = text.find("[layout]\n");
        if (at == std::string::npos)
            return "no [layout] section";
        text.insert(at + 9, rows);
        if (!testsupport::WriteFile(dir / "forms.model", text))
            return "not written";
        try {
            *out = returnmodel::ReadModel({dir / "forms.model", source + "definition.model",
                                           source + "lastyear-tables.model"});
        } catch (const returnmodel::Failure& failure) {
            return failure.message;
        }
        return "";
    };
    auto row = [](int n, const std::string& cells) {
        return std::to_string(n) + " " + cells + "\n";
    };
    const std::string smallRow = row(small, "1t40 " + std::to_string(cellsOf(small) - 1) + "a");

    returnmodel::Model model;
    ASSERT_EQ(compile(smallRow, &model), "");
    const std::vector<returnmodel::CellSpec> big = returnmodel::FormLayout(model, largest);
    ASSERT_EQ(big.size(), static_cast<size_t>(cellsOf(largest)));
    EXPECT_EQ(big[0].kind, kText);
    EXPECT_EQ(big[0].capacity, 40);
    EXPECT_EQ(big[4].kind, kAmount) << "the row's amount, not the default int6";
    const auto beyond = static_cast<size_t>(cellsOf(small) / 8 * 8 + 8);
    if (beyond < big.size()) {
        EXPECT_EQ(big[beyond].kind, kText) << "past the row, the default pattern";
    }
    EXPECT_EQ(returnmodel::FormLayout(model, other)[4].kind, kAmount);
    const returnmodel::Derived derived = returnmodel::Derive(model);
    EXPECT_EQ(derived.cellKind[static_cast<size_t>(shared->first + 4)], kAmount);
    EXPECT_EQ(derived.cellCapacity[static_cast<size_t>(shared->first)], 40);

    struct Refused {
        const char* what;
        std::string rows;
        std::string message;
    };
    const Refused refused[] = {
        {"rows that disagree over a shared cell",
         smallRow + row(other, "1t16 " + std::to_string(cellsOf(other) - 1) + "a"),
         "cell 1 is text 16 here and text 40 in the layout of form " + std::to_string(small)},
        {"a row of the wrong length", row(small, "2a"),
         "the layout gives 2 cells, the form has " + std::to_string(cellsOf(small))},
        {"more text bytes than the arena holds", row(wide, std::to_string(cellsOf(wide)) + "t255"),
         "text bytes (at most " + std::to_string(engine::kArenaCounts.textBytes) + ")"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        const std::string message = compile(r.rows, &model);
        EXPECT_NE(message.find(r.message), std::string::npos) << message;
        EXPECT_NE(message.find("forms.model:"), std::string::npos) << message;
    }
}
