#include "kernel/kappoptions.h"

#include <cstring>

#include "kernel/kini.h"
#include "kernel/kreport.h"

namespace {

KAppOptions gOptions;

int16_t ReadOption(const char* ini, int key) {
    int16_t v = 0;
    ReadIniInt(INI_SECTION_APPLICATION, key, &v, ini);
    return v;
}

// The value of a signed bit field of the given width.
int8_t SignedField(int v, int bits) {
    const int mask = (1 << bits) - 1;
    int low = v & mask;
    if (low & (1 << (bits - 1)))
        low -= 1 << bits;
    return static_cast<int8_t>(low);
}

}  // namespace

KAppOptions& TheAppOptions() {
    return gOptions;
}
void ResetAppOptions() {
    gOptions = KAppOptions();
}

void LoadAppOptions(const char* ini, KAppOptions* o) {
    o->calcOn = ReadOption(ini, INI_KEY_CALC_ON) & 1;
    o->closeF5 = ReadOption(ini, INI_KEY_CLOSE_F5) & 1;
    o->useFrench = ReadOption(ini, INI_KEY_USE_FRENCH) & 1;
    o->mode50Lines = ReadOption(ini, INI_KEY_MODE_50_LINES) & 1;
    o->colorScheme = SignedField(ReadOption(ini, INI_KEY_COLOR_SCHEME), 7);
    o->networkLock = ReadOption(ini, INI_KEY_NETWORK_LOCK) & 1;
    o->fileMaxOpen = ReadOption(ini, INI_KEY_FILE_MAX_OPEN) & 1;
    o->fileLimit = SignedField(ReadOption(ini, INI_KEY_FILE_LIMIT), 6);
    KString format;
    if (ReadIniString(INI_SECTION_PRINT, INI_KEY_DEFAULTPRINTFORMAT, format))
        SetPrintFormatName(format, o);
    o->dirty = false;
}

int SaveAppOptions(KAppOptions* o) {
    const struct {
        int key;
        int value;
    } keys[] = {
        {INI_KEY_CALC_ON, o->calcOn},
        {INI_KEY_CLOSE_F5, o->closeF5},
        {INI_KEY_USE_FRENCH, o->useFrench},
        {INI_KEY_MODE_50_LINES, o->mode50Lines},
        {INI_KEY_COLOR_SCHEME, o->colorScheme},
        {INI_KEY_NETWORK_LOCK, o->networkLock},
        {INI_KEY_FILE_MAX_OPEN, o->fileMaxOpen},
        {INI_KEY_FILE_LIMIT, o->fileLimit},
    };
    for (const auto& k : keys) {
        if (!WriteIniInt(INI_SECTION_APPLICATION, k.key, k.value))
            return 0;
    }
    if (!WriteIniString(INI_SECTION_PRINT, INI_KEY_DEFAULTPRINTFORMAT, o->DefaultPrintFormat))
        return 0;
    o->dirty = false;
    return 1;
}

void SetPrintFormatName(const char* name, KAppOptions* o) {
    std::strncpy(o->DefaultPrintFormat, name ? name : "", sizeof o->DefaultPrintFormat - 1);
    o->DefaultPrintFormat[sizeof o->DefaultPrintFormat - 1] = '\0';
}

void GetPrintFormatSpec(KFileSpec* fileSpec, KAppOptions* o) {
    KString path;
    ReadIniString(INI_SECTION_PATH, INI_KEY_FMTS, path);
    if (!PathToDirectory(&fileSpec->dir, path))
        KReportFatal(43, {path});
    fileSpec->type = ".fmt";
    fileSpec->name = o->DefaultPrintFormat;
    o->dirty = true;
}
