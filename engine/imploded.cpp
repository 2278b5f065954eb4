#include "engine/imploded.h"

#include <algorithm>
#include <memory>

#include "platform/dcl/dcl.h"

namespace engine {

int32_t ImplodedReader::ReadCompressed(uint8_t* buffer, uint32_t size, void* param) {
    auto* self = static_cast<ImplodedReader*>(param);
    if (self->mLeft == 0)
        return 0;
    const uint32_t cut = std::min(size, self->mLeft);
    const uint32_t got = self->mpSource->Read(buffer, cut);
    // The budget shrinks by what was asked for, whatever the stream delivered.
    self->mLeft -= cut;
    self->mDelivered += got;
    return static_cast<int32_t>(got);
}

int ImplodedReader::WriteExpanded(const uint8_t* buffer, uint32_t size, void* param) {
    auto* self = static_cast<ImplodedReader*>(param);
    self->mpTarget->Write(buffer, size);
    self->mWritten = true;
    return self->mpTarget->HasWriteError() ? 0 : 1;
}

int ImplodedReader::Explode(FileStream& source, FileStream& target, uint32_t compressedSize) {
    const std::unique_ptr<dcl::Workspace> work = dcl::Workspace::Create();
    if (!work)
        return kNoWorkMemory;
    mpSource = &source;
    mpTarget = &target;
    mLeft = compressedSize;
    mDelivered = 0;
    mWritten = false;
    const int result = dcl::Explode(ReadCompressed, WriteExpanded, this, *work, kMaxExpandedSize);
    // A body whose first two bytes are no literal mode and dictionary size (or that is not even
    // two bytes long) was never imploded. Any other failure is a damaged body, even when the
    // codec had written nothing out yet.
    const bool notImploded =
        result == dcl::kInvalidMode || result == dcl::kInvalidDictSize || mDelivered < 2;
    if (!mWritten && notImploded)
        return kNothingWritten;
    if (result != dcl::kOk)
        return kDamaged;
    return mWritten ? kExploded : kNothingWritten;
}

}  // namespace engine
