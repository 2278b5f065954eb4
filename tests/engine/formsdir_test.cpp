// Forms directory: the hash, look-ups along the chains, names of numbers, "wks" ranges and
// libraries whose tables are missing, short or inconsistent.
#include "engine/formsdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fieldmap.h"
#include "engine/formbasetable.h"
#include "engine/resourcelibrary.h"
#include "engine/resourcestream.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;

struct Entry {
    std::string name;  // the four characters (blank-padded here)
    int16_t token;
    int16_t number;
    uint8_t kind;
    std::string chain;  // the name whose hash chain the entry joins; "" = "TO" + name
};

Bytes I16(int v) {
    return test::LE16(static_cast<uint16_t>(v));
}

// "$TO" with entry 0 unused and each entry appended to the end of its chain.
Bytes Directory(const std::vector<Entry>& list, int headCount = kFormHashSize) {
    std::vector<int16_t> heads(static_cast<size_t>(headCount), 0);
    std::vector<int16_t> next(list.size() + 1, 0);
    std::vector<int16_t> last(kFormHashSize, 0);
    for (size_t i = 0; i < list.size(); ++i) {
        std::string key = list[i].chain.empty() ? "TO" + list[i].name : list[i].chain;
        const int16_t h = FormDirectory::HashName(key.c_str());
        const auto index = static_cast<int16_t>(i + 1);
        if (last[static_cast<size_t>(h)] == 0) {
            if (static_cast<size_t>(h) < heads.size())
                heads[static_cast<size_t>(h)] = index;
        } else {
            next[static_cast<size_t>(last[static_cast<size_t>(h)])] = index;
        }
        last[static_cast<size_t>(h)] = index;
    }
    Bytes block(12, 0);
    for (size_t i = 0; i < list.size(); ++i) {
        std::string four = (list[i].name + "    ").substr(0, 4);
        block.insert(block.end(), four.begin(), four.end());
        for (int v : {static_cast<int>(next[i + 1]), static_cast<int>(list[i].token),
                      static_cast<int>(list[i].number)}) {
            const Bytes b = I16(v);
            block.insert(block.end(), b.begin(), b.end());
        }
        block.push_back(list[i].kind);
        block.push_back(0xEE);
    }
    Bytes out = test::Cat(
        {I16(static_cast<int>(block.size())), block, I16(static_cast<int>(heads.size() * 2))});
    for (int16_t h : heads) {
        const Bytes b = I16(h);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

const std::vector<Entry> kForms = {
    {"T1", 40, 7, 2, ""},  // a second kind under the same name, first on the chain
    {"T1", 41, 8, 1, ""},         {"XBQ", 42, 9, 1, ""},  // "TOXBQ" shares the chain of "TOT1"
    {"WFAA", 43, 12, 1, "TOWFA"},  // joins the chain of the five-character name, before it
    {"WFA", 44, 11, 1, ""},       {"CBA", 45, 3, 1, ""},
    {"ZZZ", 46, 800, 1, ""},  // no slot in the number index
};

Bytes Wks() {
    return test::Cat({I16(0), I16(5), I16(1000), I16(0), I16(3), I16(2000)});
}

void OpenWith(const test::TempDir& dir, std::vector<test::Res> resources) {
    const std::string path = test::WriteLibrary(dir, "QB1D.RES", resources);
    ASSERT_EQ(OpenResourceLibrary(path.c_str()), 1);
}

std::string NameOf(int number) {
    char out[7] = "xxxxxx";
    FormNameOfNumber(number, out);
    return out;
}

TEST(engine_FormsDirectory, HashName) {
    const struct {
        const char* name;
        int hash;
    } cases[] = {
        {"abc", 52},     {"ABC", 52}, {"abc def", 52},
        {"abc.xyz", 52}, {"", 0},     {"abcdefghij", -307},  // the sum passes 32767
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormDirectory::HashName(c.name), c.hash) << c.name;
    EXPECT_EQ(FormDirectory::HashName("TOT1"), FormDirectory::HashName("TOXBQ"));
}

TEST(engine_FormsDirectory, LooksUpAlongTheChains) {
    test::TempDir dir;
    OpenWith(dir, {{"$TO", "402 ", Directory(kForms)}, {"wks", "402 ", Wks()}});
    const struct {
        const char* name;
        uint8_t kind;
        int number;
    } cases[] = {
        {"TOT1", 1, 8},             // skips the kind-2 entry of the same name
        {"TOT1", kAnyFormKind, 7},  // any kind: the first of the chain
        {"TOT1", 2, 7},
        {"tot1  ", 1, 8},  // case and trailing blanks
        {"TOXBQ", 1, 9},
        {"TOWFA", 1, 12},  // matches "WFAA", first on its chain
        {"TOCBA", 1, 3},
        {"toCbA", 1, 3},
        {"TOCBB", 1, -1},
        {"TO", 1, -1},  // chain of "TO" is empty here
        {"", 1, -1},
        {"TOABCDEFGHIJKL", 1, -1},  // longer than 11 characters
        {"TOABCDEFGH", 1, -1},      // negative hash
        {"TOCBAXX", 1, -1},         // a rest of more than four characters
    };
    for (const auto& c : cases) {
        FormDirectory d;
        EXPECT_EQ(d.Lookup(c.name, c.kind), c.number) << c.name << " kind " << int(c.kind);
    }
    int16_t token = -5;
    EXPECT_EQ(FormNumberByName("TOT1", &token), 8);
    EXPECT_EQ(token, 41);
    EXPECT_EQ(FormNumberByName("TONONE", &token), -1);
    EXPECT_EQ(token, 41);  // untouched
    EXPECT_EQ(FormNumberByName("TOCBA", nullptr), 3);
    EXPECT_EQ(FormIndexByName("TOXBQ"), 9);
}

TEST(engine_FormsDirectory, TwoCharacterNameMatchesFirstOfItsChain) {
    test::TempDir dir;
    OpenWith(dir, {{"$TO", "402 ", Directory({{"AB", 1, 4, 2, "TO"}, {"CD", 2, 5, 1, "TO"}})}});
    FormDirectory d;
    EXPECT_EQ(d.Lookup("TO", 1), 5);
    EXPECT_EQ(d.Lookup("TO", kAnyFormKind), 4);
}

TEST(engine_FormsDirectory, BaseCellOfTheFoundForm) {
    test::TempDir dir;
    ResetFormBaseTable();
    OpenWith(dir, {{"$TO", "402 ", Directory(kForms)}});
    FormDirectory d;
    EXPECT_EQ(d.BaseCell(), 0);
    ASSERT_EQ(d.Lookup("TOT1", 1), 8);
    EXPECT_EQ(d.BaseCell(), BaseCellOfForm(8));
    EXPECT_EQ(BaseCellByName("TOCBA"), BaseCellOfForm(3));
    EXPECT_EQ(BaseCellByName("TONONE"), 0);
}

TEST(engine_FormsDirectory, NamesOfNumbers) {
    test::TempDir dir;
    OpenWith(dir, {{"$TO", "402 ", Directory(kForms)}});
    EXPECT_EQ(NameOf(8), "TOT1  ");
    EXPECT_EQ(NameOf(9), "TOXBQ ");
    EXPECT_EQ(NameOf(12), "TOWFAA");
    EXPECT_EQ(NameOf(7), "failed");   // kind 2 has no slot
    EXPECT_EQ(NameOf(5), "failed");   // no entry at or below the highest
    EXPECT_EQ(NameOf(13), "failed");  // above the highest (800 has no slot)
    EXPECT_EQ(NameOf(800), "failed");
    EXPECT_EQ(NameOf(-1), "failed");
    char out[7];
    FormNameByIndex(out, 3);
    EXPECT_STREQ(out, "TOCBA ");
}

TEST(engine_FormsDirectory, WksRanges) {
    test::TempDir dir;
    OpenWith(dir, {{"$TO", "402 ", Directory(kForms)},
                   {"wks", "402 ", test::Cat({Wks(), Bytes{1, 2, 3}})}});  // a cut range
    FormDirectory d;
    const struct {
        int cell;
        int found, range, offset;
    } cases[] = {
        {1000, 0, 0, 0}, {1001, 1, 0, 1}, {1005, 1, 0, 5},
        {1006, 0, 0, 0}, {2003, 1, 1, 3}, {2004, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int16_t range = -1, offset = -1;
        ASSERT_EQ(d.FindWksRange(c.cell, range, offset), c.found) << c.cell;
        if (c.found) {
            EXPECT_EQ(range, c.range) << c.cell;
            EXPECT_EQ(offset, c.offset) << c.cell;
        }
    }
}

TEST(engine_FormsDirectory, MissingOrDamagedTables) {
    {
        test::TempDir dir;
        OpenWith(dir, {{"other", "402 ", test::Text("x")}});
        FormDirectory d;
        EXPECT_EQ(d.Lookup("TOT1", 1), -1);
        EXPECT_EQ(NameOf(8), "failed");
        int16_t r, o;
        EXPECT_EQ(d.FindWksRange(1001, r, o), 0);
        // Loaded later, once the resource is there.
        CloseResourceLibraries();
        OpenWith(dir, {{"$TO", "402 ", Directory(kForms)}});
        EXPECT_EQ(FormIndexByName("TOT1"), 8);
        EXPECT_EQ(d.FindWksRange(1001, r, o), 0);  // no "wks"
        // Freed and loaded again from what is open now.
        FormDirectory::FreeTables();
        CloseResourceLibraries();
        OpenWith(dir, {{"$TO", "402 ", Directory({{"CBA", 1, 6, 1, ""}})}});
        EXPECT_EQ(FormIndexByName("TOCBA"), 6);
        EXPECT_EQ(FormIndexByName("TOT1"), -1);
    }
    {
        // Sizes larger than the resource: only what is there is read.
        test::TempDir dir;
        Bytes cut = Directory(kForms);
        cut.resize(2 + 12 * 3);  // entries 0-2, no heads
        OpenWith(dir, {{"$TO", "402 ", cut}});
        EXPECT_EQ(FormIndexByName("TOT1"), -1);
        EXPECT_EQ(NameOf(8), "TOT1  ");  // the number index from the entries read
    }
    {
        // Fewer heads than hash values.
        test::TempDir dir;
        Bytes d = Directory(kForms, 10);
        OpenWith(dir, {{"$TO", "402 ", d}});
        EXPECT_EQ(FormIndexByName("TOCBA"), -1);  // its hash has no head here
    }
    {
        test::TempDir dir;
        Bytes d = Directory({{"CBA", 1, 6, 1, ""}, {"CBB", 1, 7, 1, "TOCBA"}});
        d[2 + 12 + 4] = 0x01;  // entry 1 points to itself, before entry 2
        OpenWith(dir, {{"$TO", "402 ", d}});
        EXPECT_EQ(FormIndexByName("TOCBA"), 6);
        EXPECT_EQ(FormIndexByName("TOCBB"), -1);  // the walk ends
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

Bytes MapResource(std::initializer_list<int> words, int sizeWord = -1) {
    Bytes out = I16(sizeWord >= 0 ? sizeWord : static_cast<int>(2 + 2 * words.size()));
    for (int w : words) {
        const Bytes b = I16(w);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<std::vector<int>> EntriesOf(const CellFieldMap& map) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < map.Count(); ++i)
        out.push_back({map.Entry(i).field, map.Entry(i).flagField, map.Entry(i).offset});
    return out;
}

TEST(engine_FormsDirectory, CellFieldMapLoading) {
    test::TempDir dir;
    ResetFormBaseTable();
    ASSERT_NE(BaseCellOfForm(8), 0);
    OpenWith(dir, {{"$TO", "402 ", Directory({{"T1", 1, 8, 1, ""}, {"ZERO", 2, 0, 1, ""}})},
                   {"TOT1", "cmp ", MapResource({0, -1, 5, 0xFF85, 0xFFFF, 0x8002})},
                   {"towfa", "cmp ", MapResource({1, 2, 3})},
                   {"TOZERO", "cmp ", MapResource({1, 2, 3})},
                   {"cut", "cmp ", MapResource({1, 2, 3, 4, 5}, 200)}});
    using E = std::vector<std::vector<int>>;
    {
        CellFieldMap map;
        EXPECT_EQ(map.LoadForForm("TOT1.rpt"), 0);
        EXPECT_EQ(map.Name(), EngineString("TOT1"));
        EXPECT_EQ(map.BaseCell(), BaseCellOfForm(8));
        EXPECT_EQ(EntriesOf(map), (E{{0, -1, 5}, {133, -1, 2}}));
    }
    {
        CellFieldMap map;  // not a form: the offsets are cell numbers
        EXPECT_EQ(map.LoadForForm("towfa.rpt"), 0);
        EXPECT_EQ(map.BaseCell(), 0);
        EXPECT_EQ(EntriesOf(map), (E{{1, 2, 3}}));
        EXPECT_EQ(map.Load(7, "missing"), 1);  // a missing map leaves it empty
        EXPECT_EQ(map.Count(), 0);
    }
    {
        CellFieldMap map;
        EXPECT_EQ(map.LoadForForm("TOZERO"), 1);  // form number 0 counts as no form
        EXPECT_EQ(map.Count(), 0);
        EXPECT_EQ(map.LoadForForm("nothing"), 1);
    }
    {
        CellFieldMap map;  // the size word claims more than the resource holds
        EXPECT_EQ(map.Load(0, "cut"), 0);
        EXPECT_EQ(EntriesOf(map), (E{{1, 2, 3}}));
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A copy of the model whose forms 1, 2 and 8 have names, compiled by modelc into one library.
int CompileNamedModel(const test::TempDir& dir, const std::string& names8) {
    std::ifstream in(std::string(TAX_SOURCE_DIR) + "/resources/model/lastyear-forms.model");
    std::ostringstream forms;
    std::string line;
    const std::map<std::string, std::string> named = {{"1", "RCBA"}, {"2", "wbxy"}, {"8", names8}};
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string number, name;
        if (words >> number >> name && named.count(number) && name == "-")
            line.replace(line.find(" - "), 3, " " + named.at(number) + " ");
        forms << line << "\n";
    }
    test::WriteFile(dir / "forms.model", test::Text(forms.str()));
    test::WriteFile(dir / "lib.model", test::Text("[library TEST.RES]\n$TO\n"));
    const std::string command = std::string(TAX_MODELC) + " --libraries " + dir.path() + " " +
                                (dir / "forms.model") + " " + (dir / "lib.model") +
                                " 2>/dev/null && " + TAX_RESLIB + " -o " + (dir / "TEST.RES") +
                                " " + (dir / "TEST.RES.rsrc");
    return std::system(command.c_str());
}

TEST(engine_FormsDirectory, TheModelNamesTheForms) {
    test::TempDir dir;
    ASSERT_EQ(CompileNamedModel(dir, "T1XX"), 0);
    ResetFormBaseTable();
    ASSERT_EQ(OpenResourceLibrary((dir / "TEST.RES").c_str()), 1);
    EXPECT_EQ(FormIndexByName("TORCBA"), 1);
    EXPECT_EQ(FormIndexByName("towbxy"), 2);
    int16_t token = -1;
    EXPECT_EQ(FormNumberByName("TOT1XX", &token), 8);
    EXPECT_EQ(token, 8);
    EXPECT_EQ(BaseCellByName("TORCBA"), BaseCellOfForm(1));
    EXPECT_EQ(NameOf(2), "TOwbxy");
    EXPECT_EQ(NameOf(3), "failed");
    // Two forms of one name (without regard to case) are refused.
    test::TempDir twice;
    EXPECT_NE(CompileNamedModel(twice, "Rcba"), 0);
}

// The shipped model names the forms the table rules name by number; the others have no name.
TEST(engine_FormsDirectory, TheShippedModelHasADirectory) {
    test::TempDir state;
    ASSERT_EQ(OpenResourceLibrary((std::string(TAX_MODEL_DIR) + "/QB1D.RES").c_str()), 1);
    ResourceStream r;
    EXPECT_EQ(r.OpenResource("$TO", "402 "), 1);
    EXPECT_EQ(NameOf(1), "failed");
    EXPECT_EQ(NameOf(202), "TOWCRA");
    EXPECT_EQ(FormIndexByName("toadbl"), 50);
    EXPECT_EQ(FormIndexByName("towcls"), -1) << "a map's name is no form";
}

}  // namespace
}  // namespace engine
