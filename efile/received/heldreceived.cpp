#include "efile/received/heldreceived.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/dos/dospath.h"

namespace {

struct Held {
    std::string path;
    std::string bytes;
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
        Current() = Held{path, std::move(*bytes)};
}

HeldReceivedFile::~HeldReceivedFile() {
    Current().reset();
}

void ForgetHeldFile(const char* path) {
    if (path != nullptr && Current() && Current()->path == path)
        Current().reset();
}

int ReceivedStream::OpenReceived(const char* path) {
    if (path == nullptr || !Current() || Current()->path != path)
        return Open(path, KVios::in);
    std::string& bytes = Current()->bytes;
    FILE* f = ::fmemopen(bytes.data(), bytes.size(), "rb");
    if (f == nullptr)
        return Open(path, KVios::in);
    if (file_ && own_)
        Close();
    name_.Assign(path);
    mode_ = KVios::in;
    own_ = 1;
    return Attach(f);
}
