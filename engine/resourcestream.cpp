#include "engine/resourcestream.h"

#include <algorithm>

#include "engine/resourcelibrary.h"

namespace engine {

int32_t ResourceStream::Tell() {
    return static_cast<int32_t>(mPosition - mStart);
}

int32_t ResourceStream::Seek(int32_t offset, int origin) {
    if (origin == kSeekCurrent)
        mPosition += offset;
    else if (origin == kSeekEnd)
        mPosition = int64_t{mEnd} + offset;
    else
        mPosition = int64_t{mStart} + offset;
    return Tell();
}

uint32_t ResourceStream::Read(void* buffer, uint32_t n) {
    if (!mpLibrary || n == 0 || mPosition < mStart || mPosition >= mEnd)
        return 0;
    const uint32_t count = static_cast<uint32_t>(std::min<int64_t>(n, mEnd - mPosition));
    if (mpLibrary->Seek(static_cast<int32_t>(mPosition), kSeekBegin) !=
        static_cast<int32_t>(mPosition))
        return 0;
    const uint32_t got = mpLibrary->Read(buffer, count);
    mPosition += got;
    return got;
}

int ResourceStream::OpenResource(const char* name, const char* type, int reserved) {
    FileStream* library = nullptr;
    uint32_t start = 0;
    uint32_t end = 0;
    if (!FindResource(name, type, reserved, &library, &start, &end)) {
        mpLibrary = nullptr;
        mStart = mEnd = 0;
        mPosition = 0;
        return 0;
    }
    mpLibrary = library;
    mStart = start;
    mEnd = end;
    mPosition = start;
    return 1;
}

}  // namespace engine
