// The fingerprint of the routines over one selected old form, the rental staging and the
// summary of slips: every old cell they read holds a value of its own (fixed cell n the number
// n; cell c of the k-th old form below 1000 k + c; a text cell the same number spelled in
// letters), the routines run in the order of the steps, and every element they fill must hold
// the value of the old cell that the cell lists name. The lists below are typed from the cell
// lists as they are written for these routines, not taken from the routines' own tables. In
// the carried file every old form is there and every test lets its rows through; in the
// skipped file no old form has data and every test holds its rows back, so only the rows that
// are always carried (and the staging, which does not test its selection) fill anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rollfixture.h"
#include "rollforward/rollsteps.h"

namespace {

using rolltest::RollFixture;

// routine, old form ("fixed": last year's fixed cells), old cells, new form, elements, tags.
// Cells: a, a-b, a-b/s (every s-th); "+K": the elements' numbers plus K. Elements: the same
// notation, or "=" for the cells' own numbers. Tags: text (a text cell into a string element),
// phone, postal (its reshaping), always (carried in the skipped file too).
constexpr const char* kLists = R"(
RollToaown toaown 35-66 43 =
RollTowaut fixed 8663-8664 188 1-2 text
RollTowaut fixed 8675 188 13 text
RollTowaut fixed 8676 188 14 phone
RollTowaut fixed 8680 188 18 text always
RollToadbl toadbl 21-40 49 =
RollToaoht toaoht 78 42 78
RollToaoht toaoht 15 42 24
RollTowdon fixed 3351 219 145 always
RollTowdon fixed 3357 219 151 always
RollTowdon fixed 3204 219 2 always
RollTowdon fixed 3208 219 6 always
RollTowdon fixed 3370 219 168 always
RollTowdon fixed 3375 219 173 always
RollTowdon fixed 3377 219 175 always
RollTowdon fixed 3379 219 177 always
RollTowdon fixed +3202 219 24-132/6 always
RollTowdon fixed +3202 219 26-140/6 always
RollTowdon fixed +3202 219 3-135/6 always
RollTowdon fixed +3202 219 5-143/6 always
RollTowdon fixed 3214 219 12 always
RollTowdon fixed 3216 219 14 always
RollTowdon fixed 3220 219 18 always
RollTowdon fixed 3222 219 20 always
RollToagsr toagsr 19-21 35 =
RollToagsr toagsr 9 35 =
RollTowint fixed +3690 239 3-5
RollTowint fixed +3690 239 8-13
RollTowint fixed +3690 239 15
RollTowint fixed +3690 239 17-23
RollTowmed fixed +5623 249 19-35
RollTowmed fixed +5623 249 37-39
RollTowmed fixed +5623 249 41-43
RollTowmed fixed +5623 249 45-47
RollTowmed fixed +5623 249 49-51
RollTowmed fixed +5623 249 53-55
RollTowmed fixed +5623 249 57-59
RollTowmed fixed +5623 249 61-63
RollTowmed fixed +5623 249 65-67
RollTowmed fixed +5623 249 69-71
RollTowmed fixed +5623 249 73-75
RollTowmed fixed +5623 249 77-79
RollTowmed fixed +5623 249 81-82
RollTowmed fixed +5623 249 110-114
RollToamed toamed 53-202 38 =
RollToadis toadis 1-3 19 =
RollToadis toadis 4 19 =
RollToadis toadis 9-15 19 =
RollToadis toadis 80-83 19 =
RollToadis toadis 44 19 =
RollToadis toadis 16 19 = phone
RollToadis toadis 17-19 19 =
RollToadis toadis 20 19 = postal
RollToadis toadis 49 19 =
RollToadis toadis 51 19 = phone
RollToadis toadis 54-56 19 =
RollToadis toadis 22 19 = phone
RollToadis toadis 40 19 =
RollToadis toadis 27-28 19 =
RollToadis toadis 33 19 =
RollToadis toadis 35-38 19 =
RollToadis toadis 85-88 19 =
RollToadis toadis 90-93 19 =
RollToadis toadis 96 19 =
RollToadis toadis 99 19 =
RollToadis toadis 46 19 = phone
RollToadis toadis 47-48 19 =
RollTownor fixed 6416-6418 255 1-3 text
RollTownor fixed 6423-6425 255 8-10 text
RollTownor fixed 6430-6432 255 15-17 text
RollTownor fixed 6502-6507 255 87-92
RollTowtwo fixed 8601-8606 389 34-39
RollTowtwo fixed 8608 389 41 always
RollTowtxd fixed 8651-8662 390 17-28
RollToacsb toacsb 179-202 52 =
RollToacsb toacsb 243-266 52 =
RollToacsb toacsb 307-330 52 =
RollToadec toadec 1-3 135 =
RollToadec toadec 11-19 135 =
RollToadec toadec 24-31 135 =
RollToadec toadec 33 135 =
RollToadec toadec 37 135 =
RollToadec toadec 41 135 =
RollToadec toadec 48 135 =
RollToadec toadec 53 135 =
RollToadec toadec 55 135 = phone
RollToaexp toaexp 191-193 25 =
RollToaexp toaexp 232 25 =
RollToaexp toaexp 202 25 197
RollToaexp toaexp 211 25 204
RollToaexp toaexp 119-121 25 =
RollToaexp toaexp 235 25 =
RollToaexp toaexp 133 25 128
RollToaexp toaexp 142 25 135
RollToaexp toaexp 29-31 25 =
RollToaexp toaexp 238 25 =
RollToaexp toaexp 40 25 35
RollToaexp toaexp 49 25 42
RollToaexp toaexp 162 25 =
RollToaexp toaexp 166-167 25 =
RollToaexp toaexp 169-173 25 =
RollToaexp toaexp 175 25 =
RollToaexp toaexp 231 25 =
RollToaexp toaexp 278 25 261
RollToaexp toaexp 57 25 50
RollToaexp toaexp 220 25 =
RollToaexp toaexp 151 25 =
RollToaexp toaexp 58 25 =
RollToaexp toaexp 230 25 223
RollToaexp toaexp 161 25 154
RollToaexp toaexp 68 25 61
RollToaexp toaexp 59 25 =
RollToaexp toaexp 152 25 =
RollToaexp toaexp 221 25 =
RollToashl toashl 4-51 91 =
RollToaatc toaatc 11-13 87 =
RollToaatc toaatc 15-20 87 =
RollTowcil fixed 2173 195 26
RollTowcil fixed 2176 195 29
RollTowcil fixed 2174 195 17 always
RollTowcil fixed 2163 195 5 always
RollTowins fixed 11243-11244 238 15-16 always
RollTowins fixed 11228 238 18 always
RollTowfac fixed 3492 229 3 always
RollTowfac fixed 3494 229 5 always
RollToanrr toanrr 2-6 39 =
RollToanrr toanrr 10-13 39 =
RollToanrr toanrr 15-18 39 =
RollToatlt toatlt 7-9 100 =
RollToatlt toatlt 87-89 100 =
RollToatlt toatlt 96 100 =
RollToaalm toaalm 1-7 222 =
RollToatie toatie 1-16 98 =
RollToatie toatie 25-28 98 =
RollToatim toatim 51 99 53
RollTowotp fixed 6603-6605 263 19-21
RollTowotp fixed 6606 263 22 always
RollTowrpi fixed 7091 349 15
RollTowdpr fixed 20671 220 79
RollTowdpr fixed 20593 220 1
RollTowdpr fixed 20597 220 5
RollTowdpr fixed 20603 220 11
RollTowdpr fixed 20605-20608 220 13-16
RollTowssf fixed 19827 421 71
RollTowssf fixed 19865 421 73
RollToarev toarev 292-295 85 =
RollToarev toarev 297-324 85 =
RollToarev toarev 326-330 85 =
RollToarev toarev 332-364 85 =
RollToarev toarev 366-368 85 =
RollToarev toarev 370-371 85 =
RollToarev toarev 373-388 85 =
RollToaref toaref 285-347 83 =
RollToaref toaref 350-360 83 =
RollToaref toaref 362 83 =
RollToaref toaref 365-417 83 =
RollToaref toaref 419-442 83 =
RollToaref toaref 445-463 83 =
RollToaref toaref 465-474 83 =
RollToaref toaref 481 83 =
RollToaref toaref 95-132 83 =
RollToaref toaref 134-157 83 =
RollToaref toaref 160-173 83 =
RollToaref toaref 175-189 83 =
)";

// The staging as it is written: fixed cells → cells of the old form (step: every how many).
constexpr const char* kToarevStaging =
    "7322-7325 → 1-10 step 3; 7327-7336 → 16-43 step 3; 7283 → 400; 7337 → 46; 7289-7290 → "
    "49-52 step 3; 7316 → 55; 4247 → 58; 4248 plus 4580 → 61; 7292-7294 → 64-70 step 3; 7296 → "
    "73; 7295 → 76; 7297-7299 → 79-85 step 3; 7284 → 214; 7301-7305 → 88-100 step 3; 7247-7250 "
    "→ 103-112 step 3; 7252-7261 → 118-145 step 3; 7338-7341 → 148-157 step 3; 7263 → 235; "
    "7342-7345 → 160-169 step 3; 7251 → 220; 7346-7351 → 172-187 step 3; 7307 plus 7306 → 193; "
    "7308-7312 → 196-208 step 3; 7314 → 211; 7315 → 223; 7317 → 226; 7319 → 232; 7264-7266 → "
    "241-247 step 3; 4310 → 250; 4429 → 397; 7268-7277 → 253-280 step 3";
constexpr const char* kToarefStaging =
    "7322-7325 → 1-4; 7327-7337 → 6-16; 7283 → 475; 7289-7290 → 17-18; 7316 → 19; 4247 → 20; "
    "4248 plus 4580 → 21; 7292-7294 → 22-24; 7296 → 25; 7295 → 26; 7297-7299 → 27-29; 7301-7305 "
    "→ 30-34; 7284 → 480; 7247-7250 → 35-38; 7252-7261 → 40-49; 7338-7351 → 50-63; 7263 → 39; "
    "7251 → 72; 7307 plus 7306 → 65; 7308-7312 → 66-70; 7314-7315 → 74-75; 7317 → 76; 7319 → "
    "78; 7264-7266 → 80-82; 4310 → 83; 4429 → 84; 7268-7277 → 85-94";

// A strided copy: for b = first, first + step, ... up to last, old cell b - back → element b; a
// b among `from` becomes the `to` at its place and the count goes on from there.
struct Stride {
    int first, last, step, back;
    std::vector<int> from, to;
};
const Stride kToarevCopy{
    2, 401, 3, 1, {14, 116, 191, 218, 230, 239, 284}, {17, 119, 194, 221, 233, 242, 398}};
const Stride kToarefCopy1{190, 267, 1, 189, {194, 228, 261, 266}, {195, 229, 262, 267}};
const Stride kToarefCopy2{262, 284, 1, 190, {263, 274}, {270, 275}};
// Then toaref 475 → 194, 480 → 266, 84 → 268, 39 → 261.
const std::pair<int, int> kToarefSingles[] = {{475, 194}, {480, 266}, {84, 268}, {39, 261}};

// The old forms in the order of their values (the k of 1000 k + c).
const char* const kOldForms[] = {"toaown", "toadbl", "toaoht", "toagsr", "toamed", "toadis",
                                 "toacsb", "toadec", "toaexp", "toashl", "toaatc", "toanrr",
                                 "toatlt", "toaalm", "toatie", "toatim", "toarev", "toaref"};
// The forms of the fixed cells' routines, made present by a cell of their own data.
const char* const kFixedForms[] = {"towaut", "towdon", "towint", "towmed", "townor",
                                   "towtwo", "towtxd", "towcil", "towins", "towfac",
                                   "towotp", "towrpi", "towdpr", "towssf"};

int FormValueBase(const std::string& form) {
    for (size_t k = 0; k < std::size(kOldForms); ++k)
        if (form == kOldForms[k])
            return static_cast<int>(1000 * (k + 1));
    ADD_FAILURE() << "no old form " << form;
    return 0;
}

std::string Letters(int value) {
    std::string text = std::to_string(value);
    for (char& c : text)
        c = static_cast<char>('A' + (c - '0'));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<int> Numbers(const std::string& range) {
    std::vector<int> out;
    int a = 0, b = 0, s = 1;
    const char* p = range.c_str();
    a = b = static_cast<int>(std::strtol(p, const_cast<char**>(&p), 10));
    if (*p == '-')
        b = static_cast<int>(std::strtol(p + 1, const_cast<char**>(&p), 10));
    if (*p == '/')
        s = static_cast<int>(std::strtol(p + 1, const_cast<char**>(&p), 10));
    for (int n = a; n <= b; n += s)
        out.push_back(n);
    return out;
}

// One old cell into one element.
struct Expected {
    std::string routine, oldForm;  // oldForm empty: a fixed cell
    int cell = 0;
    int form = 0, element = 0;
    bool text = false, phone = false, postal = false, always = false;
    int value = 0;  // the number the old cell holds
};

std::vector<Expected> ReadLists() {
    std::vector<Expected> rows;
    std::istringstream in(kLists);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string routine, old, cells, form, elements, tag;
        if (!(words >> routine >> old >> cells >> form >> elements))
            continue;
        Expected row;
        row.routine = routine;
        row.oldForm = old == "fixed" ? "" : old;
        row.form = std::stoi(form);
        while (words >> tag) {
            row.text |= tag == "text" || tag == "phone" || tag == "postal";
            row.phone |= tag == "phone";
            row.postal |= tag == "postal";
            row.always |= tag == "always";
        }
        std::vector<int> olds, news;
        if (cells[0] == '+') {
            news = Numbers(elements);
            for (int e : news)
                olds.push_back(e + std::stoi(cells.substr(1)));
        } else {
            olds = Numbers(cells);
            news = elements == "=" ? olds : Numbers(elements);
        }
        EXPECT_EQ(olds.size(), news.size()) << line;
        for (size_t i = 0; i < olds.size() && i < news.size(); ++i) {
            row.cell = olds[i];
            row.element = news[i];
            row.value = row.oldForm.empty() ? row.cell : FormValueBase(row.oldForm) + row.cell;
            rows.push_back(row);
        }
    }
    return rows;
}

// The staged cells of an old form: its cell → the fixed cells whose sum it holds.
std::map<int, std::vector<int>> ReadStaging(const std::string& text) {
    std::map<int, std::vector<int>> staged;
    std::string rest = text;
    size_t at = 0;
    while (at < rest.size()) {
        size_t end = rest.find(';', at);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(at, end - at);
        at = end + 1;
        const size_t arrow = part.find("→");
        const std::string source = part.substr(0, arrow);
        std::string target = part.substr(arrow + std::strlen("→"));
        int step = 1;
        if (const size_t s = target.find("step"); s != std::string::npos) {
            step = std::stoi(target.substr(s + 4));
            target = target.substr(0, s);
        }
        std::vector<int> sources;
        int added = 0;
        if (const size_t plus = source.find("plus"); plus != std::string::npos) {
            sources = {std::stoi(source)};
            added = std::stoi(source.substr(plus + 4));
        } else {
            const size_t dash = source.find('-');
            const int a = std::stoi(source);
            const int b = dash == std::string::npos ? a : std::stoi(source.substr(dash + 1));
            for (int n = a; n <= b; ++n)
                sources.push_back(n);
        }
        const int first = std::stoi(target);
        for (size_t i = 0; i < sources.size(); ++i) {
            std::vector<int>& cells = staged[first + static_cast<int>(i) * step];
            cells = {sources[i]};
            if (added)
                cells.push_back(added);
        }
    }
    return staged;
}

// element → old cell of a strided copy, in the order written (a later write wins).
void AddStride(const Stride& s, std::map<int, int>* copies) {
    for (int b = s.first; b <= s.last; b += s.step) {
        for (size_t i = 0; i < s.from.size(); ++i)
            if (s.from[i] == b) {
                b = s.to[i];
                break;
            }
        (*copies)[b] = b - s.back;
    }
}

class RollSelectedFingerprint : public testing::TestWithParam<bool> {};

TEST_P(RollSelectedFingerprint, EveryElementHoldsItsOldCell) {
    const bool carried = GetParam();
    const std::vector<Expected> rows = ReadLists();
    ASSERT_GT(rows.size(), 900u);
    const auto revStaged = ReadStaging(kToarevStaging);
    const auto refStaged = ReadStaging(kToarefStaging);
    std::map<int, int> revCopies, refCopies;
    AddStride(kToarevCopy, &revCopies);
    AddStride(kToarefCopy1, &refCopies);
    AddStride(kToarefCopy2, &refCopies);
    for (const auto& [old, element] : kToarefSingles)
        refCopies[element] = old;

    // The old file: every cell read, each once, with its value.
    std::map<std::string, std::string> settings;  // "cell 8663" / "form TOAOWN 35" → value
    auto set = [&](const std::string& key, const std::string& value) { settings[key] = value; };
    for (const Expected& row : rows) {
        const std::string value =
            row.text ? "\"" + Letters(row.value) + "\"" : std::to_string(row.value);
        if (row.oldForm.empty())
            set("cell " + std::to_string(row.cell), value);
        else if (carried)
            set("form " + Upper(row.oldForm) + " " + std::to_string(row.cell), value);
    }
    for (const auto* staging : {&revStaged, &refStaged})
        for (const auto& [cell, sources] : *staging)
            for (int source : sources)
                set("cell " + std::to_string(source), std::to_string(source));
    // toaref's own cells that the copies read without a staged value, and the terms of its sums.
    std::vector<int> refOwn = {158, 159, 348, 349, 443, 444};
    for (const auto& [element, old] : refCopies)
        if (!refStaged.count(old))
            refOwn.push_back(old);
    for (int cell : refOwn)
        if (carried)
            set("form TOAREF " + std::to_string(cell), std::to_string(18000 + cell));
    set("cell 11249", "11249");
    set("cell 4312", "4312");
    // The cells that decide, set to let the rows through or to hold them back, and the dates
    // (checked elsewhere) left empty.
    set("cell 8673", "\"y\"");
    for (int cell : {6421, 6428, 6435, 5625})
        set("cell " + std::to_string(cell), "0");
    if (carried) {
        set("form TOAOHT 147", "0");
        set("form TOANRR 14", "0");
        for (int first : {211, 275, 339})
            for (int i = first; i < first + 8; ++i)
                set("form TOACSB " + std::to_string(i), "0");
        for (int cell : {194, 123, 32})
            set("form TOAEXP " + std::to_string(cell), "\"n\"");
        for (int cell : {206, 137})
            set("form TOAEXP " + std::to_string(cell), "0");
        for (const char* form : kFixedForms)
            set("form " + Upper(form) + " 2", "1");
    }
    set("cell 20601", carried ? "0" : "1");
    set("cell 20600", carried ? "20600" : "0");
    std::string description;
    for (const auto& [key, value] : settings)
        description += key + " " + value + "\n";

    RollFixture roll;
    ASSERT_TRUE(roll.Load(description));
    std::set<std::string> routines;
    for (const Expected& row : rows)
        routines.insert(row.routine);
    routines.insert("RollTowins");
    for (const RollStep& step : RollSteps())
        if (routines.count(step.routine)) {
            RollFn run = FindRollRoutine(step.routine);
            ASSERT_NE(run, nullptr) << step.routine;
            run(roll.Context());
        }

    for (const Expected& row : rows) {
        SCOPED_TRACE(row.routine + " " + (row.oldForm.empty() ? "fixed" : row.oldForm) + " " +
                     std::to_string(row.cell) + " -> " + std::to_string(row.form) + "." +
                     std::to_string(row.element));
        const bool written = carried || row.always;
        if (row.text) {
            std::string text = Letters(row.value);
            if (row.postal)
                text = text.substr(0, 3) + " " + text.substr(3);
            EXPECT_EQ(roll.Text(row.form, row.element), written ? text : "");
        } else if (roll.Type(row.form, row.element) == 3) {
            EXPECT_EQ(roll.Long(row.form, row.element), written ? row.value : 0);
        } else {
            EXPECT_EQ(roll.Real(row.form, row.element), written ? row.value : 0);
        }
    }
    EXPECT_EQ(roll.Text(188, 11), carried ? "Y" : "");
    EXPECT_EQ(roll.Real(238, 41), 11249 + 4312);

    // The staged cells reach form 85 and 83 whether or not the old forms are there; toaref's
    // cell 64, which nothing stages, and the terms of form 83's sums are its own.
    auto stagedValue = [](const std::map<int, std::vector<int>>& staged, int cell) {
        int sum = 0;
        for (int source : staged.at(cell))
            sum += source;
        return sum;
    };
    for (const auto& [element, old] : revCopies) {
        SCOPED_TRACE("toarev " + std::to_string(old) + " -> 85." + std::to_string(element));
        ASSERT_TRUE(revStaged.count(old));
        EXPECT_EQ(roll.Real(85, static_cast<uint16_t>(element)), stagedValue(revStaged, old));
    }
    for (const auto& [element, old] : refCopies) {
        SCOPED_TRACE("toaref " + std::to_string(old) + " -> 83." + std::to_string(element));
        const int own = carried ? 18000 + old : 0;
        EXPECT_EQ(roll.Real(83, static_cast<uint16_t>(element)),
                  refStaged.count(old) ? stagedValue(refStaged, old) : own);
    }
    EXPECT_EQ(roll.Real(85, 14), 0) << "never written";
    EXPECT_EQ(roll.Long(83, 349), carried ? 2 * 18000 + 348 + 349 : 0);
    EXPECT_EQ(roll.Long(83, 444), carried ? 2 * 18000 + 443 + 444 : 0);
    EXPECT_EQ(roll.Long(83, 159), carried ? 2 * 18000 + 158 + 159 : 0);
}

INSTANTIATE_TEST_SUITE_P(, RollSelectedFingerprint, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Carried" : "Skipped";
                         });

}  // namespace
