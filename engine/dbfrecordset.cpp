/*
 * Turns a dBASE III header and its descriptors into field offsets, and walks the records of a
 * stream through one shared record buffer. ReadDbfLayout reads the raw layout and TakeLayout
 * checks it and sizes the buffer, so both come before any walk. First and Last go through Skip,
 * which loads each candidate with ReadRecord before it is judged. The field getters and
 * PutFieldText work on the buffer alone, so they see whichever record was read last.
 */
#include "engine/dbfrecordset.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Folds only the letters a to z. The loop is bounded by DBF_NAME_SIZE, so a name that fills its
// array without a NUL is still compared within bounds.
bool SameNameWithoutCase(const char* a, const char* b) {
    for (int i = 0; i < DBF_NAME_SIZE; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
        if (x == '\0')
            return true;
    }
    return true;
}

}  // namespace

int ReadDbfLayout(FileStream& stream, uint8_t header[DBF_HEADER_SIZE],
                  std::vector<DbfDescriptor>& fields) {
    fields.clear();
    if (stream.Read(header, DBF_HEADER_SIZE) != DBF_HEADER_SIZE)
        return 0;
    const uint16_t headerLength = DbfGetHeaderLength(header);
    // At least one byte must follow the header. A header length of 97 leaves an area of 65 bytes:
    // two 32-byte descriptors and the byte that ends them.
    if (headerLength < DBF_HEADER_SIZE + 1)
        return 0;
    std::vector<uint8_t> area(headerLength - DBF_HEADER_SIZE);
    if (stream.Read(area.data(), static_cast<uint32_t>(area.size())) != area.size())
        return 0;
    return DbfParseDescriptors(area.data(), area.size(), fields) < 0 ? 0 : 1;
}

// The stream pointer and the show-deleted setting are left as they are.
void DbfRecordSet::ClearLayout() {
    headerLength_ = 0;
    count_ = 0;
    recordLength_ = 0;
    current_ = 0;
    fields_.clear();
    offsets_.clear();
    buffer_.clear();
}

int DbfRecordSet::TakeLayout(const uint8_t* header, const std::vector<DbfDescriptor>& fields) {
    ClearLayout();
    const uint16_t recordLength = DbfGetRecordLength(header);
    // Fields of 10 and 5 characters need 1 + 10 + 5 = 16 bytes: a record length of 16 is taken, 15
    // is refused.
    uint32_t used = 1;  // the deletion flag byte
    for (const DbfDescriptor& f : fields)
        used += f.length;
    if (recordLength < 2 || fields.empty() || used > recordLength)
        return 0;
    headerLength_ = DbfGetHeaderLength(header);
    count_ = DbfGetRecordCount(header);
    recordLength_ = recordLength;
    fields_ = fields;
    uint16_t offset = 0;
    for (const DbfDescriptor& f : fields_) {
        // Offsets leave out the flag byte, so fields of 10 and 5 characters start at 0 and 10. The
        // check above keeps the sum within 16 bits.
        offsets_.push_back(offset);
        offset = static_cast<uint16_t>(offset + f.length);
    }
    buffer_.assign(recordLength_ - 1u, ' ');
    return 1;
}

const DbfDescriptor* DbfRecordSet::Field(int i) const {
    return i >= 0 && i < FieldCount() ? &fields_[static_cast<size_t>(i)] : nullptr;
}

int DbfRecordSet::FieldIndex(const char* name) const {
    if (!name)
        return -1;
    char wanted[DBF_NAME_SIZE] = {};
    // A longer name is cut, and the zeroed array supplies the NUL.
    std::strncpy(wanted, name, DBF_NAME_SIZE - 1);
    for (int i = 0; i < FieldCount(); ++i) {
        if (SameNameWithoutCase(fields_[static_cast<size_t>(i)].name, wanted))
            return i;
    }
    return -1;
}

int DbfRecordSet::RawFieldText(int i, std::string& out) const {
    out.clear();
    const DbfDescriptor* f = Field(i);
    if (!f)
        return kDbfBadField;
    const auto* at = buffer_.data() + offsets_[static_cast<size_t>(i)];
    out.assign(reinterpret_cast<const char*>(at), f->length);
    return kDbfOk;
}

int DbfRecordSet::CopyFieldText(int i, char* buffer, int size, bool trim) const {
    if (!buffer || size <= 0)
        return kDbfBadField;
    buffer[0] = '\0';
    std::string text;
    if (RawFieldText(i, text) != kDbfOk)
        return kDbfBadField;
    if (trim) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    // One byte is kept for the NUL: a size of 5 takes at most 4 characters, a size of 1 gives an
    // empty text.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return kDbfOk;
}

int DbfRecordSet::PutFieldText(int i, const char* text) {
    const DbfDescriptor* f = Field(i);
    if (!f)
        return kDbfBadField;
    uint8_t* at = buffer_.data() + offsets_[static_cast<size_t>(i)];
    // Blanking first pads a short text and makes a null text clear the field. The text must not
    // point into this field, as it would be blanked before the copy.
    std::memset(at, ' ', f->length);
    if (text)
        std::memcpy(at, text, std::min<size_t>(std::strlen(text), f->length));
    return kDbfOk;
}

// Leaves current_ alone, so callers decide whether the record becomes current. The flag is checked
// before the buffer is touched, but a record cut short may leave the buffer partly overwritten.
int DbfRecordSet::ReadRecord(uint32_t n) {
    if (!stream_ || n == 0 || n > count_ || buffer_.empty())
        return kDbfEnd;
    stream_->Seek(static_cast<int32_t>(RecordPosition(n)), kSeekBegin);
    uint8_t flag = 0;
    if (stream_->Read(&flag, 1) != 1 || flag == kDbfEndOfFile)
        return kDbfEnd;
    if (stream_->Read(buffer_.data(), static_cast<uint32_t>(buffer_.size())) != buffer_.size())
        return kDbfEnd;
    return flag == kDbfDeletedMark ? kDbfDeleted : kDbfOk;
}

int DbfRecordSet::GotoRecord(int32_t n) {
    if (n <= 0)
        return kDbfEnd;
    const int result = ReadRecord(static_cast<uint32_t>(n));
    if (result == kDbfEnd)
        return kDbfEnd;
    // A deleted record becomes current too, whatever the show-deleted setting, and AcceptCandidate
    // is not asked.
    current_ = n;
    return result;
}

int DbfRecordSet::Skip(int32_t n) {
    if (n == 0)
        return kDbfNoMove;
    const int32_t before = current_;
    // 64 bits let the candidate step past either end of the count without overflow.
    int64_t candidate = current_;
    int result = kDbfOk;
    for (;;) {
        if (n > 0) {
            ++candidate;
        } else if (candidate == 0) {
            candidate = count_;  // back from no record: the last one
        } else {
            --candidate;
        }
        if (candidate < 1) {
            result = kDbfBeforeFirst;
            break;
        }
        if (candidate > count_) {
            result = kDbfEnd;
            break;
        }
        const int read = ReadRecord(static_cast<uint32_t>(candidate));
        if (read == kDbfEnd) {
            result = kDbfEnd;
            break;
        }
        if (read == kDbfDeleted && !showDeleted_)
            continue;
        // The filter comes after the read because it judges the record now in the buffer.
        if (AcceptCandidate())
            break;
    }
    if (result != kDbfOk) {
        // The buffer keeps the current record's data.
        if (before > 0 && before <= static_cast<int64_t>(count_))
            ReadRecord(static_cast<uint32_t>(before));
        current_ = before;
        return result;
    }
    current_ = static_cast<int32_t>(candidate);
    return kDbfOk;
}

int DbfRecordSet::First() {
    // Skip then starts at record 1. The old position is given up even when no record is found.
    current_ = 0;
    const int result = Skip(1);
    if (result != kDbfOk)
        current_ = 0;
    return result;
}

int DbfRecordSet::Last() {
    // Past the end, then one step back (from no current record, the walk starts at the last).
    current_ = 0;
    const int result = Skip(-1);
    if (result != kDbfOk)
        current_ = 0;
    return result;
}

void DbfRecordSet::ClearRecord() {
    std::fill(buffer_.begin(), buffer_.end(), ' ');
    // The minimum keeps the fill inside a buffer shorter than 10 bytes.
    std::fill_n(buffer_.begin(), std::min<size_t>(10, buffer_.size()), 0);
    current_ = 0;
}

}  // namespace engine
