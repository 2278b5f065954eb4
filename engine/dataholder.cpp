#include "engine/dataholder.h"

namespace engine {

int DataHolder::Create() {
    if (!CreateTempStream(1))
        return 0;
    const uint8_t pad = 0;
    mpStream->Write(&pad, 1);
    return mpStream->HasWriteError() ? 0 : 1;
}

int DataHolder::Unpack(FileStream& stream, const SectionEntry& section) {
    if (!mpStream)
        return 0;
    mpStream->SeekToBegin();
    return UnpackSection(stream, section, nullptr);
}

int DataHolder::Repack(FileStream& out, SectionEntry& section) {
    if (!mpStream)
        return 0;
    mpStream->SeekToBegin();
    return PackSection(out, section);
}

uint32_t DataHolder::Length() const {
    if (!mpStream)
        return 0;
    const int32_t length = mpStream->GetLength();
    return length > 0 ? static_cast<uint32_t>(length) : 0;
}

uint32_t ReadFromStream(FileStream& stream, void* buffer, uint32_t n) {
    return stream.Read(buffer, n);
}

}  // namespace engine
