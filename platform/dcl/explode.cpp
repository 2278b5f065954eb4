// Explode: the decoder of the implode format (format in dcl.h and codes.h).
//
// Bits are taken from a 64-bit reservoir refilled to at least 56 bits before each symbol; the
// longest symbol (a copy) takes 30 bits, so one refill per symbol is enough. Past the end of
// the input the reservoir fills with zeros while the count of real bits goes negative; a symbol
// that needed such bits means the data was cut short, and nothing of that symbol is written.

#include <array>
#include <cstring>

#include "platform/dcl/codes.h"
#include "platform/dcl/dcl.h"
#include "platform/dcl/workspace.h"

namespace dcl {
namespace {

using namespace codes;

// A copy length's code in one look-up: its bits with the flag before it, the length it stands
// for without its plain bits, and how many plain bits follow.
struct LengthEntry {
    uint16_t base;
    uint8_t codeBits;
    uint8_t extra;
};

const std::array<LengthEntry, 1 << kLengthBits> kLengths = [] {
    std::array<LengthEntry, 1 << kLengthBits> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const Entry e = kLengthDecode[i];
        table[i] = LengthEntry{kLengthBase[e.symbol], static_cast<uint8_t>(1 + e.length),
                               kLengthExtra[e.symbol]};
    }
    return table;
}();

class Exploder {
public:
    Exploder(ReadFn read, WriteFn write, void* param, WorkspaceData& w, uint64_t limit)
        : read_(read), write_(write), param_(param), w_(w), limit_(limit) {}

    int Run();

private:
    static constexpr int kHistory = WorkspaceData::kHistory;
    static constexpr int kFlushAt = kHistory + WorkspaceData::kExpanded;

    // Moves what is left of the input to the front and reads until the buffer is full or the
    // source ends. Read errors end the input and are reported after the symbol.
    void FillInput() {
        const size_t left = static_cast<size_t>(end_ - pos_);
        std::memmove(w_.input, pos_, left);
        pos_ = w_.input;
        end_ = w_.input + left;
        uint8_t* const limit = w_.input + WorkspaceData::kInput;
        while (end_ < limit && !eof_) {
            const int32_t n = read_(end_, static_cast<uint32_t>(limit - end_), param_);
            if (n < 0) {
                readError_ = true;
                eof_ = true;
            } else if (n == 0) {
                eof_ = true;
            } else {
                end_ += n > limit - end_ ? limit - end_ : n;
            }
        }
    }

    void Refill() {
        if (end_ - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, pos_, 8);  // little-endian hosts only
            bits_ |= word << count_;
            pos_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            if (pos_ == end_) {
                if (eof_)
                    return;
                FillInput();
                if (end_ - pos_ >= 8) {
                    Refill();
                    return;
                }
                continue;
            }
            bits_ |= static_cast<uint64_t>(*pos_++) << count_;
            count_ += 8;
        }
    }

    void Consume(int n) {
        bits_ >>= n;
        count_ -= n;
    }

    // Writes everything not yet written (as far as the limit allows) and keeps the last
    // 4096 bytes as history.
    int Flush() {
        size_t n = static_cast<size_t>(out_ - written_);
        int result = kOk;
        if (n > limit_ - total_) {
            n = static_cast<size_t>(limit_ - total_);
            result = kOutputLimit;
        }
        if (n > 0 && write_(written_, static_cast<uint32_t>(n), param_) != 1)
            return kWriteError;
        total_ += n;
        if (result != kOk)
            return result;
        if (out_ - w_.expanded > kHistory) {
            std::memmove(w_.expanded, out_ - kHistory, kHistory);
            out_ = w_.expanded + kHistory;
        }
        written_ = out_;
        return kOk;
    }

    int ShortInput() const { return readError_ ? kReadError : kUnexpectedEnd; }

    ReadFn read_;
    WriteFn write_;
    void* param_;
    WorkspaceData& w_;
    uint64_t limit_;
    uint64_t total_ = 0;  // bytes handed to the write callback

    const uint8_t* pos_ = nullptr;
    uint8_t* end_ = nullptr;
    bool eof_ = false;
    bool readError_ = false;
    uint64_t bits_ = 0;
    int count_ = 0;

    uint8_t* out_ = nullptr;
    uint8_t* written_ = nullptr;
};

int Exploder::Run() {
    pos_ = end_ = w_.input;
    out_ = written_ = w_.expanded;
    FillInput();
    if (end_ - pos_ < 2)
        return ShortInput();
    const uint8_t mode = pos_[0];
    const uint8_t dictBits = pos_[1];
    pos_ += 2;
    if (mode != kBinary && mode != kAscii)
        return kInvalidMode;
    if (dictBits < 4 || dictBits > 6)
        return kInvalidDictSize;

    const bool ascii = mode == kAscii;
    const uint32_t lowMask = (1u << dictBits) - 1;
    for (;;) {
        Refill();
        if (out_ - w_.expanded >= kFlushAt) {
            const int r = Flush();
            if (r != kOk)
                return r;
        }
        if ((bits_ & 1) == 0) {
            // A refilled reservoir holds several literals: they are taken while the bits of
            // the longest literal are surely there (at most 6 past the flush mark; the buffer
            // has room for a whole copy past it).
            if (ascii) {
                do {
                    const Entry e = kLiteralDecode[(bits_ >> 1) & ((1u << kLiteralBits) - 1)];
                    Consume(1 + e.length);
                    if (count_ < 0)
                        return ShortInput();
                    *out_++ = e.symbol;
                } while ((bits_ & 1) == 0 && count_ >= 1 + kLiteralBits);
            } else {
                do {
                    const uint8_t c = static_cast<uint8_t>(bits_ >> 1);
                    Consume(9);
                    if (count_ < 0)
                        return ShortInput();
                    *out_++ = c;
                } while ((bits_ & 1) == 0 && count_ >= 9);
            }
            continue;
        }
        const LengthEntry le = kLengths[(bits_ >> 1) & ((1u << kLengthBits) - 1)];
        Consume(le.codeBits);
        const uint32_t length = le.base + static_cast<uint32_t>(bits_ & ((1u << le.extra) - 1));
        Consume(le.extra);
        if (count_ < 0)
            return ShortInput();
        if (length == kEndLength)
            break;

        const Entry de = kDistanceDecode[bits_ & ((1u << kDistanceBits) - 1)];
        Consume(de.length);
        uint32_t distance;
        if (length == 2) {
            distance = (static_cast<uint32_t>(de.symbol) << 2 | (bits_ & 3)) + 1;
            Consume(2);
        } else {
            distance = (static_cast<uint32_t>(de.symbol) << dictBits | (bits_ & lowMask)) + 1;
            Consume(dictBits);
        }
        if (count_ < 0)
            return ShortInput();
        if (distance > static_cast<uint32_t>(out_ - w_.expanded))
            return kBadData;

        const uint8_t* from = out_ - distance;
        uint8_t* to = out_;
        out_ += length;
        if (distance >= 8) {
            // Most copies are short: 16 bytes at once, then words; up to 15 bytes may be
            // written past the copy, into the slack.
            std::memcpy(to, from, 8);
            std::memcpy(to + 8, from + 8, 8);
            for (uint32_t done = 16; done < length; done += 8)
                std::memcpy(to + done, from + done, 8);
            continue;
        }
        if (distance == 1) {
            std::memset(to, *from, length);
            continue;
        }
        // A copy nearer than 8 bytes repeats its first `distance` bytes; so does every copy
        // from a multiple of `distance` back. Each step copies the whole run repeated so far,
        // doubling it, until whole words can be copied from `span` back. Every step may run up
        // to 7 bytes past the copy, into the slack.
        uint32_t done = 0;
        uint32_t span = distance;
        for (; span < 8 && done < length; span *= 2) {
            std::memcpy(to + done, from, span);
            done += span;
        }
        for (; done < length; done += 8)
            std::memcpy(to + done, to + done - span, 8);
    }
    const int r = Flush();
    if (r != kOk)
        return r;
    return readError_ ? kReadError : kOk;
}

}  // namespace

int Explode(ReadFn read, WriteFn write, void* param, Workspace& work, uint64_t outputLimit) {
    Exploder exploder(read, write, param, work.data(), outputLimit);
    return exploder.Run();
}

}  // namespace dcl
