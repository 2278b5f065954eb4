// The element getters of the batch writers: the value of one element of a form's current copy
// (GetForm...) or of one copy (GetCopy...), returned by value.
//
// An element number that is not below the element count, a form without a current copy, a
// null form or copy, and an element that holds no value (type 0: no copy of the document held
// it) give 0, 0.0 or the empty text. An element that holds another type than the getter asks
// for is refused by the kernel's type check (kernel/kform.h), which ends the e-filing program.
//
// GetFormString and GetCopyString remove the text's leading blanks, in the element itself
// (KString::TrimLeft, which a locked value ignores) and in the text they return.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class KFlagType;
class KForm;
class KFormCopy;

int32_t GetCopyLong(const KFormCopy* copy, uint16_t elt);
double GetCopyReal(const KFormCopy* copy, uint16_t elt);
std::string GetCopyString(const KFormCopy* copy, uint16_t elt);

// GetCopyString's text without its copy: it lasts as long as the element is not changed.
std::string_view GetCopyText(const KFormCopy* copy, uint16_t elt);

int32_t GetFormLong(const KForm* form, uint16_t elt);
double GetFormReal(const KForm* form, uint16_t elt);
std::string GetFormString(const KForm* form, uint16_t elt);

// The element when the copy has it and it holds a value, else null; no type check (the
// line-code lists take each element by its own type).
const KFlagType* GetCopyValue(const KFormCopy* copy, uint16_t elt);
