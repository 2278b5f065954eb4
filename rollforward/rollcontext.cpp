// The roll context's ways to the old cells and the new pages.

#include "rollforward/rollcontext.h"

#include "engine/clientfile.h"
#include "main/returndocument.h"

engine::CellStore& RollContext::OldCells() const {
    return client->Cells();
}

KDatabase& RollContext::Forms() const {
    return *document->Database(0);
}

KPersonDatabases& RollContext::Pages() const {
    return document->Pages();
}
