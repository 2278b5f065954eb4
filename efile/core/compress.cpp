/*
 * Runs the codec between C streams, and opens and closes files around it where a caller gives
 * paths. The path calls go through WithFiles, which runs ImplodeStream or ExplodeStream; these
 * hand the codec two callbacks and a Streams pair, then let Finish check the target. All of them
 * depend on gWork, without which the stream calls answer kNoMemory.
 */
#include "efile/core/compress.h"

#include <memory>
#include <string>

#include "platform/dcl/dcl.h"
#include "platform/dos/dospath.h"

namespace {

std::unique_ptr<dcl::Workspace> gWork;

// The current source and target of a call.
struct Streams {
    FILE* source;
    FILE* target;
};

// A count of 0 without an error is the end of the input, and -1 sets a read error apart from it.
// The error flag of a stream is sticky, so a source already in error fails on its first read.
int32_t ReadCallback(uint8_t* buffer, uint32_t size, void* param) {
    FILE* f = static_cast<Streams*>(param)->source;
    const size_t n = std::fread(buffer, 1, size, f);
    if (std::ferror(f))
        return -1;
    return static_cast<int32_t>(n);
}

int WriteCallback(const uint8_t* buffer, uint32_t size, void* param) {
    return std::fwrite(buffer, 1, size, static_cast<Streams*>(param)->target) == size ? 1 : 0;
}

// What the codec returned, with the target's own state: buffered bytes that cannot be
// written are a write error too.
int Finish(int result, FILE* target) {
    // Only a success is turned into a write error; a failure reported by the codec is kept as the
    // first cause.
    if (result == dcl::kOk && (std::fflush(target) != 0 || std::ferror(target))) {
        return dcl::kWriteError;
    }
    return result;
}

FILE* OpenFile(const char* path, const char* mode) {
    if (path == nullptr)
        return nullptr;
    return std::fopen(dos::ToHostPath(path).c_str(), mode);
}

// Runs a stream-to-stream wrapper with the files it must open itself.
int WithFiles(int (*run)(FILE*, FILE*), FILE* source, const char* sourcePath, FILE* target,
              const char* targetPath) {
    // Stays null for a caller's stream, which tells the code below what it may close.
    FILE* openedSource = nullptr;
    if (sourcePath != nullptr) {
        openedSource = source = OpenFile(sourcePath, "rb");
        if (source == nullptr)
            return kCompressCannotOpen;
    }
    FILE* openedTarget = nullptr;
    // The source is opened first, so a source that cannot be opened never creates or truncates the
    // target.
    if (targetPath != nullptr) {
        openedTarget = target = OpenFile(targetPath, "wb");
        if (target == nullptr) {
            if (openedSource != nullptr)
                std::fclose(openedSource);
            return kCompressCannotOpen;
        }
    }
    int result = run(source, target);
    if (openedSource != nullptr)
        std::fclose(openedSource);
    // fclose stands before the test of the result, so the target is closed after a failed run as
    // well, but a failed close replaces only a success.
    if (openedTarget != nullptr && std::fclose(openedTarget) != 0 && result == kCompressOk) {
        result = dcl::kWriteError;
    }
    return result;
}

}  // namespace

int AllocCompressBuffer() {
    // A repeated call keeps the existing buffer and answers 1.
    if (!gWork)
        gWork = dcl::Workspace::Create();
    return gWork ? 1 : 0;
}

void FreeCompressBuffer() {
    gWork.reset();
}

int ImplodeStream(FILE* source, FILE* target) {
    if (!gWork)
        return dcl::kNoMemory;
    if (source == nullptr || target == nullptr)
        return kCompressCannotOpen;
    Streams streams{source, target};
    return Finish(dcl::Implode(ReadCallback, WriteCallback, &streams, *gWork, dcl::kBinary, 4096),
                  target);
}

int ExplodeStream(FILE* source, FILE* target) {
    if (!gWork)
        return dcl::kNoMemory;
    if (source == nullptr || target == nullptr)
        return kCompressCannotOpen;
    Streams streams{source, target};
    return Finish(dcl::Explode(ReadCallback, WriteCallback, &streams, *gWork), target);
}

int ImplodeFileToStream(const char* sourcePath, FILE* target) {
    // The null target path marks target as the caller's own stream.
    return WithFiles(ImplodeStream, nullptr, sourcePath, target, nullptr);
}

int ImplodeFile(const char* sourcePath, const char* targetPath) {
    return WithFiles(ImplodeStream, nullptr, sourcePath, nullptr, targetPath);
}

int ImplodeStreamToFile(FILE* source, const char* targetPath) {
    return WithFiles(ImplodeStream, source, nullptr, nullptr, targetPath);
}

int ExplodeFile(const char* sourcePath, const char* targetPath) {
    return WithFiles(ExplodeStream, nullptr, sourcePath, nullptr, targetPath);
}

int ExplodeFileToStream(const char* sourcePath, FILE* target) {
    return WithFiles(ExplodeStream, nullptr, sourcePath, target, nullptr);
}

int ExplodeStreamToFile(FILE* source, const char* targetPath) {
    return WithFiles(ExplodeStream, source, nullptr, nullptr, targetPath);
}
