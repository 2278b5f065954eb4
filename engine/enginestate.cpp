#include "engine/enginestate.h"

#include "engine/alias.h"
#include "engine/cellaccess.h"
#include "engine/cellindex.h"
#include "engine/cellview.h"
#include "engine/clientfile.h"
#include "engine/datevalue.h"
#include "engine/enginehooks.h"
#include "engine/enginesetup.h"
#include "engine/formbasetable.h"
#include "engine/formsdir.h"
#include "engine/formstable.h"
#include "engine/resourcelibrary.h"
#include "engine/scriptcontext.h"
#include "engine/setstrings.h"
#include "engine/tempcells.h"
#include "engine/tempname.h"

namespace engine {

void ResetEngineState() {
    SetCurrentClientFile(nullptr);
    ResetScriptState();
    ResetAliasState();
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
