// Receive's processing of N answer files (100, 1,000, 10,000) to N booked transmissions, beside
// the time to read the same files whole, in the same run. Items per second are files per
// second (of real time: the synced writes wait for the disk), so the time per file can be
// compared from one count to the next.
//
// The tables hold N earlier transmissions of two returns each, as Transmit books them: batch,
// transmit, tisa, tgs and tst rows (transmission i is interchange i and group i). The answers
// cycle through the kinds an office receives most: an acknowledgment (.ACK) of a Federal fixed
// batch, a 997 of a Federal X12 batch, a transmission status report (.TSR) of a fixed batch, and
// a 151 of an X12 batch (which marks both client documents accepted, writes a 997 answer and its
// batch.dbf row and advances Batch_Number). Every file is stored in the Received folder with
// its received.dbf row, as in an office; each run starts again from the same tables, folders
// and efile.ini. Any message fails the benchmark.
//
// The workspace is in the system's temporary folder, or in $BENCH_RECEIVE_DIR (a folder on
// another file system, such as a RAM disk where a synced write costs nothing).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/readwhole.h"
#include "efile/received/process.h"
#include "efile/received/receivedpath.h"
#include "efile/tables/tables.h"
#include "kernel/kclock.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "tools/fixtures/docfile.h"
#include "tools/netpeer/core/interchange151.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReturns = 2;

std::string Digits(uint32_t value, size_t width) {
    std::string d = std::to_string(value);
    return d.size() < width ? std::string(width - d.size(), '0') + d : d;
}

// A fixed record of `length` bytes counting its four digits, '0' where nothing is placed.
std::string Record(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string r(length, '0');
    r.replace(0, 4, Digits(static_cast<uint32_t>(length), 4));
    for (const auto& [offset, text] : at)
        r.replace(offset, text.size(), text);
    return r + "\r\n";
}

std::string Ack(uint32_t group) {
    std::string out = Record(137, {{4, "01"}, {28, Digits(group, 10)}, {67, "0002"}, {71, "0000"}});
    for (uint32_t nost = 1; nost <= kReturns; ++nost)
        out += Record(88, {{4, "05"}, {6, "12345"}, {11, Digits(nost, 8)}});
    return out + Record(18, {{4, "99"}});
}

std::string Tsr(uint32_t group) {
    std::string r(68, ' ');
    r.replace(0, 5, "01TSR");
    r.replace(22, 10, Digits(group, 10));
    r.replace(62, 6, "000000");
    return r + "\r\n";
}

std::string Answer997(uint32_t group, uint32_t control) {
    const std::string isa = Digits(control, 9);
    std::string sets;
    for (uint32_t nost = 1; nost <= kReturns; ++nost)
        sets += "AK2*813*" + Digits(nost, 4) + "\rAK5*A\r";
    return "ISA*00*          *00*          *ZZ*REVCAN         *ZZ*TRANSMITTER    *030305*1407*U*"
           "00300*" +
           isa + "*0*T*:\rGS*FA*REVCAN*TRANSMITTER*030305*1407*" + std::to_string(control) +
           "*X*003041\rST*997*0001\rAK1*TF*" + std::to_string(group) + "\r" + sets + "AK9*A*" +
           std::to_string(kReturns) + "*" + std::to_string(kReturns) + "*" +
           std::to_string(kReturns) + "\rSE*" + std::to_string(4 + 2 * kReturns) + "*0001\rGE*1*" +
           std::to_string(control) + "\rIEA*1*" + isa + "\r";
}

std::string Answer151(uint32_t group, uint32_t control) {
    netpeer::Group151 g;
    g.control = control;
    g.ackGroup = group;
    g.ackInterchange = group;
    for (uint32_t nost = 1; nost <= kReturns; ++nost)
        g.sets.push_back({nost, nost, true});
    netpeer::Interchange151 i;
    i.control = control;
    i.groups.push_back(g);
    netpeer::File151 file;
    file.interchanges.push_back(i);
    std::string out, error;
    if (!netpeer::Make151(file, out, error)) {
        std::fprintf(stderr, "bench_receive: %s\n", error.c_str());
        std::exit(1);
    }
    return out;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "bench_receive: %s\n", what.c_str());
    std::exit(1);
}

// Appends one row of texts and numbers.
void AddRow(DbfTable& t, std::initializer_list<std::pair<const char*, std::string>> texts,
            std::initializer_list<std::pair<const char*, int32_t>> numbers) {
    bool ok = t.AppendBlank();
    for (const auto& [field, text] : texts)
        ok = ok && t.PutString(field, text);
    for (const auto& [field, value] : numbers)
        ok = ok && t.PutLong(field, value);
    if (!ok)
        Fail(std::string("cannot append to ") + t.GetName());
}

const char kEfileIni[] =
    "[Path]\r\nBatch=batch\\\r\nReceived=received\\\r\n[EFile]\r\nReception_Number=0x00000001\r\n"
    "Batch_Number=0x00000001\r\nTransmission_Type=133\r\n";

class Workspace {
public:
    explicit Workspace(int files) : files_(files) {
        SetKernelProgram(KProgram::Sendora);
        const char* base = std::getenv("BENCH_RECEIVE_DIR");
        std::string pattern =
            (base && *base ? fs::path(base) : fs::temp_directory_path()) / "bench-receive-XXXXXX";
        dir_ = mkdtemp(pattern.data()) ? pattern : "";
        if (dir_.empty())
            Fail("cannot make the workspace");
        for (const char* d : {"work", "pristine/tables", "pristine/download", "clients"})
            fs::create_directories(dir_ + "/" + d);
        fs::current_path(dir_ + "/pristine/tables");
        for (const TableSchema& s : BookTables()) {
            if (!CreateTable(s, s.name))
                Fail(std::string("cannot create ") + s.name);
        }
        Book();
        WriteAnswers();
    }
    ~Workspace() {
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(dir_, ec);
    }

    // The working folder as before any processing: the booked tables, efile.ini, the answers
    // in the download folder and FILERECV.INI listing them, empty Batch and Received folders.
    void Reset() const {
        const std::string work = dir_ + "/work";
        fs::current_path(dir_);
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy(dir_ + "/pristine/tables", work);
        fs::copy(dir_ + "/pristine/download", work + "/download");
        fs::create_directories(work + "/batch");
        fs::create_directories(work + "/received");
        std::ofstream(work + "/efile.ini", std::ios::binary) << kEfileIni;
        std::string list = "[FileReceived]\r\n";
        for (int i = 0; i < files_; ++i)
            list += std::to_string(i + 1) + "=" + work + "/download/" + names_[i] + "\r\n";
        std::ofstream(work + "/FILERECV.INI", std::ios::binary) << list;
        fs::current_path(work);
        SetDownloadDirectory(work + "/download");
    }
    const std::string& Dir() const { return dir_; }
    const std::vector<std::string>& Names() const { return names_; }
    int Files() const { return files_; }

private:
    static const char* BatchName(int i, char* out) {
        std::snprintf(out, 16, "F%07d.%s", i, (i % 2) ? "EDI" : "PRO");
        return out;
    }

    void Book() {
        DbfTable batch, transmit, tisa, tgs, tst;
        if (!batch.Open(TABLE_BATCH) || !transmit.Open(TABLE_TRANSMIT) || !tisa.Open(TABLE_TISA) ||
            !tgs.Open(TABLE_TGS) || !tst.Open(TABLE_TST))
            Fail("cannot open the tables");
        const std::string clients = dir_ + "/clients/";
        for (int i = 1; i <= files_; ++i) {
            char name[16];
            BatchName(i, name);
            for (int nost = 1; nost <= kReturns; ++nost) {
                const std::string doc =
                    "d" + std::to_string(i) + "_" + std::to_string(nost) + ".95";
                AddRow(batch, {{FIELD_BATCH_NAME, name}, {FIELD_NAME, doc}, {FIELD_PATH, clients}},
                       {{FIELD_NOGS, i}, {FIELD_NOGSL, 0}, {FIELD_NOST, nost}, {FIELD_TIME, 1}});
                AddRow(tst, {}, {{FIELD_NOGS, i}, {FIELD_NOST, nost}});
                if (i % 4 == 3) {
                    std::string err;
                    if (!fixtures::WriteDocFromDescription(
                            "name \"DOE\"\nstatus 0 3 3 0\nform towsnd\n  copy 1\n    0 S \"X\"\n",
                            clients + doc, &err))
                        Fail(err);
                }
            }
            AddRow(transmit, {{FIELD_BATCH_NAME, name}},
                   {{FIELD_NOTRANSMIT, i}, {FIELD_STATUS, 0}, {FIELD_TIME, 1}});
            AddRow(tisa, {}, {{FIELD_NOTRANSMIT, i}, {FIELD_NOISA, i}});
            AddRow(tgs, {}, {{FIELD_NOISA, i}, {FIELD_NOGS, i}, {FIELD_GSSENT, 1}});
        }
        if (!batch.Close() || !transmit.Close() || !tisa.Close() || !tgs.Close() || !tst.Close())
            Fail("cannot close the tables");
    }

    void WriteAnswers() {
        for (int i = 1; i <= files_; ++i) {
            const uint32_t group = static_cast<uint32_t>(i);
            const uint32_t control = 500000 + group;
            std::string name, bytes;
            switch (i % 4) {
                case 0:
                    name = "a" + std::to_string(i) + ".ack", bytes = Ack(group);
                    break;
                case 1:
                    name = "a" + std::to_string(i) + ".997", bytes = Answer997(group, control);
                    break;
                case 2:
                    name = "a" + std::to_string(i) + ".tsr", bytes = Tsr(group);
                    break;
                default:
                    name = "a" + std::to_string(i) + ".151", bytes = Answer151(group, control);
                    break;
            }
            std::ofstream(dir_ + "/pristine/download/" + name, std::ios::binary) << bytes;
            names_.push_back(name);
        }
    }

    std::string dir_;
    int files_;
    std::vector<std::string> names_;
};

const Workspace& TheWorkspace(const benchmark::State& state) {
    static std::map<int64_t, std::unique_ptr<Workspace>> made;
    auto& w = made[state.range(0)];
    if (!w)
        w = std::make_unique<Workspace>(static_cast<int>(state.range(0)));
    return *w;
}

void BM_ReadAnswersWhole(benchmark::State& state) {
    const Workspace& w = TheWorkspace(state);
    w.Reset();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& name : w.Names()) {
            const long n = ReadFileWhole(("download/" + name).c_str(), buffer);
            if (n < 0) {
                state.SkipWithError("cannot open an answer");
                return;
            }
            total += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * w.Files());
}

void BM_ProcessReceivedFiles(benchmark::State& state) {
    const Workspace& w = TheWorkspace(state);
    const KClockTime clock{2003, 3, 5, 14 * 3600 + 7 * 60 + 9};
    KSetClock(&clock);
    KRecordingReporter reporter;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        reporter.Clear();
        state.ResumeTiming();
        ProcessReceivedFiles();
        state.PauseTiming();
        if (!reporter.entries().empty()) {
            std::fprintf(stderr, "bench_receive: message %u\n", reporter.entries()[0].id);
            state.SkipWithError("a file was not processed");
            break;
        }
        if (!fs::is_empty("download")) {
            state.SkipWithError("a file was left in the download folder");
            break;
        }
        state.ResumeTiming();
    }
    KSetClock(nullptr);
    ResetDownloadDirectory();
    state.SetItemsProcessed(state.iterations() * w.Files());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const int64_t n : {100, 1000, 10000}) {
        for (auto* b :
             {benchmark::RegisterBenchmark("BM_ReadAnswersWhole", BM_ReadAnswersWhole),
              benchmark::RegisterBenchmark("BM_ProcessReceivedFiles", BM_ProcessReceivedFiles)}) {
            b->Arg(n)->ArgName("files")->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::current_path("/", ec);
    return 0;
}
