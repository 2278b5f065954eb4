/*
 * Runs the codec under test and libstorm's codec over byte vectors, and makes the sample data for
 * both. The wrappers put a small state struct on the stack and pass its address as the callbacks'
 * param; reads move a position through the input, writes append to an output vector, and the
 * wrapper returns that vector when the codec is done. Calls to our codec share one workspace,
 * while the oracle keeps its own buffer and function pointers in a single object.
 */
#include "dcl_test_support.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace dcltest {

// With chunk 4 and readFailAfter 10 on a long input, the calls give 4, 4 and 2 bytes and then -1;
// at the end of the input they give 0.
int32_t MemoryIo::Read(uint8_t* buffer, uint32_t size, void* param) {
    auto* io = static_cast<MemoryIo*>(param);
    ++io->reads;
    if (io->inPos >= io->readFailAfter)
        return -1;
    // Neither subtraction can wrap: inPos does not pass the input's size, and the check above has
    // shown it to be below readFailAfter.
    size_t n = std::min<size_t>(
        {size, io->chunk, io->in->size() - io->inPos, io->readFailAfter - io->inPos});
    if (n > 0)
        std::memcpy(buffer, io->in->data() + io->inPos, n);
    io->inPos += n;
    return static_cast<int32_t>(n);
}

int MemoryIo::Write(const uint8_t* buffer, uint32_t size, void* param) {
    auto* io = static_cast<MemoryIo*>(param);
    // A block that would pass the limit is refused whole: with a limit of 100 and 90 bytes held,
    // 20 more leave out at 90, while 10 more are taken.
    if (io->out.size() + size > io->writeFailAfter)
        return 0;
    io->out.insert(io->out.end(), buffer, buffer + size);
    return 1;
}

static dcl::Workspace& SharedWorkspace() {
    static std::unique_ptr<dcl::Workspace> work = dcl::Workspace::Create();
    return *work;
}

Bytes Implode(const Bytes& in, uint32_t mode, uint32_t dictSize, int* result) {
    MemoryIo io;
    io.in = &in;
    const int r =
        dcl::Implode(MemoryIo::Read, MemoryIo::Write, &io, SharedWorkspace(), mode, dictSize);
    if (result != nullptr)
        *result = r;
    // After a failure this is what was written up to then, so only the result tells a full stream
    // from a part.
    return io.out;
}

Bytes Explode(const Bytes& in, int* result, uint64_t limit) {
    MemoryIo io;
    io.in = &in;
    const int r = dcl::Explode(MemoryIo::Read, MemoryIo::Write, &io, SharedWorkspace(), limit);
    if (result != nullptr)
        *result = r;
    return io.out;
}

// The order of the draws from rng is part of the data: one draw more or less changes what follows
// for a given seed.
Bytes Text(size_t size, uint32_t seed) {
    static const char* const kWords[] = {
        "the",      "of",     "and",      "to",       "tax",     "return",       "in",
        "a",        "income", "is",       "for",      "that",    "client",       "file",
        "federal",  "on",     "with",     "as",       "amount",  "by",           "be",
        "this",     "are",    "from",     "credit",   "line",    "deduction",    "spouse",
        "province", "Quebec", "schedule", "or",       "total",   "net",          "taxable",
        "form",     "year",   "claim",    "not",      "it",      "refund",       "balance",
        "owing",    "at",     "which",    "an",       "payment", "was",          "employment",
        "capital",  "gains",  "rental",   "business", "pension", "RRSP",         "T4",
        "number",   "date",   "name",     "address",  "batch",   "transmission", "accepted",
        "rejected"};
    constexpr size_t kCount = sizeof kWords / sizeof kWords[0];
    std::mt19937 rng(seed);
    // Low indexes are the likeliest (index 0 comes up in 12% of the draws), so the first words
    // repeat often; a draw past the table is clamped to its last word.
    std::geometric_distribution<size_t> pick(0.12);
    Bytes out;
    out.reserve(size + 32);
    size_t column = 0;
    bool capital = true;
    while (out.size() < size) {
        std::string w = kWords[std::min(pick(rng), kCount - 1)];
        if (capital)
            w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        capital = false;
        if (rng() % 23 == 0)
            w += std::to_string(rng() % 100000);
        if (rng() % 11 == 0) {
            w += '.';
            capital = true;
        } else if (rng() % 9 == 0) {
            w += ',';
        }
        out.insert(out.end(), w.begin(), w.end());
        column += w.size();
        if (column > 64) {
            out.push_back('\r');
            out.push_back('\n');
            column = 0;
        } else {
            out.push_back(' ');
            ++column;
        }
    }
    // The last word may overshoot; the cut can fall inside a word or between CR and LF.
    out.resize(size);
    return out;
}

Bytes Random(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    // The top 8 of the generator's 32 bits make the byte: 0xAB123456 gives 0xAB.
    for (auto& b : out)
        b = static_cast<uint8_t>(rng() >> 24);
    return out;
}

Bytes Repeat(size_t size, uint8_t byte) {
    return Bytes(size, byte);
}

namespace {

struct OracleIo {
    const Bytes* in;
    size_t pos = 0;
    Bytes out;
};

unsigned OracleRead(char* buffer, unsigned* size, void* param) {
    auto* io = static_cast<OracleIo*>(param);
    const size_t n = std::min<size_t>(*size, io->in->size() - io->pos);
    if (n > 0)
        std::memcpy(buffer, io->in->data() + io->pos, n);
    io->pos += n;
    return static_cast<unsigned>(n);
}

// The callback returns nothing, so a sink has no way to report a failure here.
void OracleWrite(char* buffer, unsigned* size, void* param) {
    auto* io = static_cast<OracleIo*>(param);
    io->out.insert(io->out.end(), buffer, buffer + *size);
}

// Larger than the library's own work structures on any platform.
constexpr size_t kOracleWork = 256 * 1024;

}  // namespace

Oracle& Oracle::Get() {
    static Oracle oracle;
    return oracle;
}

Oracle::Oracle() : work_(kOracleWork) {
    // RTLD_NOW brings unresolved symbols to light here, not at a later call. The handle stays open
    // because the function pointers are used until the program ends.
    void* lib = dlopen("libstorm.so.9", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr)
        lib = dlopen("libstorm.so", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* e = dlerror();
        error_ = std::string("cannot load libstorm (Debian package libstorm-dev): ") +
                 (e != nullptr ? e : "?");
        return;
    }
    // The casts are unchecked: the pointer types in the class must match the library's functions.
    implode_ = reinterpret_cast<decltype(implode_)>(dlsym(lib, "implode"));
    explode_ = reinterpret_cast<decltype(explode_)>(dlsym(lib, "explode"));
    if (!Available())
        error_ = "libstorm lacks implode or explode";
}

// Call only when Available() is true; the pointer is used without a check.
Bytes Oracle::Implode(const Bytes& in, uint32_t mode, uint32_t dictSize, unsigned* result) {
    OracleIo io{&in, 0, {}};
    unsigned type = mode, dsize = dictSize;
    *result = implode_(OracleRead, OracleWrite, work_.data(), &io, &type, &dsize);
    return io.out;
}

Bytes Oracle::Explode(const Bytes& in, unsigned* result) {
    OracleIo io{&in, 0, {}};
    *result = explode_(OracleRead, OracleWrite, work_.data(), &io);
    return io.out;
}

}  // namespace dcltest
