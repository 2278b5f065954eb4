#include "efile/core/counters.h"

#include "efile/core/efileini.h"

uint32_t ReadEFileCounter(int keyId) {
    int32_t value = 1;
    ReadIniHex(INI_SECTION_EFILE, keyId, &value, EFILE_INI);
    return static_cast<uint32_t>(value);
}

int RaiseEFileCounter(int keyId, uint32_t atLeast) {
    if (ReadEFileCounter(keyId) >= atLeast)
        return 1;
    return WriteIniHex(INI_SECTION_EFILE, keyId, static_cast<int32_t>(atLeast), EFILE_INI);
}

int IncrementEFileCounter(int keyId) {
    const uint32_t next = ReadEFileCounter(keyId) + 1;
    return WriteIniHex(INI_SECTION_EFILE, keyId, static_cast<int32_t>(next), EFILE_INI);
}
