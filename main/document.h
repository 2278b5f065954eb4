// Client document files: one person's forms database and the links between
// its form copies, behind the header of docheader.h.
//
// After the header come a 16-bit section count and the sections, each a
// 5-byte section header {u8 kind, u32 length counting these 5 bytes} and its
// body.  The writer writes two sections, kind 0 then kind 1.
//
// Kind 0, form records, ended by 7 zero bytes.  One record:
//   7   form name, NUL-terminated (the form-code table's name of the form)
//   4   record length: the bytes that follow, up to the record's closing word
//   copies, each: u16 copy number; in versions 104 and 105 a u8 n and the n
//       characters of the copy's logical form name (n at most 15, 0 for none);
//       element entries {u16 element index, the stored value (kstored.h)};
//       0xFFFF
//   2   0xFFFF: no further copy
// Kind 1, the link table: u16 n, then n entries of 23 bytes:
//   0  7  parent form name   7  2  parent copy   9  2  parent element offset
//   11 1  person of the child (0 taxpayer, 1 spouse)
//   12 7  child form name   19  2  child copy   21  2  child offset (0: the copy)
// An entry is a jump node of the relationship tree (the parent fields with
// the child's person) and the node linked under it.
//
// Documents are outside input.  The reader checks every count, index, length
// and section size against the file: a malformed document, one of another
// year or version, or one whose Federal or Quebec status is 2 or 3 (put into
// a batch or sent) gives result 0 and leaves nothing behind in the context.
// The writer writes beside the target and renames over it only when every
// write succeeded, so a failed write leaves the old file as it was.
//
// Both programs carry this code; the e-filing program's stored strings pass
// through the character-set conversion of the stored value form.

#ifndef MAIN_DOCUMENT_H
#define MAIN_DOCUMENT_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/docheader.h"

class KDatabase;
class KVios;

// Form numbers the reader keeps: records of higher numbers are skipped.
constexpr uint16_t DOC_HIGHEST_READ_FORM = 433;
// Logical forms above this number are read as 0.
constexpr uint16_t DOC_HIGHEST_LOGICAL_FORM = 1023;
constexpr uint8_t DOC_SECTION_FORMS = 0;
constexpr uint8_t DOC_SECTION_LINKS = 1;

// One entry of a link table, form names turned into numbers.
struct KDocLink {
    uint16_t wParentForm = 0;
    uint16_t wParentCopy = 0;
    uint16_t wParentOffset = 0;
    uint8_t bPerson = 0;
    uint16_t wChildForm = 0;
    uint16_t wChildCopy = 0;
    uint16_t wChildOffset = 0;
};

// What the writer works from.
struct KDocWriteContext {
    KVios* pStream = nullptr;
    const KDocHeader* pHeader = nullptr;
    const KDatabase* pDatabase = nullptr;
};

// What the reader fills: the header, the person's forms database (made by
// CreateDatabase when the form records begin) and the link entries.
struct KDocReadContext {
    KDocHeader header;
    std::unique_ptr<KDatabase> pDatabase;
    std::vector<KDocLink> links;
    KVios* pStream = nullptr;
    // Makes the empty forms database the form records are read into; by
    // default a database loaded from frmsDbPath.
    std::function<std::unique_ptr<KDatabase>()> CreateDatabase;
    std::string frmsDbPath = "frms.db";

    KDocReadContext();
    ~KDocReadContext();
    // Frees the database and the link entries.
    void Free();
};

// Writes a whole document of one person's database with the given header
// (version and flags as they are in it, no tail).  1 on success.
[[nodiscard]] int WriteDocument(const KDatabase& database, const char* pszPath,
                                const KDocHeader& header);

[[nodiscard]] int WriteDocHeader(KDocWriteContext& context);
// Every named, non-application form in ascending number: its copies in list
// order with their non-empty elements (an element whose flags byte is set is
// never empty), then the end mark.
[[nodiscard]] int WriteFormRecords(KDocWriteContext& context);
// Every link of the database's copy nodes whose two forms have names.
[[nodiscard]] int WriteLinkTable(KDocWriteContext& context);

// Opens and reads one document into the context.  1 ok, 0 refused or failed
// (the context then holds no database and no links).
int ReadDocument(KDocReadContext& context, const char* pszPath);
int ReadDocHeader(KDocReadContext& context);
// The section readers; the stream is at the section body and the section
// ends at nEnd (a file offset).
int ReadFormRecords(KDocReadContext& context, int32_t nEnd);
int ReadLinkTable(KDocReadContext& context, int32_t nEnd);

// Links the copies of the context's database as its link entries whose
// person is the header's page say.  1 when every such entry was applied; an
// entry naming a copy that does not exist, or a link that would make a cycle,
// is left out (and the result is 0).
int ApplyLinkTable(KDocReadContext& context);
// Links copies across the two persons' databases: each context's entries of
// the other person link a parent of its own database to a child of the other
// context's database.  Result as ApplyLinkTable.
int ApplyPartnerLinks(KDocReadContext& first, KDocReadContext& second);

// The profile file "Q7K.pro": "QZMDOC", a byte 1, entries {u16 element
// index, stored value} of form 217 and 0xFFFF.  The path defaults to Q7K.pro
// in the current directory.
constexpr uint16_t PROFILE_FORM = 217;
// Fills form 217 of the database (an application form: the values are seen by
// every database of the run).  1 ok; 0 for a missing or malformed file, and
// form 217 then keeps what it had.
int ReadProfileFile(KDatabase& database, const char* pszPath = "Q7K.pro");
// Writes the non-empty elements of form 217 of the database.  1 ok.
[[nodiscard]] int WriteProfileFile(const KDatabase& database, const char* pszPath = "Q7K.pro");

#endif
