#include "kernel/kvios.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kernel/kassert.h"
#include "kernel/kvformat.h"

KVios& KVios::Seek(int64_t, int) {
    ClearEof();
    return *this;
}

KVios& KVios::Flush() {
    ClearEof();
    return *this;
}

int KVios::Printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string text = KVFormat(format, ap);
    va_end(ap);
    int written = 0;
    for (char c : text) {
        if (PutChar(static_cast<unsigned char>(c)) == -1)
            return -1;
        ++written;
    }
    return written + 1;
}

int KVios::ReadLineByChars(char* buf, int nMaxCount, char delim) {
    if (!KCHECK(nMaxCount > 0))
        return -1;
    int stored = 0;
    for (int i = 0; i < nMaxCount - 1; ++i) {
        const int c = GetChar();
        if (eof()) {
            buf[stored] = '\0';
            return -1;
        }
        if (static_cast<signed char>(c) == static_cast<signed char>(delim))
            break;
        buf[stored++] = static_cast<char>(c);
    }
    buf[stored] = '\0';
    return stored;
}
