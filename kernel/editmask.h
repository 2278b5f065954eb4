// The edit-mask engine: masked input fields described by a pattern.
//
// A pattern such as "(999)999-9999", "999-999-999" or "dd-mm-yyyy" holds mask characters,
// each standing for a class of input characters, and literals shown as they are:
//
//   mask  accepts (a refused character stops the merge)               placeholder
//   y     a digit, 'a' or 'y'                                         'y' ('a' in French)
//   m     a digit or 'm'                                              'm'
//   d     a digit, 'j' or 'd'                                         'd' ('j' in French)
//   Z     any byte from the blank up, except 127                      blank
//   Y     y, o, n (made upper case) or Y, O, N                        blank
//   X     a letter (replaced by 'X') or a blank                       blank
//   U     a letter (a lower-case one is made upper case) or a blank   blank
//   N     a digit, a letter or a blank                                blank
//   L     a letter (an upper-case one is made lower case) or a blank  blank
//   A     a letter or a blank                                         blank
//   9     a digit or a blank                                          blank
//   8     a digit, a blank or '-'                                     blank
//   0     a digit                                                     '0'
//   $     '.' only (the decimal point of an amount)                   '.'
//   other only itself                                                 itself
//
// In a pattern, '/' makes the character after it a literal (the '/' is not kept).
// Letters are the ASCII letters of the C locale.
//
// Each position of the coded pattern carries its own "coded" flag. The pattern byte alone
// never decides whether a position is a mask character, so a Windows-1252 literal such as
// 'Ç' (0xC7) is always a literal, whatever its value as a signed char.
//
// Patterns and displays hold at most kMaxMaskText (127) characters; longer patterns are cut.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kMaxMaskText = 127;
// A selection end of 0xFFFF stands for the end of the display.
constexpr uint16_t kMaskSelEnd = 0xFFFF;

class KMaskEdit {
public:
    KMaskEdit() { Clear(); }

    // Both the coded pattern and the display become empty.
    void Clear();
    // Codes a pattern (see the table above).
    void SetPattern(const char* pattern);
    // The display becomes the placeholders of the coded pattern, position for position.
    void ShowBlank();
    // Replaces the display with a given text (cut to kMaxMaskText characters).
    void SetDisplay(const char* text);

    // The placeholder of one position; the French choice follows the interface language.
    static char Placeholder(char maskChar, bool coded);
    // 1 when the typed character *c is accepted by the position; *c may be re-cased or
    // replaced by 'X' in place.
    static int IsValidChar(char* c, char maskChar, bool coded);
    // True for the characters that a pattern codes as mask characters.
    static bool IsMaskChar(char c);

    // Merges typed text into the display, replacing the selection [*selStart, *selEnd).
    // Literal positions are stepped over, each typed character is validated, a ',' or a '.'
    // typed into an amount moves the digits built so far, and the run of coded positions
    // after the selection is completed from the old display. On success answers 1, *count
    // gets the number of positions the typed text filled and the selection reports the
    // changed range (first and one past the last differing position; both the end of the
    // typed text when nothing changed). A refused character, or a selection start that has
    // no mask position, answers 0 with the display and the outputs unchanged.
    int Insert(const char* typed, uint16_t* selStart, uint16_t* selEnd, uint16_t* count);

    // 1 when every position of the display fits its mask position and both end together;
    // otherwise 0, and the index of the first position that fails goes to both outputs.
    int Matches(uint16_t* first, uint16_t* last) const;

    const char* Mask() const { return szMask; }
    bool IsCoded(int pos) const { return pos >= 0 && pos < mMaskLen && mbCoded[pos]; }
    int MaskLength() const { return mMaskLen; }
    const char* Display() const { return szDisplay; }

private:
    char PlaceholderAt(int pos) const { return Placeholder(szMask[pos], mbCoded[pos]); }
    bool IsAmountDigit(int pos) const {
        return mbCoded[pos] && (szMask[pos] == '8' || szMask[pos] == '9');
    }
    bool IsRunPos(int pos) const { return mbCoded[pos] && szMask[pos] != '$'; }
    int NextDecimalPoint(int from) const;

    char szMask[kMaxMaskText + 1];
    bool mbCoded[kMaxMaskText + 1];
    char szDisplay[kMaxMaskText + 1];
    int mMaskLen = 0;
};

// The display that typed text gives in a field of the pattern: a KMaskEdit is given the
// pattern and its blank display and the text is merged at position 0. With an empty text
// the result is the blank display ("999-999-999" gives "   -   -   ", "dd-mm-yy" gives
// "dd-mm-yy" in English and "jj-mm-aa" in French). The result is cut to outSize - 1.
void FormatWithMask(char* out, size_t outSize, const char* pattern, const char* typed);
