// tessaro's run over N of last year's client files, in process in a working folder laid out as
// the sample's (its INI files, code tables, the model's libraries, frms.db), every new document
// written and replaced on each repetition; beside it, copying the same files into a folder, in
// the same run. Items per second are files per second. The tessaro run also reports the seconds
// per file spent opening the libraries, loading the old files, rolling them (the steps and the
// finished header) and saving the new documents.
//
// The files are written by oldclient from four descriptions (a few cells; cells and forms; the
// same imploded; with Quebec cells) and copied under N names, a quarter of each; in the second
// variant a third of the files are instead one with slips of every kind and the rental
// statements' staged cells and forms; in the third (the full mix) a fifth are one with income
// statements, their classes, assets and pools and a rental copy, a tenth imploded, a fifth with
// slips and staged forms, the rest the plain ones. They are made once per count and variant and
// removed at exit.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kernel/kprofile.h"
#include "rollforward/rolldriver.h"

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

// Slips of every kind (two of the summary's), the fixed cells the rental statements stage and
// cells of their old forms.
const char* const kSlipsAndStaging =
    "first \"LEBLANC\"\ncell 500 \"MARC\"\ncell 1131 7000\ncell 1333 10.00\n"
    "record tslips issuer \"BANK A\" type \"TORTSF\" que_15 12.00 que_16 3.00\n"
    "record tslips issuer \"BANK B\" type \"TORTSB\"\n"
    "record tslips issuer \"BANK C\" type \"TORTSC\"\n"
    "record tslips issuer \"FUND D\" type \"TORTSD\"\n"
    "record tslips issuer \"FUND E\" type \"TORTSE\"\n"
    "record tslips issuer \"TRUST G\" type \"TORTSG\" percent_1 50.00 yes_no_1 1\n"
    "record tslips issuer \"TRUST H\" type \"TORTSH\"\n"
    "record tslips issuer \"TRUST I\" type \"TORTSI\"\n"
    "record tslips issuer \"PLAN N\" type \"TORTSN\" str_1 \"0003MONTHLY\" date 728779\n"
    "record tslips issuer \"RRSP R\" type \"TORRRS\"\n"
    "record tslips issuer \"RES E\" type \"TORRES\"\n"
    "record tslips issuer \"FILM L\" type \"TORFLM\" fed_9 100.00 que_9 90.00\n"
    "record tslips issuer \"EMPLOYER 1\" type \"TORTHE\" fed_9 30000 fed_10 900 fed_15 1\n"
    "record tslips issuer \"EMPLOYER 2\" type \"TORTHE\" fed_9 12000 fed_10 400 fed_15 0\n"
    "record tslips issuer \"PENSION C\" type \"TORTHC\" fed_9 8000 fed_10 800\n"
    "record tslips issuer \"PENSION D\" type \"TORTHD\" fed_9 2000 fed_10 200 fed_11 20 "
    "que_1 50\n"
    "cell 7247 1200.00\ncell 7252 350.00\ncell 7283 75.00\ncell 7322 18000.00\n"
    "cell 7327 2400.00\ncell 7338 600.00\ncell 4248 1500\ncell 4580 250\n"
    "form TOAREV 292 10.00\nform TOAREV 330 20.00\nform TOAREF 285 30.00\n"
    "form TOAREF 348 4\nform TOAREF 349 5\nform TOAREF 481 40.00\n";

// Income statements of two families with their schedule, classes of three kinds, their assets
// and pool, and a numbered rental copy.
const char* const kStatementsAndTables =
    "first \"BOUCHER\"\ncell 500 \"PAUL\"\ncell 1131 9200\ncell 1333 29.00\n"
    "form TOABUA 2 \"PAUL BOUCHER\"\nform TOABUA 6 \"Cabinet making\"\nform TOABUA 8 9100\n"
    "form TOABUA 171 42000.00\nform TOABUA 173 1500.00\nform TOAFRA 4 \"PAUL BOUCHER\"\n"
    "form TOAFRA 3 9050\nform TOANSA 1 \"PAUL\"\nform TOANSA 5 \"J8P3K2\"\n"
    "form TOASRA 4 \"12 Erables\"\nform TOASRA 76 50.00\nform TOASRA 171 8400.00\n"
    "record cca pool \"TORCBA\" class \"10.1\" descrip \"Car\" ucc_beg 21000.00 amt_3 6300.00\n"
    "record cca pool \"TORCBA\" class \"8\" descrip \"Tools\" ucc_beg 5400.00\n"
    "record cca pool \"TORCBA\" class \"13\" lease_int \"SHOP\" descrip \"Shop\" amt_2 8000.00\n"
    "record cca pool \"TORCAA\" class \"8\" descrip \"Rental tools\" ucc_beg 900.00\n"
    "record cca pool \"TORCBA\" class \"8\" continuity \"X\" additions 1200.00\n"
    "record asset pool \"TORCBA\" class \"8\" descrip \"Table saw\" cost 1200.00\n"
    "record asset pool \"TORCBA\" class \"13\" lease_int \"SHOP\" descrip \"Counters\"\n";

struct Workspace {
    std::string dir;
    std::vector<std::string> files;
};

struct Workspaces {
    std::map<std::pair<int, int>, Workspace> byCount;
    ~Workspaces() {
        for (const auto& [count, w] : byCount)
            fs::remove_all(w.dir);
    }
};

Workspace* MakeWorkspace(int count, int variant) {
    static Workspaces made;
    if (auto it = made.byCount.find({count, variant}); it != made.byCount.end())
        return &it->second;
    char pattern[] = "/tmp/benchtessaroXXXXXX";
    if (!mkdtemp(pattern))
        return nullptr;
    Workspace& w = made.byCount[{count, variant}];
    w.dir = pattern;
    for (const auto& entry : fs::directory_iterator(TAX_MODEL_DIR))
        if (entry.path().extension() == ".RES")
            fs::copy_file(entry.path(), w.dir + "/" + entry.path().filename().string());
    fs::copy_file(TAX_FRMS_DB, w.dir + "/frms.db");
    fs::copy_file(TAX_RESOURCE_DIR "/TESSARO.RES", w.dir + "/TESSARO.RES");
    fs::copy_file(TAX_SOURCE_DIR "/samples/tessaro/Q7K_SYS.ini", w.dir + "/Q7K_SYS.ini");
    std::vector<std::string> kinds;
    const size_t slips = std::size(kDescriptions), statements = slips + 1;
    for (size_t k = 0; k <= statements; ++k) {
        const std::string text = w.dir + "/d" + std::to_string(k) + ".txt";
        const std::string file = w.dir + "/kind" + std::to_string(k);
        std::ofstream(text) << (k < slips    ? kDescriptions[k]
                                : k == slips ? kSlipsAndStaging
                                             : kStatementsAndTables);
        const std::string command = std::string(TAX_OLDCLIENT) + " --library " + TAX_MODEL_DIR +
                                    "/QB1D.RES -o " + file + " " + text;
        if (std::system(command.c_str()) != 0) {
            w.files.clear();
            return nullptr;
        }
        kinds.push_back(file);
    }
    for (const char* folder : {"/OLD", "/NEW", "/COPY"})
        fs::create_directory(w.dir + folder);
    std::ofstream list(w.dir + "/tessaro.lst");
    for (int i = 0; i < count; ++i) {
        const std::string name = "C" + std::to_string(i) + ".94";
        size_t kind = variant == 1 && i % 3 == 0 ? slips : static_cast<size_t>(i) % slips;
        if (variant == 2) {
            // Of ten: two with statements and tables, one imploded, two with slips, five plain.
            constexpr size_t kMix[10] = {5, 5, 2, 4, 4, 0, 1, 3, 0, 1};
            kind = kMix[i % 10];
        }
        fs::copy_file(kinds[kind], w.dir + "/OLD/" + name);
        w.files.push_back(w.dir + "/OLD/" + name);
        list << "OLD\\" << name << "\r\n";
    }
    return &w;
}

void BM_Tessaro(benchmark::State& state) {
    Workspace* w =
        MakeWorkspace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!w) {
        state.SkipWithError("the files could not be made");
        return;
    }
    SetKernelProgram(KProgram::Tessaro);
    const fs::path saved = fs::current_path();
    fs::current_path(w->dir);
    const char* const argv[] = {"tessaro", "-dNEW", "-o1", "-b0", "-x0", "-ltessaro.lst", "-q"};
    RollPhaseTimes times;
    int status = 0;
    for (auto _ : state)
        status |= RunTessaro(7, argv, &times);
    fs::current_path(saved);
    const size_t made = static_cast<size_t>(
        std::distance(fs::directory_iterator(w->dir + "/NEW"), fs::directory_iterator()));
    if (status != 0 || made != w->files.size())
        state.SkipWithError("a file was not rolled");
    const double files = static_cast<double>(state.iterations() * w->files.size());
    state.counters["libraries_s_per_file"] = times.libraries / files;
    state.counters["load_s_per_file"] = times.load / files;
    state.counters["document_s_per_file"] = times.document / files;
    state.counters["roll_s_per_file"] = times.roll / files;
    state.counters["save_s_per_file"] = times.save / files;
    state.counters["cleanup_s_per_file"] = times.cleanup / files;
    state.SetItemsProcessed(static_cast<int64_t>(files));
}

void BM_CopyFiles(benchmark::State& state) {
    Workspace* w =
        MakeWorkspace(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!w) {
        state.SkipWithError("the files could not be made");
        return;
    }
    for (auto _ : state)
        for (const std::string& file : w->files)
            fs::copy_file(file, w->dir + "/COPY/" + fs::path(file).filename().string(),
                          fs::copy_options::overwrite_existing);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * w->files.size()));
}

// The second argument 1: a third of the files with slips and staged forms; 2: the full mix.
BENCHMARK(BM_Tessaro)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CopyFiles)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
