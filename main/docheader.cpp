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

// Reads n bytes and drops them; false when they are not all there.
bool SkipBytes(KVios& s, uint32_t n) {
    char skip[256];
    while (n > 0) {
        const uint32_t chunk = n < sizeof skip ? n : sizeof skip;
        if (s.Read(skip, static_cast<int>(chunk)) != 1)
            return false;
        n -= chunk;
    }
    return true;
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
    // Further header bytes are skipped; they must be there.
    if (!SkipBytes(stream, left))
        return 0;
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

namespace {

// Writes the magic and the header over the ones at the start of the file, keeping the header
// length the file has. 1 when every write and the close succeeded.
int RewriteHeader(KFile& file, const KDocHeader& header, uint16_t length) {
    file.Seek(0, 0);
    if (!WriteDocMagic(file))
        return 0;
    file.WriteWord(&length);
    WriteFields(file, header, length >= DOC_HEADER_LENGTH_WITH_TAIL);
    const int good = file.good();
    return file.Close() == 0 && good;
}

}  // namespace

int WriteDocHeaderFile(const char* pszPath, const KDocHeader& header) {
    KFile file;
    if (pszPath == nullptr)
        return 0;
    // One open for update. The header that is there is looked at before anything is written:
    // its length, and the header and the section count after it all there.
    uint16_t length = 0;
    if (!file.Open(pszPath, KVios::inandout | KVios::nocreate) || !ReadDocMagic(file) ||
        !file.ReadWord(&length) || length < DOC_HEADER_LENGTH || !SkipBytes(file, length)) {
        return 0;
    }
    return RewriteHeader(file, header, length);
}

int UpdateDocHeaderFile(const char* pszPath, const std::function<void(KDocHeader&)>& change) {
    KFile file;
    KDocHeader header;
    uint16_t sections = 0;
    if (pszPath == nullptr || !file.Open(pszPath, KVios::inandout | KVios::nocreate) ||
        !ReadDocMagic(file) || !ReadDocHeader(file, &header) || !file.ReadWord(&sections)) {
        return 0;
    }
    change(header);
    return RewriteHeader(file, header, header.wHeaderLength);
}
