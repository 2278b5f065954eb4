/*
 * Turns one fuzz input into a library file holding two resources, so that a single byte string
 * varies both.
 */
#include "tests/fuzz/splitlibrary.h"

#include <algorithm>
#include <vector>

#include "engine/reslibwriter.h"
#include "tests/fuzz/fuzzinput.h"

namespace fuzzsupport {

std::string WriteSplitLibrary(const uint8_t* data, size_t size, const char* first,
                              const char* second) {
    if (size < 2)
        return std::string();
    // A length past the end is cut to what remains: 10 bytes with a prefix of 65535 give first all
    // 8 and second none.
    const size_t cut = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const uint8_t* bytes = data + 2;
    engine::ResourceLibraryWriter writer;
    writer.Add(first, "402 ", std::vector<uint8_t>(bytes, bytes + cut));
    writer.Add(second, "402 ", std::vector<uint8_t>(bytes + cut, bytes + size - 2));
    const std::string path = PathOf("FORMS.RES");
    if (writer.WriteFile(path) != 1)
        Broken("the library cannot be written");
    return path;
}

}  // namespace fuzzsupport
