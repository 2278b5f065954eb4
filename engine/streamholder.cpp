#include "engine/streamholder.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/enginedims.h"
#include "engine/packed.h"
#include "kernel/kbytes.h"

namespace engine {

SectionEntry ReadSectionEntry(const uint8_t* bytes) {
    SectionEntry section;
    section.position = GetLE32(bytes);
    section.length = GetLE16(bytes + 4);
    section.extra = GetLE16(bytes + 6);
    return section;
}

void WriteSectionEntry(uint8_t* bytes, const SectionEntry& section) {
    PutLE32(bytes, section.position);
    PutLE16(bytes + 4, section.length);
    PutLE16(bytes + 6, section.extra);
}

int StreamHolder::CreateTempStream(int formData) {
    mFormData = static_cast<int16_t>(formData);
    auto stream = std::unique_ptr<TempFileStream>(new (std::nothrow) TempFileStream(1));
    if (!stream || !stream->IsOpen())
        return 0;
    mpStream = std::move(stream);
    return 1;
}

uint32_t StreamHolder::ChunkLimit() const {
    return mFormData ? kFormDataChunkSize : kTableChunkSize;
}

int StreamHolder::UnpackSection(FileStream& stream, const SectionEntry& section,
                                FileStream* target) {
    FileStream* out = target ? target : mpStream.get();
    if (!out)
        return 0;
    PackState state;
    if (!state.AttachBuffer(nullptr, ChunkLimit()))
        return 0;
    stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
    const int result = ReadPackedChunks(*out, stream, section.length, state);
    state.ReleaseBuffer();
    return result;
}

int StreamHolder::PackSection(FileStream& out, SectionEntry& section) {
    if (!mpStream)
        return 0;
    const int32_t from = mpStream->Tell();
    const int32_t end = mpStream->GetLength();
    if (from < 0 || end < from)
        return 0;
    PackState state;
    if (!state.AttachBuffer(nullptr, ChunkLimit()))
        return 0;
    const int32_t at = out.Tell();
    const uint32_t total =
        WritePackedChunks(out, *mpStream, static_cast<uint32_t>(end - from), state);
    if (state.HasError() || total > 0xFFFF || at < 0)
        return 0;
    section.position = static_cast<uint32_t>(at);
    section.length = static_cast<uint16_t>(total);
    section.extra = 1;
    return 1;
}

int StreamHolder::CopyConvertRecords(FileStream& stream, const SectionEntry& section,
                                     uint16_t oldLength, uint16_t addedLength) {
    const uint32_t width = uint32_t{oldLength} + addedLength;
    if (width > 0xFFFF)
        return 0;
    return CopyResizeRecords(stream, section, oldLength, static_cast<uint16_t>(width));
}

int StreamHolder::CopyResizeRecords(FileStream& stream, const SectionEntry& section,
                                    uint16_t oldLength, uint16_t newLength) {
    if (!mpStream || oldLength == 0)
        return 0;
    TempFileStream records(1);
    if (!records.IsOpen() || !UnpackSection(stream, section, &records))
        return 0;
    records.SeekToBegin();
    const int32_t size = records.GetLength();
    std::vector<uint8_t> buffer(std::max(oldLength, newLength) + 1u, ' ');
    for (int32_t n = size / oldLength; n > 0; --n) {
        if (records.Read(buffer.data(), oldLength) != oldLength)
            return 0;
        mpStream->Write(buffer.data(), newLength);
    }
    return mpStream->HasWriteError() ? 0 : 1;
}

int StreamHolder::CopySection(int flag, FileStream& stream, const SectionEntry& section) {
    if (!mpStream)
        return 0;
    FileStream& from = flag ? stream : *mpStream;
    FileStream& to = flag ? *mpStream : stream;
    uint32_t left;
    if (flag) {
        from.Seek(static_cast<int32_t>(section.position), kSeekBegin);
        left = section.length;
    } else {
        from.SeekToBegin();
        left = static_cast<uint32_t>(std::max<int32_t>(from.GetLength(), 0));
    }
    return CopyStreamBytes(from, to, left);
}

}  // namespace engine
