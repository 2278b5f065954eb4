#pragma once
// Amounts that roll routines compute from several old cells, and the mark of an element whose
// amount differs from the one it is compared with.

#include <cstdint>
#include <span>

#include "rollforward/rollroutine.h"

// Old amounts added or taken away in the order listed, stored rounded into the element that
// every row names (its first row's form and element). signs[k] is '+' or '-' for rows[k].
struct SignedSum {
    std::span<const CellRoll> rows;
    const char* signs;
};

double SumOf(RollContext& context, const SignedSum& sum);
// The old amounts of the rows added in order, from 0.
double SumOfAmounts(RollContext& context, std::span<const CellRoll> rows);
// The first row's old amount less the others', in order.
double FirstLessOthers(RollContext& context, std::span<const CellRoll> rows);
// The value, or 0.00 when it is below 0.
inline double FloorAtZero(double value) {
    return value < 0.0 ? 0.0 : value;
}
void PutSums(RollContext& context, std::span<const SignedSum> sums);

// The amount of a real element of the current copy (0 for another type or no element).
double NewAmount(RollContext& context, uint16_t form, uint16_t element);
// Sets the override mark of `marked` when its amount differs from that of `other`.
void MarkWhenDifferent(RollContext& context, uint16_t form, uint16_t marked, uint16_t other);
