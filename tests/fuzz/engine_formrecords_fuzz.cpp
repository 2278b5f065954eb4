// libFuzzer target: form records "local" and form definitions "locstr" of any bytes (the input
// split in two by its first two bytes, the little-endian length of the first part), in a library
// opened before the model's own, whose cell index and kind table serve. A table of records is
// refused or loads each form within the arena: defaults, stored data, texts, and a store back into
// the data holder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/cellindex.h"
#include "engine/cellstore.h"
#include "engine/dataholder.h"
#include "engine/formrecords.h"
#include "engine/resourcelibrary.h"
#include "engine/tempname.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/splitlibrary.h"

using namespace engine;

namespace {

// The model's library from the ordinary build (TAX_FUZZ_MODEL_DIR).
std::string ModelLibrary() {
    const char* env = std::getenv("TAX_FUZZ_MODEL_DIR");
    return std::string(env && *env ? env : TAX_FUZZ_DEFAULT_MODEL_DIR) + "/QB1D.RES";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string model = ModelLibrary();
    SetTempNameDirectory(fuzzsupport::Folder().c_str());
    const std::string path = fuzzsupport::WriteSplitLibrary(data, size, "local", "locstr");
    if (path.empty())
        return 0;
    CloseResourceLibraries();
    if (OpenResourceLibrary(path.c_str()) != 1 || OpenResourceLibrary(model.c_str()) != 1)
        fuzzsupport::Broken("the libraries do not open");
    if (CreateCellIndex() != 1 || GetCellIndex()->Load() != 1)
        fuzzsupport::Broken("the model's cell index does not load");
    {
        CellStore store;
        FormRecordTable records;
        DataHolder holder;
        if (store.Allocate() == 1 && records.Create() == 1 && holder.Create() == 1) {
            int6* ints;
            uint8_t* text;
            DecimalCell* decimals;
            store.GetFirstCells(ints, text, decimals);
            records.SetArenaBases(ints, text, decimals);
            for (int number = 1; number <= records.Count() && number <= 16; ++number) {
                records.LoadFormNumber(holder, number);
                records.LoadTextsNumber(number);
                records.StoreNumber(holder, number);
                records.LoadFormNumber(holder, number);
            }
        }
    }
    FreeCellIndex();
    CloseResourceLibraries();
    return 0;
}
