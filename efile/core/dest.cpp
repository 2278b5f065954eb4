/*
 * Loads destination and modem records into memory, lets callers read and edit their texts, and
 * writes the edits back over the same bytes. A destination record only lists the ids of its field
 * records, so Load reads one record and then one more per field, while Save writes the fields
 * alone. ReadRecord and WriteRecord handle whole records, and the loaders above them check counts
 * and lengths against the bytes that arrived. Edits keep each text at its stored length, since
 * WriteRecord refuses a record of another size.
 */
#include "efile/core/dest.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/kassert.h"
#include "kernel/kbytes.h"
#include "kernel/kresource.h"
#include "platform/charset/charset.h"

namespace {

// Records of this type are a few words and texts; anything larger is not one of them.
constexpr uint32_t kMaxRecordSize = 0xFFFF;
// Three words: kind, label and text length.
constexpr size_t kFieldHeaderSize = 6;

const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// The whole record (30010, id); false when it is missing, too large or cannot be read.
bool ReadRecord(uint16_t id, std::string& out) {
    out.clear();
    uint32_t size = 0;
    FILE* f = OpenResource(DEST_RES_TYPE, id, &size);
    if (f == nullptr)
        return false;
    // Tested before the resize, so a wrong size in the directory cannot demand a huge buffer.
    bool ok = size <= kMaxRecordSize;
    if (ok) {
        out.resize(size);
        // An empty record counts as read here; the loaders turn it down by their own minimum
        // sizes.
        ok = size == 0 || std::fread(out.data(), 1, size, f) == size;
    }
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

// Writes bytes over the record (30010, id), which must be exactly that size. The file then
// holds the mailbox passwords the user typed: it becomes readable by the user only.
bool WriteRecord(uint16_t id, const std::string& bytes) {
    uint32_t size = 0;
    FILE* f = OpenResource(DEST_RES_TYPE, id, &size, "r+b");
    if (f == nullptr)
        return false;
    // The order matters: another size stops before a byte is written, and the access mode is
    // narrowed before the passwords go in.
    bool ok = size == bytes.size() && fchmod(fileno(f), S_IRUSR | S_IWUSR) == 0 &&
              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// A field record into field; false when it is shorter than its header and text.
bool ParseField(uint16_t id, const std::string& rec, Destination::Field& field) {
    if (rec.size() < kFieldHeaderSize)
        return false;
    const uint8_t* p = Bytes(rec);
    field.wResId = id;
    field.wKind = GetLE16(p);
    field.wLabel = GetLE16(p + 2);
    field.wLength = GetLE16(p + 4);
    // The record is known to hold at least the header, so this unsigned subtraction cannot wrap.
    if (rec.size() - kFieldHeaderSize < field.wLength)
        return false;
    field.pData.assign(rec, kFieldHeaderSize, field.wLength);
    return true;
}

// The search is bounded by n because a text that fills its space has no NUL.
std::string UpToNul(const char* p, size_t n) {
    return std::string(p, strnlen(p, n));
}

void CopyField(const Destination::Field& f, uint16_t* kind, uint16_t* label, uint16_t* length,
               std::string* text) {
    if (kind)
        *kind = f.wKind;
    if (label)
        *label = f.wLabel;
    if (length)
        *length = f.wLength;
    if (text)
        *text = UpToNul(f.pData.data(), f.pData.size());
}

}  // namespace

int Destination::Load(uint16_t id) {
    if (id == 0)
        return 0;
    Free();
    wId = id;
    std::string rec;
    if (!ReadRecord(id, rec) || rec.size() < 4)
        return 0;
    const uint8_t* p = Bytes(rec);
    const uint16_t type = GetLE16(p);
    const uint16_t n = GetLE16(p + 2);
    // The bytes after the two leading words limit the count: a record of 10 bytes has room for 3
    // ids.
    if ((rec.size() - 4) / 2 < n)
        return 0;
    // Filled aside and moved in only when every field has loaded, so a failure midway leaves no
    // partial list.
    std::vector<Field> fields(n);
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t fieldId = GetLE16(p + 4 + 2 * i);
        std::string fieldRec;
        if (!ReadRecord(fieldId, fieldRec) || !ParseField(fieldId, fieldRec, fields[i]))
            return 0;
    }
    wType = type;
    pField = std::move(fields);
    mbLoaded = true;
    return 1;
}

void Destination::Free() {
    for (Field& f : pField)
        std::fill(f.pData.begin(), f.pData.end(), '\0');  // texts may be passwords
    pField.clear();
    wType = 0;
    mbLoaded = false;
}

uint16_t Destination::GetType() const {
    if (!KCHECK(mbLoaded))
        return 0;
    return wType;
}

int Destination::FirstField(uint16_t* kind, uint16_t* label, uint16_t* length,
                            std::string* text) const {
    // An unloaded destination has no fields and so answers 0 here, without a failed check.
    if (pField.empty())
        return 0;
    CopyField(pField[0], kind, label, length, text);
    return 1;
}

int Destination::NextField(uint16_t* kind, uint16_t* label, uint16_t* length, std::string* text,
                           int index) const {
    if (!KCHECK(mbLoaded))
        return 0;
    if (index < 0 || index >= GetFieldCount())
        return 0;
    CopyField(pField[index], kind, label, length, text);
    // The result is the index for the next call: with 3 fields, indexes 0, 1 and 2 answer 1, 2 and
    // 3, and index 3 answers 0.
    return index + 1;
}

int Destination::FindField(uint16_t kind, uint16_t* label, uint16_t* length,
                           std::string* text) const {
    for (const Field& f : pField) {
        uint16_t k = 0;
        // After a miss the out values hold the data of the last field visited, so the result must
        // be tested before they are used.
        CopyField(f, &k, label, length, text);
        if (k == kind)
            return 1;
    }
    return 0;
}

int Destination::SetFieldText(uint16_t kind, std::string_view text) {
    if (!KCHECK(mbLoaded))
        return 0;
    Field* field = nullptr;
    for (Field& f : pField) {
        if (f.wKind == kind) {
            field = &f;
            break;
        }
    }
    if (!KCHECK(field != nullptr))
        return 0;
    const size_t n = std::min<size_t>(text.size(), field->wLength);
    // Cut to the length, then padded back to it: with a length of 8, "ABC" becomes three letters
    // and five NULs.
    field->pData.assign(text.data(), n);
    field->pData.resize(field->wLength, '\0');
    return 1;
}

int Destination::Save() const {
    // A failed field does not stop the loop: the remaining ones are still written, and the answer
    // is 0.
    int ok = 1;
    for (const Field& f : pField) {
        std::string rec(kFieldHeaderSize, '\0');
        uint8_t* p = reinterpret_cast<uint8_t*>(rec.data());
        PutLE16(p, f.wKind);
        PutLE16(p + 2, f.wLabel);
        PutLE16(p + 4, f.wLength);
        rec += f.pData;
        if (!WriteRecord(f.wResId, rec))
            ok = 0;
    }
    return ok;
}

int ModemStrings::Load(uint16_t id) {
    wResId = id;
    mBuffer.clear();
    std::string rec;
    // A longer record is accepted and kept whole, so that Save writes back exactly the record's
    // size.
    if (!ReadRecord(id, rec) || rec.size() < size_t{kStringCount} * kStringSize)
        return 0;
    mBuffer = std::move(rec);
    return 1;
}

std::string ModemStrings::GetString(int i) const {
    if (!KCHECK(IsLoaded() && i >= 0 && i < kStringCount))
        return {};
    return UpToNul(mBuffer.data() + i * kStringSize, kStringSize);
}

int ModemStrings::SetString(int i, std::string_view text) {
    if (!KCHECK(IsLoaded() && i >= 0 && i < kStringCount))
        return 0;
    char* slot = mBuffer.data() + i * kStringSize;
    // The copy ends at a NUL in text, at the end of text or after 40 bytes, whichever comes first.
    const size_t n = std::min<size_t>(strnlen(text.data(), text.size()), kStringSize);
    // Cleared first, so that no tail of a longer old text remains behind the new one.
    std::memset(slot, 0, kStringSize);
    std::memcpy(slot, text.data(), n);
    return 1;
}

int ModemStrings::Save() const {
    return IsLoaded() && WriteRecord(wResId, mBuffer);
}

uint16_t GetTransmissionMode() {
    std::string rec;
    if (!ReadRecord(DEST_MODE_RECORD, rec) || rec.size() < 2)
        return 0;
    return GetLE16(Bytes(rec));
}

int ReadDestinationList(uint16_t id, tk::StringList& list) {
    std::string rec;
    if (!ReadRecord(id, rec))
        return 0;
    size_t at = 0;
    for (;;) {
        // The position never passes the record's end, so the subtraction cannot wrap; fewer than
        // two bytes left means that the closing entry is absent.
        if (rec.size() - at < 2)
            return 0;
        const uint16_t entryId = GetLE16(Bytes(rec) + at);
        at += 2;
        if (entryId == 0)
            return 1;
        const size_t end = rec.find('\0', at);
        if (end == std::string::npos)
            return 0;
        list.Add(charset::OemToAnsi(std::string_view(rec).substr(at, end - at)), entryId);
        at = end + 1;
    }
}
