// Implode: the encoder of the implode format (format in dcl.h and codes.h).
//
// The codes are fixed, so the exact cost in bits of every literal and every copy is known in
// advance. The source is therefore coded segment by segment with a shortest-path search: for
// each position, the cheapest way to reach it from the segment's start, where each step is a
// literal or a copy that starts at an earlier reached position. Distance codes never get
// shorter with distance, so for each length only the nearest copy that reaches it matters.
// The copies at a position come from:
//   - the latest earlier occurrence of its 2-byte pair (copies of length 2 may only reach back
//     256 bytes) and of its 3-byte prefix;
//   - a hash chain over 4-byte prefixes, walked from the nearest candidate outwards for at most
//     kMaxDepth steps; every candidate longer than all nearer ones adds the lengths it newly
//     reaches.
// A copy of kNiceLength bytes or more is taken at once and followed to its real end; the
// positions it covers are only entered into the tables. This keeps long runs cheap to code.
// A position already reached nearly as cheaply two bytes on is passed over (only entered into
// the tables), as a copy from it mostly also starts there, two bytes shorter. This searches
// about a third fewer positions of text for a size at most 0.3% larger.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/dcl/codes.h"
#include "platform/dcl/dcl.h"
#include "platform/dcl/workspace.h"

namespace dcl {
namespace {

using namespace codes;

constexpr uint32_t kUnreached = 0x7FFFFFFF;
constexpr size_t kNiceLength = 24;
constexpr int kMaxDepth = 12;
// A position is passed over when the one two bytes on is reached for less than this many bits
// more: a copy the search misses that way costs a few bits at most.
constexpr uint32_t kPassOverBits = 3;
// Positions of successive calls lie this far apart at least, so that every table entry left by
// an earlier call is farther back than any dictionary reaches: no table is cleared per call.
constexpr uint32_t kCallGap = WorkspaceData::kHistory + 1;
// Positions restart from 0, with the tables cleared, once they pass this.
constexpr uint32_t kRestartAfter = 0x80000000u;

class BitWriter {
public:
    BitWriter(uint8_t* buffer, WriteFn write, void* param)
        : buffer_(buffer), write_(write), param_(param) {}

    void PutByte(uint8_t b) { buffer_[pos_++] = b; }

    void Put(uint32_t bits, int count) {
        bits_ |= static_cast<uint64_t>(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            const uint32_t low = static_cast<uint32_t>(bits_);
            std::memcpy(buffer_ + pos_, &low, 4);  // little-endian hosts only
            pos_ += 4;
            bits_ >>= 32;
            count_ -= 32;
            if (pos_ >= WorkspaceData::kOutput)
                Flush();
        }
    }

    // Writes out the last partial byte (padded with zero bits) and everything gathered.
    bool Finish() {
        while (count_ > 0) {
            buffer_[pos_++] = static_cast<uint8_t>(bits_);
            bits_ >>= 8;
            count_ -= 8;
        }
        count_ = 0;
        Flush();
        return !failed_;
    }

    bool failed() const { return failed_; }

private:
    void Flush() {
        if (pos_ > 0 && !failed_ && write_(buffer_, static_cast<uint32_t>(pos_), param_) != 1) {
            failed_ = true;
        }
        pos_ = 0;
    }

    uint8_t* buffer_;
    WriteFn write_;
    void* param_;
    size_t pos_ = 0;
    uint64_t bits_ = 0;
    int count_ = 0;
    bool failed_ = false;
};

inline size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t maxLength) {
    size_t n = 0;
    while (n + 8 <= maxLength) {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y)
            return n + static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
        n += 8;
    }
    while (n < maxLength && a[n] == b[n])
        ++n;
    return n;
}

inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The exact cost in bits of every literal (in either mode), copy length and distance symbol,
// made once for all calls.
struct Costs {
    uint32_t literal[2][256];  // [binary, ASCII][byte]
    uint32_t length[kMaxCopy + 1];
    uint32_t distance2[kDistanceSymbols];    // after a copy of length 2
    uint32_t distance[3][kDistanceSymbols];  // [dictionary bits - 4]
};

const Costs& TheCosts() {
    static const Costs costs = [] {
        Costs c{};
        for (int b = 0; b < 256; ++b) {
            c.literal[0][b] = 9;
            c.literal[1][b] = 1 + kLiteralCodes[b].length;
        }
        for (int length = kMinCopy; length <= kMaxCopy; ++length)
            c.length[length] = 1 + kLengthEncode[length].count;
        for (int s = 0; s < kDistanceSymbols; ++s) {
            c.distance2[s] = kDistanceCodes[s].length + 2;
            for (int bits = 4; bits <= 6; ++bits)
                c.distance[bits - 4][s] = kDistanceCodes[s].length + bits;
        }
        return c;
    }();
    return costs;
}

class Imploder {
public:
    Imploder(ReadFn read, WriteFn write, void* param, WorkspaceData& w, uint32_t mode, int dictBits)
        : read_(read),
          param_(param),
          w_(w),
          ascii_(mode == kAscii),
          dictBits_(dictBits),
          dictSize_(64u << dictBits),
          out_(w.output, write, param),
          literalCost_(TheCosts().literal[ascii_ ? 1 : 0]),
          lengthCost_(TheCosts().length),
          distanceCost2_(TheCosts().distance2),
          distanceCost_(TheCosts().distance[dictBits - 4]) {}

    int Run();

private:
    int Compress();
    static constexpr size_t kHistory = WorkspaceData::kHistory;
    static constexpr size_t kSegment = WorkspaceData::kSegment;
    static constexpr int kHashShift = 32 - WorkspaceData::kHashBits;

    bool Fill();
    uint32_t Position(size_t i) const { return static_cast<uint32_t>(first_ + base_ + i); }
    // Of the first three or four bytes at a position, loaded as one word.
    static uint32_t Hash3(uint32_t word) { return ((word & 0xFFFFFF) * 2654435761u) >> kHashShift; }
    static uint32_t Hash4(uint32_t word) { return (word * 2654435761u) >> kHashShift; }

    void Enter(size_t i);
    void EnterRun(size_t from, size_t to);
    // The segment being searched: its start in the window and length, the table position and
    // the source bytes before its start, and the end of the copy taken whole.
    struct Segment {
        size_t start;
        size_t n;
        uint32_t p0;
        uint64_t before0;
        size_t skipTo;
    };
    void Search(size_t start, size_t n);
    // What follows a position: more than a nice length of the segment and of the data; less.
    enum Room { kNice, kNearTheEnd };
    template <int Room>
    void Step(Segment& segment, size_t k);
    void Emit(size_t start, size_t n);
    static void Arrive(WorkspaceData::Node& node, uint32_t cost, uint16_t length,
                       uint16_t distance) {
        if (cost < node.cost)
            node = {cost, length, distance};
    }

    ReadFn read_;
    void* param_;
    WorkspaceData& w_;
    bool ascii_;
    int dictBits_;
    uint32_t dictSize_;
    BitWriter out_;

    uint64_t first_ = 0;  // the table position of the call's first byte
    uint64_t base_ = 0;   // stream position of window[0]
    size_t end_ = 0;      // bytes of the window that hold data
    bool eof_ = false;

    const uint32_t* literalCost_;
    const uint32_t* lengthCost_;
    const uint32_t* distanceCost2_;
    const uint32_t* distanceCost_;
};

// Reads until the window is full or the source ends; false on a read error.
bool Imploder::Fill() {
    while (end_ < static_cast<size_t>(WorkspaceData::kWindow) && !eof_) {
        const int32_t n =
            read_(w_.window + end_, static_cast<uint32_t>(WorkspaceData::kWindow - end_), param_);
        if (n < 0)
            return false;
        if (n == 0) {
            eof_ = true;
        } else {
            end_ += std::min(static_cast<size_t>(n), WorkspaceData::kWindow - end_);
        }
    }
    return true;
}

// Enters position i into the tables without looking for copies there.
void Imploder::Enter(size_t i) {
    const uint8_t* const cur = w_.window + i;
    const uint32_t p = Position(i);
    if (i + 1 < end_)
        w_.last2[cur[0] | cur[1] << 8] = static_cast<uint8_t>(p);
    if (i + 2 < end_)
        w_.last3[Hash3(Load32(cur))] = p;
    if (i + 3 < end_) {
        const uint32_t h = Hash4(Load32(cur));
        w_.chain[p & (kHistory - 1)] = w_.head[h];
        w_.head[h] = p;
    }
}

// Enters positions [from, to) as Enter does one at a time; the positions that have four bytes
// after them in a loop of their own (what a long copy covers).
void Imploder::EnterRun(size_t from, size_t to) {
    const size_t whole = std::max(from, std::min(to, end_ >= 3 ? end_ - 3 : 0));
    uint32_t p = Position(from);
    for (size_t i = from; i < whole; ++i, ++p) {
        const uint8_t* const cur = w_.window + i;
        w_.last2[cur[0] | cur[1] << 8] = static_cast<uint8_t>(p);
        w_.last3[Hash3(Load32(cur))] = p;
        const uint32_t h = Hash4(Load32(cur));
        w_.chain[p & (kHistory - 1)] = w_.head[h];
        w_.head[h] = p;
    }
    for (size_t i = whole; i < to; ++i)
        Enter(i);
}

// The cheapest coding of window[start, start + n): fills the nodes. Most positions have more
// than a nice length of the segment and of the data after them: they are searched without the
// tests of the ends.
void Imploder::Search(size_t start, size_t n) {
    w_.nodes[0].cost = 0;
    for (size_t k = 1; k <= n; ++k)
        w_.nodes[k].cost = kUnreached;
    Segment segment{start, n, Position(start), base_ + start, 0};
    const size_t data = end_ - start;
    const size_t nice = std::min(n, data) > kNiceLength ? std::min(n, data) - kNiceLength : 0;
    size_t k = 0;
    // A copy taken whole may end in a later part of the segment.
    auto stepTo = [&](size_t to, auto step) {
        while (k < to) {
            if (k < segment.skipTo) {
                EnterRun(start + k, start + segment.skipTo);
                k = segment.skipTo;
                continue;
            }
            step(k);
            ++k;
        }
    };
    stepTo(nice, [&](size_t at) { Step<kNice>(segment, at); });
    stepTo(n, [&](size_t at) { Step<kNearTheEnd>(segment, at); });
}

// Position k of the segment: the arrivals from it, and the tables.
template <int Room>
void Imploder::Step(Segment& segment, size_t k) {
    WorkspaceData::Node* const node = w_.nodes + k;  // node[l]: the position l bytes on
    const size_t i = segment.start + k;
    const uint8_t* const cur = w_.window + i;
    const uint32_t here = node[0].cost;
    Arrive(node[1], here + literalCost_[cur[0]], 1, 0);
    constexpr bool Bulk = Room != kNearTheEnd;
    const size_t maxLength = std::min<size_t>(kMaxCopy, segment.n - k);
    if (!Bulk && maxLength < 2) {
        Enter(i);
        return;
    }
    const size_t end = end_;
    const uint32_t p = segment.p0 + static_cast<uint32_t>(k);
    const uint64_t before = segment.before0 + k;
    const uint32_t reach = before < dictSize_ ? static_cast<uint32_t>(before) : dictSize_;
    // Bytes past the end of the data are read but never used: the window has slack after it.
    const uint32_t word = Load32(cur);

    // A pair's slot keeps the low 8 bits of its newest position: enough for the 256 bytes a copy
    // of length 2 may reach back. Every position is entered, so when the pair occurs within
    // reach the slot names its nearest occurrence; when the bytes d2 back are the pair, it does.
    uint8_t& pair = w_.last2[word & 0xFFFF];
    const uint32_t d2 = static_cast<uint8_t>(p - pair - 1) + 1u;  // 1 to 256
    pair = static_cast<uint8_t>(p);
    if (d2 <= reach && Load16(cur - d2) == static_cast<uint16_t>(word)) {
        Arrive(node[2], here + lengthCost_[2] + distanceCost2_[(d2 - 1) >> 2], 2,
               static_cast<uint16_t>(d2));
    }
    if (!Bulk && i + 2 >= end)
        return;

    // Every copy longer than all nearer ones adds the lengths it newly reaches: those past
    // `shorter`, the longest copy nearer to it. Copies are looked for as far as the window holds
    // data, and cut at the segment's end.
    auto found = [&](size_t shorter, size_t length, uint32_t distance) {
        const size_t top = Bulk ? length : std::min(length, maxLength);
        const uint32_t cost = here + distanceCost_[(distance - 1) >> dictBits_];
        for (size_t l = shorter + 1; l <= top; ++l) {
            Arrive(node[l], cost + lengthCost_[l], static_cast<uint16_t>(l),
                   static_cast<uint16_t>(distance));
        }
    };
    const size_t limit = Bulk ? kNiceLength : std::min(kNiceLength, end - i);
    size_t best = 2;
    uint32_t bestDistance = 0;
    if (Bulk && node[2].cost < here + kPassOverBits) {
        // Reached nearly as cheaply two bytes on, where every copy from here but the shortest
        // starts too, a little shorter: the position is only entered.
        w_.last3[Hash3(word)] = p;
        const uint32_t h = Hash4(word);
        w_.chain[p & (kHistory - 1)] = w_.head[h];
        w_.head[h] = p;
        return;
    }

    uint32_t& near3 = w_.last3[Hash3(word)];
    const uint32_t d3 = p - near3;
    near3 = p;
    if (d3 - 1 < reach && ((Load32(cur - d3) ^ word) & 0xFFFFFF) == 0) {
        best = 3 + MatchLength(cur - d3 + 3, cur + 3, limit - 3);
        bestDistance = d3;
        found(2, best, d3);
    }

    if (Bulk || i + 3 < end) {
        const uint32_t h = Hash4(word);
        uint32_t candidate = w_.head[h];
        w_.head[h] = p;
        w_.chain[p & (kHistory - 1)] = candidate;
        // Positions fall along a chain, so the walk ends at the first one out of reach. Only the
        // slot of the position a whole 4096 bytes back is reused, by this one: past it the walk
        // meets again the candidates it has measured, which add nothing.
        const uint32_t lowest = p - reach;
        int depth = 0;
        if (bestDistance != 0 && p - candidate == bestDistance) {
            // The newest 4-byte prefix is the 3-byte one already measured.
            candidate = w_.chain[candidate & (kHistory - 1)];
            depth = 1;
        }
        while (depth < kMaxDepth && best < limit) {
            // Only a candidate that has the four bytes ending at the first byte a longer copy
            // must add is measured.
            const size_t probe = best < 3 ? 0 : best - 3;
            const uint32_t want = Load32(cur + probe);
            // The bytes of a candidate position c (probe on) are at `at + c`.
            const uintptr_t at = reinterpret_cast<uintptr_t>(cur + probe) - p;
            for (;;) {
                if (candidate < lowest)
                    goto walked;
                if (Load32(reinterpret_cast<const uint8_t*>(at + candidate)) == want)
                    break;
                candidate = w_.chain[candidate & (kHistory - 1)];
                if (++depth == kMaxDepth)
                    goto walked;
            }
            const uint32_t d = p - candidate;
            candidate = w_.chain[candidate & (kHistory - 1)];
            ++depth;
            const size_t length = MatchLength(cur - d, cur, limit);
            if (length > best) {
                found(best, length, d);
                best = length;
                bestDistance = d;
            }
        }
    walked:;
    }
    if (best == kNiceLength) {
        // Long enough to take as it stands: follow it to its real end and move past it.
        if (maxLength > best) {
            const uint8_t* m = cur - bestDistance;
            const size_t length = best + MatchLength(m + best, cur + best, maxLength - best);
            found(best, length, bestDistance);
            best = length;
        }
        // Cut at the segment's end, it may have become too short to be a copy from that far:
        // then the positions it would cover must still be searched.
        const size_t covered = std::min(best, maxLength);
        if (covered > 2)
            segment.skipTo = k + covered;
    }
}

// Writes the steps of the cheapest coding found by Search.
void Imploder::Emit(size_t start, size_t n) {
    size_t count = 0;
    for (size_t k = n; k > 0;) {
        const uint32_t length = w_.nodes[k].length;
        w_.steps[count++] = length | static_cast<uint32_t>(w_.nodes[k].distance) << 10;
        k -= length;
    }
    size_t i = start;
    while (count > 0) {
        const uint32_t step = w_.steps[--count];
        const uint32_t length = step & 0x3FF;
        if (length == 1) {
            const uint8_t c = w_.window[i];
            if (ascii_) {
                out_.Put(static_cast<uint32_t>(kLiteralCodes[c].bits) << 1,
                         1 + kLiteralCodes[c].length);
            } else {
                out_.Put(static_cast<uint32_t>(c) << 1, 9);
            }
        } else {
            const uint32_t distance = step >> 10;
            const LengthCode lc = kLengthEncode[length];
            out_.Put(lc.bits << 1 | 1, 1 + lc.count);
            const int lowBits = length == 2 ? 2 : dictBits_;
            const Code dc = kDistanceCodes[(distance - 1) >> lowBits];
            out_.Put(dc.bits | ((distance - 1) & ((1u << lowBits) - 1)) << dc.length,
                     dc.length + lowBits);
        }
        i += length;
    }
}

int Imploder::Run() {
    // A new workspace (all zero) starts the count too.
    if (w_.nextPosition < kCallGap || w_.nextPosition >= kRestartAfter) {
        std::fill(std::begin(w_.head), std::end(w_.head), 0u);
        std::fill(std::begin(w_.last3), std::end(w_.last3), 0u);
        w_.nextPosition = kCallGap;
    }
    first_ = w_.nextPosition;
    const int result = Compress();
    w_.nextPosition =
        static_cast<uint32_t>(std::min<uint64_t>(first_ + base_ + end_ + kCallGap, kRestartAfter));
    return result;
}

int Imploder::Compress() {
    out_.PutByte(ascii_ ? kAscii : kBinary);
    out_.PutByte(static_cast<uint8_t>(dictBits_));
    if (!Fill())
        return kReadError;
    size_t cur = 0;
    for (;;) {
        const size_t avail = end_ - cur;
        // Before the last segment, three bytes beyond it must be there for the hashes.
        if (!eof_ && avail < kSegment + 3) {
            const size_t keep = std::min(cur, kHistory);
            const size_t shift = cur - keep;
            std::memmove(w_.window, w_.window + shift, end_ - shift);
            base_ += shift;
            cur -= shift;
            end_ -= shift;
            if (!Fill())
                return kReadError;
            continue;
        }
        if (avail == 0)
            break;
        const size_t n = std::min(avail, kSegment);
        Search(cur, n);
        Emit(cur, n);
        if (out_.failed())
            return kWriteError;
        cur += n;
    }
    const LengthCode end = kLengthEncode[kEndLength];
    out_.Put(end.bits << 1 | 1, 1 + end.count);
    return out_.Finish() ? kOk : kWriteError;
}

int DictionaryBits(uint32_t dictSize) {
    switch (dictSize) {
        case 1024:
            return 4;
        case 2048:
            return 5;
        case 4096:
            return 6;
        default:
            return 0;
    }
}

}  // namespace

int Implode(ReadFn read, WriteFn write, void* param, Workspace& work, uint32_t mode,
            uint32_t dictSize) {
    if (mode != kBinary && mode != kAscii)
        return kInvalidMode;
    const int dictBits = DictionaryBits(dictSize);
    if (dictBits == 0)
        return kInvalidDictSize;
    Imploder imploder(read, write, param, work.data(), mode, dictBits);
    return imploder.Run();
}

}  // namespace dcl
