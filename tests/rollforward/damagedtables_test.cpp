// Damaged tables inside last year's file: a table section that says it holds more than it does
// (the stored count passes the records there, the last record cut short), one that says it is
// longer than the file, and classes no rule knows. What can be read rolls; nothing else is
// touched, and nothing reads past what was loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/clientfile.h"
#include "rollfixture.h"
#include "rollforward/ccaclasses.h"
#include "rollforward/linkedcopies.h"
#include "rollforward/rollsteps.h"
#include "tests/support/filebytes.h"

namespace {

using rolltest::RollFixture;

// Four classes of the first business statement (two of them of no known class, filed as other
// classes), a leasehold, two pools and three assets.
const char kDescription[] =
    "form TOABUA 2 \"SHOP\"\n"
    "record cca pool \"TORCBA\" class \"8\" descrip \"Tools\" ucc_beg 100.00\n"
    "record cca pool \"TORCBA\" class \"ZZ\" descrip \"No such class\" ucc_beg 50.00\n"
    "record cca pool \"TORCBA\" class \"\" descrip \"No class at all\"\n"
    "record cca pool \"TORCBA\" class \"13\" lease_int \"L\" descrip \"Store\"\n"
    "record cca pool \"TORCBA\" class \"8\" continuity \"X\" additions 5.00\n"
    "record cca pool \"T\" class \"8\" continuity \"X\" additions 5.00\n"
    "record asset pool \"TORCBA\" class \"8\" descrip \"Drill\" cost 9.00\n"
    "record asset pool \"TORCBA\" class \"13\" lease_int \"L\" descrip \"Floor\"\n"
    "record asset pool \"TORCBA\" class \"99\" descrip \"Of no class\"\n";

// The table section begins with the table's own 32-byte header, as stored: its record count at
// 4 (32 bits) and its record length at 10 (16 bits).
struct Damage {
    int section;  // the header block's entry of the section
    int at;       // the byte in the table's header
    uint32_t value;
    int width;
};

std::string Damaged(RollFixture& roll, const Damage& d) {
    const std::string path = rolltest::WriteLastYear(roll.Dir(), "DAMAGED.94", kDescription);
    testsupport::Bytes bytes = testsupport::ReadBytes(path);
    const uint32_t position = bytes[d.section] | bytes[d.section + 1] << 8 |
                              bytes[d.section + 2] << 16 | uint32_t{bytes[d.section + 3]} << 24;
    for (int k = 0; k < d.width && position + d.at + k < bytes.size(); ++k)
        bytes[position + d.at + k] = static_cast<uint8_t>(d.value >> (8 * k));
    EXPECT_TRUE(testsupport::WriteBytes(path, bytes));
    return path;
}

TEST(rollforward_DamagedTables, WhatCanBeReadRolls) {
    const int cca = engine::kHeaderCcaSection, asset = engine::kHeaderAssetSection;
    struct Case {
        const char* what;
        Damage damage;
        int classes;  // class copies of forms 198 and 244 that roll (-1: any, up to 4)
        int assets;   // asset copies of forms 227 and 228 (-1: any, up to 2)
    } cases[] = {
        {"as written", {cca, 4, 6, 4}, 4, 2},
        {"cca: a count past the records", {cca, 4, 60, 4}, 4, 2},
        {"cca: the largest count", {cca, 4, 0xFFFFFFFF, 4}, 4, 2},
        {"cca: no records counted", {cca, 4, 0, 4}, 0, 0},
        {"cca: records stored shorter than the layout's", {cca, 10, 100, 2}, -1, -1},
        {"cca: records stored longer than the layout's", {cca, 10, 1000, 2}, -1, -1},
        {"cca: a record length of 1", {cca, 10, 1, 2}, -1, -1},
        {"cca: not a table's header", {cca, 0, 0x55, 1}, 0, 0},
        {"asset: a count past the records", {asset, 4, 1000, 4}, 4, 2},
        {"asset: records stored shorter", {asset, 10, 20, 2}, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RollFixture roll;
        ASSERT_TRUE(roll.LoadFile(Damaged(roll, c.damage)));
        for (const char* step : {"RollToabu", "RollCcaPools"}) {
            RollFn run = FindRollRoutine(step);
            ASSERT_NE(run, nullptr);
            run(roll.Context());
        }
        EXPECT_EQ(roll.Copies(24), 1) << "the statement rolls whatever its tables hold";
        const int classes = roll.Copies(198) + roll.Copies(244);
        const int assets = roll.Copies(227) + roll.Copies(228);
        if (c.classes >= 0) {
            EXPECT_EQ(classes, c.classes);
        } else {
            EXPECT_LE(classes, 4);
        }
        if (c.assets >= 0) {
            EXPECT_EQ(assets, c.assets);
        } else {
            EXPECT_LE(assets, 2);
        }
        EXPECT_LE(roll.Copies(287), 2);
    }
}

}  // namespace
