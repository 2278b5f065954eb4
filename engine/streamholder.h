// StreamHolder: owns one stream and moves sections of last year's client file into it.
//
// A section of a client file is named by an 8-byte entry of its header block: the position
// (u32, from the start of the uncompressed file), the length (u16) and a u16 that only some
// sections use. The holder is the base of the table cursor and of the client file's data
// holder; the data holder is marked for form data, whose chunks may decode to 40674 bytes
// (kFormDataChunkSize), while tables use 3000-byte chunks (kTableChunkSize).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/filestream.h"

namespace engine {

struct SectionEntry {
    uint32_t position = 0;
    uint16_t length = 0;
    uint16_t extra = 0;
};

inline constexpr int kSectionEntrySize = 8;
SectionEntry ReadSectionEntry(const uint8_t* bytes);
void WriteSectionEntry(uint8_t* bytes, const SectionEntry& section);

class StreamHolder {
public:
    // `formData` 1 marks the holder of the form data, 0 a table cursor.
    explicit StreamHolder(int formData = 0) : mFormData(static_cast<int16_t>(formData)) {}
    // Deletes the owned stream.
    virtual ~StreamHolder() = default;
    StreamHolder(const StreamHolder&) = delete;
    StreamHolder& operator=(const StreamHolder&) = delete;

    // Keeps the mark and creates a deleting TempFileStream as the owned stream: 1 / 0.
    int CreateTempStream(int formData);
    FileStream* GetStream() const { return mpStream.get(); }
    // Bytes a chunk of this holder may decode to.
    uint32_t ChunkLimit() const;

    // Seeks to the section and decodes its chunks into `target`, or into the owned stream when
    // target is null, at that stream's position: 1 / 0.
    int UnpackSection(FileStream& stream, const SectionEntry& section, FileStream* target);
    // Packs the owned stream from its position to its end into `out` at out's position, and
    // describes the result in `section` (its extra word becomes 1): 1 / 0.
    int PackSection(FileStream& out, SectionEntry& section);
    // Unpacks a section of records of `oldLength` bytes and appends them to the owned stream
    // widened by `addedLength` blanks each: 1 / 0.
    int CopyConvertRecords(FileStream& stream, const SectionEntry& section, uint16_t oldLength,
                           uint16_t addedLength);
    // Unpacks a section of records of `oldLength` bytes and appends them to the owned stream as
    // records of `newLength` bytes: widened with blanks, or cut when the new length is the
    // shorter one. A last record that the section holds only in part is dropped. 1 / 0.
    int CopyResizeRecords(FileStream& stream, const SectionEntry& section, uint16_t oldLength,
                          uint16_t newLength);
    // With the flag set, copies the section's bytes from the stream into the owned stream;
    // with it clear, the whole owned stream from its start into the stream. 1 / 0.
    int CopySection(int flag, FileStream& stream, const SectionEntry& section);

protected:
    std::unique_ptr<FileStream> mpStream;
    int16_t mFormData;
};

}  // namespace engine
