// The return model's tables and cell field maps: the "dbf " layouts read by an outside dBASE
// reader, and a record copied into the cells of a map and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cellfixture.h"
#include "engine/dbfcursor.h"
#include "engine/fieldmap.h"
#include "engine/formstable.h"
#include "engine/formtokens.h"
#include "engine/resourcestream.h"

namespace engine {
namespace {

using test::Bytes;

// Runs a command and gives what it printed.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        out.append(buffer, n);
    *status = pclose(p);
    return out;
}

Bytes ResourceBytes(const char* name, const char* type) {
    ResourceStream r;
    if (!r.OpenResource(name, type))
        return {};
    Bytes bytes(r.Size());
    r.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

// The fields and records python3-dbfread (Debian) reads from each layout the model writes, set
// against the fields the table rules and the roll-forward name (transcribed from their text).
TEST(engine_ReturnModel, TableLayoutsReadByDbfread) {
    test::TempDir dir;
    ASSERT_EQ(OpenResourceLibrary((std::string(TAX_MODEL_DIR) + "/QB1D.RES").c_str()), 1);
    const struct {
        const char* table;
        const char* type;
        int records;
        std::vector<std::string> fields;  // "name:T" that the rules and routines read
    } tables[] = {
        {"asset",
         "dbf ",
         0,
         {"type:C", "pool:C", "class:C", "lease_int:C", "continuity:C", "itc_code:C", "a_date:D",
          "jdate:D", "a_cur_yr:C", "d_cur_yr:C"}},
        {"cca", "dbf ", 0, {"pool:C", "class:C", "continuity:C", "lease_int:C", "f_rate:N"}},
        {"tslips", "dbf ", 0, {"issuer:C", "type:C",      "yes_no_1:C", "yes_no_2:C", "date_2:D",
                               "str_1:C",  "percent_1:N", "fed_3:N",    "fed_5:N",    "fed_9:N",
                               "fed_10:N", "fed_11:N",    "fed_15:N",   "fed_18:N",   "fed_20:N",
                               "que_1:N",  "que_9:N",     "que_10:N",   "que_15:N",   "que_16:N"}},
        {"ccar", "dbf ", 5, {"class:C"}},
        {"FORMS", "DBF ", 628, {}},
    };
    const std::string script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], raw=True)\n"
        "print(len(list(t)))\n"
        "print(len(t.fields))\n"
        "for f in t.fields:\n"
        "    print(f.name + ':' + f.type)\n";
    for (const auto& t : tables) {
        const Bytes image = ResourceBytes(t.table, t.type);
        ASSERT_FALSE(image.empty()) << t.table;
        const std::string path = dir / (std::string(t.table) + ".dbf");
        test::WriteFile(path, image);
        int status = -1;
        const std::string out =
            RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + path + "' 2>&1", &status);
        ASSERT_EQ(status, 0) << t.table << ": " << out << "(python3-dbfread is a Debian package)";
        std::istringstream lines(out);
        int records = -1, count = -1;
        lines >> records >> count;
        EXPECT_EQ(records, t.records) << t.table;
        std::vector<std::string> fields;
        for (std::string f; lines >> f;)
            fields.push_back(f);
        EXPECT_EQ(static_cast<int>(fields.size()), count) << t.table;
        for (const std::string& wanted : t.fields)
            EXPECT_NE(std::find(fields.begin(), fields.end(), wanted), fields.end())
                << t.table << " has no field " << wanted;
        if (std::string(t.table) == "FORMS") {
            EXPECT_GE(count, 17) << "fields 0 to 16 are read";
        }
    }
}

// The forms table of the model: record k + 1 describes token index k.
TEST(engine_FormsTable, RowsOfTheModelsTable) {
    test::TempDir state;
    EXPECT_EQ(OpenFormsTable(), 14) << "no library open";
    EXPECT_EQ(GetFormsTable(), nullptr);
    ASSERT_EQ(OpenResourceLibrary((std::string(TAX_MODEL_DIR) + "/QB1D.RES").c_str()), 1);
    ASSERT_EQ(OpenFormsTable(), 0);
    ASSERT_NE(GetFormsTable(), nullptr);
    EXPECT_EQ(GetFormsTable()->GetRecordCount(), 628u);
    FormsRow row;
    row.Select(191);
    EXPECT_EQ(row.GetKind(), 'A');
    EXPECT_TRUE(row.IsKindAOrI());
    EXPECT_EQ(row.GetFieldInt(16), 2);
    int first = -1, second = -1;
    row.GetDigitPair(first, second);
    EXPECT_EQ(std::make_pair(first, second), std::make_pair(0, 1));
    char name[8];
    EXPECT_EQ(row.GetField(name, sizeof name, 1), 0);
    EXPECT_STREQ(name, "TOWBCT");
    row.Select(193);
    EXPECT_TRUE(row.IsKind('I'));
    EXPECT_TRUE(row.IsKindAOrI());
    row.Select(192);
    EXPECT_EQ(row.GetKind(), ' ');
    EXPECT_FALSE(row.IsKindAOrI());
    row.Select(628);
    EXPECT_EQ(row.GetField(name, sizeof name, 1), 1) << "past the last record";
    EXPECT_EQ(row.GetField(name, sizeof name, 17), 1);
    row.Select(5);
    EXPECT_EQ(row.GetField(name, sizeof name, 17), 17) << "no field 17";
    // Opening again replaces what the table held; closing forgets it.
    EXPECT_EQ(OpenFormsTable(), 0);
    CloseFormsTable();
    EXPECT_EQ(GetFormsTable(), nullptr);
    row.Select(191);
    EXPECT_EQ(row.GetKind(), ' ');
    TokenMap map;
    EXPECT_EQ(map.Count(), 0);
    ASSERT_EQ(map.Allocate(), 1);
    EXPECT_EQ(map.Count(), 628);
}

// A cca record through the map "towcls": into the class, pool and lease cells and the amounts,
// and back into a blank record byte for byte; the mark "O" enters a cell, and a cell that
// only holds a choice (0x02) writes no mark back.
TEST(engine_CellFieldMap, RecordToCellsAndBack) {
    test::ModelCells cells;
    cells.LoadAll();
    DbfCursor cca;
    ASSERT_EQ(cca.Attach(&cells.store), 1);
    ASSERT_EQ(cca.LoadFromResource("cca"), 1);
    const std::pair<const char*, const char*> values[] = {
        {"class", "8"},
        {"pool", "TORCAA"},
        {"lease_int", "L2"},
        {"descrip", "Printers"},
        {"ucc_beg", "1234.50"},
        {"additions", "-12.00"},
        {"disposals", "0.05"},
        {"cca_claim", "99.99"},
        {"cca_ovr", "O"},
        {"ucc_end", "1122.44"},
        // The class amounts of the roll-forward's classes, so that the record goes back whole.
        {"carried", "N"},
        {"amt_1", "1.00"},
        {"amt_2", "2.00"},
        {"amt_3", "3.00"},
        {"amt_4", "4.00"},
        {"amt_5", "5.00"},
        {"amt_6", "6.00"},
        {"amt_7", "7.00"},
        {"amt_8", "8.00"},
        {"amt_9", "9.00"},
        {"amt_10", "10.00"},
        {"amt_11", "11.00"},
        {"amt_12", "12.00"},
        {"amt_13", "13.00"},
        {"amt_14", "14.00"},
        {"amt_15", "15.00"},
    };
    for (const auto& [field, value] : values)
        ASSERT_EQ(cca.SetFieldText(value, field), 0) << field;
    const Bytes record(cca.Buffer(), cca.Buffer() + cca.BufferSize());

    CellFieldMap map;
    ASSERT_EQ(map.LoadForForm("towcls.rpt"), 0);
    EXPECT_EQ(map.BaseCell(), 0) << "towcls is no form: its offsets are cell numbers";
    map.SetCursor(&cca);
    map.RecordToCells();
    const std::pair<uint32_t, const char*> filled[] = {
        {2463, "8"},      {2464, "TORCAA"}, {2465, "L2"},    {2467, "Printers"}, {2471, "1234.50"},
        {2472, "-12.00"}, {2473, "0.05"},   {2474, "99.99"}, {2475, "1122.44"},
    };
    for (const auto& [cell, text] : filled)
        EXPECT_EQ(cells.Text(cell), text) << "cell " << cell;
    EXPECT_EQ(cells.store.GetFlags(2474), 0x80) << "\"O\" in the flag field";
    EXPECT_EQ(cells.store.GetFlags(2471), 0);

    cca.BlankRecord();
    map.CellsToRecord();
    EXPECT_EQ(Bytes(cca.Buffer(), cca.Buffer() + cca.BufferSize()), record);

    // Only the entered mark goes back as "O": a choice (a text cell flagged 0x02, here the
    // class under a map of our own with cca_ovr as its flag field) is not entered by a round
    // trip, and an entered one stays entered.
    OpenResourceLibrary(
        test::WriteLibrary(
            cells.dir, "MARK.RES",
            {{"mark", "cmp ",
              test::Cat({test::LE16(8), test::LE16(1), test::LE16(10), test::LE16(2463)})}})
            .c_str());
    CellFieldMap mark;
    ASSERT_EQ(mark.LoadForForm("mark"), 0);
    mark.SetCursor(&cca);
    for (const uint8_t flags : {uint8_t{0x02}, uint8_t{0x82}}) {
        cells.store.SetText(2463, "1", 0);
        cells.store.SetFlags(2463, flags);
        mark.CellsToRecord();
        char text[8];
        cca.GetFieldText(text, sizeof text, "cca_ovr");
        EXPECT_STREQ(text, flags & 0x80 ? "O" : "") << int{flags};
        cca.GetFieldText(text, sizeof text, "class");
        EXPECT_STREQ(text, "Yes") << "the choice's text";
        mark.RecordToCells();
        EXPECT_EQ(cells.store.GetFlags(2463), flags & 0x80) << int{flags};
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The model compiler refuses tables, maps and variables that the engine could not use, and
// names the place; each row is one small model beside the shipped forms.
TEST(engine_ReturnModel, CompilerRefusesWhatDoesNotFit) {
    const std::string table =
        "[table t]\n"
        "field code C 4\n"
        "field sum  N 8 2\n"
        "field when D 8\n";
    const struct {
        const char* model;
        const char* message;  // empty: compiles
    } rows[] = {
        {"[map m t]\ncode 500\nsum 507\nwhen 503\n", ""},
        {"[map m t]\ncode 503\n", "is of no kind that takes field code"},
        {"[map m t]\nwhen 507\n", "is of no kind that takes field when"},
        {"[map m t]\nsum 500\n", "is of no kind that takes field sum"},
        {"[map m t]\ncode 1340\n", "cell 1340 lies in no form's block"},
        {"[map m t]\nnothing 500\n", "table t has no field nothing"},
        {"[map m t]\ncode 500 sum\n", "the flag field sum is no C field of t"},
        {"[map m other]\ncode 500\n", "the map's table other is not in the model"},
        {"record \"ABCDE\" \"\" \"\"\n", "does not fit field code"},
        {"record \"\" \"1.234\" \"\"\n", "is not a number for field sum"},
        {"record \"\" \"\" \"1994-3-15\"\n", "a date is written YYYY-MM-DD"},
        {"record \"A\"\n", "the record gives 1 values, the table has 3 fields"},
        {"[variables]\n3 \"x\"\n", "variable 3 is no text variable"},
    };
    for (const auto& row : rows) {
        test::TempDir dir;
        test::WriteFile(dir / "tables.model", test::Text(table + row.model));
        test::WriteFile(dir / "lib.model", test::Text("[library TEST.RES]\n$TO t\n"));
        const std::string command = std::string(TAX_MODELC) + " --libraries " + dir.path() + " " +
                                    TAX_SOURCE_DIR + "/resources/model/lastyear-forms.model " +
                                    (dir / "tables.model") + " " + (dir / "lib.model") + " 2>&1";
        int status = -1;
        const std::string out = RunCommand(command, &status);
        if (!*row.message) {
            EXPECT_EQ(status, 0) << row.model << out;
        } else {
            EXPECT_NE(status, 0) << row.model;
            EXPECT_NE(out.find(row.message), std::string::npos) << row.model << out;
        }
    }
}

// A form named as one of the cell field maps that the roll-forward opens by name would be taken
// for the map's form: the compiler refuses such a name.
TEST(engine_ReturnModel, CompilerRefusesFormsNamedAsMaps) {
    std::ifstream in(std::string(TAX_SOURCE_DIR) + "/resources/model/lastyear-forms.model");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    for (const char* name : {"WFA", "WFAA", "WCLS", "WPV", "WLI", "WCON", "wcon"}) {
        SCOPED_TRACE(name);
        std::string text;
        for (const std::string& l : lines) {
            // Form 8 gets the name.
            if (l.rfind("  8  -  ", 0) == 0)
                text += "  8  " + std::string(name) + l.substr(6) + "\n";
            else
                text += l + "\n";
        }
        test::TempDir dir;
        test::WriteFile(dir / "forms.model", test::Text(text));
        test::WriteFile(dir / "lib.model", test::Text("[library TEST.RES]\n$TO\n"));
        const std::string command = std::string(TAX_MODELC) + " --libraries " + dir.path() + " " +
                                    (dir / "forms.model") + " " + (dir / "lib.model") + " 2>&1";
        int status = -1;
        const std::string out = RunCommand(command, &status);
        EXPECT_NE(status, 0);
        // Three letters are no form name at all; four are refused as a map's.
        const char* message = std::strlen(name) == 4 ? "is the name of a cell field map"
                                                     : "a form name has four characters";
        EXPECT_NE(out.find(message), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace engine
