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

// The characters of a text stream as KTextFile::GetChar gives them, CR LF and a lone CR read as
// one LF; -1 at the end. Through the stream itself, whatever its state.
class StreamChars {
public:
    explicit StreamChars(KTextFile& file) : file_(file) {}
    int Next() {
        const int c = file_.GetChar();
        return file_.eof() || file_.bad() ? -1 : c;
    }
    bool Failed() const { return file_.bad() && !file_.eof(); }

private:
    KTextFile& file_;
};

// The same characters read from a good stream's C file without a call and a lock each; the
// character after a lone CR is given back with ungetc instead of a seek.
class CFileChars {
public:
    CFileChars(KTextFile& file, FILE* c) : file_(file), c_(c) {}
    int Next() {
        const int c = getc_unlocked(c_);
        if (c == EOF)
            return End();
        if (c != '\r')
            return c;
        const int next = getc_unlocked(c_);
        if (next == EOF)
            return End();  // a CR that ends the file ends it like the end itself
        if (next != '\n')
            ungetc(next, c_);
        return '\n';
    }
    static bool Failed() { return false; }

private:
    int End() {
        file_.SetEof();
        return -1;
    }

    KTextFile& file_;
    FILE* c_;
};

// The C file of a stream whose reads may bypass it: open and in a clean state, so that the
// state reads would leave is the one set here.
FILE* DirectFile(KTextFile& file) {
    return file.good() && !file.eof() ? file.GetFile() : nullptr;
}

template <class Chars>
SegmentRead ReadSegmentFrom(Chars& in, std::string& out) {
    out.clear();
    for (;;) {
        const int c = in.Next();
        if (c < 0)
            break;
        if (c == '\n')
            return out.empty() || out[0] != X12_END_OF_FILE ? SegmentRead::kSegment
                                                            : SegmentRead::kEnd;
        if (out.size() == kMaxSegmentLength)
            return SegmentRead::kTooLong;
        out += static_cast<char>(c);
    }
    if (in.Failed())
        return SegmentRead::kTooLong;
    // A last segment without its terminator is a segment.
    if (out.empty() || out[0] == X12_END_OF_FILE)
        return SegmentRead::kEnd;
    return SegmentRead::kSegment;
}

// The rest of a C file read in blocks and cut into segments in memory, by the rules of
// ReadSegmentFrom: the terminators are found with memchr, and each segment is made once from
// the block. When the reading stops before the end, the bytes read beyond are given back with
// a seek, so that the file stands where reading one character at a time would have left it,
// and not at its end.
class SegmentBlocks {
public:
    SegmentBlocks(KTextFile& file, FILE* c) : file_(file), c_(c) {}
    SegmentBlocks(const SegmentBlocks&) = delete;
    SegmentBlocks& operator=(const SegmentBlocks&) = delete;
    ~SegmentBlocks() {
        // The seek also clears the end the block reads may have met.
        if (!ended_ && (end_ > pos_ || drained_))
            fseeko(c_, -static_cast<off_t>(end_ - pos_), SEEK_CUR);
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
        const size_t got = std::fread(data_.get() + kept, 1, size_ - kept, c_);
        end_ = kept + got;
        drained_ = got < size_ - kept;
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
    FILE* c_;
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
    if (FILE* c = DirectFile(file)) {
        CFileChars chars(file, c);
        return ReadSegmentFrom(chars, out);
    }
    StreamChars chars(file);
    return ReadSegmentFrom(chars, out);
}

bool ReadAllSegments(KTextFile& file, std::vector<std::string>& segments) {
    segments.clear();
    FILE* c = DirectFile(file);
    if (c == nullptr) {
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
    SegmentBlocks blocks(file, c);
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
