// Loading N of last year's client files, each through its own ClientFile that opens the
// libraries and loads the file (as the roll-forward driver does for every listed file), beside
// the time to read the same files whole, in the same run. Items per second are files per
// second.
//
// The files are written by oldclient from four descriptions (a few cells; cells and three forms;
// the same imploded; with Quebec cells) and copied under N names, a quarter of each. They are
// made once per count and kept until the end.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/readwhole.h"
#include "engine/clientfile.h"
#include "engine/enginestate.h"
#include "engine/tempname.h"

namespace {

namespace fs = std::filesystem;

const char* const kDescriptions[] = {
    "first \"SMITH\"\ncell 500 \"JOHN\"\ncell 1131 12000\ncell 1333 -5.50\n",
    "first \"ROY\"\ncell 500 \"ANNE\"\ncell 1131 9000\ncell 1333 120.00\ncell 503 4\n"
    "form TOADBL 1 \"X\"\nform TOADBL 2 3.50\nform WBCT 4 77\nform WCRA 3 12.25\n",
    "body imploded\nfirst \"ROY\"\ncell 500 \"ANNE\"\ncell 1131 9000\ncell 1333 120.00\n"
    "form TOADBL 1 \"X\"\nform TOADBL 2 3.50\nform WBCT 4 77\nform WCRA 3 12.25\n",
    "quebec yes\nfirst \"TREMBLAY\"\ncell 500 \"LUC\"\ncell 1131 300\ncell 1333 55.10\n",
};

struct Workspace {
    std::string dir;
    std::vector<std::string> files;
};

// The workspaces by count, removed at exit.
struct Workspaces {
    std::map<int, Workspace> byCount;
    ~Workspaces() {
        for (const auto& [count, w] : byCount)
            fs::remove_all(w.dir);
    }
};

Workspace* MakeWorkspace(int count) {
    static Workspaces made;
    if (auto it = made.byCount.find(count); it != made.byCount.end())
        return &it->second;
    char pattern[] = "/tmp/benchclientXXXXXX";
    if (!mkdtemp(pattern))
        return nullptr;
    Workspace& w = made.byCount[count];
    w.dir = pattern;
    std::vector<std::string> kinds;
    for (size_t k = 0; k < std::size(kDescriptions); ++k) {
        const std::string text = w.dir + "/d" + std::to_string(k) + ".txt";
        const std::string file = w.dir + "/kind" + std::to_string(k);
        std::ofstream(text) << kDescriptions[k];
        const std::string command = std::string(TAX_OLDCLIENT) + " --library " + TAX_MODEL_DIR +
                                    "/QB1D.RES -o " + file + " " + text;
        if (std::system(command.c_str()) != 0) {
            w.files.clear();
            return nullptr;
        }
        kinds.push_back(file);
    }
    fs::create_directory(w.dir + "/clients");
    fs::create_directory(w.dir + "/temp");
    for (int i = 0; i < count; ++i) {
        const std::string file = w.dir + "/clients/C" + std::to_string(i) + ".94";
        fs::copy_file(kinds[static_cast<size_t>(i) % kinds.size()], file);
        w.files.push_back(file);
    }
    return &w;
}

void BM_LoadClientFiles(benchmark::State& state) {
    Workspace* w = MakeWorkspace(static_cast<int>(state.range(0)));
    if (!w) {
        state.SkipWithError("the files could not be made");
        return;
    }
    engine::ResetEngineState();
    engine::SetTempNameDirectory((w->dir + "/temp").c_str());
    int loaded = 0;
    for (auto _ : state) {
        for (const std::string& file : w->files) {
            engine::ClientFile client;
            if (client.OpenLibraries(TAX_MODEL_DIR) == 1)
                loaded += client.Load(file.c_str());
        }
    }
    if (loaded != static_cast<int>(state.iterations() * w->files.size()))
        state.SkipWithError("a file was not loaded");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w->files.size()));
}

void BM_ReadClientFiles(benchmark::State& state) {
    Workspace* w = MakeWorkspace(static_cast<int>(state.range(0)));
    if (!w) {
        state.SkipWithError("the files could not be made");
        return;
    }
    std::vector<char> buffer(64 * 1024);
    long total = 0;
    for (auto _ : state) {
        for (const std::string& file : w->files)
            total += ReadFileWhole(file.c_str(), buffer);
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w->files.size()));
}

BENCHMARK(BM_LoadClientFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadClientFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
