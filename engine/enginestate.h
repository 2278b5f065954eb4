// The engine's process-wide state in one place, with one reset for tests.
//
// Forgets the current client file and the script contexts, puts the alias state back, closes
// the forms table and every resource library, frees the cell index and clears the cell engine's
// view of the cells, puts the engine's hooks, the default name and the dates' default year back,
// clears the working base-cell table, the choice texts, the working counts, the
// edition flags and the string overrides, and the temporary-name directory.
#pragma once

namespace engine {

void ResetEngineState();

}  // namespace engine
