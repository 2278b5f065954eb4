// libFuzzer target: imploded bodies of last year's client files. Any bytes, said to be an
// imploded body of their own length, must expand whole, be found not imploded, or be refused as
// damaged, never past the largest body a client file can hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/filestream.h"
#include "engine/imploded.h"
#include "tests/fuzz/fuzzinput.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteInput("body.imp", data, size);
    FileStream source, target;
    if (source.Open(path.c_str(), kOpenLibrary) != 1 ||
        target.Open(fuzzsupport::PathOf("body.out").c_str(), kOpenCreate) != 1)
        fuzzsupport::Broken("the streams cannot be opened");
    ImplodedReader reader;
    const int result = reader.Explode(source, target, static_cast<uint32_t>(size));
    if (result < ImplodedReader::kExploded || result > ImplodedReader::kDamaged)
        fuzzsupport::Broken("an explode result that is none of the four");
    if (static_cast<uint64_t>(target.GetLength()) > kMaxExpandedSize)
        fuzzsupport::Broken("a body expanded past the largest a client file holds");
    return 0;
}
