#pragma once
// The routines every roll step shares: reading an old cell and storing it into a new element
// by the element's own type, copies between old cells, dates checked and rolled, linked
// copies, the two schedule builders and the texts of the code tables.

#include <cstdint>

#include "rollforward/rollcontext.h"

struct KJumpInfoEx;
class KFlagType;

// Old cells are read as text, at most 255 characters.
inline constexpr int kOldTextSize = 256;

int IsValidDate(int32_t day, int32_t month, int32_t year);
int IsValidOrEmptyDate(int32_t day, int32_t month, int32_t year);

// target = source (plus `added` as whole numbers when `added` is not 0), flag argument 0.
void CopyOldField(RollContext& context, uint32_t source, uint32_t target, uint32_t added);
// Cuts trailing blanks and line feeds in place; the first character that is not a blank.
char* TrimBlanks(char* text);
// mode 0 none, 1 postal code, 2 telephone number, 3 "5" when empty.
void CopyOldFieldToCell(RollContext& context, uint32_t oldCell, uint16_t form, uint16_t element,
                        int mode, int copyOverride);
// Element A = the day after the date, element B = the date a year later (day numbers).
void RollDateCells(RollContext& context, int32_t dayNumber, uint16_t form, uint16_t elementA,
                   uint16_t elementB);

// Finds the child copy linked from the key's element of the parent form, or links a new one
// with the logical form; the key then names the child. Always 1.
int FindOrAddLinkedCopy(RollContext& context, KJumpInfoEx& key, uint16_t parentForm,
                        uint16_t childForm, uint16_t logicalForm);
// A linked copy of form 221 for a positive amount in old cell base + 9.
void AddLinkedAmountRow(RollContext& context, uint32_t base, uint16_t firstParentForm,
                        uint16_t secondParentForm, uint16_t parentElement, uint16_t parentCopy,
                        uint16_t firstLogicalForm, uint16_t secondLogicalForm);
// Linked copies of form 134 / 250 from the named old form; nothing when it is absent.
void RollForm134Schedule(RollContext& context, const char* oldForm, uint32_t base,
                         uint16_t firstParentForm, uint16_t secondParentForm,
                         uint16_t parentElement, uint16_t parentCopy, uint16_t firstLogicalForm,
                         uint16_t secondLogicalForm);
void RollForm250Schedule(RollContext& context, const char* oldForm, uint32_t base,
                         uint16_t firstParentForm, uint16_t secondParentForm,
                         uint16_t parentElement, uint16_t parentCopy, uint16_t firstLogicalForm,
                         uint16_t secondLogicalForm);
// The text of `code` in the type-500 code table `resourceId` (code -1: is `text` one of the
// table's texts). 1 found, 0 not found (the buffer then holds "?").
int LookupCodeText(char* text, int size, int16_t code, uint16_t resourceId);

// Small readers and writers the routines are made of.
// The old cell's text (at most 255 characters) into `buffer`.
void ReadOldText(RollContext& context, uint32_t cell, char (&buffer)[kOldTextSize]);
// "%lf" of the old text; 0 when it holds no number.
double ReadOldAmount(RollContext& context, uint32_t cell);
// "%lu" of the old text, taken modulo 2 to the 32nd; 0 when it holds no number.
uint32_t ReadOldUnsigned(RollContext& context, uint32_t cell);
// atol of the old text.
int32_t ReadOldWhole(RollContext& context, uint32_t cell);
// Flag 0x80 of the old cell: a value entered over a calculation.
bool OldCellOverridden(RollContext& context, uint32_t cell);
// Selects the old form by name (its cells become 1 to its cell count): 1, or 0 when the form
// is absent (not in the directory, without data, or not loadable).
int SelectOldForm(RollContext& context, const char* name);
// Element `element` of the current copy of `form` on page 0; null when there is none.
KFlagType* NewElement(RollContext& context, uint16_t form, uint16_t element);
// Stores by the element's type, never into a locked element (KReal::SetRounded for amounts).
void SetNewAmount(RollContext& context, uint16_t form, uint16_t element, double amount);
void SetNewText(RollContext& context, uint16_t form, uint16_t element, const char* text);
void SetNewLong(RollContext& context, uint16_t form, uint16_t element, int32_t value);
// Sets flag bit 0 (the override mark) of the element.
void MarkNewElement(RollContext& context, uint16_t form, uint16_t element);
