#pragma once
// Last year's slips (the client file's "tslips" table): a new copy of its form per slip, and
// the rows of this year's slip summary (form 421).

#include "rollforward/rollcontext.h"

void RollSlips(RollContext& context);
void RollTowssf(RollContext& context);
