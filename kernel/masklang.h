// Interface language seen by the masks (temporary until the option record lands).
#pragma once

bool MaskUseFrench();
void SetMaskUseFrench(bool french);
