#include "kernel/kfile.h"

#include <cstring>

#include "kernel/kassert.h"
#include "kernel/kbytes.h"
#include "kernel/kfilehelp.h"
#include "kernel/ktempfile.h"
#include "platform/dos/dospath.h"

KFile::KFile() : mode_(0), file_(nullptr), own_(1) {}

KFile::KFile(const char* name, int mode) : mode_(0), file_(nullptr), own_(1) {
    state_ = 0;
    Open(name, mode);
}

KFile::KFile(FILE* f, int own) : mode_(0), file_(f), own_(own) {
    state_ = 0;
    if (!f)
        SetBad();
}

KFile::KFile(int mode) : mode_(mode), file_(nullptr), own_(1) {
    // The stream sits below the INI files: Sendora hands the folder of [Path] TempFiles to the
    // temporary files at start-up (ReadTempDir, ktempdir.h).
    const std::string dir = IsTessaro() ? "temp" : GetTempDir();
    if (!KCHECK((mode & inandout) != 0))
        return;
    std::string name;
    file_ = CreateExclusiveFile(dir, "txp", ModeText(mode & ~nocreate), &name);
    name_.Assign(name.c_str());
    if (!file_)
        return;
    ClearState();
    SetBuffer();
}

KFile::~KFile() {
    if (file_ && own_)
        Close();
    name_.Empty();
    state_ |= badbit;
}

int KFile::eof() const {
    return (state_ & eofbit) || (file_ && std::feof(file_));
}

KVios& KFile::Seek(int64_t offset, int whence) {
    ClearEof();
    if (!file_ || fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
        SetBad();
        return *this;
    }
    if (std::feof(file_))
        SetEof();
    return *this;
}

int64_t KFile::Tell() {
    return file_ ? static_cast<int64_t>(ftello(file_)) : -1;
}

KVios& KFile::Flush() {
    ClearEof();
    if (!file_ || std::fflush(file_) == EOF)
        SetBad();
    return *this;
}

int KFile::ReadRaw(void* buf, size_t n) {
    if (n == 0)
        return 1;
    if (!file_ || std::fread(buf, 1, n, file_) != n) {
        SetEof();
        return 0;
    }
    return 1;
}

int KFile::WriteRaw(const void* buf, size_t n) {
    if (n == 0)
        return 1;
    if (!file_ || std::fwrite(buf, 1, n, file_) != n) {
        SetBad();
        return 0;
    }
    return 1;
}

int KFile::ReadString(KString& s) {
    uint8_t n;
    if (!ReadRaw(&n, 1))
        return 0;
    char buf[256];
    if (!ReadRaw(buf, n))
        return 0;
    s.Assign(buf, n);  // the assignment keeps a locked string's text
    return 1;
}

int KFile::ReadByte(void* out) {
    return ReadRaw(out, 1);
}

int KFile::ReadWord(void* out) {
    uint8_t b[2];
    if (!ReadRaw(b, 2))
        return 0;
    const uint16_t v = GetLE16(b);
    std::memcpy(out, &v, 2);
    return 1;
}

int KFile::ReadLong(void* out) {
    uint8_t b[4];
    if (!ReadRaw(b, 4))
        return 0;
    const uint32_t v = GetLE32(b);
    std::memcpy(out, &v, 4);
    return 1;
}

int KFile::ReadDouble(void* out) {
    uint8_t b[8];
    if (!ReadRaw(b, 8))
        return 0;
    const double v = GetLEDouble(b);
    std::memcpy(out, &v, 8);
    return 1;
}

int KFile::Read(void* buf, int n) {
    if (n < 0) {
        SetEof();
        return 0;
    }
    return ReadRaw(buf, static_cast<size_t>(n));
}

int KFile::ReadWords(void* buf, int n) {
    if (n < 0) {
        SetEof();
        return 0;
    }
    auto* bytes = static_cast<uint8_t*>(buf);
    if (!ReadRaw(bytes, static_cast<size_t>(n) * 2))
        return 0;
    for (int i = 0; i < n; ++i) {
        const uint16_t v = GetLE16(bytes + 2 * i);
        std::memcpy(bytes + 2 * i, &v, 2);
    }
    return 1;
}

int KFile::WriteString(const KString& s) {
    if (!KCHECK(s.Length() <= 254)) {
        SetBad();
        return 0;
    }
    const uint8_t n = static_cast<uint8_t>(s.Length());
    if (!WriteRaw(&n, 1))
        return 0;
    return WriteRaw(static_cast<const char*>(s), n);
}

int KFile::WriteByte(const void* in) {
    return WriteRaw(in, 1);
}

int KFile::WriteWord(const void* in) {
    uint16_t v;
    std::memcpy(&v, in, 2);
    uint8_t b[2];
    PutLE16(b, v);
    return WriteRaw(b, 2);
}

int KFile::WriteLong(const void* in) {
    uint32_t v;
    std::memcpy(&v, in, 4);
    uint8_t b[4];
    PutLE32(b, v);
    return WriteRaw(b, 4);
}

int KFile::WriteDouble(const void* in) {
    double v;
    std::memcpy(&v, in, 8);
    uint8_t b[8];
    PutLEDouble(b, v);
    return WriteRaw(b, 8);
}

int KFile::Write(const void* buf, int n) {
    if (n < 0) {
        SetBad();
        return 0;
    }
    return WriteRaw(buf, static_cast<size_t>(n));
}

int KFile::WriteWords(const void* buf, int n) {
    if (n < 0) {
        SetBad();
        return 0;
    }
    const auto* words = static_cast<const uint8_t*>(buf);
    for (int i = 0; i < n; ++i) {
        if (!WriteWord(words + 2 * i))
            return 0;
    }
    return 1;
}

int KFile::GetChar() {
    const int c = file_ ? std::fgetc(file_) : EOF;
    if (c == EOF) {
        SetEof();
        return -1;
    }
    return c;
}

int KFile::PutChar(int c) {
    const int r = file_ ? std::fputc(c, file_) : EOF;
    if (r == EOF)
        SetBad();
    return r;
}

int KFile::ReadLine(char* buf, int nMaxCount, char delim) {
    return ReadLineByChars(buf, nMaxCount, delim);
}

int KFile::WriteLine(const char* text, char terminator) {
    for (const char* p = text; *p; ++p) {
        PutChar(static_cast<unsigned char>(*p));
        if (bad())
            return 0;
    }
    PutChar(static_cast<unsigned char>(terminator));
    return 1;
}

int KFile::Attach(FILE* f) {
    ClearState();
    file_ = f;
    if (!f) {
        SetBad();
        return 0;
    }
    return 1;
}

const char* KFile::ModeText(int mode) {
    static const char* const kTexts[2][3] = {{"rb", "wb", "ab"}, {"rb+", "wb+", "ab+"}};
    int letter;  // 0 r, 1 w, 2 a
    bool plus;
    if (mode & nocreate) {
        letter = 0;
        plus = (mode & out) != 0;
    } else if (mode & out) {
        letter = 1;
        plus = (mode & in) != 0;
    } else {
        letter = 0;
        plus = false;
    }
    if (mode & app)
        letter = 2;
    return kTexts[plus ? 1 : 0][letter];
}

int KFile::Open(const char* name, int mode) {
    if (file_ && own_)
        Close();
    name_.Assign(name ? name : "");
    mode_ = mode;
    if (!KCHECK((mode & inandout) != 0) || name == nullptr) {
        SetBad();
        return 0;
    }
    // nocreate: the file must exist. Without app the mode letter is 'r', which never creates,
    // so the open itself is the test; with app ('a' creates) it is tested first.
    if ((mode & nocreate) && (mode & app) && !CanOpenFile(name)) {
        SetBad();
        return 0;
    }
    // A mode that never creates opens a file that exists as written without the case-blind
    // walk; any failure goes through the whole mapping.
    const char* text = ModeText(mode);
    file_ = text[0] == 'r' ? std::fopen(dos::AsWrittenHostPath(name).c_str(), text) : nullptr;
    if (!file_)
        file_ = std::fopen(dos::ToHostPath(name).c_str(), text);
    if (!file_) {
        SetBad();
        return 0;
    }
    ClearState();
    const int vb = SetBuffer();
    (void)KCHECK(vb);  // Tessaro ignores the result
    return 1;
}

int KFile::SetBuffer() {
    return std::setvbuf(file_, buffer_, _IOFBF, kBufferSize) == 0 ? 1 : 0;
}

int KFile::Close() {
    const bool wasGood = good();
    int result = 0;
    if (file_) {
        result = std::fclose(file_);
        file_ = nullptr;
    }
    SetBad();
    if (IsTessaro() || !wasGood)
        return 0;
    return result;
}

// ---- KTextFile

int KTextFile::GetChar() {
    const int c = KFile::GetChar();
    if (c != '\r')
        return c;
    const int next = KFile::GetChar();
    if (next == -1)
        return '\n';  // a CR that ends the file; eof is set
    if (next != '\n')
        Seek(-1, SEEK_CUR);
    return '\n';
}

int KTextFile::PutChar(int c) {
    if (c == '\n') {
        KFile::PutChar('\r');
        return KFile::PutChar('\n');
    }
    return KFile::PutChar(c);
}
