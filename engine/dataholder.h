// DataHolder: the client file's stream of every form's stored data.
//
// A temporary stream (deleted with the holder) that begins with one zero byte, so that a form
// whose data position is 0 has no stored data. Unpack rewinds it and decodes the form-data
// section of last year's file into it (chunks of up to 40674 bytes); that section's decoded
// bytes begin with the same pad byte, and the form records' positions count from its start.
#pragma once

#include <cstdint>

#include "engine/streamholder.h"

namespace engine {

class DataHolder : public StreamHolder {
public:
    DataHolder() : StreamHolder(1) {}

    // Creates the temporary stream and writes the zero byte: 1 / 0.
    int Create();
    // Rewinds the holder and unpacks a chunked section of the stream into it: 1 / 0.
    int Unpack(FileStream& stream, const SectionEntry& section);
    // Rewinds the holder and packs it whole into `out` at out's position as a section: 1 / 0.
    int Repack(FileStream& out, SectionEntry& section);
    // The holder's length in bytes (0 without a stream).
    uint32_t Length() const;
};

// The stream's read step, as the resource libraries use it: the bytes read.
uint32_t ReadFromStream(FileStream& stream, void* buffer, uint32_t n);

}  // namespace engine
