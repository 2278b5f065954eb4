// The received file being processed, read from the disk once.
//
// Its kind is told from its first lines and its processor then reads it whole or its header:
// two opens and reads of one file, with a seek for every line. While a HeldReceivedFile lives,
// the file is read whole once (when it is a regular file of at most kMaxHeldBytes) and every
// ReceivedStream opened on the same path reads those bytes. So the kind and the processing
// always see the same contents. A file that cannot be opened or read whole then is not held:
// the streams open it themselves and report as they always did. Once the file has left its
// name (stored, removed), ForgetHeldFile drops the bytes, so that nothing is read from a name
// no file has any more.
#pragma once

#include <cstddef>

#include "kernel/kfile.h"

class HeldReceivedFile {
public:
    static constexpr size_t kMaxHeldBytes = size_t{4} << 20;

    explicit HeldReceivedFile(const char* path);
    ~HeldReceivedFile();
    HeldReceivedFile(const HeldReceivedFile&) = delete;
    HeldReceivedFile& operator=(const HeldReceivedFile&) = delete;
};

void ForgetHeldFile(const char* path);

// A text stream (KTextFile) over a received file: the held bytes when they are the file's,
// else the file opened for reading.
class ReceivedStream : public KTextFile {
public:
    // 1 when open; 0 (the stream bad) when the file cannot be opened.
    int OpenReceived(const char* path);
};
