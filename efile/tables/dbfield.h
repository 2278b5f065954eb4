// DbfFieldList: the field descriptors of one open bookkeeping table.
//
// Holds, per field, its name (at most 10 characters), type letter, length, decimal count and
// offset inside the record. Offsets count the deletion byte: the first field is at offset 1,
// each next one at the previous offset plus the previous length. The capacity is fixed when
// the list is made (at most 255 fields); adding beyond it is a caller error (checked; where the
// check cannot stop the program the descriptor is refused).
// Indexes count from 0; the getters answer 0 (or "") for an index out of range.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "kernel/dbfformat.h"

class DbfFieldList {
public:
    explicit DbfFieldList(uint8_t capacity);
    ~DbfFieldList();
    DbfFieldList(const DbfFieldList&) = delete;
    DbfFieldList& operator=(const DbfFieldList&) = delete;

    // Appends the field of a parsed descriptor and returns its offset in the record (0 when the
    // list is full).
    uint32_t Add(const DbfDescriptor& descriptor);

    // The first field whose name equals `name` exactly (case-sensitive): 1 and its index.
    // When there is none: 0, and the index is set to the count.
    int Find(std::string_view name, int& index) const;

    char GetType(int index) const;
    uint8_t GetLength(int index) const;
    uint8_t GetDecimals(int index) const;
    uint32_t GetOffset(int index) const;
    const char* GetName(int index) const;
    uint8_t GetCount() const { return m_bNumberOfField; }

private:
    struct Entry {
        char name[DBF_NAME_SIZE];
        uint8_t nameLength;  // up to the first NUL
        char type;
        uint8_t length;
        uint8_t decimals;
        uint32_t offset;
    };

    bool Valid(int index) const { return index >= 0 && index < m_bNumberOfField; }

    uint8_t m_bNumberOfField = 0;
    uint8_t m_bMaxNumberOfField;
    std::unique_ptr<Entry[]> m_pFields;
};
