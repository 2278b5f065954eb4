#include "efile/received/heldreceived.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "kernel/kfilehelp.h"
#include "platform/dos/dospath.h"

namespace {

struct Held {
    std::string path;
    std::shared_ptr<std::string> bytes;
};

std::optional<Held>& Current() {
    static std::optional<Held> held;
    return held;
}

int OpenForReading(const char* path) {
    const int fd = ::open(dos::AsWrittenHostPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 ? fd : ::open(dos::ToHostPath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

// The whole file, when it is a regular file of at most kMaxHeldBytes and one read gives all
// of it.
std::optional<std::string> ReadWhole(const char* path) {
    const int fd = OpenForReading(path);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> out;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        static_cast<size_t>(st.st_size) <= HeldReceivedFile::kMaxHeldBytes) {
        // One byte more than its length: a short read is the end of a regular file.
        std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
        const ssize_t n = ::read(fd, bytes.data(), bytes.size());
        if (n == st.st_size) {
            bytes.resize(static_cast<size_t>(n));
            out = std::move(bytes);
        }
    }
    ::close(fd);
    return out;
}

}  // namespace

HeldReceivedFile::HeldReceivedFile(const char* path) {
    Current().reset();
    if (path == nullptr)
        return;
    if (auto bytes = ReadWhole(path))
        Current() = Held{path, std::make_shared<std::string>(std::move(*bytes))};
}

HeldReceivedFile::~HeldReceivedFile() {
    Current().reset();
}

void ForgetHeldFile(const char* path) {
    if (path != nullptr && Current() && Current()->path == path)
        Current().reset();
}

ReceivedStream::~ReceivedStream() {
    if (file_ && own_)
        Close();
}

int ReceivedStream::OpenReceived(const char* path) {
    held_.reset();
    pos_ = 0;
    atEnd_ = false;
    if (path == nullptr || !Current() || Current()->path != path)
        return Open(path, KVios::in);
    const std::shared_ptr<std::string> bytes = Current()->bytes;
    FILE* f = ::fmemopen(bytes->data(), bytes->size(), "rb");
    if (f == nullptr)
        return Open(path, KVios::in);
    if (file_ && own_)
        KTextFile::Close();
    name_.Assign(path);
    mode_ = KVios::in;
    own_ = 1;
    held_ = bytes;
    return Attach(f);
}

int ReceivedStream::eof() const {
    return held_ ? (state_ & eofbit) != 0 || atEnd_ : KTextFile::eof();
}

// As on a file: a position before the start fails, one past the end reads nothing.
KVios& ReceivedStream::Seek(int64_t offset, int whence) {
    if (!held_)
        return KTextFile::Seek(offset, whence);
    ClearEof();
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(pos_)
                                              : static_cast<int64_t>(held_->size());
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + offset < 0) {
        SetBad();
        return *this;
    }
    pos_ = static_cast<size_t>(base + offset);
    atEnd_ = false;
    return *this;
}

int64_t ReceivedStream::Tell() {
    return held_ ? static_cast<int64_t>(pos_) : KTextFile::Tell();
}

// A block read short of its length takes what there is and sets eof, as fread does.
int ReceivedStream::Read(void* buf, int n) {
    if (!held_)
        return KTextFile::Read(buf, n);
    if (n < 0) {
        SetEof();
        return 0;
    }
    const size_t left = pos_ < held_->size() ? held_->size() - pos_ : 0;
    const size_t taken = std::min(left, static_cast<size_t>(n));
    if (taken > 0) {
        std::memcpy(buf, held_->data() + pos_, taken);
        pos_ += taken;
    }
    if (taken != static_cast<size_t>(n)) {
        atEnd_ = true;
        SetEof();
        return 0;
    }
    return 1;
}

int ReceivedStream::RawChar() {
    if (pos_ >= held_->size()) {
        atEnd_ = true;
        SetEof();
        return -1;
    }
    return static_cast<unsigned char>((*held_)[pos_++]);
}

// KTextFile's line ends: CR LF and a lone CR read as LF.
int ReceivedStream::TextChar() {
    const int c = RawChar();
    if (c != '\r')
        return c;
    const int next = RawChar();
    if (next == -1)
        return '\n';  // a CR that ends the file; eof is set
    if (next != '\n') {
        ClearEof();
        --pos_;
        atEnd_ = false;
    }
    return '\n';
}

int ReceivedStream::GetChar() {
    if (!held_)
        return KTextFile::GetChar();
    if (pos_ < held_->size() && (*held_)[pos_] != '\r')  // the common character, at once
        return static_cast<unsigned char>((*held_)[pos_++]);
    return TextChar();
}

// The reads of KVios::ReadLineByChars made from memory: the characters as GetChar gives them,
// without a call through the stream for each.
int ReceivedStream::ReadLine(char* buf, int nMaxCount, char delim) {
    if (!held_ || nMaxCount <= 0 || eof())
        return KTextFile::ReadLine(buf, nMaxCount, delim);
    const std::string& bytes = *held_;
    int stored = 0;
    // atEnd_ is set, with eof, by the read that found the end, and by nothing else here.
    for (; stored < nMaxCount - 1 && !atEnd_; ++stored) {
        // The run of characters before the next CR or delimiter is taken in one copy.
        const size_t room = std::min(static_cast<size_t>(nMaxCount - 1 - stored),
                                     pos_ < bytes.size() ? bytes.size() - pos_ : 0);
        const char* from = bytes.data() + pos_;
        size_t run = room;
        if (const void* d = std::memchr(from, delim, run))
            run = static_cast<size_t>(static_cast<const char*>(d) - from);
        if (const void* cr = std::memchr(from, '\r', run))
            run = static_cast<size_t>(static_cast<const char*>(cr) - from);
        std::memcpy(buf + stored, from, run);
        stored += static_cast<int>(run);
        pos_ += run;
        if (stored == nMaxCount - 1)
            break;
        const int c = TextChar();
        if (atEnd_ || static_cast<signed char>(c) == static_cast<signed char>(delim))
            break;
        buf[stored] = static_cast<char>(c);
    }
    buf[stored] = '\0';
    return atEnd_ ? -1 : stored;
}

int64_t ReceivedStream::Length() {
    if (held_)
        return static_cast<int64_t>(held_->size());
    return GetFile() ? GetStreamLength(GetFile()) : -1;
}

int ReceivedStream::Close() {
    const int closed = KTextFile::Close();
    held_.reset();
    pos_ = 0;
    atEnd_ = false;
    return closed;
}
