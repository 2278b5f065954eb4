// The fingerprint of the income-statement families, the rental copies and form 353: every cell
// of each family's first old form holds its own number, every fixed cell they read too, the
// routines run, and every element they fill is compared with what the lists below say. The
// lists are the families' own descriptions as they are written (old cell a into element a, a-b,
// "a-b step 2", a>c, (m1) and (m2) the postal-code and telephone readings, "date d → A/B",
// "code c (table t)", "codes (table t) ..."), never the routines' tables; the kinds of the old
// cells come from last year's return model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resources/model/compiler/returnmodel.h"
#include "rollcases.h"

namespace rolltest {
namespace {

// One row per routine under test. In a block, index 0 is the test cell, 1 to 4 are cells copied to
// the elements of the same numbers, and 5 to 8 are A, B, C and D; the sum is expected in the
// element that has A's number.
struct Family {
    const char* routine;
    const char* oldForm;
    uint16_t statementForm;
    // Read by ParseList. The words "first block" and "second block" in a list are skipped there,
    // because the blocks are checked from the numbers below.
    const char* cells;
    // The two blocks: test T, four cells, A + B - C - D.
    uint16_t blocks[2][9];
    // The summary line of the first slot: fixed cell into element, then two cells of the old
    // form into elements.
    uint16_t summaryForm;
    // Row 0 starts from a fixed cell, which the test sets separately with SetOld; rows 1 and 2
    // start from cells of oldForm, so their expected texts come from the values that Description
    // recorded.
    uint16_t summary[3][2];
};

// A ';' ends the reach of a "codes (table t)" prefix, so moving an item across one changes its
// kind. The '*' marks and the table numbers have no effect here: ParseList reads past them, and
// Check expects the same flags for starred and unstarred cells.
const Family kFamilies[] = {
    {"RollToabu",
     "toabua",
     24,
     R"(2-3, 6, 416, 417>265, 418, 419>266, 420, 422(m1); date 8 → 7/8; 23, 29>25*, 57>52*, 85, 87-94, 96-97, 99-100, 102, 106-112, 351; code 144 (table 12); 205-207, 222, 224-230, 247-248, 204)",
     {{174, 153, 154, 155, 156, 171, 173, 172, 166}, {199, 178, 179, 180, 181, 196, 198, 197, 191}},
     193,
     {{592, 1}, {7, 26}, {8, 33}}},
    {"RollToacoa",
     "toacoa",
     23,
     R"(1; date 3 → 2/3; 8, 33-36, 43, 51>47*, 216-217, 52-62 step 2, 63, 78, 70-73, 218-219, 220(m1), 290, 291>274, 292, 293>275, 295-296, 108, 172-174, 185, 190, 192-197, 171)",
     {{141, 120, 121, 122, 123, 138, 140, 139, 133}, {166, 145, 146, 147, 148, 163, 165, 164, 158}},
     200,
     {{12105, 1}, {2, 14}, {3, 17}}},
    {"RollToafi",
     "toafia",
     26,
     R"(date 3 → 2/3; 4-6, 95-104, 83-87, 68>64*, 71>69*, 107-109, 233-238, 240-245, 119-121, 123, 159-160, 111-114, 262-265, 266(m1), 267, 273-275, 220-222; code 166 (table 14); 219)",
     {{189, 168, 169, 170, 171, 186, 188, 187, 181}, {214, 193, 194, 195, 196, 211, 213, 212, 206}},
     231,
     {{662, 1}, {2, 26}, {3, 33}}},
    {"RollToafr",
     "toafra",
     28,
     R"(code 128 (table 11); date 3 → 2/3; 4*, 5-6, 9-12; codes (table 15) 361-370 and 374-375; 380, 387; codes (table 15) 391, 393-394, 465, 134, 397; codes (table 16) 392, 402, 371-373, 464; 462-463; codes (table 16) 466-467; 356-358, 426, 428-432, 434, 377, 437*, 395-396, 398-401, 438-444, 309>303, 313>304, 320>316, 322-332 step 2, 334, 336*, 337, 471*, 58-59, 221-222, 459-460*, 187-192, 194, 236-238, 54, 469-470, 478-479, 485-488, 491(m1), 456*, 209)",
     {{116, 95, 96, 97, 98, 113, 115, 114, 108}, {90, 66, 70, 71, 72, 87, 89, 88, 82}},
     234,
     {{724, 1}, {2, 26}, {3, 33}}},
    {"RollToafrDE",
     "toafrd",
     29,
     R"(code 241 (table 11); date 3 → 2/3; 4-6, 48, 60-69, 108-109, 93, 121-130, 141-149, 226, 157>41, 161>42, 169>165, 170-180 step 2, 182*, 184*, 185, 191-194, 339-340*, 315-320, 308-313, 295-297, 341-343, 345-346, 360-361, 362(m1), 156*, 294)",
     {{264, 243, 244, 245, 246, 261, 263, 262, 256}, {289, 268, 269, 270, 271, 286, 288, 287, 281}},
     234,
     {{727, 4}, {2, 29}, {3, 36}}},
    {"RollToapr",
     "toapra",
     44,
     R"(date 7 → 6/7; 2-3, 11>12, 12>270, 14, 28, 82-85, 34>30, 87-88, 90-91, 93-94, 96, 100*, 101-104, 217, 219-224, 107*, 108, 212-213, 214>283, 215, 216>284, 199-201, 347, 362(m1); code 140 (table 12); 366-367, 198)",
     {{168, 147, 148, 149, 150, 165, 167, 166, 160}, {193, 172, 173, 174, 175, 190, 192, 191, 185}},
     268,
     {{1069, 1}, {6, 26}, {7, 33}}},
    {"RollToatt",
     "toatta",
     405,
     R"(1; date 3 → 2/3; 20-27, 43-54, 68>64*, 65-67, 69-81 step 2, 70-82 step 2*, 83*, 84, 89-92, 266; first block; second block; 195, 252-254, 265, 268, 271, 272*, 273-278, 283, 287, 296-297*, 308(m1), 311-313, 316-319, 320*)",
     {{222, 201, 202, 203, 204, 219, 221, 220, 214}, {247, 226, 227, 228, 229, 244, 246, 245, 239}},
     193,
     {{597, 6}, {7, 31}, {8, 38}}},
    // As RollToatt's list, except 299>308(m1) in place of 308(m1), and 315>348 and 314>349 at
    // the end.
    {"RollToattEToH",
     "toatte",
     406,
     R"(1; date 3 → 2/3; 20-27, 43-54, 68>64*, 65-67, 69-81 step 2, 70-82 step 2*, 83*, 84, 89-92, 266; first block; second block; 195, 252-254, 265, 268, 271, 272*, 273-278, 283, 287, 296-297*, 299>308(m1), 311-313, 316-319, 320*, 315>348, 314>349)",
     {{222, 201, 202, 203, 204, 219, 221, 220, 214}, {247, 226, 227, 228, 229, 244, 246, 245, 239}},
     234,
     {{729, 6}, {2, 31}, {3, 38}}},
};

// The rental slot's schedule form into form 40, around its two marks.
const char* const kSchedules[] = {
    R"(1-4*, 5(m1)*, 6-7(m2)*, 8-11, 5>12(m1)*, 13-14(m2)*, 19-26, 27-28*, 40, 73; date 261 → 260/261; 264, 434-435, 440-441, 444, 284-287, 270-273*, 353-360*, 81*, 277-280*)",
    R"(330-331>380-381*, 333-337>383-387*, 322-323>330-331*, 325-329>333-337*, 314-315>322-323*, 317-321>325-329*, 306-307>314-315*, 309-313>317-321*; 341>306, 367>307, 392>309, 342>310, 396>311, 349>312, 355>313)",
};

// What an item does: old cell into element with a reading, a date, or a code.
struct Item {
    // A Copy uses old, element and mode. A Date also uses second, the element that gets the later
    // day. A Code has element equal to old, and Apply ignores its mode.
    enum Kind { Copy, Date, Code } kind = Copy;
    uint16_t old = 0, element = 0, second = 0;
    // 0 takes the text as it is, 1 is the (m1) reading and 2 the (m2) reading; see Shaped.
    int mode = 0;
};

// Splits at ';' first and at ',' second, because a "codes" prefix covers several comma-separated
// pieces up to the next semicolon. Malformed pieces are reported with EXPECT, so parsing goes on
// and the failure shows the piece.
std::vector<Item> ParseList(const std::string& text) {
    std::vector<Item> items;
    std::string group;
    std::istringstream groups(text);
    while (std::getline(groups, group, ';')) {
        bool codes = false;
        // The prefix is cut off through its ')' so that the first piece after it starts with its
        // number. The singular "code 144 (table 12)" does not match here and is handled as a piece
        // of its own below.
        if (auto at = group.find("codes (table "); at != std::string::npos) {
            codes = true;
            group = group.substr(group.find(')', at) + 1);
        }
        // "361-370 and 374-375" becomes "361-370, 374-375", which the split at commas then sees as
        // two ranges.
        for (size_t pos = 0; (pos = group.find(" and ")) != std::string::npos;)
            group.replace(pos, 5, ", ");
        std::string piece;
        std::istringstream pieces(group);
        while (std::getline(pieces, piece, ',')) {
            // A piece of blanks alone becomes empty here: find_first_not_of gives npos and the
            // whole text is erased. The check below then skips it.
            piece.erase(0, piece.find_first_not_of(' '));
            piece.erase(piece.find_last_not_of(' ') + 1);
            if (piece.empty() || piece.find("block") != std::string::npos)
                continue;
            unsigned a = 0, b = 0, c = 0, d = 0;
            if (piece.rfind("date ", 0) == 0) {
                // The arrow is matched byte for byte, so the format and the lists must spell it
                // the same way. "date 8 → 7/8" gives old cell 8, element 7 and second element 8.
                EXPECT_EQ(std::sscanf(piece.c_str(), "date %u → %u/%u", &a, &b, &c), 3) << piece;
                items.push_back({Item::Date, static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                                 static_cast<uint16_t>(c)});
                continue;
            }
            if (piece.rfind("code ", 0) == 0) {
                EXPECT_EQ(std::sscanf(piece.c_str(), "code %u", &a), 1) << piece;
                items.push_back({Item::Code, static_cast<uint16_t>(a), static_cast<uint16_t>(a)});
                continue;
            }
            // The reading applies to the whole range of the piece: "6-7(m2)" reads both 6 and 7 as
            // telephone numbers.
            const int mode = piece.find("(m1)") != std::string::npos   ? 1
                             : piece.find("(m2)") != std::string::npos ? 2
                                                                       : 0;
            unsigned step = 1;
            // For "85" or "417>265" the scan stops after one number, and the range is that single
            // cell.
            const int n = std::sscanf(piece.c_str(), "%u-%u", &a, &b);
            if (n < 2)
                b = a;
            // The 6 is the length of " step ". "52-62 step 2" yields 52, 54, 56, 58, 60 and 62;
            // atoi stops before a trailing '*'.
            if (auto s = piece.find(" step "); s != std::string::npos)
                step = static_cast<unsigned>(std::atoi(piece.c_str() + s + 6));
            // Without an arrow the cell goes to the element of its own number.
            c = a;
            if (auto arrow = piece.find('>'); arrow != std::string::npos) {
                // "417>265" has one number on the right, so d equals c. "330-331>380-381" sends
                // 330 to 380 and 331 to 381.
                if (std::sscanf(piece.c_str() + arrow + 1, "%u-%u", &c, &d) < 2)
                    d = c;
                // The loop below uses only the start of the right-hand range, so a mistyped end
                // would go unnoticed without this comparison of the two lengths.
                EXPECT_EQ(d - c, b - a) << piece;
            }
            for (unsigned k = a; k <= b; k += step)
                items.push_back({codes ? Item::Code : Item::Copy, static_cast<uint16_t>(k),
                                 static_cast<uint16_t>(codes ? k : c + (k - a)), 0, mode});
        }
    }
    return items;
}

// What a reading makes of an old cell's text.
std::string Shaped(const std::string& text, int mode) {
    // Text of three characters or fewer is left alone. Cell 422 of the first family holds "2422",
    // which becomes "242 2".
    if (mode == 1)
        return text.size() > 3 ? text.substr(0, 3) + " " + text.substr(3) : text;
    if (mode == 2) {
        // Only digits count, and those after the tenth are dropped. The schedule's cell 6 holds
        // "900006": the loop builds "(900)006-" followed by four blanks, and the blanks are
        // trimmed at the end. Text without a digit is returned unchanged.
        std::string digits;
        for (char ch : text)
            if (std::isdigit(static_cast<unsigned char>(ch)))
                digits += ch;
        if (digits.empty())
            return text;
        std::string shaped = "(";
        for (size_t i = 0; i < 10; ++i) {
            shaped += i < digits.size() ? digits[i] : ' ';
            if (i == 2)
                shaped += ')';
            if (i == 5)
                shaped += '-';
        }
        // Trims the blanks that stand for missing digits, but keeps a ')' or '-' already placed.
        return shaped.substr(0, shaped.find_last_not_of(' ') + 1);
    }
    return text;
}

// The old form's cells and their kinds, from the model.
struct OldForm {
    // Cell k is at index k - 1.
    std::vector<returnmodel::CellSpec> cells;
};

// Takes the name with its "to" prefix. An unknown name is reported and gives an empty layout,
// since ASSERT cannot be used in a function that returns a value; the caller's description then
// has no lines for that form.
OldForm ModelForm(const char* name) {
    std::vector<std::string> paths;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TAX_SOURCE_DIR) + "/resources/model"))
        if (entry.path().extension() == ".model")
            paths.push_back(entry.path().string());
    // A directory is listed in no fixed order, so sorting gives ReadModel the same order on each
    // run.
    std::sort(paths.begin(), paths.end());
    const returnmodel::Model model = returnmodel::ReadModel(paths);
    const int number = returnmodel::FormNumberOf(model, name);
    EXPECT_GT(number, 0) << name;
    return {number > 0 ? returnmodel::FormLayout(model, number)
                       : std::vector<returnmodel::CellSpec>{}};
}

// Every cell of the old form holds base + its number, the blocks' test cells 0.
std::string Description(const char* name, const OldForm& form, uint32_t base,
                        const uint16_t (*blocks)[9], std::map<uint16_t, std::string>& values) {
    // Returns the text for RollFixture::Load and records the same values by cell number in values,
    // from which the expectations are built. The form's name is written in capitals in that text.
    std::string upper = name;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string out;
    for (size_t k = 1; k <= form.cells.size(); ++k) {
        std::string value = std::to_string(base + k);
        // The expectations for both blocks hold for a test cell of 0, so these two cells do not
        // get their running number.
        if (blocks && (k == blocks[0][0] || k == blocks[1][0]))
            value = "0";
        values[static_cast<uint16_t>(k)] = value;
        // Kind 1 is a text cell, whose value must be quoted; the other kinds are written as bare
        // numbers.
        const bool text = form.cells[k - 1].kind == 1;
        out += "form " + upper + " " + std::to_string(k) + " " +
               (text ? "\"" + value + "\"" : value) + "\n";
    }
    return out;
}

using Expected = std::map<std::pair<uint16_t, uint16_t>, Wanted>;

// Adds to wanted and replaces what is already there, so when two items name the same element, the
// later one counts. An old cell beyond the form's layout is expected as empty text.
void Apply(const std::vector<Item>& items, uint16_t form,
           const std::map<uint16_t, std::string>& values, Expected& wanted) {
    for (const Item& item : items) {
        const std::string value = values.count(item.old) ? values.at(item.old) : "";
        // The first element of a date is expected one higher than the old number: cell 8 of the
        // first family holds 2008, so element 7 must hold 2009. A code is expected as "?" whatever
        // running number its cell holds.
        if (item.kind == Item::Date)
            wanted[{form, item.element}] = {form, item.element,
                                            std::to_string(std::atol(value.c_str()) + 1)};
        else if (item.kind == Item::Code)
            wanted[{form, item.element}] = {form, item.element, "?"};
        else
            wanted[{form, item.element}] = {form, item.element, Shaped(value, item.mode)};
    }
}

// dates is a flat list of form and element in turn, for example 24, 8 for the first family.
void Check(RollFixture& roll, const Expected& wanted, const std::vector<uint16_t>& dates) {
    for (const auto& [key, want] : wanted) {
        Wanted w = want;
        // No old cell in these tests is given an override mark, so no lock is expected on an
        // element.
        w.flags = 0;
        ExpectElement(roll, w, "fingerprint");
    }
    // The second element of each date is the day a year later: some day.
    for (size_t k = 0; k + 1 < dates.size(); k += 2)
        EXPECT_NE(roll.Long(dates[k], dates[k + 1]), 0) << dates[k] << "." << dates[k + 1];
}

TEST(rollforward_StatementsFingerprint, EveryCellOfTheFirstSlot) {
    uint32_t base = 1000;
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.routine);
        // Families start at 2000, 3000 and so on, so the same cell number holds a different value
        // in each: cell 6 is 2006 in the first family and 3006 in the second.
        base += 1000;
        const OldForm form = ModelForm(f.oldForm);
        std::map<uint16_t, std::string> values;
        std::string description = Description(f.oldForm, form, base, f.blocks, values);
        std::map<uint16_t, std::string> schedule;
        // This routine also reads the rental slot's form. The base 900000 keeps its values apart
        // from the statement's, which start at 5001. For the other families schedule stays empty,
        // and that is what the test near the end relies on.
        if (std::string(f.routine) == "RollToafr")
            description += Description("toansa", ModelForm("toansa"), 900000, nullptr, schedule);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(description));
        // The fixed cell must be set before the routine runs. It holds its own number, so 592 is
        // expected in element 1 of form 193.
        roll.SetOld(f.summary[0][0], std::to_string(f.summary[0][0]));
        RunRoutine(roll, f.routine);
        // Only the first slot's form was described, so one copy is expected. A failed ASSERT ends
        // the whole test, and the families after this one are then not run.
        ASSERT_EQ(roll.Copies(f.statementForm), 1);

        Expected wanted;
        const std::vector<Item> items = ParseList(f.cells);
        Apply(items, f.statementForm, values, wanted);
        for (const auto& block : f.blocks) {
            for (int k = 1; k <= 4; ++k)
                wanted[{f.statementForm, block[k]}] = {f.statementForm, block[k], values[block[k]]};
            // In the first block of RollToabu this is 2171 + 2173 - 2172 - 2166 = 6, expected in
            // element 171. The base cancels out, so the sum depends on the cell numbers alone.
            const double sum =
                std::atof(values[block[5]].c_str()) + std::atof(values[block[6]].c_str()) -
                std::atof(values[block[7]].c_str()) - std::atof(values[block[8]].c_str());
            wanted[{f.statementForm, block[5]}] = {f.statementForm, block[5], std::to_string(sum)};
        }
        wanted[{f.summaryForm, f.summary[0][1]}] = {f.summaryForm, f.summary[0][1],
                                                    std::to_string(f.summary[0][0])};
        // For RollToabu, cell 7 of the old form holds 2007 and is expected in element 26 of form
        // 193.
        for (int k = 1; k <= 2; ++k)
            wanted[{f.summaryForm, f.summary[k][1]}] = {f.summaryForm, f.summary[k][1],
                                                        values[f.summary[k][0]]};
        std::vector<uint16_t> dates;
        for (const Item& item : items)
            if (item.kind == Item::Date)
                dates.insert(dates.end(), {f.statementForm, item.second});
        // The lists shift whole rows: old 322 lands in element 330 while old 330 lands in 380. As
        // each cell holds its own number, a shift by the wrong row shows up as a wrong value.
        if (!schedule.empty()) {
            const uint16_t copy = roll.Forms().GetCurrentCopy(40);
            ASSERT_NE(copy, 0);
            for (const char* list : kSchedules)
                Apply(ParseList(list), 40, schedule, wanted);
            // These two marks are fixed letters that come from no item of the lists.
            wanted[{40, 17}] = {40, 17, "X"};
            wanted[{40, 446}] = {40, 446, "N"};
            // The second element of "date 261 → 260/261", written out because the parsed schedule
            // items are not kept.
            dates.insert(dates.end(), {40, 261});
        }
        Check(roll, wanted, dates);
    }
}

// Form 353: old cell = element + 9366 for 56-60 and 102-103, and six cells elsewhere.
TEST(rollforward_StatementsFingerprint, Form353) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load("first \"FINGERPRINT\"\n"));
    Expected wanted;
    const std::pair<uint16_t, uint16_t> cells[] = {
        {9422, 56}, {9423, 57}, {9424, 58}, {9425, 59},  {9426, 60},  {9468, 102}, {9469, 103},
        {9435, 61}, {9446, 70}, {9456, 81}, {9476, 104}, {9483, 111}, {9488, 118},
    };
    // Each old cell holds its own number, so a wrong value in an element tells which cell it came
    // from: element 61 must show 9435, not the 9427 that the offset of 9366 would give.
    for (const auto& [old, element] : cells) {
        roll.SetOld(old, std::to_string(old));
        wanted[{353, element}] = {353, element, std::to_string(old)};
    }
    RunRoutine(roll, "RollForm353");
    Check(roll, wanted, {});
}

}  // namespace
}  // namespace rolltest
