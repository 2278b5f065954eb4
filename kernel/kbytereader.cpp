#include "kernel/kbytereader.h"

#include <cstring>

#include "kernel/kbytes.h"
#include "kernel/kflagtype.h"

int KByteReader::Refuse() {
    SetBad();
    return 0;
}

KVios& KByteReader::Seek(int64_t offset, int whence) {
    ClearEof();
    const int64_t base = whence == 1   ? static_cast<int64_t>(pos_)
                         : whence == 2 ? static_cast<int64_t>(size_)
                                       : 0;
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(size_))
        SetBad();
    else
        pos_ = static_cast<size_t>(to);
    return *this;
}

int KByteReader::ReadString(KString& s) {
    const uint8_t* n = Take(1);
    if (n == nullptr)
        return 0;
    const uint8_t* p = Take(*n);
    if (p == nullptr)
        return 0;
    s.Assign(reinterpret_cast<const char*>(p), *n);  // the assignment keeps a locked text
    return 1;
}

int KByteReader::ReadDouble(void* out) {
    const uint8_t* p = Take(8);
    if (p == nullptr)
        return 0;
    const double v = GetLEDouble(p);
    std::memcpy(out, &v, 8);
    return 1;
}

int KByteReader::ReadWords(void* buf, int n) {
    if (n < 0) {
        SetEof();
        return 0;
    }
    auto* out = static_cast<uint8_t*>(buf);
    for (int i = 0; i < n; ++i) {
        if (!ReadWord(out + 2 * i))
            return 0;
    }
    return 1;
}

int KByteReader::WriteString(const KString&) {
    return Refuse();
}
int KByteReader::WriteByte(const void*) {
    return Refuse();
}
int KByteReader::WriteWord(const void*) {
    return Refuse();
}
int KByteReader::WriteLong(const void*) {
    return Refuse();
}
int KByteReader::WriteDouble(const void*) {
    return Refuse();
}
int KByteReader::Write(const void*, int) {
    return Refuse();
}
int KByteReader::WriteWords(const void*, int) {
    return Refuse();
}
int KByteReader::WriteLine(const char*, char) {
    return Refuse();
}

int KByteReader::GetChar() {
    const uint8_t* p = Take(1);
    return p == nullptr ? -1 : *p;
}

int KByteReader::PutChar(int) {
    SetBad();
    return -1;
}

int KByteReader::ReadLine(char* buf, int nMaxCount, char delim) {
    return ReadLineByChars(buf, nMaxCount, delim);
}
