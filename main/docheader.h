// The header of a client document and its reader and writer.
//
// A document begins with the 6-byte magic "QZMDOC" and the header:
//   6    2   header length L, counting itself: 364, or 378 with the tail
//   8    1   flag byte 0 (written as 1)      9    1   flag byte 1 (written as 0)
//   10   2   year (1995)                     12   2   version (103 to 105; 105 written)
//   14   41  name, NUL-terminated            55   41  second name
//   96   4   social insurance number         100  1   page: 0 taxpayer, 1 spouse
//   101  128 partner file name               229  128 format file name ("final.fmt")
//   357  9   password: each byte before the first NUL passed through the byte
//            scramble, the NUL and what follows stored plain
//   366  1   status byte 0     367  1  Federal e-filing status
//   368  1   Quebec status     369  1  Send status
//   370  14  the tail, present when L leaves room for it; further header bytes
//            are skipped by the reader and left alone by the rewrite
// The section count follows at 6 + L.
//
// The password convention: KDocHeader holds the password scrambled once; the
// file holds it scrambled twice (the writer scrambles the held value once
// more, the reader unscrambles once).  A reader that compares the password
// with a typed answer unscrambles a copy once more and gets the plain text.
//
// Status values (Federal, Quebec): 1 eligible, 2 in a Federal batch, 3 sent,
// 4 accepted, 5 rejected.

#ifndef MAIN_DOCHEADER_H
#define MAIN_DOCHEADER_H

#include <cstddef>
#include <cstdint>
#include <functional>

class KVios;

constexpr uint16_t DOC_YEAR = 1995;
constexpr uint16_t DOC_VERSION_OLDEST = 103;
constexpr uint16_t DOC_VERSION_WRITTEN = 105;
constexpr uint16_t DOC_HEADER_LENGTH = 364;            // without the tail
constexpr uint16_t DOC_HEADER_LENGTH_WITH_TAIL = 378;  // with the 14-byte tail
constexpr size_t DOC_TAIL_SIZE = 14;

struct KDocHeader {
    uint8_t bFlag0 = 0;
    uint8_t bFlag1 = 0;
    uint16_t wYear = 0;
    uint16_t wVersion = 0;
    char szName[41] = {};
    char szName2[41] = {};
    uint32_t dwSin = 0;
    uint8_t bPage = 0;
    char szPartnerFile[128] = {};
    char szFormatFile[128] = {};
    char szPassword[9] = {};  // scrambled once (see above)
    uint8_t bStatus0 = 0;
    uint8_t bFederalStatus = 0;
    uint8_t bQuebecStatus = 0;
    uint8_t bSendStatus = 0;
    uint8_t tail[DOC_TAIL_SIZE] = {};
    // The header length the reader found (0 for a header built in memory).
    uint16_t wHeaderLength = 0;
    bool bHasTail = false;
};

// The password as users type it (the held value unscrambled once more), into
// a 9-byte buffer; and the held value for a typed password (at most 8
// characters are kept).
void GetPlainPassword(const KDocHeader& header, char out[9]);
void SetPlainPassword(KDocHeader* pHeader, const char* pszPlain);

// 1 when the next 6 bytes are the magic and the stream is still good.
int ReadDocMagic(KVios& stream);
// Writes the magic; 1 when the stream is not bad.
[[nodiscard]] int WriteDocMagic(KVios& stream);

// Reads the header that follows the magic.  Every text field is terminated
// inside its width.  The tail is read when at least 14 header bytes remain
// after the status bytes; header bytes beyond are skipped.  A header length
// below 364 is refused.  1 when the stream is good, the year is 1995 and the
// version 103 to 105.
int ReadDocHeader(KVios& stream, KDocHeader* pHeader);

// Writes the header: a length word, the fields up to status byte 3, the tail
// when bTail; then back-patches the length word (364, or 378 with the tail)
// and returns to the end of the header.  1 when the stream is not bad.
[[nodiscard]] int WriteDocHeader(KVios& stream, const KDocHeader& header, bool bTail);

// Opens the document and reads its magic and header; no message.  1 as
// ReadDocHeader, 0 when the file cannot be opened.
int ReadDocHeaderFile(const char* pszPath, KDocHeader* pHeader);

// Rewrites the header of an existing document in place.  The header keeps
// the length it has in the file: the tail is written when that length has
// room for it, and bytes beyond the fields are left untouched, so the
// sections stay where they are.  A file that is missing, shorter than its
// header or has a header length below 364 is not touched.  1 when the stream
// is good at the end.
[[nodiscard]] int WriteDocHeaderFile(const char* pszPath, const KDocHeader& header);

// Reads the header of a document (as ReadDocHeaderFile), lets change alter it and rewrites it in
// place (as WriteDocHeaderFile), through one open of the file for update. 1 when the header was
// read and written again; 0 when the file cannot be opened for update, its header is not read
// or is not followed by the section count (nothing is then written), or a write fails.
int UpdateDocHeaderFile(const char* pszPath, const std::function<void(KDocHeader&)>& change);

#endif
