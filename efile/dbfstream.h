// The byte stream under a bookkeeping table: a C file opened by name through the DOS path
// layer, with the state bits, modes and operations of the kernel's file stream.
// Stand-in until the tables move onto KFile.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class DbfStream {
public:
    enum { in = 1, out = 2, inandout = 3, app = 0x10, nocreate = 0x40 };

    DbfStream() = default;
    ~DbfStream();
    DbfStream(const DbfStream&) = delete;
    DbfStream& operator=(const DbfStream&) = delete;

    int Open(const char* name, int mode);
    int Close();

    int eof() const { return (m_state & 1) != 0 || (m_file && std::feof(m_file)); }
    int bad() const { return (m_state & 4) != 0; }
    int good() const { return !bad(); }

    DbfStream& Seek(int32_t offset, int whence);
    int32_t Tell();
    DbfStream& Flush();
    int Read(void* buf, int n);
    int Write(const void* buf, int n);

    const char* GetName() const { return m_name.c_str(); }
    std::FILE* GetFile() const { return m_file; }

private:
    uint16_t m_state = 4;
    std::FILE* m_file = nullptr;
    std::string m_name;
};
