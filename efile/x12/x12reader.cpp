#include "efile/x12/x12reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "kernel/kfile.h"

namespace {

constexpr size_t kX12NumberLength = 9;

bool AllDigits(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool Digits(std::string_view text, int32_t& out) {
    if (!AllDigits(text))
        return false;
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// The rest of a stream read in blocks (through its own Read, Tell and Seek) and cut into
// segments in memory, by the rules of ReadSegment: the terminators are found with memchr, and
// each segment is made once from the block. When the reading stops before the end, the bytes
// read beyond are given back with a seek, so that the stream stands where reading one
// character at a time would have left it, and not at its end.
class SegmentBlocks {
public:
    SegmentBlocks(KTextFile& file, int64_t at) : file_(file), at_(at) {}
    SegmentBlocks(const SegmentBlocks&) = delete;
    SegmentBlocks& operator=(const SegmentBlocks&) = delete;
    ~SegmentBlocks() {
        // The seek also clears the end the block reads may have met.
        if (!ended_ && (end_ > pos_ || drained_))
            file_.Seek(-static_cast<int64_t>(end_ - pos_), SEEK_CUR);
    }

    SegmentRead Next(std::vector<std::string>& segments) {
        for (;;) {
            const size_t at = FindLineEnd();
            if (at - pos_ > kMaxSegmentLength) {
                // The character after the longest segment is read, as one at a time would.
                pos_ += kMaxSegmentLength + 1;
                return SegmentRead::kTooLong;
            }
            if (at == end_) {
                if (drained_)
                    return AtEnd(segments, end_);
                Fill();
                continue;
            }
            size_t next = at + 1;
            if (data_[at] == '\r') {
                if (next == end_) {
                    if (drained_)
                        return AtEnd(segments, at);  // a CR that ends the file
                    Fill();
                    continue;
                }
                if (data_[next] == '\n')
                    ++next;
            }
            const size_t start = pos_;
            pos_ = next;
            if (at > start && data_[start] == X12_END_OF_FILE)
                return SegmentRead::kEnd;
            segments.emplace_back(data_.get() + start, at - start);
            return SegmentRead::kSegment;
        }
    }

private:
    static constexpr size_t kBlock = 8192;
    static constexpr size_t kUnknown = SIZE_MAX;

    // The first CR or LF from pos_, or end_. The next of each is kept until it is passed, so
    // that each byte is looked at once whichever terminator the file uses.
    size_t FindLineEnd() {
        if (nextCr_ == kUnknown || nextCr_ < pos_)
            nextCr_ = Find('\r');
        if (nextLf_ == kUnknown || nextLf_ < pos_)
            nextLf_ = Find('\n');
        return nextCr_ < nextLf_ ? nextCr_ : nextLf_;
    }
    size_t Find(char c) const {
        if (pos_ >= end_)
            return end_;
        const void* hit = std::memchr(data_.get() + pos_, c, end_ - pos_);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data_.get()) : end_;
    }

    // Reads the next block after the bytes not yet taken, moved to the front.
    void Fill() {
        const size_t kept = end_ - pos_;
        if (kept + kBlock > size_) {
            const size_t size = kept + kBlock > 2 * size_ ? kept + kBlock : 2 * size_;
            std::unique_ptr<char[]> bigger(new char[size]);
            if (kept > 0)
                std::memcpy(bigger.get(), data_.get() + pos_, kept);
            data_ = std::move(bigger);
            size_ = size;
        } else if (pos_ > 0 && kept > 0) {
            std::memmove(data_.get(), data_.get() + pos_, kept);
        }
        pos_ = 0;
        const size_t want = size_ - kept;
        size_t got = want;
        if (!file_.Read(data_.get() + kept, static_cast<int>(want))) {
            // A short read takes what there is, and the position tells how much.
            const int64_t now = file_.Tell();
            got = now > at_ ? static_cast<size_t>(now - at_) : 0;
            got = got < want ? got : want;
            drained_ = true;
        }
        at_ += static_cast<int64_t>(got);
        end_ = kept + got;
        nextCr_ = kUnknown;
        nextLf_ = kUnknown;
    }

    // The end of the file ends the last segment, which stops at `stop` (the end, or a CR just
    // before it).
    SegmentRead AtEnd(std::vector<std::string>& segments, size_t stop) {
        file_.SetEof();
        ended_ = true;
        const size_t start = pos_;
        pos_ = end_;
        if (stop == start || data_[start] == X12_END_OF_FILE)
            return SegmentRead::kEnd;
        segments.emplace_back(data_.get() + start, stop - start);
        return SegmentRead::kSegment;
    }

    KTextFile& file_;
    int64_t at_;  // the stream's position after the bytes read
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
    size_t pos_ = 0;
    size_t end_ = 0;
    size_t nextCr_ = kUnknown;
    size_t nextLf_ = kUnknown;
    bool drained_ = false;
    bool ended_ = false;
};

}  // namespace

SegmentRead ReadSegment(KTextFile& file, std::string& out) {
    out.clear();
    for (;;) {
        const int c = file.GetChar();
        if (file.eof() || file.bad())
            break;
        if (c == '\n')
            return out.empty() || out[0] != X12_END_OF_FILE ? SegmentRead::kSegment
                                                            : SegmentRead::kEnd;
        if (out.size() == kMaxSegmentLength)
            return SegmentRead::kTooLong;
        out += static_cast<char>(c);
    }
    if (file.bad() && !file.eof())
        return SegmentRead::kTooLong;
    // A last segment without its terminator is a segment.
    if (out.empty() || out[0] == X12_END_OF_FILE)
        return SegmentRead::kEnd;
    return SegmentRead::kSegment;
}

bool ReadAllSegments(KTextFile& file, std::vector<std::string>& segments) {
    segments.clear();
    // Blocks need a stream in a clean state (so that the state reads leave is the one set
    // here) that tells its position; any other is read a character at a time.
    const int64_t at = file.good() && !file.eof() ? file.Tell() : -1;
    if (at < 0) {
        std::string seg;
        for (;;) {
            switch (ReadSegment(file, seg)) {
                case SegmentRead::kEnd:
                    return true;
                case SegmentRead::kTooLong:
                    return false;
                case SegmentRead::kSegment:
                    segments.push_back(seg);
                    break;
            }
        }
    }
    SegmentBlocks blocks(file, at);
    for (;;) {
        switch (blocks.Next(segments)) {
            case SegmentRead::kEnd:
                return true;
            case SegmentRead::kTooLong:
                return false;
            case SegmentRead::kSegment:
                break;
        }
    }
}

std::string_view SegmentId(std::string_view segment) {
    return segment.substr(0, segment.find('*'));
}

bool SegmentElement(std::string_view segment, int n, std::string_view& out) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const size_t star = segment.find('*', start);
        if (star == std::string_view::npos)
            return false;
        start = star + 1;
    }
    const size_t end = segment.find('*', start);
    out = segment.substr(start, end == std::string_view::npos ? end : end - start);
    return true;
}

bool SegmentNumber(std::string_view segment, int n, int32_t& out) {
    std::string_view element;
    return SegmentElement(segment, n, element) && Digits(element.substr(0, kX12NumberLength), out);
}

bool FixedNumber(std::string_view text, size_t at, size_t width, int32_t& out) {
    return at + width <= text.size() && Digits(text.substr(at, width), out);
}

bool FixedTextAt(std::string_view text, size_t at, std::string_view what) {
    return at + what.size() <= text.size() && text.substr(at, what.size()) == what;
}
