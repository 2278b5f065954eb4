#pragma once
// The routines that build linked copies instead of writing into a single copy: the rental
// statement of form 353 with its amount row and classes, and the numbered copies of the old
// forms "toasra" to "toasrj" (Quebec: "toaqra" to "toaqrj") linked under their summary form.

#include "rollforward/rollroutine.h"

void RollForm353(RollContext& context);
// mode 0 federal (forms 92 under 348), 1 Quebec (forms 80 under 311).
void RollToasr(RollContext& context, int mode);
