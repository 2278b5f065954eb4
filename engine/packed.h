// The packed form: the byte-oriented run-length code of last year's client files.
//
// A packed run is the signature 5A 94 49 A5, then codes. Every code begins with a code byte;
// there are no literal bytes outside codes:
//   129 n        n zero bytes
//   130 n        n blanks (0x20)
//   131          the three characters ".00"
//   132 n b...   the n bytes b... as they stand
//   133 c        the byte c
//   134 c n      the byte c followed by n zero bytes
// Counts are one byte (0 to 255). Any other code byte is an error.
//
// A chunked section is a sequence of chunks {u16 raw length, u16 packed length, one packed run
// of that length}; the section length is the sum of 4 + packed length over its chunks. The
// writer cuts its input into chunks of at most the chunk buffer's size.
//
// Packed input is read through a 6000-byte buffer. A chunk decodes into the chunk buffer:
// 3000 bytes for tables, 40674 bytes for the form data (kFormDataChunkSize).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/filestream.h"

namespace engine {

inline constexpr uint8_t kPackSignature[4] = {0x5A, 0x94, 0x49, 0xA5};
inline constexpr uint32_t kPackInputSize = 6000;

enum PackCode : uint8_t {
    kPackZeros = 129,
    kPackBlanks = 130,
    kPackCents = 131,
    kPackLiteral = 132,
    kPackByte = 133,
    kPackByteZeros = 134,
};

// Results of PackUnpacker.
enum PackResult : int {
    kUnpackOk = 0,       // the run was decoded whole
    kUnpackShort = 1,    // bad signature, nothing to read, output cut at its end, or the file
                         // ended before the run did
    kUnpackBadCode = 2,  // a code byte outside 129 to 134, or a code cut off by the end
};

// The state of one unpacking or packing job: the input buffer, the chunk buffer (owned or lent
// by the caller), the bytes the last run decoded to, and an error flag.
class PackState {
public:
    PackState() = default;
    ~PackState() { ReleaseBuffer(); }
    PackState(const PackState&) = delete;
    PackState& operator=(const PackState&) = delete;

    // Uses `memory` of `size` bytes as the chunk buffer, or allocates `size` bytes when memory
    // is null: 1 / 0 (no memory).
    int AttachBuffer(uint8_t* memory, uint32_t size);
    // Frees an owned chunk buffer.
    void ReleaseBuffer();

    uint8_t* ChunkBuffer() const { return mpChunk; }
    uint32_t ChunkSize() const { return mChunkSize; }
    // Bytes written by the last PackUnpacker.
    uint32_t Decoded() const { return mDecoded; }
    bool HasError() const { return mError; }
    void SetError() { mError = true; }

private:
    friend int PackUnpacker(uint8_t*, uint32_t, uint32_t, FileStream&, PackState&);
    uint8_t mInput[kPackInputSize] = {};
    uint8_t* mpChunk = nullptr;
    uint32_t mChunkSize = 0;
    bool mOwned = false;
    uint32_t mDecoded = 0;
    bool mError = false;
};

// Decodes one packed run of `packedLength` bytes (signature included) from the stream's
// position into `output`, at most `outputSize` bytes. A wrong signature seeks the stream to 0.
int PackUnpacker(uint8_t* output, uint32_t outputSize, uint32_t packedLength, FileStream& stream,
                 PackState& state);

// Decodes a chunked section of `sectionLength` bytes from the in stream's position into the
// out stream: 1 / 0. Every chunk must lie inside the section, decode whole to exactly its raw
// length, and fit the chunk buffer; otherwise nothing more is written and the result is 0.
int ReadPackedChunks(FileStream& out, FileStream& in, uint32_t sectionLength, PackState& state);

// Encoder (nothing in the engine writes packed data; the fixture writers do).
// Packs `count` raw bytes into one run written to the stream: its length, 0 on a write error.
uint32_t PackRun(std::vector<uint8_t>& out, const uint8_t* raw, uint32_t count);
uint32_t PackChunk(FileStream& stream, const uint8_t* raw, uint32_t count, PackState& state);
// Packs `length` bytes from the in stream's position as a chunked section into the out stream;
// the section length. A read or write error, or a run longer than 65535 bytes, sets the
// state's error flag.
uint32_t WritePackedChunks(FileStream& out, FileStream& in, uint32_t length, PackState& state);

}  // namespace engine
