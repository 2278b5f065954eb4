#include "tools/oldclient/clientwriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "engine/amount.h"
#include "engine/cellindex.h"
#include "engine/cellstore.h"
#include "engine/enginedims.h"
#include "engine/packed.h"
#include "engine/streamholder.h"
#include "platform/dcl/dcl.h"

namespace oldclient {

namespace {

using fixtures::Bytes;

// Offsets of the header block.
constexpr size_t kHeaderSize = 572;
constexpr size_t kSevenByteSection = 168, kSecondRunSection = 176, kSixByteSection = 184,
                 kTextSection = 192, kTokenSection = 200, kFormDataSection = 208,
                 kPositionsSection = 224, kQuebecSixSection = 248, kQuebecTextSection = 256,
                 kQuebecSevenSection = 264, kImplodedSize = 304, kFlags2 = 480;
constexpr uint32_t kQuebecFirstInt = engine::kFirstDataSixByte + engine::kFederalCounts.sixByte;
constexpr uint32_t kQuebecFirstText = engine::kFirstDataText + engine::kFederalCounts.textBytes;
constexpr uint32_t kQuebecFirstDecimal = engine::kDecimalSplit;
// Data version 301: the Quebec cells end at the data end counts, the 7-byte cells in two runs.
constexpr uint32_t kOldFirstRunCells = 958;

// The three storages' images of last year's data, from their first data slots.
// Each section holds its image up to the end of its last set cell: the cells after it read as
// zeros (and texts as their defaults) without being stored.
struct Images {
    Bytes ints, text, decimals;
    size_t used[2][3] = {};  // [federal, Quebec][kind]: end of the last set cell in the image
    bool quebec = false;
};

bool ParseWhole(const std::string& text, int64_t limit, int64_t* out) {
    size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    if (k == text.size())
        return false;
    int64_t v = 0;
    for (; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9' || v > limit / 10)
            return false;
        v = v * 10 + (text[k] - '0');
    }
    if (v > limit)
        return false;
    *out = negative ? -v : v;
    return true;
}

// "-12.34", "5", "0.5": hundredths.
bool ParseHundredths(const std::string& text, int64_t* out) {
    const size_t dot = text.find('.');
    std::string whole = text.substr(0, dot),
                cents = dot == std::string::npos ? "" : text.substr(dot + 1);
    if (cents.size() > 2 || cents.find_first_not_of("0123456789") != std::string::npos)
        return false;
    while (cents.size() < 2)
        cents += '0';
    int64_t w = 0;
    if (!ParseWhole(whole, engine::kMaxAmount48 / 100, &w))
        return false;
    const int64_t c = (cents[0] - '0') * 10 + (cents[1] - '0');
    *out = whole[0] == '-' ? w * 100 - c : w * 100 + c;
    return true;
}

// Puts a value into a storage image at `offset` (bytes): kind 0 int6, 1 a text entry whose
// capacity byte is there, 2 DecimalCell.
bool PutValue(Bytes& image, size_t offset, int kind, const std::string& value, std::string* why) {
    if (kind == engine::kKindInt6) {
        int64_t v = 0;
        if (!ParseWhole(value, engine::kMaxAmount40, &v))
            return *why = "an int6 cell takes a whole number", false;
        engine::int6 cell{};
        engine::SetAmountValue(cell, v);
        if (offset + sizeof cell.bytes > image.size())
            return *why = "the cell lies outside the data", false;
        std::memcpy(image.data() + offset, cell.bytes, sizeof cell.bytes);
        return true;
    }
    if (kind == engine::kKindDecimal) {
        int64_t v = 0;
        if (!ParseHundredths(value, &v))
            return *why = "an amount cell takes an amount such as -12.34", false;
        engine::DecimalCell cell{};
        engine::SetAmountValue(cell, v);
        if (offset + sizeof cell.bytes > image.size())
            return *why = "the cell lies outside the data", false;
        std::memcpy(image.data() + offset, cell.bytes, sizeof cell.bytes);
        return true;
    }
    if (offset + 3 > image.size())
        return *why = "the text entry lies outside the data", false;
    const size_t capacity = image[offset];
    if (offset + capacity + 3 > image.size())
        return *why = "the text entry lies outside the data", false;
    if (value.size() > capacity)
        return *why = "the text is longer than the cell's " + std::to_string(capacity), false;
    std::memset(image.data() + offset + 2, 0, capacity + 1);
    std::memcpy(image.data() + offset + 2, value.data(), value.size());
    return true;
}

bool PutCell(const Model& model, const CellSetting& c, int dataVersion, Images& images,
             std::string* why) {
    CellPlace place;
    if (!model.Place(c.cell, &place))
        return *why = "the model has no cell " + std::to_string(c.cell), false;
    const uint32_t firstSlot = place.kind == engine::kKindInt6   ? engine::kFirstDataSixByte
                               : place.kind == engine::kKindText ? engine::kFirstDataText
                                                                 : engine::kFirstDataSevenByte;
    const uint32_t quebecSlot = place.kind == engine::kKindInt6   ? kQuebecFirstInt
                                : place.kind == engine::kKindText ? kQuebecFirstText
                                                                  : kQuebecFirstDecimal;
    if (place.slot < firstSlot)
        return *why = "the cell is not part of last year's data", false;
    if (place.slot >= quebecSlot) {
        images.quebec = true;
        const uint32_t oldEnd = place.kind == engine::kKindInt6   ? engine::kDataCounts.sixByte
                                : place.kind == engine::kKindText ? engine::kDataCounts.textBytes
                                                                  : engine::kDecimalSlots;
        if (dataVersion == engine::kDataVersion301 && place.slot >= oldEnd)
            return *why = "a file of data version 301 cannot hold the cell", false;
    }
    Bytes& image = place.kind == engine::kKindInt6   ? images.ints
                   : place.kind == engine::kKindText ? images.text
                                                     : images.decimals;
    const size_t width = place.kind == engine::kKindInt6   ? 6
                         : place.kind == engine::kKindText ? 1
                                                           : 7;
    const size_t offset = (place.slot - firstSlot) * width;
    if (!PutValue(image, offset, place.kind, c.value, why))
        return false;
    const size_t end = offset + (place.kind == engine::kKindText ? image[offset] + 3u : width);
    size_t& used = images.used[place.slot >= quebecSlot ? 1 : 0][place.kind];
    used = std::max(used, end);
    return true;
}

void Section(Bytes& file, size_t entry, const Bytes& bytes, uint16_t extra = 0) {
    engine::SectionEntry s;
    s.position = bytes.empty() ? 0 : static_cast<uint32_t>(file.size());
    s.length = static_cast<uint16_t>(bytes.size());
    s.extra = extra;
    engine::WriteSectionEntry(file.data() + entry, s);
    file.insert(file.end(), bytes.begin(), bytes.end());
}

Bytes Run(const Bytes& image, size_t from, size_t count) {
    Bytes run;
    engine::PackRun(run, image.data() + from, static_cast<uint32_t>(count));
    return run;
}

Bytes Chunks(const Bytes& raw) {
    Bytes out;
    for (size_t at = 0; at < raw.size(); at += engine::kFormDataChunkSize) {
        const size_t n = std::min<size_t>(engine::kFormDataChunkSize, raw.size() - at);
        Bytes run = Run(raw, at, n);
        fixtures::PutU16(out, static_cast<uint32_t>(n));
        fixtures::PutU16(out, static_cast<uint32_t>(run.size()));
        out.insert(out.end(), run.begin(), run.end());
    }
    return out;
}

struct Buffers {
    const Bytes* in;
    size_t at = 0;
    Bytes* out;
};

Bytes Implode(const Bytes& body, bool* ok) {
    Bytes out;
    Buffers b{&body, 0, &out};
    auto read = [](uint8_t* buffer, uint32_t size, void* param) -> int32_t {
        auto* p = static_cast<Buffers*>(param);
        const size_t n = std::min<size_t>(size, p->in->size() - p->at);
        std::memcpy(buffer, p->in->data() + p->at, n);
        p->at += n;
        return static_cast<int32_t>(n);
    };
    auto write = [](const uint8_t* buffer, uint32_t size, void* param) -> int {
        auto* p = static_cast<Buffers*>(param);
        p->out->insert(p->out->end(), buffer, buffer + size);
        return 1;
    };
    auto work = dcl::Workspace::Create();
    *ok = work && dcl::Implode(read, write, &b, *work, dcl::kBinary, 4096) == dcl::kOk;
    return out;
}

// A table section: the table's 32-byte header (version 3, the record count, the layout's header
// and record lengths), then its records as chunked packed data and the end mark 0x1A.
bool TableSection(const std::string& table, const std::vector<const TableRecord*>& records,
                  Bytes* out, std::string* error) {
    Bytes layout;
    std::vector<TableField> fields;
    size_t recordLength = 0;
    if (!ReadTableLayout(table, &layout, &fields, &recordLength))
        return *error = "the model has no table " + table, false;
    Bytes raw;
    for (const TableRecord* r : records) {
        Bytes record(recordLength, ' ');
        for (const auto& [fieldName, value] : r->fields) {
            const std::string& name = fieldName;  // clang 14 lets no lambda capture a binding
            auto f = std::find_if(fields.begin(), fields.end(), [&](const TableField& x) {
                return x.name.size() == name.size() &&
                       std::equal(name.begin(), name.end(), x.name.begin(), [](char a, char b) {
                           return std::tolower(a) == std::tolower(b);
                       });
            });
            if (f == fields.end())
                return *error = "line " + std::to_string(r->line) + ": the table " + table +
                                " has no field " + name,
                       false;
            if (value.size() > f->length)
                return *error = "line " + std::to_string(r->line) + ": the field " + name +
                                " holds " + std::to_string(f->length) + " characters",
                       false;
            // Numbers stand to the right of their field, everything else to the left.
            const size_t at = f->offset + (f->type == 'N' ? f->length - value.size() : 0);
            std::copy(value.begin(), value.end(), record.begin() + static_cast<long>(at));
        }
        raw.insert(raw.end(), record.begin(), record.end());
    }
    raw.push_back(0x1A);
    Bytes section(32, 0);
    section[0] = 3;
    fixtures::PatchU32(section, 4, static_cast<uint32_t>(records.size()));
    section[8] = layout[8];
    section[9] = layout[9];
    fixtures::PatchU16(section, 10, static_cast<uint32_t>(recordLength));
    for (size_t at = 0; at < raw.size(); at += engine::kTableChunkSize) {
        const size_t n = std::min<size_t>(engine::kTableChunkSize, raw.size() - at);
        Bytes run = Run(raw, at, n);
        fixtures::PutU16(section, static_cast<uint32_t>(n));
        fixtures::PutU16(section, static_cast<uint32_t>(run.size()));
        section.insert(section.end(), run.begin(), run.end());
    }
    if (section.size() > 0xFFFF)
        return *error = "the table " + table + " does not fit its section", false;
    *out = std::move(section);
    return true;
}

}  // namespace

bool WriteClientFile(const Model& model, const Description& d, Bytes* out, std::string* error) {
    Bytes file = model.HeaderPreset();
    file.resize(kHeaderSize, 0);
    std::memcpy(file.data(), d.first.c_str(), std::min<size_t>(d.first.size(), 39));
    std::memcpy(file.data() + 40, d.second.c_str(), std::min<size_t>(d.second.size(), 39));
    if (d.hasField80) {
        file[80] = d.byte80;
        std::memset(file.data() + 81, 0, 7);
        std::memcpy(file.data() + 81, d.chars80.data(), std::min<size_t>(d.chars80.size(), 7));
    }
    if (d.hasWord90)
        fixtures::PatchU16(file, 90, d.word90);
    uint16_t flags = static_cast<uint16_t>(file[92] | (file[93] << 8));
    if (d.hasFlags)
        flags = d.flags;
    if (d.hasFlags2)
        fixtures::PatchU16(file, kFlags2, d.flags2);
    if (d.dataVersion)
        fixtures::PatchU16(file, 94, static_cast<uint32_t>(d.dataVersion));
    if (d.fileVersion)
        fixtures::PatchU16(file, 96, static_cast<uint32_t>(d.fileVersion));
    const int dataVersion = file[94] | (file[95] << 8);

    Images images;
    images.ints.resize((engine::kFederalCounts.sixByte + engine::kQuebecCounts.sixByte) * size_t{6},
                       0);
    images.text.assign(engine::kFederalCounts.textBytes + engine::kQuebecCounts.textBytes, 0);
    const Bytes& strings = model.Strings();
    std::memcpy(images.text.data(), strings.data(), std::min(strings.size(), images.text.size()));
    images.decimals.assign(
        (engine::kFederalCounts.sevenByte + engine::kQuebecCounts.sevenByte) * size_t{7}, 0);
    images.quebec = d.quebec;

    // Form data: the holder's image and one position per form record.
    Bytes holder(1, 0);
    std::map<int, size_t> formAt;  // form number -> position in the holder
    std::vector<uint32_t> positions;
    for (const CellSetting& c : d.cells) {
        std::string why;
        if (c.form.empty()) {
            if (!PutCell(model, c, dataVersion, images, &why))
                return *error = "line " + std::to_string(c.line) + ": " + why, false;
            continue;
        }
        FormLayout form;
        if (!model.Form(c.form, &form))
            return *error = "line " + std::to_string(c.line) + ": the model has no form " + c.form,
                   false;
        if (c.cell > form.cells.size())
            return *error = "line " + std::to_string(c.line) + ": the form has " +
                            std::to_string(form.cells.size()) + " cells",
                   false;
        if (!formAt.count(form.number)) {
            formAt[form.number] = holder.size();
            holder.resize(holder.size() + form.ints * 6u, 0);
            holder.insert(holder.end(), form.texts.begin(), form.texts.end());
            holder.resize(holder.size() + form.decimals * 7u, 0);
            if (positions.size() < static_cast<size_t>(form.number))
                positions.resize(static_cast<size_t>(form.number), 0);
            positions[static_cast<size_t>(form.number) - 1] =
                static_cast<uint32_t>(formAt[form.number]);
        }
        const CellPlace& place = form.cells[c.cell - 1];
        const size_t base = formAt[form.number];
        const size_t offset = place.kind == engine::kKindInt6 ? place.slot * 6u
                              : place.kind == engine::kKindText
                                  ? form.ints * 6u + place.slot
                                  : form.ints * 6u + form.textBytes + place.slot * 7u;
        Bytes part(holder.begin() + static_cast<long>(base),
                   holder.begin() + static_cast<long>(base + form.ints * 6u + form.textBytes +
                                                      form.decimals * 7u));
        if (!PutValue(part, offset, place.kind, c.value, &why))
            return *error = "line " + std::to_string(c.line) + ": " + why, false;
        std::copy(part.begin(), part.end(), holder.begin() + static_cast<long>(base));
    }

    const size_t fedInts = engine::kFederalCounts.sixByte * size_t{6};
    const size_t fedText = engine::kFederalCounts.textBytes;
    const size_t fedDecimals = engine::kFederalCounts.sevenByte * size_t{7};
    const auto& fed = images.used[0];
    const auto& que = images.used[1];
    if (fed[engine::kKindInt6])
        Section(file, kSixByteSection, Run(images.ints, 0, fed[engine::kKindInt6]));
    if (fed[engine::kKindText])
        Section(file, kTextSection, Run(images.text, 0, fed[engine::kKindText]));
    if (fed[engine::kKindDecimal])
        Section(file, kSevenByteSection, Run(images.decimals, 0, fed[engine::kKindDecimal]));
    if (images.quebec) {
        // The 7-byte section is always written: its length marks the file as holding Quebec
        // data.
        auto quebecRun = [&](const Bytes& image, size_t from, size_t used) {
            return Run(image, from, used > from ? used - from : 0);
        };
        if (que[engine::kKindInt6])
            Section(file, kQuebecSixSection,
                    quebecRun(images.ints, fedInts, que[engine::kKindInt6]));
        if (que[engine::kKindText])
            Section(file, kQuebecTextSection,
                    quebecRun(images.text, fedText, que[engine::kKindText]));
        const size_t used = que[engine::kKindDecimal];
        if (dataVersion == engine::kDataVersion301) {
            const size_t second = fedDecimals + kOldFirstRunCells * size_t{7};
            Section(file, kQuebecSevenSection,
                    quebecRun(images.decimals, fedDecimals, std::min(used, second)));
            if (used > second)
                Section(file, kSecondRunSection, quebecRun(images.decimals, second, used));
        } else {
            Section(file, kQuebecSevenSection, quebecRun(images.decimals, fedDecimals, used));
        }
    }
    if (!positions.empty()) {
        Bytes raw;
        for (uint32_t p : positions)
            fixtures::PutU32(raw, p);
        Section(file, kPositionsSection, raw);
        Section(file, kFormDataSection, Chunks(holder));
    }
    if (!d.tokens.empty()) {
        Bytes raw;
        for (uint16_t w : d.tokens)
            fixtures::PutU16(raw, w);
        Section(file, kTokenSection, raw, d.tokenNumbering);
        engine::SectionEntry s = engine::ReadSectionEntry(file.data() + kTokenSection);
        s.length = static_cast<uint16_t>(d.tokens.size());  // counted in words
        engine::WriteSectionEntry(file.data() + kTokenSection, s);
    }
    for (const auto& [table, entry] :
         {std::pair<const char*, size_t>{"asset", 98}, {"cca", 106}, {"tslips", 122}}) {
        std::vector<const TableRecord*> records;
        for (const TableRecord& r : d.records) {
            if (r.table == table)
                records.push_back(&r);
        }
        if (records.empty())
            continue;
        Bytes section;
        if (!TableSection(table, records, &section, error))
            return false;
        Section(file, entry, section);
    }
    if (d.hasQuebecMark)
        fixtures::PatchU16(file, kQuebecSevenSection + 4, static_cast<uint16_t>(d.quebecMark));

    if (d.body == Description::Body::kPlain) {
        flags = static_cast<uint16_t>(flags & 0x7FFF);
    } else {
        flags = static_cast<uint16_t>(flags | 0x8000);
        Bytes body(file.begin() + kHeaderSize, file.end());
        if (d.body == Description::Body::kImploded) {
            bool ok = false;
            body = Implode(body, &ok);
            if (!ok)
                return *error = "the body could not be imploded", false;
        }
        file.resize(kHeaderSize);
        fixtures::PatchU32(file, kImplodedSize, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
    }
    fixtures::PatchU16(file, 92, flags);
    *out = std::move(file);
    return true;
}

}  // namespace oldclient
