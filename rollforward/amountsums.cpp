// Computed amounts of the roll routines.

#include "rollforward/amountsums.h"

#include "kernel/kflagtype.h"
#include "rollforward/rollshared.h"

// Folds last year's amounts into one double in the order the rows are listed, and reads new
// elements back to compare them. PutSums is the writing end: for each list that has rows it takes
// the total from SumOf and stores it through SetNewAmount. MarkWhenDifferent looks at what is
// already stored, so it must run after both elements are filled.
double SumOf(RollContext& context, const SignedSum& sum) {
    double total = 0;
    for (size_t k = 0; k < sum.rows.size(); ++k) {
        const double amount = ReadOldAmount(context, sum.rows[k].oldCell);
        // Any sign but '-' adds: "+-" with 100 and 30 runs 0, 100, 70.
        total = sum.signs[k] == '-' ? total - amount : total + amount;
    }
    return total;
}

double SumOfAmounts(RollContext& context, std::span<const CellRoll> rows) {
    double sum = 0.0;
    for (const CellRoll& row : rows)
        sum += ReadOldAmount(context, row.oldCell);
    return sum;
}

double FirstLessOthers(RollContext& context, std::span<const CellRoll> rows) {
    // Needs at least one row, since front() and subspan(1) are undefined on an empty span.
    double rest = ReadOldAmount(context, rows.front().oldCell);
    for (const CellRoll& row : rows.subspan(1))
        rest -= ReadOldAmount(context, row.oldCell);
    return rest;
}

void PutSums(RollContext& context, std::span<const SignedSum> sums) {
    for (const SignedSum& sum : sums)
        if (!sum.rows.empty())
            SetNewAmount(context, sum.rows[0].form, sum.rows[0].element, SumOf(context, sum));
}

double NewAmount(RollContext& context, uint16_t form, uint16_t element) {
    const KFlagType* value = NewElement(context, form, element);
    // Must stay ahead of the cast, which holds only for type 2.
    if (value == nullptr || value->GetType() != 2)
        return 0;
    return static_cast<const KReal*>(value)->GetValue();
}

void MarkWhenDifferent(RollContext& context, uint16_t form, uint16_t marked, uint16_t other) {
    if (NewAmount(context, form, marked) != NewAmount(context, form, other))
        MarkNewElement(context, form, marked);
}
