#pragma once
// The roll routines by name. Each group of routines lists the ones it has; the driver's step
// list names its steps and finds them here, so a step whose routine is missing is seen.

#include <cstdint>
#include <span>

#include "rollforward/rollcontext.h"

using RollFn = void (*)(RollContext&);

struct RollRoutine {
    const char* name;  // "RollForm199"
    RollFn run;
};

// Cells carried from last year's file into this year's elements.
enum class OldCellSource : uint8_t {
    Fixed,         // a cell number of last year's return
    SelectedForm,  // a cell's number in the old form that the routine selects
};

// How one old cell is read and stored. Copy to FiveWhenEmpty are CopyOldFieldToCell's modes
// (the element's own type decides the storing); Amount reads "%lf" into a real element.
enum class CellReading : uint8_t {
    Copy = 0,
    PostalCode = 1,
    Telephone = 2,
    FiveWhenEmpty = 3,
    Amount = 4,
    WholeNumber = 5,
};

struct CellRoll {
    uint16_t oldCell;
    uint16_t form;     // this year's form
    uint16_t element;  // its element
    CellReading reading = CellReading::Copy;
    uint8_t copyOverride = 0;  // 1: an old value entered over a calculation locks the element
};

// A routine's cell list, for the routine itself and for the model check over every list.
struct CellRollTable {
    const char* routine;  // the routine that runs the list
    const char* oldForm;  // the old form it selects ("toaown"), null for fixed cells
    OldCellSource source;
    std::span<const CellRoll> rows;
};

// Every row in order through CopyOldFieldToCell (or, for Amount, the amount reading).
void ApplyCellRolls(RollContext& context, std::span<const CellRoll> rows);

// The groups. Each is defined in the file named beside it.
std::span<const RollRoutine> FixedCellRoutines();      // fixedcells.cpp
std::span<const RollRoutine> ComputedRoutines();       // computed.cpp
std::span<const RollRoutine> SelectedFormRoutines();   // selectedforms.cpp
std::span<const RollRoutine> RentalStagingRoutines();  // rentalstaging.cpp
std::span<const RollRoutine> SlipRoutines();           // slips.cpp
std::span<const RollRoutine> CcaRoutines();            // ccaclasses.cpp, ccapools.cpp
std::span<const RollRoutine> LinkedCopyRoutines();     // linkedcopies.cpp
std::span<const RollRoutine> StatementRoutines();      // statements.cpp

std::span<const CellRollTable> FixedCellTables();
std::span<const CellRollTable> ComputedTables();
std::span<const CellRollTable> SelectedFormTables();
std::span<const CellRollTable> RentalStagingTables();
std::span<const CellRollTable> SlipTables();
std::span<const CellRollTable> CcaTables();
std::span<const CellRollTable> LinkedCopyTables();
std::span<const CellRollTable> StatementTables();
std::span<const CellRollTable> QuebecTables();  // quebec.cpp: built, never run by the driver
