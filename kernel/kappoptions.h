// The option record of the program, loaded from the shared INI settings at start-up.
//
// LoadAppOptions(ini, options) reads the [Application] keys Calc_On, Close_F5, Use_French,
// Mode_50_lines, Color_scheme, Network_lock, File_max_open and File_limit from ini (null: the
// default INI files, the user's winning key by key); a missing key counts as 0. The 1-bit
// fields keep the low bit of their value, Color_scheme its low 7 bits as a signed field
// (100 is held as -28), File_limit its low 6 bits as a signed field. [Print]
// DefaultPrintFormat always comes from the default files and is cut to 29 characters. The
// dirty bit is cleared.
//
// SaveAppOptions writes the same keys to the user INI (the 1-bit fields as 0 or 1, the others as
// their signed values) and clears the dirty bit: 1. When a key cannot be written it stops there,
// keeps the dirty bit and answers 0. GetPrintFormatSpec turns [Path] Fmts into the
// file name record's directory (fatal message 43 with the path when that fails), with type ".fmt"
// and the name DefaultPrintFormat, and sets the dirty bit.
//
// KAppOptions::UseFrench answers -1 (all bits set) when Use_French is set, else 0: the language
// test of the whole of Sendora.
#pragma once

#include <cstdint>

#include "kernel/kdirectory.h"

struct KAppOptions {
    bool dirty = false;
    bool calcOn = false;
    bool closeF5 = false;
    bool useFrench = false;
    bool mode50Lines = false;
    int8_t colorScheme = 0;  // a signed 7-bit field
    bool networkLock = false;
    bool fileMaxOpen = false;
    int8_t fileLimit = 0;  // a signed 6-bit field
    char DefaultPrintFormat[30] = {};

    static int UseFrench(const KAppOptions& options) { return options.useFrench ? -1 : 0; }
};

// The program's one record, and its reset for tests.
KAppOptions& TheAppOptions();
void ResetAppOptions();

void LoadAppOptions(const char* ini, KAppOptions* options);
[[nodiscard]] int SaveAppOptions(KAppOptions* options);
void SetPrintFormatName(const char* name, KAppOptions* options);
void GetPrintFormatSpec(KFileSpec* fileSpec, KAppOptions* options);
