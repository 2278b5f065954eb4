#pragma once
// The two rental statements of this year (forms 85 and 83), rebuilt from last year's forms
// "toarev" and "toaref" after a block of last year's fixed cells has been staged into them.

#include "rollforward/rollcontext.h"

void RollToarev(RollContext& context);
void RollToaref(RollContext& context);
