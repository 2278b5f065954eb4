/*
 * Keeps the fields of a table in the order they are added, in an array allocated once by the
 * constructor. Add copies a descriptor into the next free entry and works out its offset from the
 * entry before it, so fields must arrive in record order. Find turns a name into an index, and the
 * getters check that index against the count before they read the array.
 */
#include "efile/tables/dbfield.h"

#include <cstring>

#include "kernel/kassert.h"

DbfFieldList::DbfFieldList(uint8_t capacity)
    : m_bMaxNumberOfField(capacity), m_pFields(std::make_unique<Entry[]>(capacity)) {}

DbfFieldList::~DbfFieldList() = default;

uint32_t DbfFieldList::Add(const DbfDescriptor& descriptor) {
    // The table's open never offers more fields than it counted.
    if (!KCHECK(m_bNumberOfField < m_bMaxNumberOfField)) {
        return 0;
    }
    Entry& e = m_pFields[m_bNumberOfField];
    std::memcpy(e.name, descriptor.name, DBF_NAME_SIZE);
    e.name[DBF_NAME_SIZE - 1] = '\0';
    // The length is taken after the NUL is forced, so it stays below DBF_NAME_SIZE and Find can
    // compare sizes before bytes.
    e.nameLength = static_cast<uint8_t>(std::strlen(e.name));
    e.type = descriptor.type;
    e.length = descriptor.length;
    e.decimals = descriptor.decimals;
    if (m_bNumberOfField == 0) {
        e.offset = 1;
    } else {
        // Fields of lengths 10, 5 and 8 get the offsets 1, 11 and 16.
        const Entry& prev = m_pFields[m_bNumberOfField - 1];
        e.offset = prev.offset + prev.length;
    }
    ++m_bNumberOfField;
    return e.offset;
}

int DbfFieldList::Find(std::string_view name, int& index) const {
    for (int i = 0; i < m_bNumberOfField; ++i) {
        const Entry& e = m_pFields[i];
        if (name.size() == e.nameLength && std::memcmp(name.data(), e.name, e.nameLength) == 0) {
            index = i;
            return 1;
        }
    }
    index = m_bNumberOfField;
    return 0;
}

char DbfFieldList::GetType(int index) const {
    return Valid(index) ? m_pFields[index].type : 0;
}

uint8_t DbfFieldList::GetLength(int index) const {
    return Valid(index) ? m_pFields[index].length : 0;
}

uint8_t DbfFieldList::GetDecimals(int index) const {
    return Valid(index) ? m_pFields[index].decimals : 0;
}

uint32_t DbfFieldList::GetOffset(int index) const {
    return Valid(index) ? m_pFields[index].offset : 0;
}

const char* DbfFieldList::GetName(int index) const {
    return Valid(index) ? m_pFields[index].name : "";
}
