#include "kernel/masklang.h"

namespace {
bool gFrench = false;
}

bool MaskUseFrench() { return gFrench; }
void SetMaskUseFrench(bool french) { gFrench = french; }
