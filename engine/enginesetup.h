// Engine set-up: LoadEngineCounts and the accessors of the dimensions.
//
// Process-wide: the compiled-in values never change; LoadEngineCounts copies the working
// counts, reads three small resources once the resource libraries are open, sets up the cell
// engine's temporaries and the edition flags (ResetEngineSetup puts everything back to the
// start state for tests). This sits above the cell engine and the resource libraries; the
// version, the string ids and the edition that the lower modules read are in edition.h.
#pragma once

#include <cstdint>

#include "engine/enginedims.h"

namespace engine {

// The one-time set-up after the libraries are open: reads the token count ("dgntoken"), the
// 32-byte head of "diagn" (type "MSG ") and the size of "local", copies the working counts and
// sets the edition flags from the upper-cased edition code (ApplyEditionCode). Missing
// resources leave their values at 0.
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

// Back to the start state: working counts 0, edition flags 0, no string overrides.
void ResetEngineSetup();

}  // namespace engine
