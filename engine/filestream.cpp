#include "engine/filestream.h"

#include <cstdio>

#include "engine/tempname.h"
#include "platform/dos/dospath.h"

namespace engine {

FileStream::~FileStream() {
    if (mpFile && mOwnsFile)
        std::fclose(mpFile);
}

void FileStream::Attach(FILE* file) {
    if (mpFile && mOwnsFile)
        std::fclose(mpFile);
    mpFile = file;
    mOwnsFile = 1;
    mLastOp = LastOp::kNone;
}

void FileStream::Switch(LastOp next) {
    if (mLastOp != LastOp::kNone && mLastOp != next)
        std::fseek(mpFile, 0, SEEK_CUR);
    mLastOp = next;
}

int32_t FileStream::Tell() {
    if (!mpFile)
        return -1;
    return static_cast<int32_t>(std::ftell(mpFile));
}

int FileStream::Open(const char* name, uint16_t flags, int /*reserved*/) {
    if (!name)
        return 0;
    const std::string path = dos::ToHostPath(name);
    FILE* file = std::fopen(path.c_str(), (flags & kOpenCreate) ? "wb+" : "rb");
    if (!file)
        return 0;
    Attach(file);
    mWriteError = false;
    return 1;
}

int32_t FileStream::Seek(int32_t offset, int origin) {
    if (!mpFile)
        return -1;
    const int whence = origin == kSeekCurrent ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
    std::fseek(mpFile, offset, whence);
    mLastOp = LastOp::kNone;
    return Tell();
}

uint32_t FileStream::Read(void* buffer, uint32_t n) {
    if (!mpFile || n == 0)
        return 0;
    Switch(LastOp::kRead);
    return static_cast<uint32_t>(std::fread(buffer, 1, n, mpFile));
}

void FileStream::Write(const void* buffer, uint32_t n) {
    if (n == 0)
        return;
    if (!mpFile) {
        mWriteError = true;
        return;
    }
    Switch(LastOp::kWrite);
    if (std::fwrite(buffer, 1, n, mpFile) != n)
        mWriteError = true;
}

int FileStream::Close() {
    if (!mpFile)
        return 0;
    int result = 0;
    if (mOwnsFile)
        result = std::fclose(mpFile);
    if (result != 0)
        mWriteError = true;
    mpFile = nullptr;
    mOwnsFile = 0;
    mLastOp = LastOp::kNone;
    return result;
}

int FileStream::Remove(const char* path) {
    return path && dos::RemoveFile(path) ? 1 : 0;
}

int FileStream::Rename(const char* from, const char* to) {
    return from && to && dos::RenameFile(from, to) ? 1 : 0;
}

int32_t FileStream::GetLength() {
    const int32_t position = Tell();
    const int32_t end = Seek(0, kSeekEnd);
    Seek(position, kSeekBegin);
    return end;
}

void FileStream::Truncate(int32_t position) {
    Seek(position, kSeekBegin);
    Write(nullptr, 0);
}

TempFileStream::TempFileStream(int deleteFlag) : mDelete(static_cast<int16_t>(deleteFlag)) {
    if (FILE* file = CreateTempFile(mName)) {
        Attach(file);
        mCreated = true;
    }
}

TempFileStream::~TempFileStream() {
    Close();
    if (mCreated && mDelete)
        Remove(mName.c_str());
}

int CopyStreamBytes(FileStream& from, FileStream& to, uint32_t count) {
    uint8_t block[1024];
    while (count != 0) {
        const uint32_t n = count < sizeof block ? count : static_cast<uint32_t>(sizeof block);
        if (from.Read(block, n) != n)
            return 0;
        to.Write(block, n);
        count -= n;
    }
    return to.HasWriteError() ? 0 : 1;
}

}  // namespace engine
