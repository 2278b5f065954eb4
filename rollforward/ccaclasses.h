#pragma once
// The capital cost classes of one income statement: every class record of last year's "cca"
// table whose statement is `key` becomes a copy of the class form that fits it (270 for
// "10.1", 244 for "13", 198 for any other), each under a new jump of one summary copy of form
// 124 hanging from the statement; a class's assets become copies of 228 (class 13, under both
// 139 and 141) or 227 (under 138), linked under the class copy.
//
// The table's fields reach last year's cells through the cell field maps "towpv", "towli",
// "towcls", "towfaa" and "towfa", and go on from those cells to the new elements.

#include <cstdint>
#include <span>

#include "rollforward/rollroutine.h"

// The summary hangs from element `parentElement` of copy `parentCopy` of `firstParentForm`
// (logical form `firstLogicalForm`); a second, separate summary copy under the same element of
// `secondParentForm` when that is not 0.
void RollCcaClasses(RollContext& context, const char* key, uint16_t firstParentForm,
                    uint16_t secondParentForm, uint16_t parentElement, uint16_t parentCopy,
                    uint16_t firstLogicalForm, uint16_t secondLogicalForm);

// The cell lists of the classes and their assets (for CcaTables).
std::span<const CellRollTable> CcaClassTables();
