#include "tools/oldclient/oldclientmodel.h"

#include "engine/cellindex.h"
#include "engine/edition.h"
#include "engine/enginedims.h"
#include "engine/formrecords.h"
#include "engine/formsdir.h"
#include "engine/resourcelibrary.h"
#include "engine/resourcestream.h"

namespace oldclient {

namespace {

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int KindIn(const std::vector<uint8_t>& kinds, uint32_t cell) {
    if (cell / 4 >= kinds.size())
        return 0;
    return (kinds[cell / 4] >> (2 * (cell % 4))) & 3;
}

}  // namespace

bool ReadResource(const char* name, const char* type, std::vector<uint8_t>* out) {
    engine::ResourceStream stream;
    if (!stream.OpenResource(name, type))
        return false;
    out->assign(stream.Size(), 0);
    return stream.Read(out->data(), stream.Size()) == stream.Size();
}

bool ReadTableLayout(const std::string& table, std::vector<uint8_t>* resource,
                     std::vector<TableField>* fields, size_t* recordLength) {
    std::vector<uint8_t>& layout = *resource;
    if (!ReadResource(table.c_str(), "dbf ", &layout) || layout.size() < 33)
        return false;
    fields->clear();
    size_t offset = 1;
    for (size_t at = 32; at + 32 <= layout.size() && layout[at] != 0x0D; at += 32) {
        std::string name(reinterpret_cast<const char*>(&layout[at]), 11);
        name = name.substr(0, name.find('\0'));
        fields->push_back({name, static_cast<char>(layout[at + 11]), offset, layout[at + 16]});
        offset += layout[at + 16];
    }
    *recordLength = offset;
    return true;
}

Model::~Model() {
    if (!open_)
        return;
    engine::FormDirectory::FreeTables();
    engine::FreeCellIndex();
    engine::CloseResourceLibraries();
}

bool Model::Open(const std::string& library, std::string* error) {
    if (!engine::OpenResourceLibrary(library.c_str())) {
        *error = "cannot read the library " + library;
        return false;
    }
    open_ = true;
    engine::OpenListedLibraries();
    char type[5];
    engine::VersionType(type);
    if (!engine::CreateCellIndex() || !engine::GetCellIndex()->Load()) {
        *error = "the libraries hold no cell index";
        return false;
    }
    if (!ReadResource("header", type, &header_) || header_.size() < engine::kHeaderPresetSize) {
        *error = "the libraries hold no header preset";
        return false;
    }
    header_.resize(engine::kHeaderPresetSize);
    if (!ReadResource("strings", type, &strings_) || !ReadResource("local", type, &local_) ||
        !ReadResource("locstr", type, &locstr_)) {
        *error = "the libraries hold no \"strings\", \"local\" or \"locstr\"";
        return false;
    }
    engine::FormDirectory directory;
    return true;
}

bool Model::Place(uint32_t cell, CellPlace* out) const {
    int kind = 0;
    uint16_t descriptor = 0;
    if (cell < 500 || cell >= engine::kCellCount ||
        !engine::GetCellIndex()->Lookup(cell, kind, descriptor))
        return false;
    out->kind = kind;
    out->slot = descriptor;
    return kind != engine::kKindText || descriptor != 0;
}

uint32_t Model::CellAt(int kind, uint32_t slot) const {
    engine::CellIndex* index = engine::GetCellIndex();
    for (uint32_t cell = 500; cell < engine::kCellCount; ++cell) {
        int k = 0;
        uint16_t d = 0;
        if (index->Lookup(cell, k, d) && k == kind && d == slot)
            return cell;
    }
    return 0;
}

bool Model::FormOfNumber(int number, std::string* name, FormLayout* out) const {
    char full[7] = {};
    if (number < 1)
        return false;
    engine::FormNameOfNumber(number, full);
    if (std::string(full) == "failed" || !Form(full, out) || out->number != number)
        return false;
    *name = full;
    return true;
}

bool Model::Form(const std::string& name, FormLayout* out) const {
    std::string full = name.size() == 4 ? std::string(engine::kFormPrefix) + name : name;
    const int number = engine::FormIndexByName(full.c_str());
    if (number < 1 || static_cast<size_t>(number) * engine::kFormRecordSize > local_.size())
        return false;
    const engine::FormRecord r =
        engine::ReadFormRecord(local_.data() + (number - 1) * engine::kFormRecordSize);
    out->number = number;
    out->ints = r.ints;
    out->textBytes = r.textBytes;
    out->decimals = r.decimals;
    out->cells.clear();
    out->texts.clear();
    if (r.cells == 0)
        return true;
    const size_t kindBytes = r.cells / 4 + 1;
    const size_t end = r.definition + kindBytes + 2u * r.cells + r.textBytes;
    if (end > locstr_.size())
        return false;
    std::vector<uint8_t> kinds(locstr_.begin() + r.definition,
                               locstr_.begin() + r.definition + kindBytes);
    const uint8_t* descriptors = locstr_.data() + r.definition + kindBytes;
    for (uint32_t k = 1; k <= r.cells; ++k) {
        CellPlace place;
        place.kind = KindIn(kinds, k);
        const uint16_t d = Le16(descriptors + 2 * (k - 1));
        const uint32_t base = place.kind == engine::kKindInt6   ? engine::kStoreCounts.sixByte
                              : place.kind == engine::kKindText ? engine::kStoreCounts.textBytes
                                                                : engine::kStoreCounts.sevenByte;
        place.slot = d >= base ? d - base : 0;
        out->cells.push_back(place);
    }
    const uint8_t* texts = descriptors + 2 * r.cells;
    out->texts.assign(texts, texts + r.textBytes);
    return true;
}

}  // namespace oldclient
