// The build's identity: the engine version and its resource type, the form-name prefix, the
// built-in texts of the string ids, and the edition code with the flags it switches.
//
// This sits at the bottom of the engine: the cell index, the tables, the dates, the forms
// directory, the tokens and the temporary names all read it, and it reads nothing of theirs.
// The edition flags are zero at start; ApplyEditionCode (run by LoadEngineCounts) sets them
// and they keep their values for the life of the process (ResetEdition puts them back for
// tests, together with the string overrides).
#pragma once

#include <cstdint>

#include "engine/enginestring.h"

namespace engine {

// String ids with built-in texts.
enum StringId : int {
    kStringTaxYear = 11002,        // "94": the tax year's two digits in work-file names
    kStringLibraryPrefix = 11003,  // "QB1": resource libraries and work files
    kStringEditionCode = 11011,    // "QB": the edition code
    kStringFirstDateMask = 12048,  // 12048 to 12059: placeholders of the date masks
    kStringLastDateMask = 12059,
};

// The engine version (402).
int16_t GetVersion();
// Writes the resource type of the engine version, "402 " and a NUL, into five bytes.
void VersionType(char out[5]);
// Copies the form-name prefix "TO" and its NUL into three bytes.
void GetFormPrefix(char out[3]);

// The built-in text of a string id (at most 255 characters); empty for an id not in the table.
void GetStringResource(int id, EngineString& out);
// Replaces the text of a string id until ResetEdition (tests: another edition code).
void OverrideStringResource(int id, const char* text);

// Edition flags, zero at start. ApplyEditionCode sets both words for the edition code "QB"
// and clears them for every other code. While the Quebec part is on, the Quebec cells live
// in the upper part of the 7-byte cells and last year's Quebec sections are read.
struct EditionFlags {
    uint16_t wFirst = 0;  // set together with the Quebec part (the tslips table)
    uint16_t wQuebecPart = 0;
};
const EditionFlags& GetEditionFlags();

// Sets the edition flags from the edition code (string id 11011), upper-cased first.
void ApplyEditionCode();

// Back to the start state: edition flags 0, no string overrides.
void ResetEdition();

}  // namespace engine
