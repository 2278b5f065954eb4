#pragma once
// Runs of old cells carried into runs of elements ("2548-2549 -> 10-11", or "old = element +
// 9297: 1-3"), written as the routines' lists read and turned into CellRoll tables at compile
// time, so each row the routines run and the model check walks is one constant.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rollforward/rollroutine.h"

struct CellRun {
    uint16_t firstOld;
    uint16_t lastOld;
    uint16_t firstElement;
    CellReading reading = CellReading::Copy;
    uint8_t copyOverride = 0;
    uint16_t form = 0;  // 0: the table's own form
    uint16_t step = 1;  // old cells and elements advance by this much ("3-135 step 6")
};

inline constexpr uint8_t kOverride = 1;

// Old cells a to b into elements c on.
constexpr CellRun Cells(uint16_t a, uint16_t b, uint16_t c, uint8_t copyOverride = 0,
                        CellReading reading = CellReading::Copy) {
    return {a, b, c, reading, copyOverride};
}
constexpr CellRun Cell(uint16_t a, uint16_t c, uint8_t copyOverride = 0,
                       CellReading reading = CellReading::Copy) {
    return Cells(a, a, c, copyOverride, reading);
}
// Elements a to b from the old cells a + offset to b + offset.
constexpr CellRun Shifted(uint16_t offset, uint16_t a, uint16_t b, uint8_t copyOverride = 0,
                          CellReading reading = CellReading::Copy) {
    return Cells(static_cast<uint16_t>(a + offset), static_cast<uint16_t>(b + offset), a,
                 copyOverride, reading);
}
// Every step-th cell of the run, and the elements in the same steps.
constexpr CellRun Every(uint16_t step, CellRun run) {
    run.step = step;
    return run;
}
// The same run into another form than the table's.
constexpr CellRun Into(uint16_t form, CellRun run) {
    run.form = form;
    return run;
}

constexpr size_t RunCells(std::span<const CellRun> runs) {
    size_t n = 0;
    for (const CellRun& run : runs)
        n += static_cast<size_t>((run.lastOld - run.firstOld) / run.step + 1);
    return n;
}

// The rows of `runs` in order, one per old cell, into `form` unless a run names its own.
template <const auto& runs>
constexpr auto CellRolls(uint16_t form) {
    std::array<CellRoll, RunCells(runs)> rows{};
    size_t i = 0;
    for (const CellRun& run : runs) {
        for (int cell = run.firstOld; cell <= run.lastOld; cell += run.step) {
            rows[i++] = CellRoll{static_cast<uint16_t>(cell), run.form ? run.form : form,
                                 static_cast<uint16_t>(run.firstElement + (cell - run.firstOld)),
                                 run.reading, run.copyOverride};
        }
    }
    return rows;
}
