#include "engine/formbasetable.h"

#include <algorithm>
#include <iterator>

#include "engine/enginedims.h"

namespace engine {
namespace {

// Generated from the return model by the model compiler.
constexpr int16_t kCompiledFormBases[] = {
#include "engine/basecells.inc"
};
static_assert(std::size(kCompiledFormBases) == kFormBaseEntries,
              "the return model must give every form number 0 to 629 a base cell");

int16_t gFormBases[kFormBaseEntries];

}  // namespace

void ResetFormBaseTable() {
    std::copy(std::begin(kCompiledFormBases), std::end(kCompiledFormBases), gFormBases);
}

void ClearFormBaseTable() {
    std::fill(std::begin(gFormBases), std::end(gFormBases), 0);
}

int16_t BaseCellOfForm(int number) {
    if (number < 0 || number >= kFormBaseEntries)
        return 0;
    return gFormBases[number];
}

int FormOfBaseCell(int16_t cell) {
    for (int i = 0; i < kFormCount; ++i) {
        if (gFormBases[i] == cell)
            return i;
    }
    return -1;
}

int16_t CompiledBaseCellOfForm(int number) {
    if (number < 0 || number >= kFormBaseEntries)
        return 0;
    return kCompiledFormBases[number];
}

}  // namespace engine
