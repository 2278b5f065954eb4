#pragma once
// The routines that select one of last year's forms by name and fill one new form each. A
// routine whose old form is absent carries nothing but the cells it always carries.

#include "rollforward/rollcontext.h"

void RollToaown(RollContext& context);
void RollTowaut(RollContext& context);
void RollToadbl(RollContext& context);
void RollToaoht(RollContext& context);
void RollTowdon(RollContext& context);
void RollToagsr(RollContext& context);
void RollTowint(RollContext& context);
void RollTowmed(RollContext& context);
void RollToamed(RollContext& context);
void RollToadis(RollContext& context);
void RollTownor(RollContext& context);
void RollTowtwo(RollContext& context);
void RollTowtxd(RollContext& context);
void RollToacsb(RollContext& context);
void RollToadec(RollContext& context);
void RollToaexp(RollContext& context);
void RollToashl(RollContext& context);
void RollToaatc(RollContext& context);
void RollTowcil(RollContext& context);
void RollTowins(RollContext& context);
void RollTowfac(RollContext& context);
void RollToanrr(RollContext& context);
void RollToatlt(RollContext& context);
void RollToaalm(RollContext& context);
void RollToatie(RollContext& context);
void RollToatim(RollContext& context);
void RollTowotp(RollContext& context);
void RollTowrpi(RollContext& context);
void RollTowdpr(RollContext& context);
