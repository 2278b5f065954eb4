// libFuzzer target: packed sections of last year's client files. Any bytes read as a chunked
// section must decode within the chunk buffer or be refused; and any bytes packed as a section
// by the engine's own writer must decode back to themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/filestream.h"
#include "engine/packed.h"
#include "tests/fuzz/fuzzinput.h"

using namespace engine;

namespace {

// A FileStream over a file of the folder, emptied and opened for reading and writing.
bool OpenFresh(FileStream& stream, const char* name) {
    return stream.Open(fuzzsupport::PathOf(name).c_str(), kOpenCreate) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteInput("section.pck", data, size);
    {
        FileStream in, out;
        PackState state;
        if (in.Open(path.c_str(), kOpenLibrary) != 1 || !OpenFresh(out, "decoded") ||
            state.AttachBuffer(nullptr, 3000) != 1)
            fuzzsupport::Broken("the streams cannot be opened");
        ReadPackedChunks(out, in, static_cast<uint32_t>(size), state);
        in.SeekToBegin();
        uint8_t run[3000];
        const int result = PackUnpacker(
            run, sizeof run, static_cast<uint32_t>(size < 6000 ? size : 6000), in, state);
        if (result != kUnpackOk && result != kUnpackShort && result != kUnpackBadCode)
            fuzzsupport::Broken("an unpacking result that is none of the three");
        if (state.Decoded() > sizeof run)
            fuzzsupport::Broken("a run decoded past its output");
    }
    {
        FileStream raw, packed, back;
        PackState state;
        if (raw.Open(path.c_str(), kOpenLibrary) != 1 || !OpenFresh(packed, "packed") ||
            !OpenFresh(back, "back") || state.AttachBuffer(nullptr, 3000) != 1)
            fuzzsupport::Broken("the streams cannot be opened");
        const uint32_t length = WritePackedChunks(packed, raw, static_cast<uint32_t>(size), state);
        if (state.HasError())
            return 0;
        packed.SeekToBegin();
        PackState reading;
        reading.AttachBuffer(nullptr, 3000);
        if (ReadPackedChunks(back, packed, length, reading) != 1 ||
            back.GetLength() != static_cast<int32_t>(size))
            fuzzsupport::Broken("a packed section does not decode to its bytes");
        back.SeekToBegin();
        std::string bytes(size, '\0');
        if (size > 0 && back.Read(bytes.data(), static_cast<uint32_t>(size)) != size)
            fuzzsupport::Broken("the decoded section cannot be read");
        if (bytes != std::string(reinterpret_cast<const char*>(data), size))
            fuzzsupport::Broken("a packed section decodes to other bytes");
    }
    return 0;
}
