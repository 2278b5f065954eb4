// Work files: cell values saved to and read back from QB1W.D94 (and the name of QB1W.I94).
//
// Name: the library prefix (string 11003), "W.D" or "W.I", the tax year's digits (string
// 11002); in a directory when one is given (joined with a backslash, as DOS names are).
// Layout of the D file: the 98-byte header (bytes 0-89 zero, u16 kind 2 at 90, zero, u16 the
// engine version 402 at 96), then for each cell of the first range and then of the second its
// text form (at most 80 characters) as a u16 length and the characters without a NUL.
// The cells are those of the current cell store (cellaccess.h). Nothing in the programs calls
// these; they are kept for the engine's completeness.
#pragma once

#include <cstdint>

#include "engine/enginestring.h"
#include "engine/filestream.h"

namespace engine {

inline constexpr int kWorkFileHeaderSize = 98;
inline constexpr int kWorkFileTextLimit = 80;

class WorkFileHeader {
public:
    WorkFileHeader();
    virtual ~WorkFileHeader() = default;
    // 1 written, 0 on a write error; 1 read, -1 when the file is shorter than the header.
    int Write(FileStream& stream) const;
    int Read(FileStream& stream);
    uint8_t mData[kWorkFileHeaderSize];
};

EngineString WorkFileNameD(const char* directory);
EngineString WorkFileNameI(const char* directory);

// Cells a to b, then c to d (a range whose first cell is above its last is empty). Writing:
// 1, or 0 when the file cannot be made or written. Reading: 1, or 0 when the file cannot be
// opened or ends inside a value (the cells read until then keep their new values); a stored
// text longer than 80 characters is read whole and cut to 80.
int WriteWorkFileD(const char* directory, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
int ReadWorkFileD(const char* directory, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// The 12-byte summary of cells a to b: for the int6, the text and the DecimalCell cells of the
// range in turn, where their block begins (the lowest descriptor) and how long it is (cells;
// bytes for the text entries, up to the end of the last one). A kind without cells: 0, 0.
struct CellRangeSummary {
    uint16_t words[6] = {};
};
CellRangeSummary SummarizeCells(uint32_t a, uint32_t b);

// The I file: the 98-byte header, the 12-byte summary of the cells a to b that wrote it, one
// u16 (the DecimalCell block's length), then the int6 block, the text block and the DecimalCell
// block of those cells. 1 read; 0 when the file cannot be opened, ends early, or its summary
// is not the one of the cells now (the blocks would land in other cells), in which case
// nothing is read. `c` is not used.
int ReadWorkFileI(const char* directory, uint32_t a, uint32_t b, uint32_t c);

}  // namespace engine
