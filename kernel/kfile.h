// KFile: the stream over a C run-time file; KTextFile: the KFile that translates line ends.
//
// Open(name, mode) stores the name (DOS text, kept as given; the host path is found through
// the DOS path layer at the moment of opening) and the mode, then opens with one of six mode
// texts:
//   nocreate:          the file must exist (else bad, 0, nothing created); "rb", "rb+" with out
//   else with out:     "wb", "wb+" with in
//   else:              "rb"
//   app replaces the letter by 'a' ("ab", "ab+"; the '+' stays).
// At least one of in and out must be given (a caller error). A stream opened by name is fully
// buffered through its own 8192-byte buffer, which lives as long as the stream: opening a file
// allocates nothing for it. Opening a stream that already holds a file it owns closes that file
// first.
//
// Close fcloses the C file whenever there is one and leaves the stream bad with no file; it
// returns fclose's result when the stream was good and 0 when it was not (in Tessaro always 0).
// The destructor closes an owned file.
//
// KTextFile::GetChar reads CR LF and a lone CR as one LF (a CR that ends the file gives LF and
// leaves the stream at its end); KTextFile::PutChar writes LF as CR LF. Every other operation,
// the typed reads and writes included, moves raw bytes.
//
// The temporary stream KFile(mode) is created under a new name in the temporary directory
// (in Sendora the one of the temporary files, GetTempDir, which start-up reads from [Path]
// TempFiles; "temp" in Tessaro), exclusively and readable by the user only; its name is then
// the stream's name.
#pragma once

#include <cstdio>

#include "kernel/kflagtype.h"
#include "kernel/kvios.h"

class KFile : public KVios {
public:
    KFile();
    KFile(const char* name, int mode);
    KFile(FILE* f, int own);
    explicit KFile(int mode);
    ~KFile() override;

    int eof() const override;
    KVios& Seek(int64_t offset, int whence) override;
    int64_t Tell() override;
    KVios& Flush() override;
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

    // Takes f as the C file (a previous one is not closed); clears the state; null sets bad.
    virtual int Attach(FILE* f);
    virtual int Open(const char* name, int mode);
    virtual int Close();

    const char* GetName() const { return name_; }
    FILE* GetFile() const { return file_; }
    int GetMode() const { return mode_; }

    // The fopen mode text of a mode (without the existence test of nocreate).
    static const char* ModeText(int mode);

protected:
    int mode_;
    FILE* file_;
    KString name_;
    int own_;

private:
    static constexpr size_t kBufferSize = 8192;

    int ReadRaw(void* buf, size_t n);
    int WriteRaw(const void* buf, size_t n);
    // Gives the C file the stream's own buffer; 1 when the run time took it.
    int SetBuffer();

    char buffer_[kBufferSize];
};

class KTextFile : public KFile {
public:
    KTextFile() = default;
    KTextFile(const char* name, int mode) : KFile(name, mode) {}
    KTextFile(FILE* f, int own) : KFile(f, own) {}
    explicit KTextFile(int mode) : KFile(mode) {}

    int GetChar() override;
    int PutChar(int c) override;
};
