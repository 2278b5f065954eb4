#include "main/docheader.h"

#include <cstring>

#include "kernel/kfile.h"
#include "kernel/kscramble.h"

namespace {

constexpr char kMagic[6] = {'Q', 'Z', 'M', 'D', 'O', 'C'};

// Counts what the header reader takes out of the header length.
class HeaderReader {
public:
    HeaderReader(KVios& s, uint32_t left) : ms(s), mLeft(left) {}
    bool Bytes(void* p, uint32_t n) {
        mLeft -= n;
        return ms.Read(p, static_cast<int>(n)) == 1;
    }
    bool Word(uint16_t* p) {
        mLeft -= 2;
        return ms.ReadWord(p) == 1;
    }
    bool Long(uint32_t* p) {
        mLeft -= 4;
        return ms.ReadLong(p) == 1;
    }
    bool Text(char* p, uint32_t n) {
        if (!Bytes(p, n))
            return false;
        p[n - 1] = '\0';  // a text without its NUL is cut inside its field
        return true;
    }
    uint32_t Left() const { return mLeft; }

private:
    KVios& ms;
    uint32_t mLeft;
};

// Scrambles (or unscrambles) the bytes before the first NUL.
void MapPassword(char* p, uint8_t (*map)(uint8_t)) {
    for (size_t i = 0; i < 9 && p[i] != '\0'; ++i)
        p[i] = static_cast<char>(map(static_cast<uint8_t>(p[i])));
}

int WriteFields(KVios& s, const KDocHeader& h, bool bTail) {
    char password[9];
    std::memcpy(password, h.szPassword, sizeof password);
    MapPassword(password, ScrambleByte);
    const uint8_t status[4] = {h.bStatus0, h.bFederalStatus, h.bQuebecStatus, h.bSendStatus};
    s.WriteByte(&h.bFlag0);
    s.WriteByte(&h.bFlag1);
    s.WriteWord(&h.wYear);
    s.WriteWord(&h.wVersion);
    s.Write(h.szName, sizeof h.szName);
    s.Write(h.szName2, sizeof h.szName2);
    s.WriteLong(&h.dwSin);
    s.WriteByte(&h.bPage);
    s.Write(h.szPartnerFile, sizeof h.szPartnerFile);
    s.Write(h.szFormatFile, sizeof h.szFormatFile);
    s.Write(password, sizeof password);
    s.Write(status, sizeof status);
    if (bTail)
        s.Write(h.tail, sizeof h.tail);
    return !s.bad();
}

}  // namespace

void GetPlainPassword(const KDocHeader& header, char out[9]) {
    std::memcpy(out, header.szPassword, 9);
    out[8] = '\0';
    MapPassword(out, UnscrambleByte);
}

void SetPlainPassword(KDocHeader* pHeader, const char* pszPlain) {
    std::memset(pHeader->szPassword, 0, sizeof pHeader->szPassword);
    if (pszPlain != nullptr)
        std::strncpy(pHeader->szPassword, pszPlain, 8);
    MapPassword(pHeader->szPassword, ScrambleByte);
}

int ReadDocMagic(KVios& stream) {
    char magic[6];
    return stream.Read(magic, 6) == 1 && std::memcmp(magic, kMagic, 6) == 0 && stream.good();
}

int WriteDocMagic(KVios& stream) {
    stream.Write(kMagic, 6);
    return !stream.bad();
}

int ReadDocHeader(KVios& stream, KDocHeader* pHeader) {
    KDocHeader& h = *pHeader;
    h = KDocHeader{};
    if (!stream.ReadWord(&h.wHeaderLength) || h.wHeaderLength < DOC_HEADER_LENGTH)
        return 0;
    HeaderReader r(stream, h.wHeaderLength - 2u);
    uint8_t status[4];
    if (!r.Bytes(&h.bFlag0, 1) || !r.Bytes(&h.bFlag1, 1) || !r.Word(&h.wYear) ||
        !r.Word(&h.wVersion) || !r.Text(h.szName, sizeof h.szName) ||
        !r.Text(h.szName2, sizeof h.szName2) || !r.Long(&h.dwSin) || !r.Bytes(&h.bPage, 1) ||
        !r.Text(h.szPartnerFile, sizeof h.szPartnerFile) ||
        !r.Text(h.szFormatFile, sizeof h.szFormatFile) ||
        !r.Bytes(h.szPassword, sizeof h.szPassword) || !r.Bytes(status, sizeof status)) {
        return 0;
    }
    uint32_t left = r.Left();
    h.szPassword[8] = '\0';
    MapPassword(h.szPassword, UnscrambleByte);
    h.bStatus0 = status[0];
    h.bFederalStatus = status[1];
    h.bQuebecStatus = status[2];
    h.bSendStatus = status[3];
    if (left >= DOC_TAIL_SIZE) {
        if (stream.Read(h.tail, DOC_TAIL_SIZE) != 1)
            return 0;
        h.bHasTail = true;
        left -= DOC_TAIL_SIZE;
    }
    if (left > 0) {
        // Further header bytes are skipped; they must be there.
        char skip[256];
        while (left > 0) {
            uint32_t n = left < sizeof skip ? left : sizeof skip;
            if (stream.Read(skip, static_cast<int>(n)) != 1)
                return 0;
            left -= n;
        }
    }
    return stream.good() && h.wYear == DOC_YEAR && h.wVersion >= DOC_VERSION_OLDEST &&
           h.wVersion <= DOC_VERSION_WRITTEN;
}

int WriteDocHeader(KVios& stream, const KDocHeader& header, bool bTail) {
    const int32_t start = stream.Tell();
    const uint16_t zero = 0;
    stream.WriteWord(&zero);
    if (!WriteFields(stream, header, bTail))
        return 0;
    const int32_t end = stream.Tell();
    const uint16_t length = static_cast<uint16_t>(end - start);
    stream.Seek(start, 0);
    stream.WriteWord(&length);
    stream.Seek(end, 0);
    return !stream.bad();
}

int ReadDocHeaderFile(const char* pszPath, KDocHeader* pHeader) {
    KFile file;
    if (pszPath == nullptr || !file.Open(pszPath, KVios::in))
        return 0;
    return ReadDocMagic(file) && ReadDocHeader(file, pHeader);
}

int WriteDocHeaderFile(const char* pszPath, const KDocHeader& header) {
    KFile file;
    if (pszPath == nullptr)
        return 0;
    // Look at the header that is there before anything is written.
    uint16_t length = 0;
    if (!file.Open(pszPath, KVios::in) || !ReadDocMagic(file) || !file.ReadWord(&length) ||
        length < DOC_HEADER_LENGTH) {
        return 0;
    }
    file.Seek(0, 2);
    if (file.bad() || file.Tell() < 6 + int32_t{length} + 2)
        return 0;
    file.Close();
    if (!file.Open(pszPath, KVios::out | KVios::nocreate) || !WriteDocMagic(file))
        return 0;
    const bool bTail = length >= DOC_HEADER_LENGTH_WITH_TAIL;
    file.WriteWord(&length);
    WriteFields(file, header, bTail);
    const int good = file.good();
    return file.Close() == 0 && good;
}
