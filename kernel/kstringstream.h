// KStringStream: a growable text with a read position.
//
// The text starts as the shared empty text; Append grows it by exactly the appended length.
// Read copies from the start of the text (not from the position) and leaves the position after
// what it copied; it answers null once the position is at the end. Printf formats the whole
// text (it never writes past a buffer); an empty result is a caller error.
#pragma once

#include <cstddef>

class KStringStream {
public:
    KStringStream();
    ~KStringStream();
    KStringStream(const KStringStream&) = delete;
    KStringStream& operator=(const KStringStream&) = delete;

    void Rewind() { pos_ = start_; }
    void SeekEnd();
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Append(const char* text);
    void Grow(int delta);
    // Copies up to n - 1 characters from the start into buf; a pointer to buf's NUL, or null
    // when the position is at the end of the text.
    char* Read(char* buf, int n);
    void Clear();

    const char* Text() const { return start_; }

private:
    char* start_;
    char* pos_;
};
