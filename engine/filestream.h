// FileStream and TempFileStream: the engine's streams over C files.
//
// The engine reads last year's client files, its resource libraries and its work data through
// these (the kernel's KFile serves the kernel and the client documents). Positions are 32-bit.
// Names are DOS or host paths; they are mapped to host paths when a file is opened, removed or
// renamed.
//
// Open modes: flag kOpenCreate (0x1000) creates or empties the file for reading and writing;
// any other flags open an existing file for reading only. Last year's client files and the
// resource libraries are only ever read, so they are never opened for writing.
//
// Failures: a failing Open gives 0 and leaves the stream without a file; short reads are
// reported by the count; Write reports nothing, but a failed write is remembered
// (HasWriteError) so that a writer can tell a full disk from success.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/enginestring.h"

namespace engine {

inline constexpr uint16_t kOpenCreate = 0x1000;
// The flags the engine's callers pass: resource libraries, temporary files.
inline constexpr uint16_t kOpenLibrary = 0x20;
inline constexpr uint16_t kOpenTemp = 0x1012;

enum SeekOrigin : int { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

class FileStream {
public:
    // No file; the stream owns the file it will open.
    FileStream() = default;
    // Closes the file when there is one and it is owned.
    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual int32_t Tell();
    // 1 opened, 0 failed. The reserved argument is not used.
    virtual int Open(const char* name, uint16_t flags, int reserved = 0);
    // The new position; origin kSeekBegin, kSeekCurrent or kSeekEnd.
    virtual int32_t Seek(int32_t offset, int origin);
    virtual int32_t SeekToBegin() { return Seek(0, kSeekBegin); }
    virtual int32_t SeekToEnd() { return Seek(0, kSeekEnd); }
    // Bytes read.
    virtual uint32_t Read(void* buffer, uint32_t n);
    // Nothing for n = 0; the count written is not reported.
    virtual void Write(const void* buffer, uint32_t n);
    // The C library's close result (0 on success); the stream then holds no file.
    virtual int Close();
    // Deletes or renames a file by name (any file, not necessarily this one): 1 / 0.
    virtual int Remove(const char* path);
    virtual int Rename(const char* from, const char* to);
    // The length; the position is left where it was.
    virtual int32_t GetLength();
    // Seeks to the position and writes nothing: the file keeps its length.
    virtual void Truncate(int32_t position);

    bool IsOpen() const { return mpFile != nullptr; }
    bool HasWriteError() const { return mWriteError; }

protected:
    // Takes over an open C file (owned).
    void Attach(FILE* file);

private:
    enum class LastOp { kNone, kRead, kWrite };
    // C update streams need a seek between reading and writing.
    void Switch(LastOp next);

    FILE* mpFile = nullptr;
    int16_t mOwnsFile = 1;
    LastOp mLastOp = LastOp::kNone;
    bool mWriteError = false;
};

// Copies `count` bytes from `from` at its position to `to` at its position, in blocks of 1024:
// 1, or 0 when `from` ends first or a write failed.
int CopyStreamBytes(FileStream& from, FileStream& to, uint32_t count);

// A FileStream on a new temporary file (tempname.h), created exclusively and opened for
// reading and writing; deleted on destruction when the delete flag is set.
class TempFileStream : public FileStream {
public:
    explicit TempFileStream(int deleteFlag);
    ~TempFileStream() override;

    const EngineString& GetName() const { return mName; }

private:
    int16_t mDelete;
    bool mCreated = false;
    EngineString mName;
};

}  // namespace engine
