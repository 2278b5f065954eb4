#include "main/docheader.h"

#include <cstring>
#include <span>
#include <vector>

#include "kernel/kbytereader.h"
#include "kernel/kbytes.h"
#include "kernel/kfile.h"
#include "kernel/kscramble.h"
#include "main/docfile.h"

namespace {

constexpr char kMagic[6] = {'Q', 'Z', 'M', 'D', 'O', 'C'};
constexpr size_t kFieldsWithTail = DOC_HEADER_LENGTH_WITH_TAIL - 2;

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

// The fields after the length word as the file holds them, into out: their byte count (362,
// 376 with the tail).
size_t EncodeFields(const KDocHeader& h, bool bTail, uint8_t (&out)[kFieldsWithTail]) {
    char password[9];
    std::memcpy(password, h.szPassword, sizeof password);
    MapPassword(password, ScrambleByte);
    uint8_t* p = out;
    auto put = [&p](const void* from, size_t n) {
        std::memcpy(p, from, n);
        p += n;
    };
    *p++ = h.bFlag0;
    *p++ = h.bFlag1;
    PutLE16(p, h.wYear);
    PutLE16(p + 2, h.wVersion);
    p += 4;
    put(h.szName, sizeof h.szName);
    put(h.szName2, sizeof h.szName2);
    PutLE32(p, h.dwSin);
    p += 4;
    *p++ = h.bPage;
    put(h.szPartnerFile, sizeof h.szPartnerFile);
    put(h.szFormatFile, sizeof h.szFormatFile);
    put(password, sizeof password);
    const uint8_t status[4] = {h.bStatus0, h.bFederalStatus, h.bQuebecStatus, h.bSendStatus};
    put(status, sizeof status);
    if (bTail)
        put(h.tail, sizeof h.tail);
    return static_cast<size_t>(p - out);
}

int WriteFields(KVios& s, const KDocHeader& h, bool bTail) {
    uint8_t fields[kFieldsWithTail];
    s.Write(fields, static_cast<int>(EncodeFields(h, bTail, fields)));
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

// What is read of a document before its header is rewritten: the magic, the header and the
// section count, most often in the first read.
constexpr size_t kHeadRead = 4096;
constexpr size_t kMagicAndLength = 8;

// Reads the magic, the header and the section count of the document open in file, into room or,
// for a longer header, into more: the bytes from the start of the file up to the section count,
// or none when the file is shorter or a read fails.
std::span<const uint8_t> ReadHead(KDocFile& file, uint8_t (&room)[kHeadRead],
                                  std::vector<uint8_t>& more) {
    int64_t got = file.ReadAt(room, kMagicAndLength, sizeof room, 0);
    if (got < static_cast<int64_t>(kMagicAndLength))
        return {};
    const size_t need = kMagicAndLength + GetLE16(&room[6]) - 2 + sizeof(uint16_t);
    uint8_t* head = room;
    if (need > sizeof room) {
        more.assign(room, room + got);
        more.resize(need);
        head = more.data();
    }
    if (static_cast<size_t>(got) < need) {
        const int64_t rest =
            file.ReadAt(head + got, need - static_cast<size_t>(got), need - got, got);
        if (rest < 0 || static_cast<size_t>(got + rest) < need)
            return {};
    }
    return {head, need};
}

// Writes the magic and the header over the ones at the start of the file, in one write, keeping
// the header length the file has. 1 when the write and the close succeeded.
int RewriteHeader(KDocFile& file, const KDocHeader& header, uint16_t length) {
    uint8_t bytes[kMagicAndLength + kFieldsWithTail];
    std::memcpy(bytes, kMagic, sizeof kMagic);
    PutLE16(bytes + sizeof kMagic, length);
    uint8_t fields[kFieldsWithTail];
    const size_t n = EncodeFields(header, length >= DOC_HEADER_LENGTH_WITH_TAIL, fields);
    std::memcpy(bytes + kMagicAndLength, fields, n);
    const bool written = file.WriteAt(bytes, kMagicAndLength + n, 0);
    return file.Close() && written;
}

// One open for update: the header that is there is read before anything is written, its
// length, and the header and the section count after it all there. Empty when the file cannot
// be opened or its start is short.
std::span<const uint8_t> OpenHead(KDocFile& file, const char* pszPath, uint8_t (&room)[kHeadRead],
                                  std::vector<uint8_t>& more) {
    if (pszPath == nullptr || !file.Open(pszPath, true))
        return {};
    return ReadHead(file, room, more);
}

}  // namespace

int WriteDocHeaderFile(const char* pszPath, const KDocHeader& header) {
    KDocFile file;
    uint8_t room[kHeadRead];
    std::vector<uint8_t> more;
    const std::span<const uint8_t> head = OpenHead(file, pszPath, room, more);
    KByteReader r(head.data(), head.size());
    uint16_t length = 0;
    if (head.empty() || !ReadDocMagic(r) || !r.ReadWord(&length) || length < DOC_HEADER_LENGTH)
        return 0;
    return RewriteHeader(file, header, length);
}

int UpdateDocHeaderFile(const char* pszPath, const std::function<void(KDocHeader&)>& change) {
    KDocFile file;
    uint8_t room[kHeadRead];
    std::vector<uint8_t> more;
    const std::span<const uint8_t> head = OpenHead(file, pszPath, room, more);
    KByteReader r(head.data(), head.size());
    KDocHeader header;
    uint16_t sections = 0;
    if (head.empty() || !ReadDocMagic(r) || !ReadDocHeader(r, &header) || !r.ReadWord(&sections))
        return 0;
    change(header);
    return RewriteHeader(file, header, header.wHeaderLength);
}
