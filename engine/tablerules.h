// The compiled table rules: the numbered record filter of the table cursors and the set-up of
// a client file's tables and field maps.
//
// EvaluateFilterRule runs the rule whose number its argument cell holds and answers 1 to keep
// the record, 0 to skip it. The rules are tested in the order 0 to 19, 21 to 27, 101 to 105;
// any other number skips every record. Each rule reads the fields it needs into the engine's
// scratch variables (text variables 109, 115, 118, 121, the context name N in 112; integer
// variables 108; amount variables 113, 116, 128) as it goes, and stops at the first test that
// decides. Texts compare with scmp (letter case and trailing blanks do not count), marks with
// IsChecked, yes with IsYes, day numbers with icmp and amounts with dcmp; "blank" is equal to
// cell 0. The rules read last year's cells 1131, 1132 (day numbers), 2463 to 2465, 11350,
// 11351 and 14717 (texts), the preset variables 4, 124, 130 (texts) and 123 (a day number),
// and form names by number. Rules 9, 11, 21 and 23 rewrite the scratch copy of N, never the
// context name.
//
// The record a rule reads is the candidate of the cursor being walked (the current table of
// the current context when none is given), and each scratch variable is cleared before a field
// is read into it, so that a field the table lacks compares as empty rather than as the value
// of the record before.
//
// RunTableSetUpRules fills the table and map slots of the current client file's context:
//   slot 1 asset with maps 1 "towfa.rpt" and 2 "towfaa.rpt", slot 2 cca with maps 3
//   "towcls.rpt" and 5 "towpv.rpt", slot 3 "ccar" read from its resource, slot 4 tslips;
// then text variable 181 = "X", variable 175 = choice 1, variable 178 = "N", amount cell
// 1333 = 29.00.
#pragma once

#include <cstdint>

#include "engine/cellops.h"

namespace engine {

class DbfCursor;

// 1 keep, 0 skip.
int EvaluateFilterRule(Cell ruleCell, DbfCursor* cursor = nullptr);
// 0.
int RunTableSetUpRules();

// Installs both as the engine's record filter and set-up rules (enginehooks.h).
void InstallTableRules();

}  // namespace engine
