// Engine set-up and edition: version type, string ids, edition flags, LoadEngineCounts and
// "setstr".
#include "engine/enginesetup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/edition.h"
#include "engine/resourcelibrary.h"
#include "engine/setstrings.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;

TEST(engine_EngineSetup, VersionTypeAndPrefix) {
    char type[6];
    memset(type, 'x', sizeof type);
    VersionType(type);
    EXPECT_EQ(0, memcmp(type, "402 \0x", 6)) << "four characters, a NUL, nothing more";
    EXPECT_EQ(GetVersion(), 402);
    char prefix[4] = "zzz";
    GetFormPrefix(prefix);
    EXPECT_STREQ(prefix, "TO");
}

TEST(engine_EngineSetup, StringIdsAndTheirTexts) {
    test::TempDir state;
    const struct {
        int id;
        const char* text;
    } rows[] = {
        {11002, "94"},         {11003, "QB1"},        {11011, "QB"},
        {12048, "DD-MM-YY"},   {12049, "DD-MM-YYYY"}, {12050, "DD-MM"},
        {12051, "YYYY-MM-DD"}, {12052, "MM-DD"},      {12053, "YY-MM-DD"},
        {12054, "YY-MM"},      {12055, "DD-MMM-YY"},  {12056, "MM-DD-YY"},
        {12057, "MM-DD-YY"},   {12058, "DD-MM"},      {12059, "MM-YY"},
        {11004, ""},  // not in the table
    };
    for (const auto& row : rows) {
        EngineString out("old");
        GetStringResource(row.id, out);
        EXPECT_EQ(out.str(), row.text) << row.id;
    }
    OverrideStringResource(11011, std::string(300, 'q').c_str());
    EngineString out;
    GetStringResource(11011, out);
    EXPECT_EQ(out.GetLength(), 255) << "a text of a string id is at most 255 characters";
}

TEST(engine_EngineSetup, CompiledDimensions) {
    uint16_t a, b, c;
    GetFederalCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(1978, 30788, 8755));
    GetQuebecCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(667, 13950, 3195));
    GetArenaCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(481, 375, 3934));
    EXPECT_EQ(GetCellCount(), 20837);
    uint16_t first[4], second[4];
    GetEndCellsFirst(first);
    GetEndCellsSecond(second);
    EXPECT_EQ(std::vector<uint16_t>(first, first + 4),
              (std::vector<uint16_t>{20829, 20830, 20832, 20831}));
    EXPECT_EQ(std::vector<uint16_t>(second, second + 4),
              (std::vector<uint16_t>{20833, 20834, 20836, 20835}));
}

TEST(engine_LoadEngineCounts, ReadsItsResourcesAndSetsTheEdition) {
    test::TempDir dir;
    uint16_t a, b, c;
    GetStoreCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(0, 0, 0)) << "working copies before set-up";
    EXPECT_EQ(GetEditionFlags().wQuebecPart, 0);
    Bytes diagn(40);
    for (size_t i = 0; i < diagn.size(); ++i)
        diagn[i] = static_cast<uint8_t>(i + 1);
    const std::string lib = test::WriteLibrary(dir, "L.RES",
                                               {
                                                   {"dgntoken", "402 ", test::LE16(312)},
                                                   {"diagn", "MSG ", diagn},
                                                   {"local", "402 ", Bytes(3 * 16, 0)},
                                               });
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    LoadEngineCounts();
    EXPECT_EQ(GetTokenCount(), 312);
    EXPECT_EQ(GetLocalSize(), 48u);
    EXPECT_EQ(0, memcmp(GetDiagnosticHead(), diagn.data(), 32));
    GetStoreCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(2762, 45338, 12046));
    GetDataCounts(a, b, c);
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(2645, 44738, 11950));
    EXPECT_EQ(GetIndexSize(), 21023);
    EXPECT_EQ(GetEditionFlags().wQuebecPart, 1) << "the built-in edition QB";
    EXPECT_EQ(GetEditionFlags().wFirst, 1);
}

TEST(engine_LoadEngineCounts, MissingResourcesLeaveZeros) {
    test::TempDir dir;
    LoadEngineCounts();
    EXPECT_EQ(GetTokenCount(), 0);
    EXPECT_EQ(GetLocalSize(), 0u);
    EXPECT_EQ(GetIndexSize(), 21023);
}

TEST(engine_LoadEngineCounts, EditionCodes) {
    const struct {
        const char* code;
        int quebec;
    } rows[] = {{"QB", 1}, {"qb", 1}, {"Qb", 1}, {"QA", 0}, {"QC", 0}, {"QX", 0}, {"", 0}};
    for (const auto& row : rows) {
        test::TempDir state;
        OverrideStringResource(kStringEditionCode, row.code);
        LoadEngineCounts();
        EXPECT_EQ(GetEditionFlags().wQuebecPart, row.quebec) << row.code;
        EXPECT_EQ(GetEditionFlags().wFirst, row.quebec) << row.code;
    }
}

Bytes SetStr(std::initializer_list<uint16_t> offsets, const std::string& block) {
    Bytes b = test::LE16(static_cast<uint16_t>(offsets.size()));
    for (uint16_t o : offsets)
        b = test::Cat({b, test::LE16(o)});
    return test::Cat({b, Bytes(block.begin(), block.end())});
}

TEST(engine_SetStringTable, GetSetString) {
    test::TempDir dir;
    const std::string block("Yes\0No\0Ten chars!\0", 18);
    const std::string lib =
        test::WriteLibrary(dir, "S.RES", {{"setstr", "402 ", SetStr({0, 4, 7}, block)}});
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    SetStringTable::LoadSetStrings();
    ASSERT_EQ(SetStringTable::Count(), 3);
    SetStringTable table;
    const struct {
        int index;
        int size;
        const char* text;  // null: nothing written
    } rows[] = {
        {0, 80, nullptr},     {4, 80, nullptr},      {-1, 80, nullptr}, {1, 80, "Yes"},
        {2, 80, "No"},        {3, 80, "Ten chars!"}, {3, 5, "Ten "},    {3, 11, "Ten chars!"},
        {3, 10, "Ten chars"}, {3, 0, "Ten chars!"},  {1, 1, ""},
    };
    for (const auto& row : rows) {
        char dst[128];
        memset(dst, '#', sizeof dst);
        table.GetSetString(dst, row.index, row.size);
        if (!row.text) {
            EXPECT_EQ(dst[0], '#') << row.index << " writes nothing";
        } else {
            EXPECT_STREQ(dst, row.text) << row.index << " size " << row.size;
            if (row.size > 0) {
                EXPECT_EQ(dst[row.size], '#') << "nothing past size";
            }
        }
    }
    EXPECT_NE(table.IsSetStrIndex(0x82), 0);
    EXPECT_EQ(table.IsSetStrIndex(0x81), 0);
    SetStringTable::FreeSetStrings();
    EXPECT_EQ(SetStringTable::Count(), 0);
}

TEST(engine_SetStringTable, CorruptTablesGiveNothing) {
    test::TempDir dir;
    const std::string lib = test::WriteLibrary(
        dir, "S.RES",
        {
            {"setstr", "402 ", SetStr({0, 3, 200, 6}, std::string("Ok\0AB\0NoNul", 11))},
        });
    ASSERT_EQ(OpenResourceLibrary(lib.c_str()), 1);
    SetStringTable::LoadSetStrings();
    SetStringTable table;
    char dst[16] = "#";
    table.GetSetString(dst, 1, 16);
    EXPECT_STREQ(dst, "Ok");
    table.GetSetString(dst, 2, 16);
    EXPECT_STREQ(dst, "AB");
    for (int i : {3, 4}) {  // an offset past the block; a string without its NUL
        strcpy(dst, "#");
        table.GetSetString(dst, i, 16);
        EXPECT_STREQ(dst, "#") << i;
        table.GetSetString(dst, i, 0);
        EXPECT_STREQ(dst, "#") << i;
        EXPECT_EQ(table.GetSetStringLength(i), -1);
    }
    // A count larger than the resource holds leaves the table empty.
    CloseResourceLibraries();
    const std::string big = test::WriteLibrary(
        dir, "B.RES", {{"setstr", "402 ", test::Cat({test::LE16(60000), Bytes(10, 0)})}});
    ASSERT_EQ(OpenResourceLibrary(big.c_str()), 1);
    SetStringTable::LoadSetStrings();
    EXPECT_EQ(SetStringTable::Count(), 0);
    // So does a missing resource.
    CloseResourceLibraries();
    SetStringTable::LoadSetStrings();
    EXPECT_EQ(SetStringTable::Count(), 0);
}

}  // namespace
}  // namespace engine
