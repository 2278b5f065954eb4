// The e-filing program's reading of client documents: the header with its messages, and the
// few forms it needs to build batches (document.h and docheader.h give the format).
//
// ReadDocHeader(reader) reads the header that follows the magic (docheader.h's reader): 1 when
// it is readable and of year 1995, version 103 to 105; otherwise message 23 (read error) or 28
// (the file's name, its year and version, and 1995 and 105) and 0.
//
// ReadDocumentForms(path, forms, out) reads the wanted forms of one document; out gets one
// entry per wanted form number, null for a form the document does not hold:
//   1. the file cannot be opened: message 24 with its name, 0;
//   2. the magic and the header (a bad magic is message 23; the header shows its own);
//   3. a password (its first byte not 0) is asked for: title 65, prompt 67 with the person's
//      text (1100, page). The answer's ASCII letters are upper-cased and compared, as an
//      8-byte field padded with NULs, with the password as users type it (the held value
//      unscrambled once more, on a copy: the header itself keeps its value). A difference
//      shows message 68 (a warning) and asks again; Cancel ends the reading with 0 and no
//      message;
//   4. the sections: in a form-record section (kind 0) each record is looked up by its name;
//      an unknown or unwanted form is skipped by its length, a wanted one read with
//      ReadDocForm (a form present twice: the later one is kept). The first section of any
//      other kind ends the reading with success; later sections are never read.
// Every failure in the sections (a bad or short stream, a length outside its section or the
// file, a record that cannot be built) is message 23 with the file's name: the forms read so
// far are freed and the result is 0.
//
// ReadDocForm(reader, form) builds a form from the record at the stream's position, which ends
// at reader.nRecordEnd: the record is read into memory once, then parsed there in two passes: the
// first notes each element's type (the type of its last occurrence) and the highest element number
// (at most 999); the second makes a multipage form (attribute bytes 0, 1, 0, 0; an element no copy
// holds has type 0), adds each stored copy under its stored number and logical form (versions 104
// and 105: a name of at most 15 characters; an unknown name, or a number above 1023, gives logical
// form 0) and reads the stored values. Null when the record is malformed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "main/docheader.h"

class KForm;
class KVios;

// Elements numbered from 0 to this value are read; a higher one makes the form unreadable.
constexpr uint16_t DOC_HIGHEST_ELEMENT = 999;
// Messages of the document reader (type 900), and the texts of the password prompt.
constexpr uint16_t MSG_DOC_WRONG_VERSION = 28;
constexpr uint16_t MSG_DOC_PASSWORD_TITLE = 65;
constexpr uint16_t MSG_DOC_PASSWORD_PROMPT = 67;
constexpr uint16_t MSG_DOC_WRONG_PASSWORD = 68;
constexpr uint16_t DOC_PERSON_TEXT_TYPE = 1100;

// A document being read: its header, its stream (the file, or its bytes read into memory) and
// name, the end of the record being read and the room its bytes are read into (reused from
// record to record). When the stream reads the document's bytes held in memory, `bytes` points
// at them and a record is parsed where it lies.
struct KDocReader {
    KDocHeader header;
    KVios* pStream = nullptr;
    const char* pszName = nullptr;  // in messages
    int32_t nRecordEnd = 0;
    std::unique_ptr<uint8_t[]> record;
    size_t recordCapacity = 0;
    const uint8_t* bytes = nullptr;
};

int ReadDocHeader(KDocReader& reader);
std::unique_ptr<KForm> ReadDocForm(KDocReader& reader, uint16_t wForm);

using KReadForms = std::vector<std::unique_ptr<KForm>>;

int ReadDocumentForms(const char* pszPath, const std::vector<uint16_t>& forms, KReadForms& out);
// 1 when no entry is null.
int AllFormsRead(const KReadForms& forms);
// Deletes every entry (the entries stay, null).
void FreeReadForms(KReadForms& forms);
