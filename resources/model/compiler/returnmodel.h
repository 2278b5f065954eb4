// The return model as the model compiler reads it: the forms, their cells' layouts, the
// choice texts, engine counts, header preset, tables, cell field maps and libraries of the
// *.model files under resources/model, checked whole, and what the cell resources derived from
// them hold. modelc writes the generated files from it; the tests read the model through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/enginedims.h"

namespace returnmodel {

constexpr int kFirstFormCell = 500;  // cells 1 to 499: the current form's window
constexpr int kEngineCells = 20829;  // from here on the engine's own cells
constexpr int kMaxFormCells = 499;
constexpr size_t kHeaderSize = 572;
constexpr size_t kDiagnosticHeadSize = 32;
constexpr int kVariables = 184;
constexpr size_t kVariableCapacity = 80;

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

// A table of dBASE III layout: its fields and its default records (values in field order).
struct TableField {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    std::string where;
};

struct TableRecord {
    bool deleted = false;
    std::vector<std::string> values;  // empty: a blank record
    std::string where;
};

struct Table {
    std::string name;
    std::string type;  // the resource type, "dbf " or "DBF "
    std::vector<TableField> fields;
    std::vector<TableRecord> records;
    std::string where;
};

// A cell field map: fields of one table tied to cells.
struct MapRow {
    std::string field;
    int cell = 0;
    std::string flagField;  // empty: none
    std::string where;
};

struct CellMap {
    std::string name;
    std::string table;
    std::vector<MapRow> rows;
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
    std::map<int, std::string> variables;  // text presets of engine variables
    std::map<int, std::string> variableWhere;
    std::map<std::string, Table> tables;
    std::map<std::string, CellMap> maps;
    std::vector<Library> libraries;
};

struct Failure {
    std::string message;
};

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

// A text cell's capacity when its layout token gives none.
constexpr int kDefaultCapacity = 16;

// Kinds cover the engine's cells too, up to its last argument cell (21066).
constexpr int kKindCells = 21067;
constexpr int kFirstVariable = 20837;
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
    // Every cell of a form's block: its kind (-1: in no block) and a text cell's capacity.
    std::vector<int> cellKind = std::vector<int>(kKindCells, -1);
    std::vector<int> cellCapacity = std::vector<int>(kKindCells, 0);
};

// Reads one model file into `model`; throws Failure with "file:line: message".
void ReadModelFile(const std::string& path, Model& model);
// Checks the model whole (forms, layouts, tables, choices, libraries); throws Failure.
void CheckModel(const Model& model);
// Reads and checks every model file, the cell field maps included; throws Failure.
Model ReadModel(const std::vector<std::string>& paths);

// The layout of a block of cells (the forms' rows that share it, the default pattern for the
// cells none covers), and of form n's cells (its row, else its block's, cut to its cells).
std::vector<CellSpec> BlockLayout(const Model& model, int base);
std::vector<CellSpec> FormLayout(const Model& model, int n);
// The form of a name ("TOAOWN" or "AOWN", any case): its number, or -1 when no form has it.
int FormNumberOf(const Model& model, const std::string& name);
// The kind of one of the engine's own cells (its results 20829 to 20836 and its variables from
// 20837 on): 0 int6, 1 text, 2 DecimalCell; -1 for a cell that is not the engine's.
int EngineCellKind(int cell);
Derived Derive(const Model& model);

// Resource images.
std::vector<uint8_t> FormsDirectory(const Model& model);
std::vector<uint8_t> TableImage(const Table& t);
std::vector<uint8_t> MapImage(const Model& model, const Derived& d, const CellMap& m);
std::string KindTableName();
std::string DirectoryName();

void Put16(std::vector<uint8_t>& out, uint32_t v);
void Put32(std::vector<uint8_t>& out, uint32_t v);
std::string Folded(std::string text);

}  // namespace returnmodel
