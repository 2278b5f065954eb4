// Helpers of the table tests: dBASE III images typed field by field, and client-file table
// sections (the table's 32-byte header and its records in packed chunks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packed.h"
#include "engine/streamholder.h"
#include "testsupport.h"

namespace engine::test {

struct DbfField {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

// A 32-byte dBASE III header (version 3).
inline Bytes DbfHeader(uint32_t count, uint16_t headerLength, uint16_t recordLength,
                       uint8_t version = 3) {
    Bytes h(32, 0);
    h[0] = version;
    h[1] = 95;
    h[2] = 1;
    h[3] = 1;
    for (int i = 0; i < 4; ++i)
        h[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    h[8] = static_cast<uint8_t>(headerLength);
    h[9] = static_cast<uint8_t>(headerLength >> 8);
    h[10] = static_cast<uint8_t>(recordLength);
    h[11] = static_cast<uint8_t>(recordLength >> 8);
    return h;
}

// A complete dBASE III file: header, descriptors, 0x0D, the records (each the flag byte and
// the fields' bytes, as given), 0x1A. `recordLength` 0: 1 + the sum of the field lengths.
inline Bytes DbfImage(const std::vector<DbfField>& fields, const std::vector<std::string>& records,
                      uint16_t recordLength = 0) {
    uint16_t length = 1;
    for (const DbfField& f : fields)
        length = static_cast<uint16_t>(length + f.length);
    if (recordLength)
        length = recordLength;
    Bytes out = DbfHeader(static_cast<uint32_t>(records.size()),
                          static_cast<uint16_t>(33 + 32 * fields.size()), length);
    for (const DbfField& f : fields) {
        Bytes d(32, 0);
        std::copy(f.name.begin(), f.name.end(), d.begin());
        d[11] = static_cast<uint8_t>(f.type);
        d[16] = static_cast<uint8_t>(f.length);
        d[17] = static_cast<uint8_t>(f.decimals);
        out = Cat({out, d});
    }
    out.push_back(0x0D);
    for (const std::string& r : records)
        out = Cat({out, Text(r)});
    out.push_back(0x1A);
    return out;
}

// A client file's table section appended to `file`: the 32-byte header, then the raw records
// in chunks of at most 3000 bytes, each one packed run.
inline SectionEntry AppendTableSection(Bytes& file, const Bytes& header, const Bytes& records) {
    SectionEntry s;
    s.position = static_cast<uint32_t>(file.size());
    Bytes section = header;
    for (size_t at = 0; at < records.size(); at += 3000) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(3000, records.size() - at));
        std::vector<uint8_t> run;
        const uint32_t packed = PackRun(run, records.data() + at, n);
        section = Cat({section, LE16(static_cast<uint16_t>(n)), LE16(static_cast<uint16_t>(packed)),
                       Bytes(run.begin(), run.end())});
    }
    s.length = static_cast<uint16_t>(section.size());
    file = Cat({file, section});
    return s;
}

// A record of text fields: the flag byte, then each value blank-padded to its width.
inline std::string Record(char flag, const std::vector<std::pair<std::string, int>>& values) {
    std::string r(1, flag);
    for (const auto& [text, width] : values) {
        std::string v = text;
        v.resize(static_cast<size_t>(width), ' ');
        r += v;
    }
    return r;
}

}  // namespace engine::test
