// DateValue: dates as whole numbers of days, and their text in numbered date masks.
//
// Day number of day d, month m, year y (a full year such as 1994): 0 when all three are 0;
// else with m' = m + 9, y' = y - 1 for January and February and m' = m - 3, y' = y otherwise,
// (153 m' + 2) / 5 + (1461 y') / 4 + d - 1 (integer division, truncating). The count starts
// at 1 March of year 0 and follows a leap day every fourth year, so it agrees with the
// calendar from 1 March 1900 to 28 February 2100 (1 January 1994 is 728249).
//
// Masks (reading takes the text without separators; "YY" reads + 1900 and writes - 1900):
//   0, 9  DD MM YY     "DD-MM-YY"        1, 6  DD MM YYYY   "DD-MM-YYYY"
//   2     DD MM        "DD-MM" (the default year)
//   3     YYYY MM DD   "YYYY-MM-DD"      4, 10 MM DD        "MM-DD" (the default year)
//   5     YY MM DD     "YY-MM-DD"        7     no reading form; writes nothing
//   8     DD MON YY    "DD-MON-YY"       11    MM YY        "MM-YY" (the day reads as 1)
//   20    MM DD YY     "MM-DD-YY"        99    YYYY DD MM   "YYYYDDMM" (the day first: the
//                                              tables inside client files store dates so)
// An empty or invalid date writes the placeholder of its mask (masks 0 to 11: the built-in
// texts 12048 to 12059), or blanks of its length; other masks write an empty text.
// Fields a short text does not hold read as 0 (a year not read gets no 1900). A mask
// without a reading form reads any non-empty text as no date (0) and clears the valid flag.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

inline constexpr int kDateWorkSize = 80;
inline constexpr int kStartDefaultYear = 94;

class DateValue {
public:
    DateValue() = default;
    ~DateValue() = default;
    // Does nothing (a built-in calls it after construction).
    void Prepare() {}

    static int32_t FromYmd(int d, int m, int y);
    // Nothing is written for day number 0.
    void ToYmd(int& y, int& m, int& d) const;
    // 0 valid, 1 invalid (February always allows 29 days).
    static int IsValidYmd(int d, int m, int y);

    void SetDayNumber(int32_t n) { mDayNumber = n; }
    void SetValue(int32_t n) { mDayNumber = n; }
    int32_t GetDayNumber() const { return mDayNumber; }
    int32_t AddDays(int32_t k) const { return static_cast<int32_t>(int64_t{mDayNumber} + k); }
    int32_t Difference(const DateValue& other) const {
        return static_cast<int32_t>(int64_t{mDayNumber} - other.mDayNumber);
    }
    int GetYear1900() const;
    int GetMonth() const;
    int GetDay() const;
    // 1 after construction, 0 once a parse gave an impossible date.
    int16_t IsValid() const { return mValid; }

    // Reads the text in the mask, stores and returns the day number (also of an impossible
    // date, which clears the valid flag).
    int32_t Parse(const char* text, int mask);
    int32_t ParseDefault(const char* text) { return Parse(text, 0); }
    // Writes the date in the mask; with `blank` a placeholder is written as blanks.
    void Format(std::string& out, int mask, int blank) const;

private:
    int32_t mDayNumber = 0;
    int16_t mValid = 1;
};

// The two-digit year of the masks without a year (94 at start).
void SetDefaultYear(int yy);
int GetDefaultYear();
// Empties a text that begins with a letter, else deletes every character that is neither a
// letter nor a digit.
void CleanDateText(char* text);
// 1 to 12 for a three-letter month name in any case, else -1.
int MonthFromName(const char* text);

}  // namespace engine
