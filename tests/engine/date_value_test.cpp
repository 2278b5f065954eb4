// Date values: day numbers, the masks read and written, and the calendar they follow.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/datevalue.h"
#include "testsupport.h"

namespace engine {
namespace {

TEST(engine_DateValue, DayNumbers) {
    EXPECT_EQ(DateValue::FromYmd(1, 1, 1994), 728249);
    EXPECT_EQ(DateValue::FromYmd(22, 2, 1994), 728301);
    EXPECT_EQ(DateValue::FromYmd(0, 0, 0), 0);
    DateValue date;
    date.SetDayNumber(728301);
    int y = -1, m = -1, d = -1;
    date.ToYmd(y, m, d);
    EXPECT_EQ(y, 1994);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 22);
    EXPECT_EQ(date.GetYear1900(), 94);
    EXPECT_EQ(date.AddDays(7), 728308);
    EXPECT_EQ(date.GetDayNumber(), 728301);
    DateValue none;
    EXPECT_EQ(date.Difference(none), 728301);
    y = m = d = -1;
    none.ToYmd(y, m, d);  // day number 0 writes nothing
    EXPECT_EQ(y, -1);
}

// The day numbers agree with the calendar from 1 March 1900 to 28 February 2100, and each day
// number turns back into its date.
TEST(engine_DateValue, AgreesWithTheCalendar) {
    using namespace std::chrono;
    const sys_days first = year{1900} / March / 1;
    const sys_days last = year{2100} / February / 28;
    const int32_t offset = DateValue::FromYmd(1, 3, 1900) - first.time_since_epoch().count();
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        const int dd = static_cast<int>(unsigned(ymd.day()));
        const int mm = static_cast<int>(unsigned(ymd.month()));
        const int yy = int(ymd.year());
        const int32_t n = DateValue::FromYmd(dd, mm, yy);
        ASSERT_EQ(n - day.time_since_epoch().count(), offset) << yy << "-" << mm << "-" << dd;
        DateValue date;
        date.SetDayNumber(n);
        int y = 0, m = 0, d = 0;
        date.ToYmd(y, m, d);
        ASSERT_EQ(y * 10000 + m * 100 + d, yy * 10000 + mm * 100 + dd);
    }
}

TEST(engine_DateValue, Validity) {
    struct Case {
        int d, m, y, invalid;
    };
    const Case cases[] = {
        {0, 0, 0, 0},     {30, 2, 1995, 1}, {29, 2, 1995, 0}, {31, 4, 1994, 1}, {31, 12, 94, 0},
        {1, 13, 1994, 1}, {0, 1, 1994, 1},  {1, 0, 1994, 1},  {1, 1, -1, 1},    {1, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateValue::IsValidYmd(c.d, c.m, c.y), c.invalid)
            << c.d << "/" << c.m << "/" << c.y;
}

TEST(engine_DateValue, ParseMasks) {
    test::TempDir state;
    struct Case {
        const char* text;
        int mask;
        int d, m, y;  // all 0: day number 0
        int valid;
    };
    const Case cases[] = {
        {"31-12-93", 0, 31, 12, 1993, 1},
        {"31/12/93", 0, 31, 12, 1993, 1},
        {"15-03-1994", 1, 15, 3, 1994, 1},
        {"15-03", 2, 15, 3, 1994, 1},
        {"1994-03-15", 3, 15, 3, 1994, 1},
        {"03-15", 4, 15, 3, 1994, 1},
        {"94-03-15", 5, 15, 3, 1994, 1},
        {"15031994", 6, 15, 3, 1994, 1},
        {"15-MAR-94", 8, 15, 3, 1994, 1},
        {"15mar94", 8, 15, 3, 1994, 1},
        {"150394", 9, 15, 3, 1994, 1},
        {"03-15", 10, 15, 3, 1994, 1},
        {"03-94", 11, 1, 3, 1994, 1},
        {"03-15-94", 20, 15, 3, 1994, 1},
        {"19941503", 99, 15, 3, 1994, 1},
        {"", 0, 0, 0, 0, 1},
        {"  ", 3, 0, 0, 0, 1},
        {"March 1994", 0, 0, 0, 0, 1},  // a text that begins with a letter is empty
        {"30-02-94", 0, 30, 2, 1994, 0},
        {"15-XYZ-94", 8, 15, -1, 1994, 0},
        {"1503", 0, 15, 3, 0, 1},  // no year in the text: year 0, no 1900
        {"15-03-94", 7, 0, 0, 0, 0},
        {"15-03-94", 12, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DateValue date;
        const int32_t n = date.Parse(c.text, c.mask);
        EXPECT_EQ(n, DateValue::FromYmd(c.d, c.m, c.y)) << c.text << " mask " << c.mask;
        EXPECT_EQ(date.GetDayNumber(), n);
        EXPECT_EQ(date.IsValid(), c.valid) << c.text << " mask " << c.mask;
    }
    // A later good parse does not set the valid flag back; a text longer than the work buffer
    // is cut, not overrun.
    DateValue date;
    date.Parse("31-02-94", 0);
    date.Parse("01-02-94", 0);
    EXPECT_EQ(date.IsValid(), 0);
    DateValue longer;
    EXPECT_EQ(longer.Parse(("15-03-94" + std::string(500, '9')).c_str(), 0),
              DateValue::FromYmd(15, 3, 1994));
    SetDefaultYear(95);
    EXPECT_EQ(longer.Parse("15-03", 2), DateValue::FromYmd(15, 3, 1995));
}

TEST(engine_DateValue, FormatMasks) {
    test::TempDir state;
    DateValue march;
    march.SetDayNumber(DateValue::FromYmd(15, 3, 1994));
    struct Case {
        int mask;
        const char* text;
    };
    const Case cases[] = {
        {0, "15-03-94"},  {1, "15-03-1994"}, {2, "15-03"},      {3, "1994-03-15"},
        {4, "03-15"},     {5, "94-03-15"},   {6, "15-03-1994"}, {7, ""},
        {8, "15-MAR-94"}, {9, "15-03-94"},   {10, "03-15"},     {11, "03-94"},
        {20, "03-15-94"}, {99, "19941503"},  {12, ""},          {100, ""},
    };
    std::string out;
    for (const Case& c : cases) {
        march.Format(out, c.mask, 0);
        EXPECT_EQ(out, c.text) << "mask " << c.mask;
    }
    // Empty and impossible dates: the placeholder, or blanks of its length.
    DateValue none;
    const Case placeholders[] = {{0, "DD-MM-YY"},  {1, "DD-MM-YYYY"}, {7, "YY-MM"},
                                 {8, "DD-MMM-YY"}, {9, "DD-MM-YYYY"}, {11, "MM-YY"},
                                 {20, ""},         {99, ""}};
    for (const Case& c : placeholders) {
        none.Format(out, c.mask, 0);
        EXPECT_EQ(out, c.text) << "mask " << c.mask;
    }
    none.Format(out, 1, 1);
    EXPECT_EQ(out, std::string(10, ' '));
    // A day number before year 0 has no date; an impossible date that was read keeps its day
    // number, which writes as the day it counts to.
    DateValue impossible;
    impossible.SetDayNumber(-400);
    impossible.Format(out, 3, 0);
    EXPECT_EQ(out, "YYYY-MM-DD");
    impossible.Parse("31-04-94", 0);
    impossible.Format(out, 3, 0);
    EXPECT_EQ(out, "1994-05-01");
    // Mask 99 back and forth; a year after 1999 writes its YY as three digits.
    DateValue again;
    march.Format(out, 99, 0);
    EXPECT_EQ(again.Parse(out.c_str(), 99), march.GetDayNumber());
    DateValue later;
    later.SetDayNumber(DateValue::FromYmd(1, 1, 2000));
    later.Format(out, 0, 0);
    EXPECT_EQ(out, "01-01-100");
}

TEST(engine_DateValue, CleaningAndMonthNames) {
    char text[] = "15-03/94 x";
    CleanDateText(text);
    EXPECT_STREQ(text, "150394x");
    char letter[] = "a15";
    CleanDateText(letter);
    EXPECT_STREQ(letter, "");
    EXPECT_EQ(MonthFromName("jan"), 1);
    EXPECT_EQ(MonthFromName("Dec"), 12);
    EXPECT_EQ(MonthFromName("DECE"), -1);
    EXPECT_EQ(MonthFromName("XYZ"), -1);
    EXPECT_EQ(MonthFromName(""), -1);
}

}  // namespace
}  // namespace engine
