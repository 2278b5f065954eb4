// DbfReader: a read-only reader of a dBASE III table, from a resource of the libraries or from
// a file (the process-wide forms table of formstable.h is one).
//
// The layout is read whole at Open (dbfrecordset.h). Record n begins at the header length +
// (n - 1) x record length; the record count is kept in 16 bits (a larger count reads as
// 65535). Field texts keep their trailing blanks; every record passes the filter, and deleted
// records are passed over.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/dbfrecordset.h"
#include "engine/resourcestream.h"

namespace engine {

// Sources of DbfReader::Open.
inline constexpr uint16_t kDbfFromResource = 0x01;
inline constexpr uint16_t kDbfFromFile = 0x08;

class DbfReader : public DbfRecordSet {
public:
    DbfReader() = default;
    ~DbfReader() override = default;

    // Flag 0x01: the resource `name` of `type`; flag 0x08: the file "name.extension". Reads the
    // layout and goes to the first record: 0 (or 1 / 2 when the table has none), 14 resource
    // not found, 15 the file cannot be opened or its layout is refused, 16 neither flag given,
    // 6 no memory.
    int Open(const char* name, const char* extension, uint16_t flags, const char* type);
    // Forgets the table; the reader can be opened again.
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }

    // The field's characters with their trailing blanks (at most size - 1): 0, or 17 for an
    // index outside the layout.
    int GetFieldTextByIndex(char* buffer, int size, int i) const;
    int GetFieldText(char* buffer, int size, const char* name) const;

protected:
    uint32_t RecordPosition(uint32_t n) const override;

private:
    std::unique_ptr<ResourceStream> resource_;
    std::unique_ptr<FileStream> file_;
};

}  // namespace engine
