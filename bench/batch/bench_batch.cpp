// File > Create Batch > Federal over 5,000 client documents (the work after the picker: the
// batch file, the batch.dbf rows, the documents' status bytes and the counter), beside the
// time to read the same files whole and to read their forms 6 and 3 in the same run. Items
// per second are documents per second.
//
// The documents are those of the golden Federal batch's first return (three slips, two of
// them filed in one document of three), each with its own sequence number, written by the
// fixture writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "efile/batches/batchcmd.h"
#include "efile/batches/batchprogress.h"
#include "efile/core/filekind.h"
#include "efile/tables/tables.h"
#include "kernel/kform.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "main/docforms.h"
#include "platform/toolkit/strlist.h"
#include "tools/fixtures/docfile.h"

namespace {

constexpr int kDocuments = 5000;

class Workspace {
public:
    Workspace() {
        SetKernelProgram(KProgram::Sendora);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-batch-XXXXXX").string();
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
        std::filesystem::create_directories(dir_ + "/clients");
        std::filesystem::create_directories(dir_ + "/batch");
        std::filesystem::current_path(dir_);
        std::ofstream(dir_ + "/efile.ini", std::ios::binary)
            << "[Path]\r\nBatch=batch\r\n[EFile]\r\nFederal_Dest=11\r\nTransmission_Type=133\r\n";
        std::filesystem::copy_file(std::string(TAX_BINARY_DIR) + "/resources/efile.rse",
                                   dir_ + "/efile.rse");
        SetResourceFiles(dir_ + "/", {"efile.rse"}, "efile.ini");

        std::ifstream in(std::string(TAX_SOURCE_DIR) +
                         "/tests/efile/batches/data/batch_return1.txt");
        std::stringstream text;
        text << in.rdbuf();
        const std::string description = text.str();
        for (int i = 0; i < kDocuments; ++i) {
            std::string own = description;
            char id[16];
            std::snprintf(id, sizeof id, "T1234%08d", i + 1);
            for (size_t at = own.find("T123400000001"); at != std::string::npos;
                 at = own.find("T123400000001", at + 13))
                own.replace(at, 13, id);
            // The trailer counts records in 4 digits: the filed slips of one return in three
            // keep the batch's 5,000 records 02 and their 03s below 10,000.
            if (i % 3 != 0)
                for (size_t at = own.find("1 S \"03\""); at != std::string::npos;
                     at = own.find("1 S \"03\"", at))
                    own.replace(at, 8, "1 S \"05\"");
            char name[32];
            std::snprintf(name, sizeof name, "/clients/c%05d.95", i);
            std::string err;
            if (!fixtures::WriteDocFromDescription(own, dir_ + name, &err)) {
                std::fprintf(stderr, "bench_batch: %s\n", err.c_str());
                std::exit(1);
            }
            list_.Add(dir_ + name);
        }
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(dir_, ec);
    }

    const tk::StringList& List() const { return list_; }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
    tk::StringList list_;
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

void BM_ReadFilesWhole(benchmark::State& state) {
    const Workspace& w = TheWorkspace();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        size_t total = 0;
        for (const tk::StringListEntry& e : w.List()) {
            FILE* f = std::fopen(e.text.c_str(), "rb");
            if (f == nullptr) {
                state.SkipWithError("cannot open a document");
                return;
            }
            size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
                total += n;
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_ReadFilesWhole)->Unit(benchmark::kMillisecond);

void BM_ReadForms6And3(benchmark::State& state) {
    const Workspace& w = TheWorkspace();
    for (auto _ : state) {
        for (const tk::StringListEntry& e : w.List()) {
            KReadForms forms;
            if (!ReadDocumentForms(e.text.c_str(), {6, 3}, forms)) {
                state.SkipWithError("cannot read a document");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_ReadForms6And3)->Unit(benchmark::kMillisecond);

void BM_CreateFederalBatch(benchmark::State& state) {
    const Workspace& w = TheWorkspace();
    const std::string table = w.Dir() + "/" + TABLE_BATCH;
    KRecordingReporter reporter;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(table);
        std::filesystem::remove(w.Dir() + "/batch/F0000001.PRO");
        CreateTable(*FindTableSchema(TABLE_BATCH), table);
        tk::StringList list = w.List();
        NoBatchProgress progress;
        state.ResumeTiming();
        if (!CreateBatchFile(FILE_FEDERAL_FIXED, "batch/F0000001.PRO", list, &progress)) {
            for (const KRecordingReporter::Entry& e : reporter.entries())
                std::fprintf(stderr, "bench_batch: message %u\n", e.id);
            state.SkipWithError("the batch was not built");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_CreateFederalBatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
