#include "main/docforms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "kernel/kbytereader.h"
#include "kernel/kbytes.h"
#include "kernel/kfile.h"
#include "kernel/kflagtype.h"
#include "kernel/kform.h"
#include "kernel/kformcodes.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "kernel/kstored.h"
#include "main/docfile.h"
#include "main/document.h"
#include "platform/charset/asciicase.h"

namespace {

constexpr uint16_t kEndWord = 0xFFFF;
constexpr uint8_t kMaxLogicalName = 15;
constexpr uint16_t kMessageReadError = 23;
constexpr uint16_t kMessageCannotOpen = 24;
constexpr int kPasswordField = 8;
// The values one form may make the reader build (copies times elements): far beyond any return,
// it keeps a malformed record from exhausting memory.
constexpr uint32_t kMaxFormValues = 4u << 20;

// One form record held in memory: both passes read it there, a word or value at a time.
struct RecordReader {
    const uint8_t* begin;
    const uint8_t* end;
    uint16_t wVersion;
    const uint8_t* p = begin;

    bool ReadWord(uint16_t* w) {
        if (end - p < 2)
            return false;
        *w = GetLE16(p);
        p += 2;
        return true;
    }
};

// The logical form name of a copy (versions 104 and 105): its form number, or 0. Without
// lookUp the name is only passed over (the first pass has no use for it).
bool ReadLogicalForm(RecordReader& r, uint16_t* wLogical, bool lookUp) {
    *wLogical = 0;
    if (r.wVersion < 104)
        return true;
    if (r.p == r.end)
        return false;
    const uint8_t n = *r.p;
    if (n > kMaxLogicalName || n >= r.end - r.p)
        return false;
    char name[kMaxLogicalName + 1] = {};
    std::memcpy(name, r.p + 1, n);
    r.p += n + 1;
    if (!lookUp)
        return true;
    const int32_t id = FormNameToId(name);
    if (id >= 0 && id <= DOC_HIGHEST_LOGICAL_FORM)
        *wLogical = static_cast<uint16_t>(id);
    return true;
}

// Walks the copies of the record from its start: onCopy(copy, logical form) before each
// copy's elements (the logical form looked up with kLogicalForms, else 0), onElement(element
// number) for each element, which reads the stored value from r.p and answers the byte after
// it. False when the record is malformed or a callback fails; r.p is then after the closing
// word.
template <bool kLogicalForms, class OnCopy, class OnElement>
bool WalkCopies(RecordReader& r, OnCopy onCopy, OnElement onElement) {
    r.p = r.begin;
    for (;;) {
        uint16_t wCopy = 0;
        if (!r.ReadWord(&wCopy))
            return false;
        if (wCopy == kEndWord)
            return true;
        uint16_t wLogical = 0;
        if (!ReadLogicalForm(r, &wLogical, kLogicalForms) || !onCopy(wCopy, wLogical))
            return false;
        for (;;) {
            uint16_t wElem = 0;
            if (!r.ReadWord(&wElem))
                return false;
            if (wElem == kEndWord)
                break;
            r.p = onElement(wElem);
            if (r.p == nullptr)
                return false;
        }
    }
}

// Pass 1: the type of each element number (its last occurrence) and the element count.
bool ReadTypes(RecordReader& r, uint8_t (&types)[DOC_HIGHEST_ELEMENT + 1], uint16_t* count,
               uint32_t* copies) {
    std::memset(types, KFlagType::isUndefined, sizeof types);
    int highest = -1;
    *copies = 0;
    const bool ok = WalkCopies<false>(
        r,
        [&](uint16_t, uint16_t) {
            ++*copies;
            return true;
        },
        [&](uint16_t wElem) -> const uint8_t* {
            if (wElem > DOC_HIGHEST_ELEMENT)
                return nullptr;
            highest = std::max<int>(highest, wElem);
            return SkipStoredValue(r.p, r.end, &types[wElem]);
        });
    *count = static_cast<uint16_t>(highest + 1);
    return ok;
}

// Among fewer copies than this one of the numbers 1 to 0xFFFE is not used.
constexpr uint32_t kAlwaysFree = 0xFFFE;

// Pass 2: the copies and their values into the form.
bool ReadValues(RecordReader& r, KForm& form) {
    KFormCopy* pCopy = nullptr;
    uint32_t copies = 0;
    return WalkCopies<true>(
        r,
        [&](uint16_t wCopy, uint16_t wLogical) {
            // Each copy is added as a new copy with a free number and then given its stored
            // one. Below 65534 copies a free number always exists: the copy is appended as
            // numbered. Beyond, where none may be left, the copy is added the long way.
            if (copies++ < kAlwaysFree) {
                pCopy = form.AppendCopy(pCopy, wCopy, wLogical);
                return pCopy != nullptr;
            }
            const uint16_t wNew = form.AddCopy(wLogical);
            pCopy = wNew ? form.FindCopy(wNew) : nullptr;
            return pCopy != nullptr && form.RenumberCopy(wNew, wCopy);
        },
        [&](uint16_t wElem) -> const uint8_t* {
            if (wElem >= pCopy->GetMaxElems())
                return nullptr;
            return ReadStoredValue(r.p, r.end, *pCopy->e(wElem));
        });
}

// Asks for the password until it is typed right (1) or the prompt is cancelled (0).
int AskPassword(const KDocHeader& header) {
    char plain[9];
    GetPlainPassword(header, plain);
    char expected[kPasswordField] = {};
    std::memcpy(expected, plain, kPasswordField);
    std::memset(plain, 0, sizeof plain);
    const char* person = LoadResString(DOC_PERSON_TEXT_TYPE, header.bPage);
    int result = 0;
    for (;;) {
        KString answer;
        if (KPromptString(&answer, MSG_DOC_PASSWORD_TITLE, MSG_DOC_PASSWORD_PROMPT, kMessageResType,
                          {person}) != 1) {
            answer.Empty();
            break;
        }
        // The answer as an 8-byte field padded with NULs (a longer answer is cut).
        char typed[kPasswordField] = {};
        const char* text = answer;
        std::memcpy(typed, text, strnlen(text, kPasswordField));
        answer.Empty();
        for (char& c : typed)
            c = charset::UpperAscii(c);
        const bool same = std::memcmp(typed, expected, kPasswordField) == 0;
        std::memset(typed, 0, sizeof typed);
        if (same) {
            result = 1;
            break;
        }
        KReportWarning(MSG_DOC_WRONG_PASSWORD);
    }
    std::memset(expected, 0, sizeof expected);
    return result;
}

// Documents up to this size are read into memory whole.
constexpr size_t kInMemory = 4u << 20;

// The room documents are read into, kept from one document to the next. A reading takes it
// for its time and gives it back, so that a reading started while another waits (at its
// password prompt) has its own.
struct ReadRoom {
    std::unique_ptr<uint8_t[]> bytes;
    size_t capacity = 0;
};

ReadRoom& KeptRoom() {
    thread_local ReadRoom room;
    return room;
}

class BorrowedRoom {
public:
    BorrowedRoom() : room_(std::move(KeptRoom())) { KeptRoom() = ReadRoom{}; }
    ~BorrowedRoom() {
        if (room_.capacity <= kKeptRoom)
            KeptRoom() = std::move(room_);
    }
    ReadRoom& Room() { return room_; }

private:
    // A room grown for a large document is not kept.
    static constexpr size_t kKeptRoom = 64u << 10;
    ReadRoom room_;
};

int WantedIndex(const std::vector<uint16_t>& forms, int32_t wForm) {
    for (size_t i = 0; i < forms.size(); ++i) {
        if (forms[i] == wForm)
            return static_cast<int>(i);
    }
    return -1;
}

// One form-record section, up to its empty name; the section ends at nEnd.
bool ReadFormSection(KDocReader& r, int32_t nEnd, const std::vector<uint16_t>& forms,
                     KReadForms& out) {
    KVios& s = *r.pStream;
    for (;;) {
        char name[7];
        if (!s.Read(name, 7) || s.Tell() > nEnd)
            return false;
        if (name[0] == '\0')
            return true;
        name[6] = '\0';
        uint32_t length = 0;
        if (!s.ReadLong(&length))
            return false;
        const int32_t start = s.Tell();
        if (start > nEnd || length > static_cast<uint32_t>(nEnd - start))
            return false;
        const int32_t end = start + static_cast<int32_t>(length);
        const int wanted = WantedIndex(forms, FormNameToId(name));
        if (wanted < 0) {
            s.Seek(end, 0);
            if (!s.good())
                return false;
            continue;
        }
        r.nRecordEnd = end;
        std::unique_ptr<KForm> form = ReadDocForm(r, forms[wanted]);
        if (!form || s.Tell() != end)
            return false;
        out[wanted] = std::move(form);
    }
}

// The sections after the header, up to the first that is not a form-record section.
bool ReadSections(KDocReader& r, int32_t nSize, const std::vector<uint16_t>& forms,
                  KReadForms& out) {
    KVios& s = *r.pStream;
    uint16_t wSections = 0;
    if (!s.ReadWord(&wSections))
        return false;
    for (uint32_t i = 0; i < wSections; ++i) {
        const int32_t start = s.Tell();
        uint8_t kind = 0;
        if (!s.ReadByte(&kind))
            return false;
        // The reading ends at the first section of another kind, which is never looked into.
        if (kind != DOC_SECTION_FORMS)
            return true;
        uint32_t length = 0;
        if (!s.ReadLong(&length) || start < 0 || length < 5 ||
            length > static_cast<uint32_t>(nSize - start))
            return false;
        const int32_t end = start + static_cast<int32_t>(length);
        if (!ReadFormSection(r, end, forms, out))
            return false;
        s.Seek(end, 0);
        if (!s.good())
            return false;
    }
    return true;
}

}  // namespace

int ReadDocHeader(KDocReader& reader) {
    KVios& s = *reader.pStream;
    KDocHeader& h = reader.header;
    if (ReadDocHeader(s, &h))
        return 1;
    if (s.good() && !s.eof() && h.wHeaderLength >= DOC_HEADER_LENGTH) {
        KReportInfo(MSG_DOC_WRONG_VERSION,
                    {reader.pszName, h.wYear, h.wVersion, DOC_YEAR, DOC_VERSION_WRITTEN});
    } else {
        KReportInfo(kMessageReadError, {reader.pszName});
    }
    return 0;
}

std::unique_ptr<KForm> ReadDocForm(KDocReader& reader, uint16_t wForm) {
    KVios& s = *reader.pStream;
    const int32_t start = s.Tell();
    if (start < 0 || reader.nRecordEnd < start)
        return nullptr;
    // The record is read once; both passes are made over its bytes.
    const size_t size = static_cast<size_t>(reader.nRecordEnd - start);
    const uint8_t* record = nullptr;
    if (reader.bytes != nullptr) {
        record = reader.bytes + start;
        s.Seek(reader.nRecordEnd, 0);
    } else {
        if (reader.recordCapacity < size) {
            reader.record = std::make_unique_for_overwrite<uint8_t[]>(size);
            reader.recordCapacity = size;
        }
        if (!s.Read(reader.record.get(), static_cast<int>(size)))
            return nullptr;
        record = reader.record.get();
    }
    RecordReader r{record, record + size, reader.header.wVersion};
    uint8_t types[DOC_HIGHEST_ELEMENT + 1];
    uint16_t count = 0;
    uint32_t copies = 0;
    if (!ReadTypes(r, types, &count, &copies) || uint64_t{copies} * count > kMaxFormValues)
        return nullptr;
    std::unique_ptr<KForm> form(new (std::nothrow) KForm());
    if (!form || !form->Init(wForm, 0, 1, 0, 0, types, count))
        return nullptr;
    // The record must end with its closing word.
    if (!ReadValues(r, *form) || r.p != r.end)
        return nullptr;
    return form;
}

namespace {

// The magic, the header, the password and the sections of the document open as doc.
int ReadOpenDocument(const char* pszPath, KVios& doc, const uint8_t* bytes,
                     const std::vector<uint16_t>& forms, KReadForms& out) {
    doc.Seek(0, 2);
    // Documents address their sections with 32-bit offsets: a larger file is not one of them.
    const int64_t length = doc.Tell();
    const int32_t size = length <= INT32_MAX ? static_cast<int32_t>(length) : -1;
    doc.Seek(0, 0);
    KDocReader reader;
    reader.pStream = &doc;
    reader.pszName = pszPath;
    reader.bytes = bytes;
    if (!ReadDocMagic(doc)) {
        KReportInfo(kMessageReadError, {pszPath});
        return 0;
    }
    if (!ReadDocHeader(reader))
        return 0;
    if (reader.header.szPassword[0] != '\0' && !AskPassword(reader.header))
        return 0;
    std::memset(reader.header.szPassword, 0, sizeof reader.header.szPassword);
    if (size < 0 || !ReadSections(reader, size, forms, out)) {
        FreeReadForms(out);
        KReportInfo(kMessageReadError, {pszPath});
        return 0;
    }
    return 1;
}

}  // namespace

int ReadDocumentForms(const char* pszPath, const std::vector<uint16_t>& forms, KReadForms& out) {
    out.clear();
    out.resize(forms.size());
    // A document is read into memory whole when it is of a usual size, so that skipping what
    // is not wanted costs nothing; a larger one is read from the file.
    BorrowedRoom borrowed;
    ReadRoom& room = borrowed.Room();
    int64_t inMemory = -1;
    {
        KDocFile file;
        if (pszPath == nullptr || !file.Open(pszPath, false)) {
            KReportInfo(kMessageCannotOpen, {pszPath});
            return 0;
        }
        inMemory = file.ReadAll(room.bytes, room.capacity, kInMemory);
        if (inMemory == -1) {
            KReportInfo(kMessageReadError, {pszPath});
            return 0;
        }
    }
    if (inMemory >= 0) {
        KByteReader memory(room.bytes.get(), static_cast<size_t>(inMemory));
        return ReadOpenDocument(pszPath, memory, room.bytes.get(), forms, out);
    }
    KFile file;
    if (!file.Open(pszPath, KVios::in)) {
        KReportInfo(kMessageCannotOpen, {pszPath});
        return 0;
    }
    return ReadOpenDocument(pszPath, file, nullptr, forms, out);
}

int AllFormsRead(const KReadForms& forms) {
    for (const auto& f : forms) {
        if (!f)
            return 0;
    }
    return 1;
}

void FreeReadForms(KReadForms& forms) {
    for (auto& f : forms)
        f.reset();
}
