#include "efile/tables/tablesearch.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// The value of a field of the current record as an index key: a number's decimal text, a
// text lower-cased without its trailing blanks. False when the field cannot be read.
bool KeyOf(DbfTable& t, const char* field, bool text, std::string& key) {
    if (text) {
        std::string v;
        if (!t.GetField(field, v))
            return false;
        key = charset::LowerCopy(TrimRight(v));
        return true;
    }
    int32_t v = 0;
    if (!t.GetField(field, v))
        return false;
    key = std::to_string(v);
    return true;
}

// The records of each value of one field of one table, 1 to seen.
struct FieldIndex {
    uint32_t seen = 0;
    std::unordered_map<std::string, std::vector<int32_t>> rows;
};

// The indexes of a live TableSearchIndex, by table file name (lower-cased) and field; the
// names as the searches spelt them lead to them without lower-casing each time.
struct Run {
    std::map<std::pair<std::string, std::string>, FieldIndex> indexes;
    struct Spelt {
        std::string table, field;
        FieldIndex* index;
    };
    std::vector<Spelt> spelt;

    FieldIndex& Of(const char* table, const char* field) {
        for (const Spelt& s : spelt) {
            if (s.table == table && s.field == field)
                return *s.index;
        }
        FieldIndex& index = indexes[{charset::LowerCopy(table), field}];
        spelt.push_back({table, field, &index});
        return index;
    }
};

std::vector<Run>& Runs() {
    static std::vector<Run> runs;
    return runs;
}

// Adds the records appended since the index last looked (all of them the first time).
void CatchUp(DbfTable& table, const char* field, bool text, FieldIndex& index) {
    const uint32_t count = table.GetRecordCount();
    if (count < index.seen)
        index = FieldIndex{};  // the table was made anew
    std::string key;
    for (uint32_t n = index.seen + 1; n <= count; ++n) {
        if (table.Go(static_cast<int32_t>(n)) && KeyOf(table, field, text, key))
            index.rows[key].push_back(static_cast<int32_t>(n));
    }
    index.seen = count;
}

// The search through the run's index: the records of the value from the start on, each read
// and tested as the walk does.
int FindIndexed(DbfTable& table, const char* field, bool text, const std::string& key, bool fromTop,
                bool last, const Match& match) {
    // From the top the first record need not be read: only a changed current record is
    // written back, as Go(1) would, before the records proposed are visited.
    if (fromTop && (table.GetRecordCount() == 0 || !table.WriteRecord(table.GetRecordNumber())))
        return table.GetRecordCount() == 0 ? table.Go(1) : 0;
    if (!fromTop && table.Eof())
        return 0;
    const int32_t start = fromTop ? 1 : table.GetRecordNumber();
    FieldIndex& index = Runs().back().Of(table.GetName(), field);
    CatchUp(table, field, text, index);
    if (auto it = index.rows.find(key); it != index.rows.end()) {
        const std::vector<int32_t>& rows = it->second;
        const auto from = std::lower_bound(rows.begin(), rows.end(), start);
        if (last) {
            for (auto r = rows.end(); r != from;) {
                if (!table.Go(*--r))
                    return 0;
                if (!table.IsDeleted() && match(table))
                    return 1;
            }
        } else {
            for (auto r = from; r != rows.end(); ++r) {
                if (!table.Go(*r))
                    return 0;
                if (!table.IsDeleted() && match(table))
                    return 1;
            }
        }
    }
    table.Go(static_cast<int32_t>(table.GetRecordCount()) + 1);  // at the end, as the walk
    return 0;
}

int Search(DbfTable& table, const char* field, bool text, const std::string& key, bool fromTop,
           bool last, const Match& match) {
    if (!table.IsOpen())
        return 0;
    if (Runs().empty())
        return Find(table, fromTop, last, match);
    return FindIndexed(table, field, text, key, fromTop, last, match);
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

TableSearchIndex::TableSearchIndex() {
    Runs().emplace_back();
}

TableSearchIndex::~TableSearchIndex() {
    Runs().pop_back();
}

bool TableTextEquals(std::string_view stored, std::string_view text) {
    return charset::EqualNoCase(TrimRight(stored), text);
}

int FindRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop) {
    return Search(table, field, false, std::to_string(value), fromTop, false,
                  LongMatch(field, value));
}

int FindRecordByString(DbfTable& table, const char* field, std::string_view text, bool fromTop) {
    return Search(table, field, true, charset::LowerCopy(text), fromTop, false,
                  StringMatch(field, text));
}

int FindLastRecordByLong(DbfTable& table, const char* field, int32_t value, bool fromTop) {
    return Search(table, field, false, std::to_string(value), fromTop, true,
                  LongMatch(field, value));
}

int FindLastRecordByString(DbfTable& table, const char* field, std::string_view text,
                           bool fromTop) {
    return Search(table, field, true, charset::LowerCopy(text), fromTop, true,
                  StringMatch(field, text));
}
