#include "kernel/ktempdir.h"

#include "kernel/kini.h"
#include "kernel/ktempfile.h"

void ReadTempDir() {
    KString value;
    if (ReadIniString(INI_SECTION_PATH, INI_KEY_TEMPFILES, value))
        SetTempDir(static_cast<const char*>(value));
}
