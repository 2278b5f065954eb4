// The step list, and the look-up of each step's routine among the groups.

#include "rollforward/rollsteps.h"

#include <array>
#include <cstring>

namespace {

// Steps are tied to their code by name alone. A run walks this table from front to back and
// searches the groups for each name as it reaches it, so array position, not the number field,
// sets the order. The list of unbuilt steps uses the same search, so it names exactly the steps a
// run would pass over. The size must match the rows: with fewer rows it would still compile,
// leaving null names that strcmp must not receive.
constexpr std::array<RollStep, 84> kSteps{{
    {1, "RollForm199"},  {2, "RollToarev"},     {3, "RollToaref"},   {4, "RollSlips"},
    {5, "RollToaown"},   {6, "RollForm241"},    {7, "RollToabu"},    {8, "RollToacoa"},
    {9, "RollToafi"},    {10, "RollToafr"},     {11, "RollToafrDE"}, {12, "RollToapr"},
    {13, "RollToatt"},   {14, "RollToattEToH"}, {15, "RollForm353"}, {16, "RollCcaPools"},
    {17, "RollForm182"}, {18, "RollForm185"},   {19, "RollForm187"}, {20, "RollTowaut"},
    {21, "RollForm192"}, {22, "RollToadbl"},    {23, "RollForm201"}, {24, "RollForm202"},
    {25, "RollForm204"}, {26, "RollForm205"},   {27, "RollForm206"}, {28, "RollToaoht"},
    {29, "RollForm207"}, {30, "RollForm208"},   {31, "RollForm210"}, {32, "RollForm214"},
    {33, "RollForm216"}, {34, "RollTowdon"},    {35, "RollForm89"},  {36, "RollForm225"},
    {37, "RollForm346"}, {38, "RollForm350"},   {39, "RollForm226"}, {40, "RollForm232"},
    {41, "RollToagsr"},  {42, "RollTowint"},    {43, "RollForm248"}, {44, "RollTowmed"},
    {45, "RollToamed"},  {46, "RollToadis"},    {47, "RollForm254"}, {48, "RollForm251"},
    {49, "RollTownor"},  {50, "RollForm259"},   {51, "RollForm260"}, {52, "RollForm261"},
    {53, "RollForm262"}, {54, "RollForm354"},   {55, "RollForm356"}, {56, "RollTowtwo"},
    {57, "RollTowtxd"},  {58, "RollToacsb"},    {59, "RollToadec"},  {60, "RollToaexp"},
    {61, "RollToashl"},  {62, "RollToaatc"},    {63, "RollTowcil"},  {64, "RollTowins"},
    {65, "RollTowfac"},  {66, "RollToanrr"},    {67, "RollToatlt"},  {68, "RollToaalm"},
    {69, "RollToatie"},  {70, "RollToatim"},    {71, "RollForm181"}, {72, "RollForms30To34"},
    {73, "RollForm218"}, {74, "RollForm194"},   {75, "RollForm237"}, {76, "RollToasr"},
    {77, "RollForm245"}, {78, "RollForm246"},   {79, "RollForm242"}, {80, "RollTowotp"},
    {81, "RollTowrpi"},  {82, "RollForm258"},   {83, "RollTowdpr"},  {84, "RollTowssf"},
}};

using GroupFn = std::span<const RollRoutine> (*)();

// Searched in this order, so if two groups held the same name, the earlier group's routine would
// run.
constexpr GroupFn kGroups[] = {
    FixedCellRoutines, ComputedRoutines, SelectedFormRoutines, RentalStagingRoutines,
    SlipRoutines,      CcaRoutines,      LinkedCopyRoutines,   StatementRoutines,
};

}  // namespace

std::span<const RollStep> RollSteps() {
    return kSteps;
}

// The match is exact and case-sensitive: "RollToafr" does not find "RollToafrDE". The name must
// not be null.
RollFn FindRollRoutine(const char* name) {
    for (GroupFn group : kGroups)
        for (const RollRoutine& routine : group())
            if (std::strcmp(routine.name, name) == 0)
                return routine.run;
    return nullptr;
}

// Names come back in step order and point at the table's string literals, so they outlive the
// vector.
std::vector<const char*> UnbuiltSteps() {
    std::vector<const char*> names;
    for (const RollStep& step : kSteps)
        if (FindRollRoutine(step.routine) == nullptr)
            names.push_back(step.routine);
    return names;
}

// All routines get the same context, so what one leaves there is what the next one starts from.
void RunRollSteps(RollContext& context) {
    for (const RollStep& step : kSteps)
        if (RollFn run = FindRollRoutine(step.routine))
            run(context);
}
