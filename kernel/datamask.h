// Data masks: how a field's typed value is shown as text and read back from text.
//
// Every field of a tax form carries a mask number:
//   0 to 33     rows of gMaskTable, each with a display pattern, a printf format and a pair
//               of conversions (the table in datamask.cpp lists them);
//   34 to 63    do not exist (a caller error: "sMask<=kDateFull");
//   64 to 127   the value is a long naming a string resource: high word the type, low word
//               the id; 0 shows nothing; such fields cannot be typed into;
//   128 to 191  a plain choice list, list mask - 128 (choicevalue.h);
//   from 192    a code-and-description choice list, list mask - 192: the value is a string
//               "code!description".
// Dates are day numbers (daynumber.h). The date readers take the digits of the typed text;
// a reading of only zeros gives 0 (no date), a date that does not exist shows message 32 and
// is refused. A SIN (mask 12) that fails its check shows message 29 and is refused.
//
// Widths: -1 stands for the pattern's own width (for masks 0 and 33, whose patterns are
// empty, it means no width at all). From 64 up the caller gives the width. Every text is
// written into a buffer of the size the caller gives, and cut to it.
#pragma once

#include <cstddef>
#include <cstdint>

class KFlagType;

constexpr int16_t kDateFull = 33;
// The tax year of the product: the year of the masks that show no year (28 and 29).
constexpr int32_t kDefaultYear = 1995;
constexpr int kMaskPatternSize = 16;
constexpr int kMaskFormatSize = 20;

using KMaskToText = void (*)(char* buf, size_t size, const KFlagType* pData, int16_t width);
using KMaskFromText = int (*)(KFlagType* pData, const char* text);

struct KMaskRow {
    int32_t number;  // equal to the row's index
    KMaskToText toText;
    KMaskFromText fromText;
    char pattern[kMaskPatternSize];
    char format[kMaskFormatSize];
};

extern const KMaskRow gMaskTable[kDateFull + 1];

// Writes the text of a value under a mask into buf (at most size - 1 characters).
void DataToText(char* buf, size_t size, const KFlagType* pData, int16_t sMask, int16_t width);

// Reads typed text into a value under a mask: 1 accepted, 0 refused. The value changes only
// when accepted (and not at all while it is locked, except through the mask 5 to 7 readers,
// which store through KReal::ForceRounded).
int TextToData(KFlagType* pData, const char* text, int16_t sMask);

// The pattern to show for an empty field: the whole pattern for width -1, its last `width`
// characters otherwise. A width wider than the pattern beeps three times (except for masks
// 0 and 33) and gives "". From 64 up: "".
const char* GetMaskPattern(int16_t sMask, int16_t width);

// 1 for an empty value: an empty string or a long equal to 0; a real is never empty.
int IsEmptyForMask(const KFlagType* pData);

// Inserts up to two thousands separators into a right-aligned number whose whole part ends
// at position w - 2, each only where a leading blank can absorb it. out must hold
// strlen(in) + 1 bytes. Whole numbers printed with width W use w = W + 1; two-decimal
// amounts printed with width W use w = W - 2.
void InsertThousandsSeparators(char* out, const char* in, int16_t w);

// The readers of typed text.
// '.', '-' and the digits of the text (at most 33 of them), read as a decimal number.
double ReadDecimalText(const char* text);
// Leading blanks, the whole digits, then after a '.' up to four fraction digits:
// whole * 10000 + fraction. Signs are not read. 0 when the result does not fit 32 bits.
int ReadFixed4Text(const char* text, int32_t* out);
// atol over 32 bits: leading white space, a sign and digits; saturates instead of
// overflowing.
int32_t Atol32(const char* text);
// The decimal digits of the text, in order, as one number (every other character is
// skipped); INT32_MAX when they do not fit.
int32_t ReadDigits(const char* text);
// ReadDigits, accepted only when SinIsValid: 1 and *out, else 0.
int ReadSinDigits(const char* text, int32_t* out);
