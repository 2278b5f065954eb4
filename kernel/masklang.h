// The interface language, as older callers ask for it: a forwarder to the option record
// (KAppOptions::UseFrench of TheAppOptions(), kernel/kappoptions.h), which is the one place
// the language is kept. New code reads the option record itself.
#pragma once

bool MaskUseFrench();
void SetMaskUseFrench(bool french);
