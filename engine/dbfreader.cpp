/*
 * Opens a dBASE III table from one of two sources and leaves the walk over it to DbfRecordSet.
 * Open first closes what was open, then points the base's stream_ at the new source, takes the
 * layout and moves to the first record. The field getters copy from the record buffer that this
 * walk filled.
 */
#include "engine/dbfreader.h"

#include <cstring>
#include <new>
#include <string>

namespace engine {

// With a header length of 97 and a record length of 21, record 3 begins at 97 + 2 x 21 = 139.
uint32_t DbfReader::RecordPosition(uint32_t n) const {
    return HeaderLength() + (n - 1) * uint32_t{RecordLength()};
}

void DbfReader::Close() {
    // stream_ only borrows the stream that one of the two pointers owns, so it is cleared before
    // they free it.
    stream_ = nullptr;
    resource_.reset();
    file_.reset();
    ClearLayout();
}

int DbfReader::Open(const char* name, const char* extension, uint16_t flags, const char* type) {
    Close();
    // The resource wins when both flags are set.
    if (flags & kDbfFromResource) {
        resource_.reset(new (std::nothrow) ResourceStream);
        if (!resource_)
            return kDbfNoMemory;
        if (!resource_->OpenResource(name, type)) {
            Close();
            return kDbfNoResource;
        }
        stream_ = resource_.get();
    } else if (flags & kDbfFromFile) {
        file_.reset(new (std::nothrow) FileStream);
        if (!file_)
            return kDbfNoMemory;
        const std::string path = std::string(name ? name : "") + "." + (extension ? extension : "");
        if (!file_->Open(path.c_str(), 0)) {
            Close();
            return kDbfCannotOpen;
        }
        stream_ = file_.get();
    } else {
        return kDbfNoSource;
    }
    uint8_t header[DBF_HEADER_SIZE];
    std::vector<DbfDescriptor> fields;
    stream_->SeekToBegin();
    if (!ReadDbfLayout(*stream_, header, fields) || !TakeLayout(header, fields)) {
        Close();
        return kDbfCannotOpen;
    }
    // Must follow TakeLayout, which sets the count from the header, and precede the walk, which
    // stops at that count.
    if (GetRecordCount() > 0xFFFF)
        SetRecordCount(0xFFFF);
    return First();
}

int DbfReader::GetFieldTextByIndex(char* buffer, int size, int i) const {
    return CopyFieldText(i, buffer, size, false);
}

int DbfReader::GetFieldText(char* buffer, int size, const char* name) const {
    return GetFieldTextByIndex(buffer, size, FieldIndex(name));
}

}  // namespace engine
