#pragma once
// The routines that carry last year's Quebec values into this year's Quebec forms: the old
// forms toaqoc, toaqod, toaqft, toaqfm, toaqff, towqvd and towssq, the Quebec fields of the
// old slips table and the fixed Quebec cells. They are built and tried on their own; no step
// of the roll-forward runs them, so a rolled return receives none of these values.
//
// Besides plain copies they use one pattern of their own, the comparison mark: after storing
// an element, its amount is compared with an element of another form, and a difference sets
// the element's override mark.

#include "rollforward/rollcontext.h"

void RollToaqoc(RollContext& context);         // form 73
void RollToaqod(RollContext& context);         // form 74
void RollForms313To331(RollContext& context);  // forms 313, 314, 317-321, 323, 331
void RollForm274(RollContext& context);
void RollForms283To285(RollContext& context);  // forms 283, 284, 285
void RollForm289(RollContext& context);        // forms 289 and 291
void RollToaqft(RollContext& context);         // form 57
void RollToaqfm(RollContext& context);         // form 55
void RollForm291(RollContext& context);
void RollToaqff(RollContext& context);  // form 54
void RollForm288(RollContext& context);
void RollTowqvd(RollContext& context);  // form 328
void RollForm337(RollContext& context);
void RollForm294(RollContext& context);
void RollForm296(RollContext& context);
void RollForm332(RollContext& context);
void RollForm338(RollContext& context);
void RollForm300(RollContext& context);
void RollForm327(RollContext& context);
void RollForm297(RollContext& context);
void RollForm276(RollContext& context);
void RollTowssq(RollContext& context);  // form 422 from the slips table
