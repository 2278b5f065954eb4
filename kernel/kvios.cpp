#include "kernel/kvios.h"

#include <cstdarg>
#include <cstdio>
#include <string>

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
