// KByteReader: a KVios that reads a block of bytes held in memory, such as one record read
// whole from a file, so that it can be parsed more than once without going back to the file.
//
// It reads as KFile does: values as little-endian bytes, strings as a length byte and that many
// bytes, a short read sets eof and answers 0 (the position is then at the end). Seek moves
// within the block (0 to its size; anything else sets bad); Tell is the offset in the block.
// It never writes: every write sets bad and answers 0 (PutChar -1). The bytes are the caller's
// and must outlive the reader. The class is final and its readers inline, so that code that
// holds a KByteReader (the stored-value readers of kstored.h) reads without virtual calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel/kbytes.h"
#include "kernel/kvios.h"

class KByteReader final : public KVios {
public:
    KByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) { ClearState(); }

    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override { return static_cast<int64_t>(pos_); }
    int ReadString(KString& s) override;
    int ReadByte(void* out) override { return Read(out, 1); }
    int ReadWord(void* out) override {
        const uint8_t* p = Take(2);
        if (p == nullptr)
            return 0;
        const uint16_t v = GetLE16(p);
        std::memcpy(out, &v, 2);
        return 1;
    }
    int ReadLong(void* out) override {
        const uint8_t* p = Take(4);
        if (p == nullptr)
            return 0;
        const uint32_t v = GetLE32(p);
        std::memcpy(out, &v, 4);
        return 1;
    }
    int ReadDouble(void* out) override;
    int Read(void* buf, int n) override {
        if (n < 0) {
            SetEof();
            return 0;
        }
        const uint8_t* p = Take(static_cast<size_t>(n));
        if (p == nullptr)
            return 0;
        if (n > 0)
            std::memcpy(buf, p, static_cast<size_t>(n));
        return 1;
    }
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
    const uint8_t* Take(size_t n) {
        static const uint8_t kNothing = 0;
        if (n > size_ - pos_) {
            pos_ = size_;
            SetEof();
            return nullptr;
        }
        const uint8_t* p = n == 0 ? &kNothing : data_ + pos_;
        pos_ += n;
        return p;
    }
    int Refuse();

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};
