// ImplodedReader: expands an imploded body of last year's client file.
//
// A client file whose header says so holds everything after its header block compressed by
// the implode method (platform/dcl); the header gives the number of compressed bytes. The
// reader expands at most that many bytes of the source stream, from its position, into the
// target stream.
//
// Results:
//   kExploded        the body was expanded whole;
//   kNoWorkMemory    the codec's working memory could not be had;
//   kNothingWritten  nothing came out: the body was not really imploded (its first two bytes
//                    are no literal mode and dictionary size, or there are fewer than two), or
//                    it holds nothing; the caller reads the file as it stands;
//   kDamaged         a body that began as an imploded stream failed (cut short, a copy before
//                    the start of the data, a read or write error): the caller fails the load
//                    instead of reading a body that is not whole; also a body that would
//                    expand past kMaxExpandedSize.
#pragma once

#include <cstdint>

#include "engine/filestream.h"

namespace engine {

// A body never expands to more than this: every section of a client file has a 16-bit length,
// so a larger expansion is a damaged (or hostile) body, refused before it fills the disk.
inline constexpr uint64_t kMaxExpandedSize = uint64_t{16} << 20;

class ImplodedReader {
public:
    enum Result : int { kExploded = 0, kNoWorkMemory = 1, kNothingWritten = 2, kDamaged = 3 };

    int Explode(FileStream& source, FileStream& target, uint32_t compressedSize);

private:
    static int32_t ReadCompressed(uint8_t* buffer, uint32_t size, void* param);
    static int WriteExpanded(const uint8_t* buffer, uint32_t size, void* param);

    FileStream* mpSource = nullptr;
    FileStream* mpTarget = nullptr;
    uint32_t mLeft = 0;
    uint32_t mDelivered = 0;
    bool mWritten = false;
};

}  // namespace engine
