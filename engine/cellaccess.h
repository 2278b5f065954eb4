// Cell accessors: how the built-ins and the cell operations reach the cells of the current
// client file.
//
// The current client file's cell store is registered here (the client file does so when it
// becomes current, and clears it when it goes away); every accessor works on it and on the
// global cell index, and does nothing (empty text, flags 0) while none is registered.
#pragma once

#include <cstdint>

#include "engine/cellstore.h"

namespace engine {

void SetCurrentCellStore(CellStore* store);
CellStore* GetCurrentCellStore();

// The text of a text cell, at most size - 1 characters; cell 0 and cells of other kinds give
// an empty text. With `lookup`, a "setstr" number (flag 0x02) is replaced by its choice text.
void ReadTextCell(uint32_t cell, char* buffer, int size, int lookup);
// ReadTextCell with the look-up (how built-ins read texts) and without.
void GetCellText(uint32_t cell, char* buffer, int size);
void GetCellTextRaw(uint32_t cell, char* buffer, int size);
// Stores a text into a text cell (a fresh slot first when it has none), then clears its
// flag 0x02.
void SetCellText(uint32_t cell, const char* text);

uint8_t GetTextCellFlags(uint32_t cell);
void SetTextCellFlags(uint32_t cell, uint8_t flags);
uint8_t GetCellFlags(uint32_t cell);
void SetCellFlags(uint32_t cell, uint8_t flags);
void SetCellFlagBits(uint32_t cell, uint8_t bits);
void ClearCellFlagBits(uint32_t cell, uint8_t bits);
// 0 integer, 1 text, 2 amount (0 for a cell the index does not know).
int GetCellKind(uint32_t cell);
// The text form of a cell of any kind.
void GetCellAsText(uint32_t cell, char* buffer, int size);

// The address of a cell's value in the storage of its kind: its int6, its DecimalCell or its
// text entry; null for a cell the index does not know or without a place in its storage.
void* AddressByType(uint32_t cell);

// The engine's 100-byte scratch block, and copies between it and a text cell (cut to the
// cell's capacity).
char* EngineScratch();
void CopyCellToScratch(uint32_t cell);
void CopyScratchToCell(uint32_t cell);

}  // namespace engine
