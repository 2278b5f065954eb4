// Implode and explode of our codec and of the oracle (Debian's libstorm) on the same inputs in
// the same run, with each of the three dictionaries (1024, 2048, 4096 bytes):
//   - synthetic parts: text (binary and ASCII mode), structured binary records, incompressible
//     bytes and zeros, each at 1 KB, 16 KB and 256 KB (what the program compresses: single
//     files of a few kilobytes) and at 2 to 8 MiB;
//   - real files of this machine: manual pages (uncompressed with gzip), a tar of the system's
//     C headers, and programs of /usr/bin, about 1 MiB each (a part whose files are missing is
//     left out).
// Each codec keeps its work memory from call to call, as the program does. Each benchmark
// reports throughput over the uncompressed size and the compressed size; a summary of the
// ratios ours/oracle follows the table, one line per part and dictionary, with the ratio of
// both codecs timed in turn in short rounds, which a busy machine disturbs less.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dcl_test_support.h"

using dcltest::Bytes;
using dcltest::Oracle;

namespace {

// Fixed-width little-endian records, as the program's tables and client files hold them.
Bytes Records(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(size + 64);
    uint32_t serial = 1000;
    while (out.size() < size) {
        const uint32_t amount = rng() % 500000;
        const uint16_t form = static_cast<uint16_t>(rng() % 40);
        const uint8_t fields[] = {static_cast<uint8_t>(serial),
                                  static_cast<uint8_t>(serial >> 8),
                                  static_cast<uint8_t>(serial >> 16),
                                  static_cast<uint8_t>(serial >> 24),
                                  static_cast<uint8_t>(amount),
                                  static_cast<uint8_t>(amount >> 8),
                                  static_cast<uint8_t>(amount >> 16),
                                  0,
                                  static_cast<uint8_t>(form),
                                  0,
                                  static_cast<uint8_t>(rng() % 3),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
        out.insert(out.end(), std::begin(fields), std::end(fields));
        for (int i = 0; i < 12; ++i)
            out.push_back(static_cast<uint8_t>('A' + rng() % 6));
        serial += 1 + rng() % 3;
    }
    out.resize(size);
    return out;
}

struct Part {
    std::string name;
    Bytes data;
    uint32_t mode;
};

// The bytes a command writes on its standard output, at most `limit` of them.
Bytes CommandOutput(const std::string& command, size_t limit) {
    Bytes out;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr)
        return out;
    uint8_t buffer[65536];
    size_t n;
    while (out.size() < limit && (n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    pclose(p);
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

constexpr size_t kRealSize = 1 << 20;
const size_t kSizes[] = {1 << 10, 16 << 10, 256 << 10};
const uint32_t kDictionaries[] = {1024, 2048, 4096};

const std::vector<Part>& Corpus() {
    static const std::vector<Part> parts = [] {
        const std::vector<Part> whole = {
            {"text", dcltest::Text(8 << 20, 1), dcl::kBinary},
            {"text_ascii", dcltest::Text(8 << 20, 1), dcl::kAscii},
            {"records", Records(4 << 20, 2), dcl::kBinary},
            {"random", dcltest::Random(2 << 20, 3), dcl::kBinary},
            {"zeros", dcltest::Repeat(2 << 20, 0), dcl::kBinary},
        };
        std::vector<Part> out;
        for (const size_t size : kSizes) {
            for (const Part& p : whole) {
                const std::string label = std::to_string(size >> 10) + "k";
                out.push_back(
                    {p.name + "_" + label, Bytes(p.data.begin(), p.data.begin() + size), p.mode});
            }
        }
        out.insert(out.end(), whole.begin(), whole.end());
        const Part real[] = {
            {"man", CommandOutput("gzip -dc /usr/share/man/man1/*.1.gz", kRealSize), dcl::kAscii},
            {"headers_tar", CommandOutput("tar -cf - -C /usr/include .", kRealSize), dcl::kBinary},
            {"binaries", CommandOutput("cat /usr/bin/bash /usr/bin/ls /usr/bin/tar", kRealSize),
             dcl::kBinary},
        };
        for (const Part& p : real) {
            if (p.data.size() == kRealSize)
                out.push_back(p);
            else
                std::fprintf(stderr, "bench_dcl: part %s left out\n", p.name.c_str());
        }
        return out;
    }();
    return parts;
}

// The name of a benchmark: operation, codec, part and dictionary.
std::string Name(const char* op, const char* codec, const Part& part, uint32_t dict) {
    return std::string(op) + "/" + codec + "/" + part.name + "/" + std::to_string(dict);
}

uint32_t Dict(const benchmark::State& state) {
    return static_cast<uint32_t>(state.range(0));
}

void ImplodeOurs(benchmark::State& state, const Part* part) {
    Bytes packed;
    for (auto _ : state) {
        int r = 0;
        packed = dcltest::Implode(part->data, part->mode, Dict(state), &r);
        if (r != dcl::kOk)
            state.SkipWithError("implode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part->data.size()));
    state.counters["packed"] = static_cast<double>(packed.size());
    state.counters["ratio"] = static_cast<double>(packed.size()) / part->data.size();
}

void ImplodeOracle(benchmark::State& state, const Part* part) {
    Bytes packed;
    for (auto _ : state) {
        unsigned r = 0;
        packed = Oracle::Get().Implode(part->data, part->mode, Dict(state), &r);
        if (r != 0)
            state.SkipWithError("oracle implode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part->data.size()));
    state.counters["packed"] = static_cast<double>(packed.size());
    state.counters["ratio"] = static_cast<double>(packed.size()) / part->data.size();
}

// Both explode the oracle's compressed form, so that they expand the same bytes.
void ExplodeOurs(benchmark::State& state, const Part* part) {
    unsigned r0 = 0;
    const Bytes packed = Oracle::Get().Implode(part->data, part->mode, Dict(state), &r0);
    for (auto _ : state) {
        int r = 0;
        const Bytes back = dcltest::Explode(packed, &r);
        if (r != dcl::kOk || back.size() != part->data.size())
            state.SkipWithError("explode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part->data.size()));
}

void ExplodeOracle(benchmark::State& state, const Part* part) {
    unsigned r0 = 0;
    const Bytes packed = Oracle::Get().Implode(part->data, part->mode, Dict(state), &r0);
    for (auto _ : state) {
        unsigned r = 0;
        const Bytes back = Oracle::Get().Explode(packed, &r);
        if (r != 0 || back.size() != part->data.size())
            state.SkipWithError("explode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part->data.size()));
}

// Both codecs in turn, in rounds of about 4 ms each way (one call at least): each round gives the
// ratio oracle time / our time. Under a varying load of the machine the ratios of rounds close
// in time vary much less than times taken seconds apart.
template <bool Explode>
void Paired(benchmark::State& state, const Part* part) {
    using Clock = std::chrono::steady_clock;
    unsigned r0 = 0;
    const Bytes packed =
        Explode ? Oracle::Get().Implode(part->data, part->mode, Dict(state), &r0) : Bytes();
    auto ours = [&] {
        int r = 0;
        if (Explode)
            benchmark::DoNotOptimize(dcltest::Explode(packed, &r));
        else
            benchmark::DoNotOptimize(dcltest::Implode(part->data, part->mode, Dict(state), &r));
        return r == dcl::kOk;
    };
    auto theirs = [&] {
        unsigned r = 0;
        if (Explode)
            benchmark::DoNotOptimize(Oracle::Get().Explode(packed, &r));
        else
            benchmark::DoNotOptimize(
                Oracle::Get().Implode(part->data, part->mode, Dict(state), &r));
        return r == 0;
    };
    // Calls per round from one timed call of ours.
    const Clock::time_point t = Clock::now();
    ours();
    const double once = std::chrono::duration<double>(Clock::now() - t).count();
    const int calls = std::max(1, static_cast<int>(0.004 / std::max(once, 1e-9)));
    std::vector<double> ratios;
    for (auto _ : state) {
        bool ok = true;
        const Clock::time_point t0 = Clock::now();
        for (int i = 0; i < calls; ++i)
            ok = ours() && ok;
        const Clock::time_point t1 = Clock::now();
        for (int i = 0; i < calls; ++i)
            ok = theirs() && ok;
        const Clock::time_point t2 = Clock::now();
        if (!ok)
            state.SkipWithError("a codec failed");
        ratios.push_back(std::chrono::duration<double>(t2 - t1).count() /
                         std::chrono::duration<double>(t1 - t0).count());
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["speed"] = ratios[ratios.size() / 2];
    state.counters["q1"] = ratios[ratios.size() / 4];
    state.counters["q3"] = ratios[ratios.size() * 3 / 4];
}

// Prints the usual table, then one line per operation and part with ours/oracle ratios.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Figure& f = figures_[run.run_name.function_name];
            auto speed = run.counters.find("speed");
            if (speed != run.counters.end()) {
                f.paired = {speed->second.value, run.counters.at("q1").value,
                            run.counters.at("q3").value};
                continue;
            }
            f.times.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
            auto packed = run.counters.find("packed");
            if (packed != run.counters.end())
                f.packed = packed->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %-16s %5s %10s %10s %7s %6s %6s %7s %13s %11s %11s %7s\n", "op", "part",
                    "dict", "ours MB/s", "oracle MB/s", "speed", "ours±", "orac±", "paired",
                    "(q1-q3)", "ours bytes", "oracle bytes", "size");
        const char* ops[] = {"Implode", "Explode"};
        for (int op = 0; op < 2; ++op) {
            for (const Part& part : Corpus()) {
                const double mb = static_cast<double>(part.data.size()) / 1e6;
                for (const uint32_t dict : kDictionaries) {
                    Figure& ours = figures_[Name(ops[op], "ours", part, dict)];
                    Figure& theirs = figures_[Name(ops[op], "oracle", part, dict)];
                    if (ours.times.empty() || theirs.times.empty())
                        continue;
                    const double mine = ours.Median(), other = theirs.Median();
                    std::printf("%-8s %-16s %5u %10.1f %10.1f %6.2fx %5.1f%% %5.1f%%", ops[op],
                                part.name.c_str(), dict, mb / mine, mb / other, other / mine,
                                ours.Spread(), theirs.Spread());
                    const Paired& p = figures_[Name(ops[op], "paired", part, dict)].paired;
                    if (p.speed > 0)
                        std::printf(" %6.2fx (%.2f-%.2f)", p.speed, p.q1, p.q3);
                    else
                        std::printf(" %7s %13s", "-", "");
                    if (op == 0) {
                        std::printf(" %11.0f %11.0f %7.4f", ours.packed, theirs.packed,
                                    ours.packed / theirs.packed);
                    }
                    std::printf("\n");
                }
            }
        }
        std::printf(
            "(medians of the repetitions; speed: oracle time / our time, above 1 means ours is "
            "faster; ±: spread of the times, (max - min) / median; paired: median of the speeds of "
            "rounds of both codecs in turn, with its quartiles; size: our bytes / oracle bytes)\n");
    }

private:
    struct Paired {
        double speed = 0, q1 = 0, q3 = 0;
    };
    struct Figure {
        std::vector<double> times;  // seconds per iteration, one per repetition
        double packed = 0;
        Paired paired;

        double Median() {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        }
        double Spread() { return 100.0 * (times.back() - times.front()) / Median(); }
    };
    std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!Oracle::Get().Available()) {
        std::fprintf(stderr, "bench_dcl: %s\n", Oracle::Get().Error().c_str());
        return 1;
    }
    for (const Part& part : Corpus()) {
        for (const uint32_t dict : kDictionaries) {
            const struct {
                const char* op;
                const char* codec;
                void (*fn)(benchmark::State&, const Part*);
            } runs[] = {{"Implode", "ours", ImplodeOurs},
                        {"Implode", "oracle", ImplodeOracle},
                        {"Explode", "ours", ExplodeOurs},
                        {"Explode", "oracle", ExplodeOracle}};
            for (const auto& r : runs) {
                benchmark::RegisterBenchmark(Name(r.op, r.codec, part, dict).c_str(), r.fn, &part)
                    ->Arg(dict)
                    ->MinTime(0.1)
                    ->Unit(benchmark::kMicrosecond);
            }
            // Rounds of the paired figure: fewer for the inputs of several megabytes.
            const int rounds = part.data.size() > kRealSize ? 5 : 21;
            const struct {
                const char* op;
                void (*fn)(benchmark::State&, const Part*);
            } paired[] = {{"Implode", Paired<false>}, {"Explode", Paired<true>}};
            for (const auto& r : paired) {
                benchmark::RegisterBenchmark(Name(r.op, "paired", part, dict).c_str(), r.fn, &part)
                    ->Arg(dict)
                    ->Iterations(rounds)
                    ->Repetitions(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
