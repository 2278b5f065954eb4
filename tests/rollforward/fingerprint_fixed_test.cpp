// The fingerprint of the fixed-cell and computed routines: every old cell they read holds its
// own number (with the override mark), all of them run in step order on one file, and every
// element of the forms they fill is compared with the list below. The list is typed from the
// routines' description, old cell numbers worked out by hand (never taken from the routines'
// tables): "a-b > f.c-d" is old cells a to b into elements c to d of form f, "o" an element
// the override mark locks, a quoted text what a reading mode makes of the old number, and
// "f.e = v" an element the routine computes or sets.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "rollcases.h"

namespace rolltest {
namespace {

// One routine's entry in the hand-typed list. The items stay as text here and are expanded by
// ParseItem, so a single entry can cover a whole run of cells.
struct Transcribed {
    // Must match the name used by RollSteps and by the routine groups exactly. The first test runs
    // only steps whose routine is named here, and the second compares these names with the groups.
    const char* routine;
    std::vector<std::string> items;
};

// 6700 holds 0 so that the partner's name is carried; the codes of forms 31 to 33 choose one
// element each (8968 holds 2 and is not chosen), form 34 has no code 3.
const std::map<uint32_t, std::string> kSetValues = {
    {6700, "0"}, {8875, "3"}, {8968, "2"}, {8970, "3"}, {9069, "3"},
};

// An entry may name elements of a form other than the routine's own: RollForm225 sets 237.112 and
// RollForm237 fills 216.6 to 216.10. Because the old cells hold their own numbers, a computed
// value points back to its sources: 246.20 = 22561 is 11279 + 11282, and 208.10 = -15 is 3028 -
// 3043. Those source cells have to be in kTestedCells, or they would not be filled unless a copy
// item names them too.
const std::vector<Transcribed> kExpected = {
    {"RollForm199", {"2548-2549 > 199.10-11", "2555-2558 > 199.17-20"}},
    {"RollForm241",
     {"4190-4192 > 241.111-113 o", "4205 > 241.181 o", "4193 > 241.114 o", "4206 > 241.182 o",
      "4194 > 241.115 o", "4207 > 241.183 o", "4072 > 241.48 o"}},
    {"RollForm182", {"1704-1705 > 182.11-12"}},
    {"RollForm185", {"1799 > 185.4 o", "1781 > 185.7"}},
    {"RollForm187", {"1904 > 187.8 o"}},
    {"RollForm192",
     {"9298-9300 > 192.1-3 o", "9302 > 192.5 o \"930 2\"", "9303-9305 > 192.6-8 o",
      "9307 > 192.10 o \"930 7\"", "9362-9363 > 192.65-66 o", "9311-9319 > 192.14-22",
      "9333-9335 > 192.36-38 o", "9341 > 192.44", "9342 > 192.45 o", "9366 > 192.69 o"}},
    {"RollForm201", {"2676 > 201.9"}},
    {"RollForm202", {"2703 > 202.24 o"}},
    {"RollForm204", {"204.24 = 1"}},
    {"RollForm205", {"2886 > 205.47", "2890-2891 > 205.51-52", "2895 > 205.56", "205.48 = 12"}},
    {"RollForm206",
     {"2960-2962 > 206.49-51", "2965-2967 > 206.54-56", "206.52 = 12", "2979 > 206.68"}},
    {"RollForm207", {"207.15 = 0"}},
    {"RollForm208", {"208.10 = -15", "3045 > 208.27"}},
    {"RollForm210", {"3100 > 210.6"}},
    {"RollForm214", {"214.2 = Y"}},
    {"RollForm216",
     {"4659 > 216.5 o", "4692-4694 > 216.38-40",
      // the ten rows, written out
      "4698 > 216.44 o", "4699-4704 > 216.45-50", "4708-4709 > 216.54-55 o", "4710 > 216.56",
      "4716 > 216.62 o", "4717-4722 > 216.63-68", "4726-4727 > 216.72-73 o", "4728 > 216.74",
      "4734 > 216.80 o", "4735-4740 > 216.81-86", "4744-4745 > 216.90-91 o", "4746 > 216.92",
      "4752 > 216.98 o", "4753-4758 > 216.99-104", "4762-4763 > 216.108-109 o", "4764 > 216.110",
      "4770 > 216.116 o", "4771-4776 > 216.117-122", "4780-4781 > 216.126-127 o", "4782 > 216.128",
      "4788 > 216.134 o", "4789-4794 > 216.135-140", "4798-4799 > 216.144-145 o", "4800 > 216.146",
      "4806 > 216.152 o", "4807-4812 > 216.153-158", "4816-4817 > 216.162-163 o", "4818 > 216.164",
      "4824 > 216.170 o", "4825-4830 > 216.171-176", "4834-4835 > 216.180-181 o", "4836 > 216.182",
      "4842 > 216.188 o", "4843-4848 > 216.189-194", "4852-4853 > 216.198-199 o", "4854 > 216.200",
      "4860 > 216.206 o", "4861-4866 > 216.207-212", "4870-4871 > 216.216-217 o", "4872 > 216.218",
      // the partner's name (6700 holds 0), then the rest
      "4655 > 216.1", "4888 > 216.234", "4690 > 216.36 o", "4890-4891 > 216.236-237",
      "4894-4895 > 216.240-241", "4897-4902 > 216.243-248", "4950 > 216.296",
      "5019-5020 > 216.365-366", "4996 > 216.342", "5032-5033 > 216.378-379",
      "4975-4978 > 216.321-324", "5068-5069 > 216.414-415", "5084-5085 > 216.430-431"}},
    {"RollForm89",
     {"89.35 = 728309", "89.13 = 3436", "89.36 = 15", "3429 > 89.14", "3428 > 89.15"}},
    {"RollForm225", {"11338-11339 > 225.11-12", "4429 > 225.17", "237.112 = X"}},
    {"RollForm346",
     {"6895 > 346.1", "6904 > 346.11", "3402 > 346.25", "4430 > 346.28", "3405 > 346.40",
      "3407 > 346.42"}},
    {"RollForm350",
     {"11211-11212 > 350.23-24", "11215 > 350.8", "350.14 = 22394", "11208 > 350.20"}},
    {"RollForm226",
     {"3421-3423 > 226.38-40", "3414-3415 > 226.31-32 o", "3424 > 226.41 o", "3435 > 226.52 o"}},
    {"RollForm232",
     {"3632-3633 > 232.18-19", "3644-3645 > 232.30-31", "3670-3673 > 232.56-59",
      "3675-3678 > 232.61-64", "3680 > 232.66", "3686 > 232.72"}},
    {"RollForm248", {"5621 > 248.10"}},
    {"RollForm254", {"6316 > 254.81"}},
    {"RollForm251", {"5930-5934 > 251.162-166", "5942 > 251.167", "5936 > 251.191"}},
    {"RollForm259", {"523 > 259.23"}},
    {"RollForm260", {"9944 > 260.21"}},
    {"RollForm261", {"6543-6545 > 261.17-19"}},
    {"RollForm262", {"6576 > 262.23"}},
    {"RollForm354", {"7155 > 354.12", "7171 > 354.24", "7161 > 354.19"}},
    {"RollForm356",
     {"7190-7191 > 356.4-5 o", "7198-7210 > 356.12-24", "7213-7219 > 356.27-33", "7222 > 356.36"}},
    {"RollForm181", {"181.23 = 41273"}},
    {"RollForms30To34",
     {"8778 > 30.1", "8788-8789 > 30.11-12", "8850 > 30.39", "8872 > 31.1", "8874-8883 > 31.3-12",
      "8944 > 31.37", "8965 > 32.1", "8967-8976 > 32.3-12", "9037 > 32.38", "9058 > 33.1",
      "9060-9069 > 33.3-12", "9130 > 33.41", "9151 > 34.1", "9153-9162 > 34.3-12"}},
    {"RollForm218",
     {"3168 > 218.10", "3173 > 218.18", "3165 > 218.37", "218.23 = 6371", "3184 > 218.31"}},
    {"RollForm194",
     {"2025-2030 > 194.69-74",
      "2034-2039 > 194.78-83",
      "2040-2045 > 194.84-89",
      "2066-2070 > 194.110-114",
      "2046-2051 > 194.90-95 o",
      "1969-1972 > 194.13-16",
      "1973 > 194.17 o",
      "2072-2075 > 194.116-119",
      "2065 > 194.109",
      "2076 > 194.120 o",
      "2124-2127 > 194.168-171",
      "2128 > 194.172 o",
      "194.189 = 8",
      "4247 > 194.190",
      "194.191 = 17098",
      "194.192 = 282",
      "194.181 = 4266 o",
      "2106 > 194.150",
      "2115-2116 > 194.159-160",
      "2033 > 194.77",
      "2139-2141 > 194.183-185",
      "2086-2094 > 194.130-138",
      "2129 > 194.173",
      "2095 > 194.61"}},
    {"RollForm237",
     {"3884-3886 > 237.1-3",
      "3887 > 237.4 o",
      "3888 > 237.5",
      "3890-3892 > 237.7-9",
      "3893 > 237.10 o",
      "3894-3896 > 237.11-13",
      "3897 > 237.14 \"389 7\"",
      "3898 > 237.15 \"(389)8  -\"",
      "3900 > 237.17 \"(390)0  -\"",
      "3905 > 237.22 o",
      "3906 > 237.23",
      "3909 > 237.26",
      "3910 > 216.6",
      "3911 > 216.10",
      "3914-3915 > 237.31-32",
      "3926 > 216.9 o",
      "3929 > 237.46",
      "3930 > 237.47 o",
      "3933 > 237.50 \"(393)3  -\"",
      "3948-3950 > 237.65-67 o",
      "3951-3953 > 237.68-70",
      "3954 > 237.71 o \"395 4\"",
      "3955-3956 > 237.72-73 o",
      "3957 > 237.74 \"(395)7  -\"",
      "3958 > 237.75 o",
      "3959-3963 > 237.76-80",
      "3970-3972 > 237.87-89",
      "3979-3980 > 237.96-97",
      "3984 > 237.101",
      "3985 > 237.102 o",
      "3987 > 237.104",
      "4004-4005 > 237.121-122 o",
      "3899 > 216.7 o",
      "3990 > 216.8 o",
      "237.18 = N"}},
    {"RollForm245",
     {"5415 > 245.37", "5418 > 245.26", "5449-5457 > 245.44-52", "5467 > 245.30",
      "5498-5506 > 245.93-101", "5516 > 245.148", "5547-5552 > 245.142-147", "5565 > 245.197",
      "5596-5601 > 245.191-196"}},
    {"RollForm246",
     {"11261 > 246.1", "11265 > 246.5", "11270 > 246.10", "11276 > 246.16", "246.20 = 22561"}},
    {"RollForm242", {"242.152 = 4492", "4366 > 242.151", "242.71 = 4233"}},
    {"RollForm258", {"19432 > 258.5", "19434 > 258.7"}},
};

// Old cells the routines test without carrying them.
const std::vector<uint32_t> kTestedCells = {
    6700, 2963,  4205,  4206, 4207, 5787, 11196, 11202, 11192, 2810,  2809, 2824,  2994, 2997, 3028,
    3043, 14655, 14672, 3426, 3427, 3436, 10321, 10310, 10320, 10322, 3181, 3190,  2015, 2007, 4242,
    4264, 4265,  4327,  4266, 2006, 1978, 1984,  4367,  4368,  4243,  4286, 11279, 11282};

// The list after expansion, one record for each element. Copies keep their old cell beside the
// wanted element because the test needs the cell number twice: to fill the old file, and to
// replace the wanted text where kSetValues gives the cell another value. Computed values have no
// single source cell, so they are kept apart.
struct Parsed {
    std::vector<std::pair<uint32_t, Wanted>> copies;  // old cell, element
    std::vector<Wanted> values;
};

// "a-b > f.c-d [o] ["text"]" or "f.e = v [o]".
void ParseItem(const std::string& item, Parsed& out) {
    std::string text;
    std::string head = item;
    // The quoted text is cut off before the item is split into words, since it can hold blanks and
    // hyphens itself, as in "(389)8  -". Its blanks must survive exactly, and reading it with >>
    // would lose them.
    if (auto q = item.find('"'); q != std::string::npos) {
        text = item.substr(q + 1, item.rfind('"') - q - 1);
        head = item.substr(0, q);
    }
    // An item without the "o" leaves mark empty, which gives flags 0 below; the extraction that
    // fails at the end of the text does no harm.
    std::istringstream in(head);
    std::string first, sign, second, mark;
    in >> first >> sign >> second >> mark;
    const uint8_t flags = mark == "o" ? 1 : 0;
    // Reads "4190-4192" as 4190 and 4192. For a lone "4205" sscanf converts only one number, so
    // both ends become 4205 and the callers can treat a single cell as a range of length one.
    auto range = [](const std::string& s, unsigned& a, unsigned& b) {
        if (std::sscanf(s.c_str(), "%u-%u", &a, &b) != 2)
            b = a = static_cast<unsigned>(std::atol(s.c_str()));
    };
    if (sign == "=") {
        unsigned form = 0, element = 0;
        // A failed ASSERT leaves ParseItem only, not the test that called it: the item is reported
        // by its text and the items after it are still parsed.
        ASSERT_EQ(std::sscanf(first.c_str(), "%u.%u", &form, &element), 2) << item;
        out.values.push_back(
            {static_cast<uint16_t>(form), static_cast<uint16_t>(element), second, flags});
        return;
    }
    // Any sign other than the two known ones is a typing error in the list and is reported rather
    // than passed over.
    ASSERT_EQ(sign, ">") << item;
    unsigned a = 0, b = 0, form = 0, c = 0, d = 0;
    range(first, a, b);
    ASSERT_EQ(std::sscanf(second.c_str(), "%u.", &form), 1) << item;
    range(second.substr(second.find('.') + 1), c, d);
    // Both sides must span the same number of elements, otherwise the pairing below would shift
    // and blame the routine for a slip in the list.
    ASSERT_EQ(b - a, d - c) << item;
    // "4190-4192 > 241.111-113 o" gives three records: 4190 to 241.111, 4191 to 241.112 and 4192
    // to 241.113, each expecting its own cell number as text and flag 1. A quoted text takes the
    // place of the number.
    for (unsigned i = 0; i <= b - a; ++i) {
        out.copies.push_back({a + i,
                              {static_cast<uint16_t>(form), static_cast<uint16_t>(c + i),
                               text.empty() ? std::to_string(a + i) : text, flags}});
    }
}

TEST(rollforward_FixedCellsFingerprint, EveryCellToItsElement) {
    Parsed parsed;
    for (const Transcribed& t : kExpected)
        for (const std::string& item : t.items)
            ParseItem(item, parsed);

    // The old file starts with a header text only; its cells are set one by one further down,
    // before any routine runs.
    RollFixture roll;
    ASSERT_TRUE(roll.Load("first \"FINGERPRINT\"\n"));
    // A set, because a cell can be both tested and carried (4205 is in kTestedCells and also goes
    // to 241.181) and needs filling only once.
    std::set<uint32_t> cells(kTestedCells.begin(), kTestedCells.end());
    for (const auto& [cell, want] : parsed.copies)
        cells.insert(cell);
    for (uint32_t cell : cells) {
        auto set = kSetValues.find(cell);
        // Every cell gets the mark, also those whose element is expected without a lock. A routine
        // that carries the mark where it should not, or drops it where it should, therefore shows
        // up in the flags. A cell in kSetValues takes that value instead: 8875 holds 3, so 31.4 is
        // expected to hold 3 and not 8875.
        roll.SetOld(cell, set != kSetValues.end() ? set->second : std::to_string(cell), 0x80);
    }
    // The copies of a set value hold that value.
    for (auto& [cell, want] : parsed.copies)
        if (auto set = kSetValues.find(cell); set != kSetValues.end())
            want.value = set->second;

    std::set<std::string> listed;
    for (const Transcribed& t : kExpected)
        listed.insert(t.routine);
    // The order comes from the driver's steps, not from kExpected, so routines that write into
    // each other's forms run in the sequence the driver uses. Steps whose routine is not listed
    // are left out.
    for (const RollStep& step : RollSteps())
        if (listed.count(step.routine))
            RunRoutine(roll, step.routine);

    // Keyed by form and element, so an element is compared once however many items name it; the
    // last one stored wins.
    std::map<std::pair<uint16_t, uint16_t>, Wanted> wanted;
    for (const auto& [cell, want] : parsed.copies)
        wanted[{want.form, want.element}] = want;
    // Stored after the copies, so a computed value takes precedence over a copy into the same
    // element.
    for (const Wanted& want : parsed.values)
        wanted[{want.form, want.element}] = want;
    // Collected from the wanted elements and not from the routine names, which brings in forms
    // that a routine fills besides its own.
    std::set<uint16_t> forms;
    for (const auto& [key, want] : wanted) {
        ExpectElement(roll, want, "fingerprint");
        forms.insert(key.first);
    }
    // Nothing else in those forms was written.
    for (uint16_t form : forms) {
        // Elements count from 1, and the walk ends at the first number the form does not have.
        for (uint16_t e = 1; roll.Has(form, e); ++e) {
            if (wanted.count({form, e}))
                continue;
            // Names the element in a failure, as the four checks below would otherwise show only
            // the stray value.
            SCOPED_TRACE("element " + std::to_string(form) + "." + std::to_string(e));
            // The loop does not know which kind of value an element holds, so it reads text, real
            // and long alike. A value stored in the wrong element is then seen in one of them, and
            // a stray lock in the flags.
            EXPECT_EQ(roll.Text(form, e), "");
            EXPECT_EQ(roll.Real(form, e), 0.0);
            EXPECT_EQ(roll.Long(form, e), 0);
            EXPECT_EQ(roll.Flags(form, e), 0);
        }
    }
}

// Every routine of the two groups is in the list above, and the driver's steps find them all.
TEST(rollforward_FixedCellsFingerprint, ListCoversTheGroups) {
    std::set<std::string> listed;
    for (const Transcribed& t : kExpected)
        listed.insert(t.routine);
    // The names are in a set, so a routine entered twice would lower this count. Adding a routine
    // to a group means adding its entry to kExpected and raising the number here.
    EXPECT_EQ(listed.size(), 40u);
    for (const std::string& name : listed)
        EXPECT_NE(FindRollRoutine(name.c_str()), nullptr) << name;
    // The union of both groups. Comparing it with the listed names works in both directions: a
    // routine with no entry fails, and so does an entry that belongs to neither group. Without
    // this, a new routine could go untested by the fingerprint, which runs only what is listed.
    std::set<std::string> built;
    for (const RollRoutine& r : FixedCellRoutines())
        built.insert(r.name);
    for (const RollRoutine& r : ComputedRoutines())
        built.insert(r.name);
    EXPECT_EQ(built, listed);
}

}  // namespace
}  // namespace rolltest
