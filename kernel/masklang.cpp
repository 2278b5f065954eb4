#include "kernel/masklang.h"

#include "kernel/kappoptions.h"

bool MaskUseFrench() {
    return KAppOptions::UseFrench(TheAppOptions()) != 0;
}
void SetMaskUseFrench(bool french) {
    TheAppOptions().useFrench = french;
}
