/*
 * Reads single elements out of a form copy, with an absent value becoming zero or an empty text in
 * the number and text getters. One shared filter answers null for a missing copy, an undefined
 * type or a missing value, so what follows it handles held values only. The form getters look up
 * copy 0 and pass it, null or not, to the copy getters.
 */
#include "efile/batches/getters.h"

#include "kernel/kflagtype.h"
#include "kernel/kform.h"
#include "kernel/ktrim.h"

namespace {

// The element when it exists and holds a value of some type.
KFlagType* HeldValue(const KFormCopy* copy, uint16_t elt) {
    if (copy == nullptr || copy->TypeOf(elt) == KFlagType::isUndefined)
        return nullptr;
    KFlagType* value = copy->e(elt);
    if (value == nullptr || value->GetType() == KFlagType::isUndefined)
        return nullptr;
    return value;
}

const KFormCopy* CurrentCopy(const KForm* form) {
    return form == nullptr ? nullptr : form->FindCopy(0);
}

}  // namespace

const KFlagType* GetCopyValue(const KFormCopy* copy, uint16_t elt) {
    return HeldValue(copy, elt);
}

int32_t GetCopyLong(const KFormCopy* copy, uint16_t elt) {
    KFlagType* held = HeldValue(copy, elt);
    if (held == nullptr)
        return 0;
    // The cast is made only once the held type is known to match; another type goes through the
    // copy's own getter, whose null answer counts as 0.
    const KLong* value =
        held->GetType() == KFlagType::isLong ? static_cast<KLong*>(held) : copy->GetLong(elt);
    return value == nullptr ? 0 : value->GetValue();
}

double GetCopyReal(const KFormCopy* copy, uint16_t elt) {
    if (HeldValue(copy, elt) == nullptr)
        return 0.0;
    const KReal* value = copy->GetReal(elt);
    return value == nullptr ? 0.0 : value->GetValue();
}

std::string_view GetCopyText(const KFormCopy* copy, uint16_t elt) {
    KFlagType* held = HeldValue(copy, elt);
    if (held == nullptr)
        return {};
    // Another type is refused by the kernel's check.
    KString* value =
        held->GetType() == KFlagType::isString ? static_cast<KString*>(held) : copy->GetString(elt);
    if (value == nullptr)
        return {};
    // This changes the element itself although the copy is const, so later readers find its blanks
    // gone.
    value->TrimLeft();
    // A locked value keeps its blanks; the text returned has none all the same.
    return TrimLeft(static_cast<const char*>(*value));
}

std::string GetCopyString(const KFormCopy* copy, uint16_t elt) {
    return std::string(GetCopyText(copy, elt));
}

int32_t GetFormLong(const KForm* form, uint16_t elt) {
    return GetCopyLong(CurrentCopy(form), elt);
}

double GetFormReal(const KForm* form, uint16_t elt) {
    return GetCopyReal(CurrentCopy(form), elt);
}

std::string GetFormString(const KForm* form, uint16_t elt) {
    return GetCopyString(CurrentCopy(form), elt);
}
