#include "engine/enginestate.h"

#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/resourcelibrary.h"
#include "engine/setstrings.h"
#include "engine/tempname.h"

namespace engine {

void ResetEngineState() {
    CloseResourceLibraries();
    ClearFormBaseTable();
    SetStringTable::FreeSetStrings();
    ResetEngineSetup();
    SetTempNameDirectory("");
}

}  // namespace engine
