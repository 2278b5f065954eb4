/*
 * Packs files into one stream of name, size and data entries, and unpacks such a stream again.
 * Building appends entry after entry and patches each compressed size in once the codec has
 * finished, so the archive must be seekable. Reading passes each checked name to an ArchiveSink,
 * expands into the stream it returns, and uses the stored size to reach the next entry. Both
 * directions need the work buffer of AllocCompressBuffer; without it the first entry ends with the
 * codec's no-memory result.
 */
#include "efile/core/archive.h"

#include <cstdint>

#include "efile/core/compress.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dospath.h"

namespace {

constexpr int kArchiveError = 4;

// The shifts fix the byte order whatever the host's own: 0x00012345 is written as 45 23 01 00.
bool WriteU32(FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// Appends one entry: name, a placeholder size, the compressed file, then the real size.
int AppendEntry(FILE* archive, const std::string& path) {
    const std::string_view name = dos::FileNamePart(path);
    // The length has one byte and 0 is taken by the end mark, hence 1 to 255.
    if (name.empty() || name.size() > 255)
        return kArchiveError;
    const unsigned char length = static_cast<unsigned char>(name.size());
    if (std::fputc(length, archive) == EOF ||
        std::fwrite(name.data(), 1, name.size(), archive) != name.size()) {
        return kArchiveError;
    }
    // The offset of the size field is kept because the compressed length is known only after the
    // codec has run.
    const long sizeAt = std::ftell(archive);
    if (sizeAt < 0 || !WriteU32(archive, 0))
        return kArchiveError;
    FILE* source = std::fopen(dos::ToHostPath(path).c_str(), "rb");
    if (source == nullptr)
        return kArchiveError;
    const int result = ImplodeStream(source, archive);
    std::fclose(source);
    if (result != kCompressOk)
        return result;
    const long end = std::ftell(archive);
    // The distance includes the four size bytes: with sizeAt 10 and end 114 the data is 100 bytes.
    const long size = end - sizeAt - 4;
    if (end < 0 || size < 0 || static_cast<unsigned long>(size) > UINT32_MAX)
        return kArchiveError;
    // The second seek returns to the end; without it the next entry or the terminator would
    // overwrite this entry's data.
    if (std::fseek(archive, sizeAt, SEEK_SET) != 0 ||
        !WriteU32(archive, static_cast<uint32_t>(size)) ||
        std::fseek(archive, end, SEEK_SET) != 0) {
        return kArchiveError;
    }
    return kCompressOk;
}

// Files of the entries, created in one folder.
class FolderSink : public ArchiveSink {
public:
    explicit FolderSink(std::string_view directory) : directory_(directory) {}
    FILE* Create(const std::string& name) override {
        return std::fopen(dos::ToHostPath(dos::Join(directory_, name)).c_str(), "wb");
    }
    bool Close(FILE* file) override { return std::fclose(file) == 0; }

private:
    std::string directory_;
};

}  // namespace

bool IsSafeMemberName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Plain char may be signed: without the cast, bytes from 0x80 up would compare below 0x20
        // and be refused.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':')
            return false;
    }
    return true;
}

int BuildArchive(const tk::StringList& paths, const char* archivePath) {
    if (archivePath == nullptr)
        return kArchiveError;
    FILE* archive = std::fopen(dos::ToHostPath(archivePath).c_str(), "wb");
    if (archive == nullptr)
        return kArchiveError;
    for (const tk::StringListEntry& entry : paths) {
        const int result = AppendEntry(archive, entry.text);
        if (result != kCompressOk) {
            std::fclose(archive);
            return result;
        }
    }
    const bool ok = std::fputc(0, archive) != EOF;
    // fclose stands first so that it runs even when the terminator failed; its result counts
    // because buffered bytes may reach the disk only there.
    return std::fclose(archive) == 0 && ok ? kCompressOk : kArchiveError;
}

int ReadArchive(FILE* archive, ArchiveSink& sink) {
    for (;;) {
        const int length = std::fgetc(archive);
        if (length == EOF)
            return kArchiveError;  // no terminator
        if (length == 0)
            return kCompressOk;
        std::string name(static_cast<size_t>(length), '\0');
        unsigned char sizeBytes[4];
        if (std::fread(name.data(), 1, name.size(), archive) != name.size() ||
            std::fread(sizeBytes, 1, 4, archive) != 4) {
            return kArchiveError;
        }
        const uint32_t size =
            static_cast<uint32_t>(sizeBytes[0]) | static_cast<uint32_t>(sizeBytes[1]) << 8 |
            static_cast<uint32_t>(sizeBytes[2]) << 16 | static_cast<uint32_t>(sizeBytes[3]) << 24;
        // Taken after the size field, so this is the first compressed byte, from which the size is
        // counted.
        const long start = std::ftell(archive);
        if (start < 0 || !IsSafeMemberName(name))
            return kArchiveError;
        FILE* file = sink.Create(name);
        if (file == nullptr)
            return kArchiveError;
        const int result = ExplodeStream(archive, file);
        // Closed before the codec's result is looked at, so the sink gets its stream back after a
        // failed expansion too.
        const bool closed = sink.Close(file);
        if (result != kCompressOk)
            return result;
        if (!closed)
            return dcl::kWriteError;
        // The codec reads ahead: the next entry starts where the recorded size says.
        if (std::fseek(archive, start + static_cast<long>(size), SEEK_SET) != 0) {
            return kArchiveError;
        }
    }
}

int ExtractArchiveInto(const char* archivePath, std::string_view directory) {
    if (archivePath == nullptr)
        return kArchiveError;
    FILE* archive = std::fopen(dos::ToHostPath(archivePath).c_str(), "rb");
    if (archive == nullptr)
        return kArchiveError;
    FolderSink sink(directory);
    const int result = ReadArchive(archive, sink);
    std::fclose(archive);
    return result;
}

int ExtractArchive(const char* archivePath) {
    return ExtractArchiveInto(archivePath, "");
}
