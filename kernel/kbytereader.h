// KByteReader: a KVios that reads a block of bytes held in memory, such as one record read
// whole from a file, so that it can be parsed more than once without going back to the file.
//
// It reads as KFile does: values as little-endian bytes, strings as a length byte and that many
// bytes, a short read sets eof and answers 0 (the position is then at the end). Seek moves
// within the block (0 to its size; anything else sets bad); Tell is the offset in the block.
// It never writes: every write sets bad and answers 0 (PutChar -1). The bytes are the caller's
// and must outlive the reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/kvios.h"

class KByteReader : public KVios {
public:
    KByteReader(const uint8_t* data, size_t size);

    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override;
    int ReadString(KString& s) override;
    int ReadByte(void* out) override;
    int ReadWord(void* out) override;
    int ReadLong(void* out) override;
    int ReadDouble(void* out) override;
    int Read(void* buf, int n) override;
    int ReadWords(void* buf, int n) override;
    int WriteString(const KString& s) override;
    int WriteByte(const void* in) override;
    int WriteWord(const void* in) override;
    int WriteLong(const void* in) override;
    int WriteDouble(const void* in) override;
    int Write(const void* buf, int n) override;
    int WriteWords(const void* buf, int n) override;
    int GetChar() override;
    int PutChar(int c) override;
    int ReadLine(char* buf, int nMaxCount, char delim) override;
    int WriteLine(const char* text, char terminator) override;

    size_t Left() const { return size_ - pos_; }

private:
    // The next n bytes, or null (eof, position at the end) when fewer are left.
    const uint8_t* Take(size_t n);
    int Refuse();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
