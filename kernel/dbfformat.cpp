#include "kernel/dbfformat.h"

#include <cstring>

#include "kernel/kbytes.h"

uint32_t DbfGetRecordCount(const uint8_t* header) {
    return GetLE32(header + 4);
}
uint16_t DbfGetHeaderLength(const uint8_t* header) {
    return GetLE16(header + 8);
}
uint16_t DbfGetRecordLength(const uint8_t* header) {
    return GetLE16(header + 10);
}
void DbfSetRecordCount(uint8_t* header, uint32_t count) {
    PutLE32(header + 4, count);
}
void DbfSetHeaderLength(uint8_t* header, uint16_t length) {
    PutLE16(header + 8, length);
}
void DbfSetRecordLength(uint8_t* header, uint16_t length) {
    PutLE16(header + 10, length);
}

void DbfSetDate(uint8_t* header, int year, int month, int day) {
    header[1] = static_cast<uint8_t>(year - 1900);
    header[2] = static_cast<uint8_t>(month);
    header[3] = static_cast<uint8_t>(day);
}

DbfDescriptor DbfParseDescriptor(const uint8_t* bytes) {
    DbfDescriptor d;
    std::memcpy(d.name, bytes, DBF_NAME_SIZE - 1);
    d.name[DBF_NAME_SIZE - 1] = '\0';
    d.type = static_cast<char>(bytes[11]);
    d.length = bytes[16];
    d.decimals = bytes[17];
    return d;
}

void DbfFormatDescriptor(const DbfDescriptor& descriptor, uint8_t* bytes) {
    std::memset(bytes, 0, DBF_DESCRIPTOR_SIZE);
    size_t n = strnlen(descriptor.name, DBF_NAME_SIZE - 1);
    std::memcpy(bytes, descriptor.name, n);
    bytes[11] = static_cast<uint8_t>(descriptor.type);
    bytes[16] = descriptor.length;
    bytes[17] = descriptor.decimals;
}

int DbfMaxFieldCount(uint32_t headerLength) {
    return headerLength < 33 ? 0 : static_cast<int>((headerLength - 33) / 32);
}

int DbfParseDescriptors(const uint8_t* area, size_t areaLength, std::vector<DbfDescriptor>& out) {
    out.clear();
    const size_t most = static_cast<size_t>(DbfMaxFieldCount(static_cast<uint32_t>(
        areaLength > UINT32_MAX - DBF_HEADER_SIZE ? UINT32_MAX : areaLength + DBF_HEADER_SIZE)));
    for (size_t i = 0; i < most; ++i) {
        const uint8_t* d = area + i * DBF_DESCRIPTOR_SIZE;
        if (d[0] == DBF_TERMINATOR) {
            break;
        }
        if (out.size() == DBF_MAX_FIELDS) {
            return -1;
        }
        out.push_back(DbfParseDescriptor(d));
    }
    return static_cast<int>(out.size());
}

DbfLayoutStatus DbfCheckLayout(const uint8_t* header, const std::vector<DbfDescriptor>& fields,
                               uint64_t fileSize) {
    const uint64_t headerLength = DbfGetHeaderLength(header);
    if (headerLength < 33 || headerLength > fileSize) {
        return DBF_LAYOUT_HEADER_LENGTH;
    }
    if (fields.empty() || fields.size() > DBF_MAX_FIELDS ||
        static_cast<int>(fields.size()) > DbfMaxFieldCount(static_cast<uint32_t>(headerLength))) {
        return DBF_LAYOUT_FIELD_COUNT;
    }
    uint64_t sum = 1;
    for (const DbfDescriptor& f : fields) {
        sum += f.length;
    }
    const uint64_t recordLength = DbfGetRecordLength(header);
    if (recordLength != sum) {
        return DBF_LAYOUT_RECORD_LENGTH;
    }
    const uint64_t end = headerLength + recordLength * DbfGetRecordCount(header);
    if (end > fileSize || end > INT32_MAX) {
        return DBF_LAYOUT_RECORD_COUNT;
    }
    return DBF_LAYOUT_OK;
}
