// Values taken from choice lists: the texts that the data masks from 128 up show and read.
//
// Masks 128 to 191 use list mask - 128: the value is a code (a long) or the chosen text (a
// string). Masks from 192 use list mask - 192: the value is a string made of the code, '!'
// and the description ("12!Ontario").
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/choicelist.h"

class KFlagType;

// The text of a value under a plain choice list, in out (size bytes, at most max characters
// and the NUL; max below 0 means kMaxChoiceText). A string value gives its characters up to
// the first '!' (or its end) and answers 1. A long value gives the text of its code in list
// listId (GetPopupText): a value of -1 or one outside the 16-bit code range is no code, and
// gives an empty text and 0. Any other type answers 0 with out untouched.
int PopupValueText(char* out, size_t size, const KFlagType* value, int16_t listId, int16_t max);

// The text of a code-and-description value (masks from 192): the value must be a string;
// without a '!' it is the whole string; with one, the code is the number at its start, and
// when list listId has an entry for that code the text is the part of the entry after its
// '!' (which it must hold), otherwise the part of the value after its own '!'.
void CodeDescriptionText(char* out, size_t size, const KFlagType* value, int16_t listId);

// Reads typed text into a value under a choice-list mask: 1 accepted (the value may or may
// not change), 0 refused. The typed text is a number when it reads as one that is not 0, or
// begins with a digit:
//   number n, found in the list: a long becomes n; a string below 192 the found text;
//   number n, not found: a long is refused; a string below 192 becomes "n -!";
//   a string from 192: message 31 when it holds no '!' or n was found, else the typed text is
//     appended to it;
//   text, a long: accepted unchanged when it equals the text of the value's code, else refused;
//   text, a string below 192: a blank text empties it, any other text is refused;
//   text, a string from 192: message 31 when it holds no '!'; otherwise, when the list has an
//     entry for its code, message 31 when the typed text is neither blank nor that entry's
//     description (the value stays); when it has none, the typed text is appended.
// An appended value longer than 129 characters is refused and the value stays.
int ParsePopupText(KFlagType* value, const char* typed, int16_t mask);
