// Engine set-up: version, version type, edition, string ids and the dimensions' accessors.
//
// Process-wide: the compiled-in values never change; LoadEngineCounts copies the working
// counts and reads three small resources once the resource libraries are open; the edition
// flags keep their values for the life of the process (ResetEngineSetup puts everything back
// to the start state for tests).
#pragma once

#include <cstdint>

#include "engine/enginedims.h"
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
// Replaces the text of a string id until ResetEngineSetup (tests: another edition code).
void OverrideStringResource(int id, const char* text);

// Edition flags, zero at start. LoadEngineCounts sets both words for the edition code "QB"
// and clears them for every other code. While the Quebec part is on, the Quebec cells live
// in the upper part of the 7-byte cells and last year's Quebec sections are read.
struct EditionFlags {
    uint16_t wFirst = 0;  // set together with the Quebec part (the tslips table)
    uint16_t wQuebecPart = 0;
};
const EditionFlags& GetEditionFlags();

// The one-time set-up after the libraries are open: reads the token count ("dgntoken"), the
// 32-byte head of "diagn" (type "MSG ") and the size of "local", copies the working counts and
// sets the edition flags from the upper-cased edition code. Missing resources leave their
// values at 0.
void LoadEngineCounts();

// Dimensions. The federal, Quebec and arena counts and the cell count are compiled-in; the
// store and data counts and the index size are the working copies LoadEngineCounts makes.
void GetFederalCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte);
void GetQuebecCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte);
void GetDataCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte);
void GetStoreCounts(uint16_t& sixByte, uint16_t& textByte, uint16_t& sevenByte);
// Note the order: 6-byte cells, 7-byte cells, text bytes.
void GetArenaCounts(uint16_t& sixByte, uint16_t& sevenByte, uint16_t& textBytes);
uint16_t GetCellCount();
uint16_t GetIndexSize();
// Byte size of resource "local" (form records x 16).
uint32_t GetLocalSize();
uint16_t GetTokenCount();
const uint8_t* GetDiagnosticHead();  // 32 bytes
void GetEndCellsFirst(uint16_t out[4]);
void GetEndCellsSecond(uint16_t out[4]);

// Back to the start state: working counts 0, edition flags 0, no overrides.
void ResetEngineSetup();

}  // namespace engine
