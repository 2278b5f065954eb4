// Helpers of the cell tests: the model's libraries opened with a loaded cell index, a cell
// store and a form record table bound to its arena, and packed sections written to files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cellindex.h"
#include "engine/cellstore.h"
#include "engine/dataholder.h"
#include "engine/formrecords.h"
#include "engine/packed.h"
#include "engine/resourcelibrary.h"
#include "engine/setstrings.h"
#include "engine/tempname.h"
#include "testsupport.h"

namespace engine::test {

// The cells of the model that the tests name (resources/model/lastyear-forms.model, form 1
// at cell 500: 1t40 1t80 1t8 4i 84a; form 2 at 591: 2t80 3i 18a).
inline constexpr uint32_t kText40Cell = 500;
inline constexpr uint32_t kText80Cell = 501;
inline constexpr uint32_t kText8Cell = 502;
inline constexpr uint32_t kIntCell = 503;
inline constexpr uint32_t kAmountCell = 507;

// Gives the record table the arena of the store.
inline void BindArena(CellStore& store, FormRecordTable& records) {
    int6* ints;
    uint8_t* text;
    DecimalCell* decimals;
    store.GetFirstCells(ints, text, decimals);
    records.SetArenaBases(ints, text, decimals);
}

// A client file's cell parts over the generated libraries.
struct ModelCells {
    TempDir dir;
    CellStore store;
    FormRecordTable records;
    DataHolder holder;

    // Opens the model's libraries (or `library` instead) and makes the parts.
    explicit ModelCells(const std::string& library = "") {
        const std::string path =
            library.empty() ? std::string(TAX_MODEL_DIR) + "/QB1D.RES" : library;
        SetTempNameDirectory(dir.path().c_str());
        EXPECT_EQ(OpenResourceLibrary(path.c_str()), 1);
        EXPECT_EQ(CreateCellIndex(), 1);
        EXPECT_EQ(store.Allocate(), 1);
    }
    // Loads the index, the choices, the records, the holder, and binds the arena.
    void LoadAll() {
        ASSERT_EQ(GetCellIndex()->Load(), 1);
        SetStringTable::LoadSetStrings();
        store.LoadDefaults();
        ASSERT_EQ(records.Create(), 1);
        BindArena(store, records);
        ASSERT_EQ(holder.Create(), 1);
    }
    ~ModelCells() { FreeCellIndex(); }

    std::string Text(uint32_t cell) const {
        char buffer[256];
        store.GetText(cell, buffer, sizeof buffer);
        return buffer;
    }
};

// A file of packed runs: each Add appends one run and gives its section entry.
class PackedFile {
public:
    explicit PackedFile(const std::string& path) : mPath(path) { mBytes.assign(16, 0xEE); }
    SectionEntry Add(const Bytes& raw) {
        SectionEntry s;
        s.position = static_cast<uint32_t>(mBytes.size());
        std::vector<uint8_t> run;
        s.length =
            static_cast<uint16_t>(PackRun(run, raw.data(), static_cast<uint32_t>(raw.size())));
        mBytes.insert(mBytes.end(), run.begin(), run.end());
        return s;
    }
    SectionEntry AddRaw(const Bytes& bytes) {
        SectionEntry s{static_cast<uint32_t>(mBytes.size()), static_cast<uint16_t>(bytes.size()),
                       0};
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return s;
    }
    // Writes the file and opens it.
    void Open(FileStream& stream) {
        WriteFile(mPath, mBytes);
        ASSERT_EQ(stream.Open(mPath.c_str(), 0), 1);
    }

private:
    std::string mPath;
    Bytes mBytes;
};

}  // namespace engine::test
