#include "engine/cellview.h"

namespace engine {
namespace {

IndexTable gIndex;
CellBases gBases;

}  // namespace

void SetIndexTable(const IndexTable& table) {
    gIndex = table;
}

const IndexTable& GetIndexTable() {
    return gIndex;
}

void SetCellBases(const CellBases& bases) {
    gBases = bases;
}

const CellBases& GetCellBases() {
    return gBases;
}

void ResetCellView() {
    gIndex = IndexTable{};
    gBases = CellBases{};
}

}  // namespace engine
