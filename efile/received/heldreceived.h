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
#include <cstdint>
#include <memory>
#include <string>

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
// else the file opened for reading. Over held bytes the reads the processors make (characters
// and lines with KTextFile's line ends, blocks, seeks) are answered from memory as the file
// would answer them; the C file (GetFile) then serves only to tell the length.
class ReceivedStream : public KTextFile {
public:
    ReceivedStream() = default;
    ~ReceivedStream() override;  // the C file closes while the bytes it reads are there
    ReceivedStream(const ReceivedStream&) = delete;
    ReceivedStream& operator=(const ReceivedStream&) = delete;

    // 1 when open; 0 (the stream bad) when the file cannot be opened.
    int OpenReceived(const char* path);

    int eof() const override;
    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override;
    int Read(void* buf, int n) override;
    int GetChar() override;
    int ReadLine(char* buf, int nMaxCount, char delim) override;
    int Close() override;

    // The length of the file: of the held bytes, or told by the open C file; -1 when unknown.
    int64_t Length();

private:
    int RawChar();
    int TextChar();

    std::shared_ptr<const std::string> held_;
    size_t pos_ = 0;
    bool atEnd_ = false;  // the C file's own end indicator: a read reached the end, no seek since
};
