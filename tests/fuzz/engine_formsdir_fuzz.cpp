// libFuzzer target: the forms directory "$TO" and the cell ranges "wks" of any bytes (the input
// split in two by its first two bytes, the little-endian length of the first part), in a library of
// their own. Every look-up, name and range search must stay inside the tables the resources really
// hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formsdir.h"
#include "engine/resourcelibrary.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/splitlibrary.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::WriteSplitLibrary(data, size, "$TO", "wks");
    if (path.empty())
        return 0;
    CloseResourceLibraries();
    FormDirectory::FreeTables();
    if (OpenResourceLibrary(path.c_str()) != 1)
        fuzzsupport::Broken("the library written does not open");
    {
        FormDirectory directory;
        for (const char* name : {"TORCBA", "TOT1", "T", "", "TOAAAAAAAAAA", "$TO"}) {
            directory.Lookup(name, kAnyFormKind);
            directory.Lookup(name, 1);
            directory.BaseCell();
        }
        char out[7];
        for (int number = -1; number <= kFormNumberSlots; number += 7)
            directory.NameOf(number, out);
        int16_t range = 0, offset = 0;
        for (int cell = 0; cell < 3000; cell += 97)
            directory.FindWksRange(cell, range, offset);
    }
    FormDirectory::FreeTables();
    CloseResourceLibraries();
    return 0;
}
