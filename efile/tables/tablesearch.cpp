#include "efile/tables/tablesearch.h"

#include <functional>
#include <string>

#include "efile/tables/dbftable.h"
#include "kernel/ktrim.h"
#include "platform/charset/asciicase.h"

namespace {

using Match = std::function<bool(DbfTable&)>;

// Walks from the start; with last, to the end, ending on the last match.
int Find(DbfTable& table, bool fromTop, bool last, const Match& match) {
    if (!table.IsOpen())
        return 0;
    if (fromTop && !table.Go(1))
        return 0;
    int32_t found = 0;
    while (!table.Eof()) {
        if (!table.IsDeleted() && match(table)) {
            if (!last)
                return 1;
            found = table.GetRecordNumber();
        }
        if (!table.Skip())
            return 0;
    }
    if (found == 0)
        return 0;
    return table.Go(found);
}

Match LongMatch(const char* field, int32_t value) {
    return [field, value](DbfTable& t) {
        int32_t v = 0;
        return t.GetField(field, v) && v == value;
    };
}

Match StringMatch(const char* field, std::string_view text) {
    return [field, text](DbfTable& t) {
        std::string v;
        return t.GetField(field, v) && TableTextEquals(v, text);
    };
}

}  // namespace

bool TableTextEquals(std::string_view stored, std::string_view text) {
    return charset::EqualNoCase(TrimRight(stored), text);
}

int FindRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop) {
    return Find(table, fromTop, false, LongMatch(field, value));
}

int FindRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop) {
    return Find(table, fromTop, false, StringMatch(field, text));
}

int FindLastRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop) {
    return Find(table, fromTop, true, LongMatch(field, value));
}

int FindLastRecordByString(DbfTable& table, const char* field, std::string_view text,
                           bool fromTop) {
    return Find(table, fromTop, true, StringMatch(field, text));
}
