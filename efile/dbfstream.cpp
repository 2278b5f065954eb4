#include "efile/dbfstream.h"

#include "platform/dos/dospath.h"

DbfStream::~DbfStream() {
    if (m_file) {
        Close();
    }
    m_state = 4;
}

int DbfStream::Open(const char* name, int mode) {
    if (m_file) {
        Close();
    }
    m_name = name;
    const std::string host = dos::ToHostPath(name);
    const char* text;
    if (mode & nocreate) {
        if (!dos::IsRegularFile(name)) {
            m_state = 4;
            return 0;
        }
        text = (mode & out) ? "rb+" : "rb";
    } else if (mode & out) {
        text = (mode & in) ? "wb+" : "wb";
    } else {
        text = "rb";
    }
    m_file = std::fopen(host.c_str(), text);
    if (!m_file) {
        m_state = 4;
        return 0;
    }
    std::setvbuf(m_file, nullptr, _IOFBF, 8192);
    m_state = 0;
    return 1;
}

int DbfStream::Close() {
    int result = 0;
    if (m_file) {
        result = std::fclose(m_file) == 0 && good() ? 1 : 0;
    }
    m_file = nullptr;
    m_state = 4;
    return result;
}

DbfStream& DbfStream::Seek(int32_t offset, int whence) {
    m_state &= ~1;
    if (!m_file || std::fseek(m_file, offset, whence) != 0) {
        m_state |= 4;
    }
    return *this;
}

int32_t DbfStream::Tell() { return m_file ? static_cast<int32_t>(std::ftell(m_file)) : -1; }

DbfStream& DbfStream::Flush() {
    m_state &= ~1;
    if (!m_file || std::fflush(m_file) != 0) {
        m_state |= 4;
    }
    return *this;
}

int DbfStream::Read(void* buf, int n) {
    if (!m_file || n < 0 || std::fread(buf, 1, static_cast<size_t>(n), m_file) != static_cast<size_t>(n)) {
        m_state |= 1;
        return 0;
    }
    return 1;
}

int DbfStream::Write(const void* buf, int n) {
    if (!m_file || n < 0 ||
        std::fwrite(buf, 1, static_cast<size_t>(n), m_file) != static_cast<size_t>(n)) {
        m_state |= 4;
        return 0;
    }
    return 1;
}
