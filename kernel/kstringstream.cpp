#include "kernel/kstringstream.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/kassert.h"
#include "kernel/kvformat.h"

namespace {
char gEmptyStream[1] = {'\0'};
}

KStringStream::KStringStream() : start_(gEmptyStream), pos_(gEmptyStream) {}

KStringStream::~KStringStream() {
    Clear();
}

void KStringStream::SeekEnd() {
    pos_ = start_ + std::strlen(start_);
}

int KStringStream::Printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string text = KVFormat(format, ap);
    va_end(ap);
    if (!KCHECK(text.size() > 0))
        return 0;
    Append(text.c_str());
    return static_cast<int>(text.size());
}

void KStringStream::Append(const char* text) {
    const size_t add = std::strlen(text);
    if (add == 0)
        return;
    Grow(static_cast<int>(add));
    char* end = start_ + std::strlen(start_);
    std::memcpy(end, text, add + 1);
    pos_ = end + add;
}

void KStringStream::Grow(int delta) {
    if (!KCHECK(delta > 0))
        return;
    if (start_ == gEmptyStream) {
        start_ = static_cast<char*>(std::calloc(static_cast<size_t>(delta) + 1, 1));
        if (!start_) {
            start_ = pos_ = gEmptyStream;
            throw std::bad_alloc();
        }
        pos_ = start_;
        return;
    }
    const size_t offset = static_cast<size_t>(pos_ - start_);
    const size_t len = std::strlen(start_);
    char* grown = static_cast<char*>(std::realloc(start_, len + static_cast<size_t>(delta) + 1));
    if (!grown)
        throw std::bad_alloc();
    start_ = grown;
    pos_ = start_ + offset;
}

char* KStringStream::Read(char* buf, int n) {
    if (*pos_ == '\0' || n < 1)
        return nullptr;
    pos_ = start_;
    size_t count = 0;
    while (count + 1 < static_cast<size_t>(n) && start_[count] != '\0') {
        buf[count] = start_[count];
        ++count;
    }
    buf[count] = '\0';
    pos_ = start_ + count;
    return buf + count;
}

void KStringStream::Clear() {
    if (start_ != gEmptyStream)
        std::free(start_);
    start_ = pos_ = gEmptyStream;
}
