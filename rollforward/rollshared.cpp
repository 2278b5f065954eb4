// The routines every roll step shares, and the cell-list runner.
//
// Old cells are read as text through the client file's cell store; numbers are read from that
// text in the "C" locale (the program never sets another). New elements are the current copy's
// of their form on page 0; a form, copy or element that is not there takes no value, and a
// locked element keeps its value through every store (only its override mark can still be set).

#include "rollforward/rollshared.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/cellstore.h"
#include "engine/clientfile.h"
#include "engine/datevalue.h"
#include "engine/formsdir.h"
#include "kernel/choicelist.h"
#include "kernel/daynumber.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/relation.h"
#include "main/returndocument.h"
#include "rollforward/rollroutine.h"

namespace {

// Two separate flag layouts: kOldEntered is tested in the flags of an old cell, kOverrideMark is
// set in the flags of a new element. The bits are not interchangeable, so carrying a mark means
// testing one and setting the other.
constexpr uint8_t kOldEntered = 0x80;
constexpr uint8_t kOverrideMark = 0x01;
constexpr uint16_t kAmountRowForm = 221;
constexpr uint16_t kScheduleForm = 134;
constexpr uint16_t kRentalScheduleForm = 250;
// The person in every link that LinkScheduleCopies makes. FindOrAddLinkedCopy takes the person
// from its key instead.
constexpr int16_t kTaxpayer = 0;

// Reads the leading whole number and stops at the first character that does not fit: "12.75" gives
// 12. Empty text gives 0, so callers cannot tell an empty cell from one holding 0.
int32_t ToWhole(const char* text) {
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// Mode 1: "H2X1Y4" becomes "H2X 1Y4".
void ShapePostalCode(char (&text)[kOldTextSize]) {
    const size_t n = std::strlen(text);
    // Three characters or fewer have no second half to move and stay as they are.
    if (n <= 3)
        return;
    // The two ranges overlap, so memmove is needed. For "H2X1Y4" it moves four bytes, "1Y4" and
    // its terminator, one place to the right. The limit keeps a 255-character text inside the
    // buffer: at most 252 bytes land at offset 4, which ends exactly at 256.
    std::memmove(text + 4, text + 3, std::min(n - 3, sizeof text - 5) + 1);
    text[3] = ' ';
    // In a text cut by the limit above, the terminator was not among the bytes moved, so one is
    // written here.
    text[sizeof text - 1] = '\0';
}

// Mode 2: "(ddd)ddd-dddd" from the text's first ten digits, a blank for each missing one.
void ShapeTelephone(char (&text)[kOldTextSize]) {
    char digits[10];
    int count = 0;
    // Punctuation and blanks are dropped, and digits after the tenth are ignored: "514-555-1234"
    // becomes "(514)555-1234".
    for (const char* p = text; *p != '\0' && count < 10; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p)))
            digits[count++] = *p;
    // A text without a single digit is kept as it was, so an empty cell does not turn into empty
    // brackets.
    if (count == 0)
        return;
    // Missing digits are taken to be at the end: "5551234" becomes "(555)123-4" followed by three
    // blanks.
    auto digit = [&](int k) { return k < count ? digits[k] : ' '; };
    std::snprintf(text, sizeof text, "(%c%c%c)%c%c%c-%c%c%c%c", digit(0), digit(1), digit(2),
                  digit(3), digit(4), digit(5), digit(6), digit(7), digit(8), digit(9));
}

// Stores the text by the element's type (texts trimmed, amounts rounded to cents, whole
// numbers as atol gives them).
void StoreText(KFlagType& element, char* text) {
    // The casts below rely on GetType naming the element's real class. An element of another type
    // takes no value. The string case trims inside the caller's buffer, so the text may be changed
    // on return.
    switch (element.GetType()) {
        case KFlagType::isString:
            static_cast<KString&>(element) = KString(TrimBlanks(text));
            break;
        case KFlagType::isReal:
            static_cast<KReal&>(element).SetFromText(KString(text));
            break;
        case KFlagType::isLong:
            static_cast<KLong&>(element) = ToWhole(text);
            break;
        default:
            break;
    }
}

// Links a new copy of the schedule form under the first parent (and another under the second
// when there is one) and makes the first the current copy: true when the first was linked.
bool LinkScheduleCopies(RollContext& context, uint16_t childForm, uint16_t firstParentForm,
                        uint16_t secondParentForm, uint16_t parentElement, uint16_t parentCopy,
                        uint16_t firstLogicalForm, uint16_t secondLogicalForm) {
    KJumpInfoEx made;
    const KJumpInfoEx child(childForm, 0, 0, kTaxpayer);
    if (!LinkCopyEx(&made, &context.Pages(),
                    KJumpInfoEx(firstParentForm, parentCopy, parentElement, kTaxpayer), child,
                    firstLogicalForm))
        return false;
    // The callers store through NewElement, which writes to the current copy. Without this
    // selection their values would go into whichever copy was current before.
    context.Forms().SelectCopy(childForm, made.wCopy);
    // A second parent form of 0 means there is none. A failed second link does not change the
    // result, since true only says that the first copy was linked and selected.
    if (secondParentForm != 0) {
        KJumpInfoEx second;
        (void)LinkCopyEx(&second, &context.Pages(),
                         KJumpInfoEx(secondParentForm, parentCopy, parentElement, kTaxpayer), child,
                         secondLogicalForm);
    }
    return true;
}

// Mode 0 and no override: an old value entered over a calculation arrives in the schedules without
// its mark.
void CopyPlain(RollContext& context, uint32_t oldCell, uint16_t form, uint16_t element) {
    CopyOldFieldToCell(context, oldCell, form, element, 0, 0);
}

}  // namespace

// ---- dates ---------------------------------------------------------------------------------

int IsValidDate(int32_t day, int32_t month, int32_t year) {
    // A year below 100 counts from 1900, so 95 is checked as 1995.
    if (year < 100)
        year += 1900;
    return DateIsValid(day, month, year);
}

int IsValidOrEmptyDate(int32_t day, int32_t month, int32_t year) {
    // The empty date is tested on the values as given, because IsValidDate would read year 0 as
    // 1900.
    return IsValidDate(day, month, year) || (day == 0 && month == 0 && year == 0) ? 1 : 0;
}

void RollDateCells(RollContext& context, int32_t dayNumber, uint16_t form, uint16_t elementA,
                   uint16_t elementB) {
    // Day number 0 means no date: nothing is stored, but the override marks below are still
    // carried.
    if (dayNumber != 0) {
        // Element number 0 means that the caller wants no day-after date.
        if (elementA != 0)
            SetNewLong(context, form, elementA, dayNumber + 1);
        int32_t day = 0, month = 0, year = 0;
        DayNumberToDate(dayNumber, &day, &month, &year);
        int32_t later;
        // 29 February has no counterpart a year later, so 29 February 1996 plus 365 days gives 28
        // February 1997. In the next case 1995 leaves 3 when 95 is divided by 4, and 28 February
        // 1995 plus 366 days gives 29 February 1996, keeping the end of the month.
        if (month == 2 && day == 29)
            later = dayNumber + 365;
        else if (month == 2 && day == 28 && (year - 1900) % 4 == 3)
            later = dayNumber + 366;  // 28 February before a leap year goes to 29 February
        else
            // The same day and month of the next year, for every year (a text with a two-digit
            // year would turn 1999 into 1910).
            later = engine::DateValue::FromYmd(day, month, year + 1);
        SetNewLong(context, form, elementB, later);
    }
    // The marks come from the old cells that bear the new elements' numbers: callers roll dates
    // of a selected old form laid out as the new one.
    if (OldCellOverridden(context, elementA))
        MarkNewElement(context, form, elementA);
    if (OldCellOverridden(context, elementB))
        MarkNewElement(context, form, elementB);
}

// ---- old cells -----------------------------------------------------------------------------

void ReadOldText(RollContext& context, uint32_t cell, char (&buffer)[kOldTextSize]) {
    // Cleared first, so the buffer is a valid empty text even if GetText writes nothing.
    buffer[0] = '\0';
    context.OldCells().GetText(cell, buffer, kOldTextSize);
}

double ReadOldAmount(RollContext& context, uint32_t cell) {
    char text[kOldTextSize];
    ReadOldText(context, cell, text);
    double value = 0;
    // Text after the number does no harm: "12.5%" gives 12.5.
    if (std::sscanf(text, "%lf", &value) != 1)
        return 0;
    return value;
}

uint32_t ReadOldUnsigned(RollContext& context, uint32_t cell) {
    char text[kOldTextSize];
    ReadOldText(context, cell, text);
    unsigned long value = 0;
    // "%lu" accepts a minus sign and wraps, so "-1" comes back as 4294967295.
    if (std::sscanf(text, "%lu", &value) != 1)
        return 0;
    return static_cast<uint32_t>(value);
}

int32_t ReadOldWhole(RollContext& context, uint32_t cell) {
    char text[kOldTextSize];
    ReadOldText(context, cell, text);
    return ToWhole(text);
}

bool OldCellOverridden(RollContext& context, uint32_t cell) {
    return (context.OldCells().GetFlags(cell) & kOldEntered) != 0;
}

int SelectOldForm(RollContext& context, const char* name) {
    const int number = engine::FormIndexByName(name);
    if (number < 0)
        return 0;
    // The selection stays in force after the return. Later reads by cell number then refer to this
    // form, so a routine must select its form before reading and must not select another in
    // between.
    return context.client->SelectForm(number) != 0 ? 1 : 0;
}

void CopyOldField(RollContext& context, uint32_t source, uint32_t target, uint32_t added) {
    char text[kOldTextSize];
    ReadOldText(context, source, text);
    // Without `added` the text is copied unchanged and "12.50" keeps its cents. With it both cells
    // are cut to whole numbers first: "12.50" and "3" give "15".
    if (added != 0) {
        char other[kOldTextSize];
        ReadOldText(context, added, other);
        // A 32-bit sum, written with its sign: a negative sum stays negative.
        const auto sum = static_cast<int32_t>(static_cast<uint32_t>(ToWhole(text)) +
                                              static_cast<uint32_t>(ToWhole(other)));
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(sum));
    }
    // The result goes back into the old file's cell store, so a step that reads `target` later
    // sees the new value.
    context.OldCells().SetText(target, text, 0);
}

char* TrimBlanks(char* text) {
    size_t n = std::strlen(text);
    // Only blanks and line feeds are cut at the end, and only blanks at the start; tabs stay. The
    // result points into the same buffer: "  AB " gives a pointer to its third character, valid
    // only as long as the buffer is.
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\n'))
        --n;
    text[n] = '\0';
    char* first = text;
    while (*first == ' ')
        ++first;
    return first;
}

// ---- new elements --------------------------------------------------------------------------

KFlagType* NewElement(RollContext& context, uint16_t form, uint16_t element) {
    // Each test guards the next call: the document and its database before Forms(), the form
    // number before GetForm, the element number and a present copy before GetElement. Both limits
    // are exclusive. The setters take null as "store nothing", so a wrong number passes without a
    // message.
    if (context.document == nullptr || context.document->Database(0) == nullptr)
        return nullptr;
    const KDatabase& forms = context.Forms();
    if (form >= forms.GetMaxForms())
        return nullptr;
    const KForm* pForm = forms.GetForm(form);
    if (pForm == nullptr || element >= pForm->GetMaxElems() || pForm->FindCopy(0) == nullptr)
        return nullptr;
    return forms.GetElement(form, element, 0);
}

void SetNewAmount(RollContext& context, uint16_t form, uint16_t element, double amount) {
    KFlagType* value = NewElement(context, form, element);
    if (value == nullptr)
        return;
    // A whole-number element drops the fraction toward zero, 12.99 to 12 and -12.99 to -12, where
    // a real one is rounded. For such an element the amount must lie within 32 bits.
    switch (value->GetType()) {
        case KFlagType::isReal:
            static_cast<KReal*>(value)->SetRounded(amount);
            break;
        case KFlagType::isLong:
            *static_cast<KLong*>(value) = static_cast<int32_t>(amount);
            break;
        case KFlagType::isString:
            static_cast<KString*>(value)->SetReal(amount);
            break;
        default:
            break;
    }
}

void SetNewText(RollContext& context, uint16_t form, uint16_t element, const char* text) {
    KFlagType* value = NewElement(context, form, element);
    if (value == nullptr)
        return;
    char copy[kOldTextSize];
    // A private copy is needed because StoreText may trim in place. Null counts as empty text, and
    // anything past 255 characters is cut.
    std::snprintf(copy, sizeof copy, "%s", text ? text : "");
    if (value->GetType() == KFlagType::isString)
        *static_cast<KString*>(value) = KString(copy);  // the text as given, blanks and all
    else
        StoreText(*value, copy);
}

void SetNewLong(RollContext& context, uint16_t form, uint16_t element, int32_t number) {
    KFlagType* value = NewElement(context, form, element);
    if (value == nullptr)
        return;
    switch (value->GetType()) {
        case KFlagType::isLong:
            *static_cast<KLong*>(value) = number;
            break;
        case KFlagType::isReal:
            static_cast<KReal*>(value)->SetRounded(number);
            break;
        case KFlagType::isString:
            static_cast<KString*>(value)->SetLong(number);
            break;
        default:
            break;
    }
}

void MarkNewElement(RollContext& context, uint16_t form, uint16_t element) {
    // The bit is added to the flags already there. Marking belongs after storing, since a locked
    // element refuses later values.
    if (KFlagType* value = NewElement(context, form, element))
        value->SetFlags(value->GetFlags() | kOverrideMark);
}

void CopyOldFieldToCell(RollContext& context, uint32_t oldCell, uint16_t form, uint16_t element,
                        int mode, int copyOverride) {
    char text[kOldTextSize];
    ReadOldText(context, oldCell, text);
    // The text is shaped before the element's type is looked at; StoreText then converts the
    // shaped text.
    switch (mode) {
        case 1:
            ShapePostalCode(text);
            break;
        case 2:
            ShapeTelephone(text);
            break;
        case 3:
            // Only a truly empty text is replaced; a cell holding a blank is not.
            if (text[0] == '\0')
                std::strcpy(text, "5");
            break;
        default:
            break;
    }
    KFlagType* value = NewElement(context, form, element);
    if (value == nullptr)
        return;
    // The value goes in before the mark, because a locked element would no longer accept it.
    StoreText(*value, text);
    if (copyOverride != 0 && OldCellOverridden(context, oldCell))
        value->SetFlags(value->GetFlags() | kOverrideMark);
}

void ApplyCellRolls(RollContext& context, std::span<const CellRoll> rows) {
    // Order counts when two rows name the same element: the later value replaces the earlier one,
    // unless the earlier row locked the element.
    for (const CellRoll& row : rows) {
        switch (row.reading) {
            case CellReading::Amount:
                SetNewAmount(context, row.form, row.element, ReadOldAmount(context, row.oldCell));
                break;
            case CellReading::WholeNumber:
                SetNewLong(context, row.form, row.element, ReadOldWhole(context, row.oldCell));
                break;
            // The remaining readings are passed on as the mode number, so their enum values 0 to 3
            // must stay equal to CopyOldFieldToCell's modes.
            default:
                CopyOldFieldToCell(context, row.oldCell, row.form, row.element,
                                   static_cast<int>(row.reading), row.copyOverride);
                // CopyOldFieldToCell has already handled the override mark, so the check after the
                // switch is passed over.
                continue;
        }
        if (row.copyOverride != 0 && OldCellOverridden(context, row.oldCell))
            MarkNewElement(context, row.form, row.element);
    }
}

// ---- linked copies and schedules -----------------------------------------------------------

int FindOrAddLinkedCopy(RollContext& context, KJumpInfoEx& key, uint16_t parentForm,
                        uint16_t childForm, uint16_t logicalForm) {
    KJumpInfoEx found;
    // The key supplies the parent's copy, element and person, and is replaced only on success.
    // After a failure it keeps its old values while the result is still 1. The child is not made
    // the current copy here.
    if (FindOrLinkCopy(&found, &context.Pages(),
                       KJumpInfoEx(parentForm, key.wCopy, key.wOffset, key.wPerson),
                       KJumpInfoEx(childForm, 0, 0, key.wPerson), logicalForm))
        key = found;
    return 1;
}

void AddLinkedAmountRow(RollContext& context, uint32_t base, uint16_t firstParentForm,
                        uint16_t secondParentForm, uint16_t parentElement, uint16_t parentCopy,
                        uint16_t firstLogicalForm, uint16_t secondLogicalForm) {
    // Written as a negated comparison so that a value that is not a number also ends here, along
    // with empty, zero and negative amounts.
    if (!(ReadOldAmount(context, base + 9) > 0))
        return;
    // Without its new copy the amount would land in whatever copy of form 221 was current.
    if (!LinkScheduleCopies(context, kAmountRowForm, firstParentForm, secondParentForm,
                            parentElement, parentCopy, firstLogicalForm, secondLogicalForm))
        return;
    CopyPlain(context, base + 9, kAmountRowForm, 1);
}

void RollForm134Schedule(RollContext& context, const char* oldForm, uint32_t base,
                         uint16_t firstParentForm, uint16_t secondParentForm,
                         uint16_t parentElement, uint16_t parentCopy, uint16_t firstLogicalForm,
                         uint16_t secondLogicalForm) {
    // Selected first because base + n below counts cells within this old form. When the form is
    // absent, no empty copy is linked.
    if (!SelectOldForm(context, oldForm))
        return;
    if (!LinkScheduleCopies(context, kScheduleForm, firstParentForm, secondParentForm,
                            parentElement, parentCopy, firstLogicalForm, secondLogicalForm))
        return;
    constexpr uint16_t f = kScheduleForm;
    // Eleven rows, each controlled by the old cell base + r. An empty cell reads as 0, so the row
    // is carried; any other whole number leaves its elements as the new copy has them.
    for (uint16_t r = 74; r <= 84; ++r) {
        if (ReadOldWhole(context, base + r) != 0)
            continue;  // the row is not carried
        // Elements 1 to 3 go with the first row and 4 to 6 with the second, so they are dropped
        // when that row is.
        if (r == 74)
            for (uint16_t e = 1; e <= 3; ++e)
                CopyPlain(context, base + e, f, e);
        if (r == 75)
            for (uint16_t e = 4; e <= 6; ++e)
                CopyPlain(context, base + e, f, e);
        // Three columns keep their numbers: row 74 fills elements 61, 20 and 7, row 84 fills 71,
        // 30 and 17.
        for (const uint16_t back : {13, 54, 67})
            CopyPlain(context, base + r - back, f, static_cast<uint16_t>(r - back));
        // Two old columns merge into one: for row 74, old cells 46 and 33 are added into element
        // 46, so 100.50 and 20.25 give 120.75. Old cells 33 to 43 are not carried separately.
        SetNewAmount(context, f, static_cast<uint16_t>(r - 28),
                     ReadOldAmount(context, base + r - 28) + ReadOldAmount(context, base + r - 41));
        // Rows 76 to 84 alone have this column, elements 103 to 111.
        if (r >= 76)
            CopyPlain(context, base + r + 27, f, static_cast<uint16_t>(r + 27));
    }
}

void RollForm250Schedule(RollContext& context, const char* oldForm, uint32_t base,
                         uint16_t firstParentForm, uint16_t secondParentForm,
                         uint16_t parentElement, uint16_t parentCopy, uint16_t firstLogicalForm,
                         uint16_t secondLogicalForm) {
    if (!SelectOldForm(context, oldForm))
        return;
    if (!LinkScheduleCopies(context, kRentalScheduleForm, firstParentForm, secondParentForm,
                            parentElement, parentCopy, firstLogicalForm, secondLogicalForm))
        return;
    constexpr uint16_t f = kRentalScheduleForm;
    double sum = 0.0;
    // The sum only tests whether the old schedule holds anything and is stored nowhere. It
    // includes the percentage in cell 18, so a schedule with nothing but a percentage still counts
    // as filled.
    for (const uint32_t k : {18u, 12u, 13u, 28u, 37u, 40u, 10u})
        sum += ReadOldAmount(context, base + k);
    if (sum == 0.0)
        return;  // the linked copy stays empty
    // The percentage moves from old cell 18 to element 45, while the amounts keep their numbers.
    const double percent = ReadOldAmount(context, base + 18);
    SetNewAmount(context, f, 45, percent);
    // Each amount is reduced to its share: 1000.00 at 50 percent is stored as 500.00. An empty
    // percentage makes every share 0.
    for (const uint16_t e : {31, 40, 10, 12, 13})
        SetNewAmount(context, f, e, ReadOldAmount(context, base + e) * percent * 0.01);
    // Cell 37 is carried whole, without the percentage.
    CopyPlain(context, base + 37, f, 37);
    SetNewAmount(context, f, 28, ReadOldAmount(context, base + 28) * percent * 0.01);
}

// ---- code texts ----------------------------------------------------------------------------

int LookupCodeText(char* text, int size, int16_t code, uint16_t resourceId) {
    // A failed load is not reported separately; the lookup below decides the result.
    KChoiceList list;
    (void)LoadChoiceList(resourceId, &list, false);
    // For code -1 the caller's text is what is searched for, so it is handed to FindChoiceText in
    // `found`. For other codes `found` starts empty and receives the text.
    std::string found = code == kNoChoiceCode ? std::string(text) : std::string();
    if (FindChoiceText(list, code, &found)) {
        // In a search by text the buffer already holds the right words and is left alone.
        // Otherwise the text found is cut to fit `size`.
        if (code != kNoChoiceCode)
            std::snprintf(text, static_cast<size_t>(size), "%s", found.c_str());
        return 1;
    }
    // This also overwrites a text that was searched for with code -1, so a caller that still needs
    // it must keep its own copy. The buffer needs room for two characters to hold "?".
    std::snprintf(text, static_cast<size_t>(size), "%s", "?");
    return 0;
}
