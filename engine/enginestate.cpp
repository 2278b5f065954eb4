#include "engine/enginestate.h"

#include "engine/cellaccess.h"
#include "engine/cellindex.h"
#include "engine/cellview.h"
#include "engine/datevalue.h"
#include "engine/enginehooks.h"
#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/formsdir.h"
#include "engine/formstable.h"
#include "engine/resourcelibrary.h"
#include "engine/setstrings.h"
#include "engine/tempcells.h"
#include "engine/tempname.h"

namespace engine {

void ResetEngineState() {
    CloseFormsTable();
    CloseResourceLibraries();
    FreeCellIndex();
    ResetCellView();
    ResetTempCellState();
    SetCurrentCellStore(nullptr);
    ResetEngineHooks();
    SetDefaultYear(kStartDefaultYear);
    ClearFormBaseTable();
    FormDirectory::FreeTables();
    SetStringTable::FreeSetStrings();
    ResetEngineSetup();
    SetTempNameDirectory("");
}

}  // namespace engine
