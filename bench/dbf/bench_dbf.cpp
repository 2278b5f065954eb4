// Appending 100,000 rows to batch.dbf and scanning them, with DbfTable and with shapelib's DBF
// functions over the same layout and values; and 10,000 rows written one at a time, the table
// taken again for each (opened, or reloaded when held) and written back after it, as the
// processing of received files writes its tables. Items per second are rows per second.
#include <benchmark/benchmark.h>
#include <shapefil.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "efile/tables/tables.h"

namespace {

// Each append function builds its table from nothing, fills it with the same nine values per row
// and reports success as a bool, so one driver can time either library through a function pointer.
// That timed span covers making the table, opening and closing it as well as the rows. The scan
// driver builds its table once, untimed, and then times opening and reading it. Both drivers work
// in a temporary folder of their own, which goes away when the benchmark function returns.
constexpr int kRows = 100000;
// Ten times fewer rows than the bulk runs, so the drivers must be told which count applies when
// they work out the rate.
constexpr int kFiles = 10000;

const char kBatchName[] = "F0000001.PRO";
const char kName[] = "SMITH.T95";
const char kPath[] = "C:\\TAX\\CLIENTS\\";
const char kDate[] = "19960315";

// Owns one temporary folder: made on construction, removed with all its content on destruction.
// Declare it before anything that uses a path inside it.
class Scratch {
public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-dbf-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and
        // pattern then holds the real folder name.
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string File(const char* name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// ---- DbfTable

bool NewBatchTable(const std::string& path) {
    // On the first iteration there is no old table, and removing a missing file is not an error
    // here. Later iterations start from an empty table again instead of adding to the last one.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return CreateTable(*FindTableSchema(TABLE_BATCH), path) == 1;
}

bool AppendBatchRow(DbfTable& t, int32_t i) {
    // AppendBlank comes first because the puts fill the row it adds. The chain stops at the first
    // failure, leaving the rest of that row unset.
    return t.AppendBlank() && t.PutString(FIELD_BATCH_NAME, kBatchName) &&
           t.PutLong(FIELD_NOGS, 0) && t.PutLong(FIELD_NOGSL, 1) && t.PutLong(FIELD_NOST, i) &&
           t.PutString(FIELD_NAME, kName) && t.PutString(FIELD_PATH, kPath) &&
           t.PutString(FIELD_DATE, kDate) && t.PutLong(FIELD_TIME, 43200) &&
           t.PutLong(FIELD_CRYPTED, 0);
}

bool AppendWithDbfTable(const std::string& path) {
    if (!NewBatchTable(path))
        return false;
    DbfTable t;
    if (!t.Open(path.c_str()))
        return false;
    for (int32_t i = 1; i <= kRows; ++i) {
        if (!AppendBatchRow(t, i))
            return false;
    }
    return t.Close() == 1;
}

bool RowAFileOpened(const std::string& path) {
    if (!NewBatchTable(path))
        return false;
    for (int32_t i = 1; i <= kFiles; ++i) {
        // The table object lives for one row, so every row pays for a full open and close.
        DbfTable t;
        if (!t.Open(path.c_str()) || !AppendBatchRow(t, i) || !t.Close())
            return false;
    }
    return true;
}

bool RowAFileHeld(const std::string& path) {
    if (!NewBatchTable(path))
        return false;
    DbfTable t;
    // Held mode is set before Open, and the one table object then serves all the rows. Reload and
    // Commit take the place of the open and close around each row.
    t.SetHeld(true);
    if (!t.Open(path.c_str()))
        return false;
    for (int32_t i = 1; i <= kFiles; ++i) {
        if (!t.Reload() || !AppendBatchRow(t, i) || !t.Commit())
            return false;
    }
    return t.Close() == 1;
}

int64_t ScanWithDbfTable(const std::string& path) {
    DbfTable t;
    if (!t.Open(path.c_str()))
        return -1;
    // 64 bits are needed: the FIELD_NOST values 1 to 100,000 alone add up to 5,000,050,000.
    int64_t sum = 0;
    std::string text;
    int32_t n = 0;
    // Nothing here moves to the first row; the loop starts from where Open leaves the table.
    for (; !t.Eof(); t.Skip(1)) {
        for (const char* f : {FIELD_BATCH_NAME, FIELD_NAME, FIELD_PATH, FIELD_DATE}) {
            t.GetField(f, text);
            sum += static_cast<int64_t>(text.size());
        }
        for (const char* f : {FIELD_NOGS, FIELD_NOGSL, FIELD_NOST, FIELD_TIME, FIELD_CRYPTED}) {
            t.GetField(f, n);
            sum += n;
        }
    }
    return sum;
}

// ---- shapelib

bool AppendWithShapelib(const std::string& path) {
    DBFHandle h = DBFCreate(path.c_str());
    if (!h)
        return false;
    // Columns are added in schema order, and the writes and reads below address them by that
    // position, 0 to 8. A change to the schema's order must be carried into those numbers.
    for (const TableField& f : FindTableSchema(TABLE_BATCH)->fields) {
        DBFAddField(h, f.name, f.type == 'C' ? FTString : FTInteger, f.length, 0);
    }
    bool ok = true;
    for (int i = 0; ok && i < kRows; ++i) {
        // Rows count from 0 here, so i + 1 gives column 3 the same 1 to 100,000 as the DbfTable
        // run.
        ok = DBFWriteStringAttribute(h, i, 0, kBatchName) && DBFWriteIntegerAttribute(h, i, 1, 0) &&
             DBFWriteIntegerAttribute(h, i, 2, 1) && DBFWriteIntegerAttribute(h, i, 3, i + 1) &&
             DBFWriteStringAttribute(h, i, 4, kName) && DBFWriteStringAttribute(h, i, 5, kPath) &&
             DBFWriteStringAttribute(h, i, 6, kDate) && DBFWriteIntegerAttribute(h, i, 7, 43200) &&
             DBFWriteIntegerAttribute(h, i, 8, 0);
    }
    DBFClose(h);
    return ok;
}

bool RowAFileShapelib(const std::string& path) {
    DBFHandle h = DBFCreate(path.c_str());
    if (!h)
        return false;
    for (const TableField& f : FindTableSchema(TABLE_BATCH)->fields) {
        DBFAddField(h, f.name, f.type == 'C' ? FTString : FTInteger, f.length, 0);
    }
    // Closed straight away so that the loop starts from an empty table on disk, as the DbfTable
    // variants do.
    DBFClose(h);
    bool ok = true;
    for (int i = 0; ok && i < kFiles; ++i) {
        h = DBFOpen(path.c_str(), "rb+");
        if (!h)
            return false;
        // Rows are numbered from 0, so the record count is the index just past the last row, and
        // writing there appends. With 3 rows present, the new one is row 3.
        const int row = DBFGetRecordCount(h);
        ok = DBFWriteStringAttribute(h, row, 0, kBatchName) &&
             DBFWriteIntegerAttribute(h, row, 1, 0) && DBFWriteIntegerAttribute(h, row, 2, 1) &&
             DBFWriteIntegerAttribute(h, row, 3, i + 1) &&
             DBFWriteStringAttribute(h, row, 4, kName) &&
             DBFWriteStringAttribute(h, row, 5, kPath) &&
             DBFWriteStringAttribute(h, row, 6, kDate) &&
             DBFWriteIntegerAttribute(h, row, 7, 43200) && DBFWriteIntegerAttribute(h, row, 8, 0);
        // Closing writes the row and the updated header to the file, so the next open counts it.
        // It runs even when a write failed.
        DBFClose(h);
    }
    return ok;
}

int64_t ScanWithShapelib(const std::string& path) {
    DBFHandle h = DBFOpen(path.c_str(), "rb");
    if (!h)
        return -1;
    int64_t sum = 0;
    const int count = DBFGetRecordCount(h);
    for (int i = 0; i < count; ++i) {
        for (int f : {0, 4, 5, 6}) {
            // The returned text sits in a buffer that belongs to the handle and is reused by later
            // reads, so it is copied before its length is taken.
            std::string text = DBFReadStringAttribute(h, i, f);
            sum += static_cast<int64_t>(text.size());
        }
        for (int f : {1, 2, 3, 7, 8})
            sum += DBFReadIntegerAttribute(h, i, f);
    }
    DBFClose(h);
    return sum;
}

void Append(benchmark::State& state, bool (*append)(const std::string&), int rows = kRows) {
    Scratch scratch;
    const std::string path = scratch.File("batch.dbf");
    for (auto _ : state) {
        if (!append(path))
            state.SkipWithError("append failed");
    }
    // Three iterations of 100,000 rows count as 300,000 items. Leaving rows at its default for a
    // 10,000-row function would report ten times its real rate.
    state.SetItemsProcessed(state.iterations() * rows);
}

void Scan(benchmark::State& state, bool (*append)(const std::string&),
          int64_t (*scan)(const std::string&)) {
    Scratch scratch;
    const std::string path = scratch.File("batch.dbf");
    if (!append(path)) {
        state.SkipWithError("append failed");
        return;
    }
    for (auto _ : state) {
        // The sum is handed over so that the compiler cannot drop the reads as unused.
        benchmark::DoNotOptimize(scan(path));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_AppendDbfTable(benchmark::State& state) {
    Append(state, AppendWithDbfTable);
}
void BM_AppendShapelib(benchmark::State& state) {
    Append(state, AppendWithShapelib);
}
void BM_RowAFileOpened(benchmark::State& state) {
    Append(state, RowAFileOpened, kFiles);
}
void BM_RowAFileHeld(benchmark::State& state) {
    Append(state, RowAFileHeld, kFiles);
}
void BM_RowAFileShapelib(benchmark::State& state) {
    Append(state, RowAFileShapelib, kFiles);
}
// Each scan reads a file written by its own library.
void BM_ScanDbfTable(benchmark::State& state) {
    Scan(state, AppendWithDbfTable, ScanWithDbfTable);
}
void BM_ScanShapelib(benchmark::State& state) {
    Scan(state, AppendWithShapelib, ScanWithShapelib);
}

}  // namespace

BENCHMARK(BM_AppendDbfTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowAFileOpened)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowAFileHeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowAFileShapelib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanDbfTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanShapelib)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
