// The form-code table: the logical form names that client documents store
// (six lower-case letters and digits, a few of five) and the form numbers they
// stand for.  One fixed table of 789 rows serves both programs; the rows are
// generated into kformcodes_table.inc by tools/formcodes/gen_formcodes.py.
//
// Numbers are not unique (15040 and 15183 have several names): a lookup by
// number gives the first row in table order.

#ifndef KERNEL_KFORMCODES_H
#define KERNEL_KFORMCODES_H

#include <cstddef>
#include <cstdint>

// The number of rows of the table (789).
size_t FormCodeCount();

// Row i (below FormCodeCount) as name and number.
const char* FormCodeName(size_t i);
uint16_t FormCodeNumber(size_t i);

// The number of the first row whose name equals pszName, letters compared
// without regard to case; -1 when no row has that name or pszName is null.
int32_t FormNameToId(const char* pszName);

// The name of the first row with the number wForm, or null when none.  Numbers
// above 4000 and below 15000 are reduced by 2500 before the lookup, so 4874
// and 2374 both name lsan31.
const char* FormIdToName(uint32_t wForm);

// The data word of the row of wForm: null in every row.  Kept for the table's
// shape; nothing calls it.
const void* FormIdToData(uint32_t wForm);

#endif
