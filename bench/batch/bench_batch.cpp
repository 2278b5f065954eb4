// File > Create Batch > Federal over N client documents (the work after the picker: the batch
// files, the batch.dbf rows, the documents' status bytes and the counter), beside the time to
// read the same files whole and to read their forms 6 and 3, in the same run. Items per second
// are documents per second, so the time per document can be compared from one count to the
// next.
//
// Arguments: the document count (500, 5,000, 50,000) and the document size: 0 the golden
// Federal batch's first return (three slips, two of them filed in one document of three, about
// 1.2 KB), 1 and 2 the same with 8 and 40 more slips that are not filed (about 3 and 9 KB:
// read, not written). Each document has its own sequence number; all are written by the fixture
// writer. A batch's trailer counts its records in 4 digits, so the documents go into batches of
// at most 5,000 returns, as an office would make them.
//
// The workspaces are made once each and kept until the end, so that repetitions may be
// interleaved (--benchmark_enable_random_interleaving).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/readwhole.h"
#include "efile/batches/batchcmd.h"
#include "efile/batches/batchprogress.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "kernel/kform.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/strlist.h"
#include "tools/fixtures/docfile.h"

namespace {

constexpr int kBatchReturns = 5000;
const int kExtraSlips[] = {0, 8, 40};

std::string ReturnDescription() {
    std::ifstream in(std::string(TAX_SOURCE_DIR) + "/tests/efile/batches/data/batch_return1.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The return of document i with its own sequence number, two in three of its filed slips made
// unfiled (the trailer's record count), and `extra` unfiled slips added to its slip form.
std::string DocumentDescription(const std::string& base, int i, int extra) {
    std::string own = base;
    char id[16];
    std::snprintf(id, sizeof id, "T1234%08d", i + 1);
    for (size_t at = own.find("T123400000001"); at != std::string::npos;
         at = own.find("T123400000001", at + 13))
        own.replace(at, 13, id);
    if (i % 3 != 0)
        for (size_t at = own.find("1 S \"03\""); at != std::string::npos;
             at = own.find("1 S \"03\"", at))
            own.replace(at, 8, "1 S \"05\"");
    std::string slips;
    for (int k = 0; k < extra; ++k) {
        char copy[512];
        std::snprintf(copy, sizeof copy,
                      "  copy %d\n    1 S \"04\"\n    3 S \"%s\"\n    9 S \"EMPLOYER NUMBER %d\"\n"
                      "    10 S \"%d KING STREET WEST\"\n    11 S \"M5H 1A1\"\n    12 L 728614\n"
                      "    13 L 728978\n    14 S \"987\"\n    15 S \"ON\"\n    65 R %d.25\n"
                      "    49 R -12.50\n    401 S \"SLIP-%d\"\n",
                      10 + k, id, k, 100 + k, 1000 + k, k);
        slips += copy;
    }
    const size_t at = own.find("form toaefs");
    own.insert(at == std::string::npos ? own.size() : at, slips);
    return own;
}

class Workspace {
public:
    Workspace(int documents, int size) : documents_(documents) {
        SetKernelProgram(KProgram::Sendora);
        tk::headless::Install();  // the batch shows its busy cursor: no screen here
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-batch-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
        std::filesystem::create_directories(dir_ + "/clients");
        std::filesystem::create_directories(dir_ + "/batch");
        std::ofstream(dir_ + "/efile.ini", std::ios::binary)
            << "[Path]\r\nBatch=batch\r\n[EFile]\r\nFederal_Dest=11\r\nTransmission_Type=133\r\n";
        std::filesystem::copy_file(std::string(TAX_BINARY_DIR) + "/resources/efile.rse",
                                   dir_ + "/efile.rse");
        const std::string base = ReturnDescription();
        for (int i = 0; i < documents; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/clients/c%05d.95", i);
            std::string err;
            if (!fixtures::WriteDocFromDescription(DocumentDescription(base, i, kExtraSlips[size]),
                                                   dir_ + name, &err)) {
                std::fprintf(stderr, "bench_batch: %s\n", err.c_str());
                std::exit(1);
            }
            if (i % kBatchReturns == 0)
                batches_.emplace_back();
            batches_.back().Add(dir_ + name);
        }
        bytes_ = std::filesystem::file_size(dir_ + "/clients/c00000.95");
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Makes the workspace the program's: its folder current, its resources and settings.
    void Enter() const {
        std::filesystem::current_path(dir_);
        SetResourceFiles(dir_ + "/", {"efile.rse"}, "efile.ini");
    }
    const std::vector<tk::StringList>& Batches() const { return batches_; }
    const std::string& Dir() const { return dir_; }
    int Documents() const { return documents_; }
    uintmax_t DocumentBytes() const { return bytes_; }

private:
    std::string dir_;
    int documents_;
    uintmax_t bytes_ = 0;
    std::vector<tk::StringList> batches_;
};

const Workspace& TheWorkspace(const benchmark::State& state) {
    static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<Workspace>> made;
    auto& w = made[{state.range(0), state.range(1)}];
    if (!w)
        w = std::make_unique<Workspace>(static_cast<int>(state.range(0)),
                                        static_cast<int>(state.range(1)));
    w->Enter();
    return *w;
}

void Label(benchmark::State& state, const Workspace& w) {
    state.SetItemsProcessed(state.iterations() * w.Documents());
    state.SetLabel(std::to_string(w.DocumentBytes()) + " bytes a document");
}

void BM_ReadFilesWhole(benchmark::State& state) {
    const Workspace& w = TheWorkspace(state);
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        size_t total = 0;
        for (const tk::StringList& batch : w.Batches()) {
            for (const tk::StringListEntry& e : batch) {
                const long n = ReadFileWhole(e.text.c_str(), buffer);
                if (n < 0) {
                    state.SkipWithError("cannot open a document");
                    return;
                }
                total += static_cast<size_t>(n);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    Label(state, w);
}

void BM_ReadForms6And3(benchmark::State& state) {
    const Workspace& w = TheWorkspace(state);
    for (auto _ : state) {
        for (const tk::StringList& batch : w.Batches()) {
            for (const tk::StringListEntry& e : batch) {
                KReadForms forms;
                if (!ReadDocumentForms(e.text.c_str(), {6, 3}, forms)) {
                    state.SkipWithError("cannot read a document");
                    return;
                }
            }
        }
    }
    Label(state, w);
}

void BM_CreateFederalBatch(benchmark::State& state) {
    const Workspace& w = TheWorkspace(state);
    const std::string table = w.Dir() + "/" + TABLE_BATCH;
    KRecordingReporter reporter;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(table);
        std::filesystem::remove_all(w.Dir() + "/batch");
        std::filesystem::create_directories(w.Dir() + "/batch");
        if (!CreateTable(*FindTableSchema(TABLE_BATCH), table)) {
            state.ResumeTiming();
            state.SkipWithError("batch.dbf cannot be made");
            return;
        }
        std::vector<tk::StringList> lists = w.Batches();
        NoBatchProgress progress;
        state.ResumeTiming();
        for (size_t b = 0; b < lists.size(); ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "batch/F%07zu.PRO", b + 1);
            if (!CreateBatchFile(FILE_FEDERAL_FIXED, name, lists[b], &progress)) {
                for (const KRecordingReporter::Entry& e : reporter.entries())
                    std::fprintf(stderr, "bench_batch: message %u\n", e.id);
                state.SkipWithError("a batch was not built");
                return;
            }
        }
    }
    Label(state, w);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each workspace's three benchmarks side by side.
    const std::vector<std::vector<int64_t>> args = {
        {500, 0}, {5000, 0}, {50000, 0}, {5000, 1}, {5000, 2}};
    for (const auto& a : args) {
        for (auto* b :
             {benchmark::RegisterBenchmark("BM_ReadFilesWhole", BM_ReadFilesWhole),
              benchmark::RegisterBenchmark("BM_ReadForms6And3", BM_ReadForms6And3),
              benchmark::RegisterBenchmark("BM_CreateFederalBatch", BM_CreateFederalBatch)}) {
            b->Args(a)->ArgNames({"documents", "size"})->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    return 0;
}
