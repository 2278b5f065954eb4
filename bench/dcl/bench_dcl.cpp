// Implode and explode of our codec and of the oracle (Debian's libstorm) on the same corpus in
// the same run: text, structured binary records, incompressible bytes and zeros, 16 MiB in
// all, binary mode with the 4096-byte dictionary as the program uses it (and ASCII mode on the
// text). Each benchmark reports throughput over the uncompressed size and the compressed size;
// a summary of the ratios ours/oracle follows the table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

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

const std::vector<Part>& Corpus() {
    static const std::vector<Part> parts = {
        {"text", dcltest::Text(8 << 20, 1), dcl::kBinary},
        {"text_ascii", dcltest::Text(8 << 20, 1), dcl::kAscii},
        {"records", Records(4 << 20, 2), dcl::kBinary},
        {"random", dcltest::Random(2 << 20, 3), dcl::kBinary},
        {"zeros", dcltest::Repeat(2 << 20, 0), dcl::kBinary},
    };
    return parts;
}

constexpr uint32_t kDict = 4096;

void ImplodeOurs(benchmark::State& state, const Part* part) {
    Bytes packed;
    for (auto _ : state) {
        int r = 0;
        packed = dcltest::Implode(part->data, part->mode, kDict, &r);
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
        packed = Oracle::Get().Implode(part->data, part->mode, kDict, &r);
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
    const Bytes packed = Oracle::Get().Implode(part->data, part->mode, kDict, &r0);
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
    const Bytes packed = Oracle::Get().Implode(part->data, part->mode, kDict, &r0);
    for (auto _ : state) {
        unsigned r = 0;
        const Bytes back = Oracle::Get().Explode(packed, &r);
        if (r != 0 || back.size() != part->data.size())
            state.SkipWithError("explode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * part->data.size()));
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
            f.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto packed = run.counters.find("packed");
            if (packed != run.counters.end())
                f.packed = packed->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %-11s %12s %12s %8s %14s %14s %8s\n", "op", "part", "ours MB/s",
                    "oracle MB/s", "speed", "ours bytes", "oracle bytes", "size");
        size_t totalIn = 0;
        double totalOurs = 0, totalTheirs = 0, sumOurs[2] = {0, 0}, sumTheirs[2] = {0, 0};
        for (const Part& part : Corpus()) {
            const double mb = static_cast<double>(part.data.size()) / 1e6;
            totalIn += part.data.size();
            const char* ops[] = {"Implode", "Explode"};
            for (int op = 0; op < 2; ++op) {
                const Figure& ours = figures_[std::string(ops[op]) + "/ours/" + part.name];
                const Figure& theirs = figures_[std::string(ops[op]) + "/oracle/" + part.name];
                if (ours.seconds <= 0 || theirs.seconds <= 0)
                    continue;
                sumOurs[op] += ours.seconds;
                sumTheirs[op] += theirs.seconds;
                if (op == 0) {
                    totalOurs += ours.packed;
                    totalTheirs += theirs.packed;
                    std::printf("%-8s %-11s %12.1f %12.1f %7.2fx %14.0f %14.0f %8.4f\n", ops[op],
                                part.name.c_str(), mb / ours.seconds, mb / theirs.seconds,
                                theirs.seconds / ours.seconds, ours.packed, theirs.packed,
                                ours.packed / theirs.packed);
                } else {
                    std::printf("%-8s %-11s %12.1f %12.1f %7.2fx\n", ops[op], part.name.c_str(),
                                mb / ours.seconds, mb / theirs.seconds,
                                theirs.seconds / ours.seconds);
                }
            }
        }
        const double mb = static_cast<double>(totalIn) / 1e6;
        if (sumOurs[0] > 0 && sumTheirs[0] > 0) {
            std::printf("%-8s %-11s %12.1f %12.1f %7.2fx %14.0f %14.0f %8.4f\n", "Implode", "all",
                        mb / sumOurs[0], mb / sumTheirs[0], sumTheirs[0] / sumOurs[0], totalOurs,
                        totalTheirs, totalOurs / totalTheirs);
        }
        if (sumOurs[1] > 0 && sumTheirs[1] > 0) {
            std::printf("%-8s %-11s %12.1f %12.1f %7.2fx\n", "Explode", "all", mb / sumOurs[1],
                        mb / sumTheirs[1], sumTheirs[1] / sumOurs[1]);
        }
        std::printf(
            "(speed: oracle time / our time, above 1 means ours is faster; size: our "
            "bytes / oracle bytes)\n");
    }

private:
    struct Figure {
        double seconds = 0;
        double packed = 0;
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
        benchmark::RegisterBenchmark(("Implode/ours/" + part.name).c_str(), ImplodeOurs, &part)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Implode/oracle/" + part.name).c_str(), ImplodeOracle, &part)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Explode/ours/" + part.name).c_str(), ExplodeOurs, &part)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Explode/oracle/" + part.name).c_str(), ExplodeOracle, &part)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
