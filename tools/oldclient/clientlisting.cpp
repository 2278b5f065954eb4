#include "tools/oldclient/clientlisting.h"

#include <cstring>

#include "engine/amount.h"
#include "engine/cellindex.h"
#include "platform/dcl/dcl.h"

namespace oldclient {

namespace {

using fixtures::Bytes;

uint32_t Le16(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}
uint32_t Le32(const Bytes& b, size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

struct Named {
    size_t entry;
    const char* name;
};
constexpr Named kSections[] = {
    {98, "asset"},        {106, "cca"},           {122, "tslips"},     {168, "7-byte"},
    {176, "7-byte-2"},    {184, "6-byte"},        {192, "text"},       {200, "tokens"},
    {208, "form-data"},   {216, "header-map"},    {224, "positions"},  {248, "quebec-6-byte"},
    {256, "quebec-text"}, {264, "quebec-7-byte"}, {288, "local-data"},
};

// Decodes one packed run on its own, apart from the engine's decoder: false on a bad code.
bool Unpack(const Bytes& file, size_t at, size_t length, Bytes* out) {
    static const uint8_t kSignature[4] = {0x5A, 0x94, 0x49, 0xA5};
    if (at + length > file.size() || length < 4 || std::memcmp(&file[at], kSignature, 4) != 0)
        return false;
    const size_t end = at + length;
    for (size_t k = at + 4; k < end;) {
        const uint8_t code = file[k++];
        auto need = [&](size_t n) { return k + n <= end; };
        if (code == 129 || code == 130) {
            if (!need(1))
                return false;
            out->insert(out->end(), file[k++], code == 129 ? 0 : ' ');
        } else if (code == 131) {
            out->insert(out->end(), {'.', '0', '0'});
        } else if (code == 132) {
            if (!need(1) || !need(1u + file[k]))
                return false;
            const size_t n = file[k++];
            out->insert(out->end(), file.begin() + static_cast<long>(k),
                        file.begin() + static_cast<long>(k + n));
            k += n;
        } else if (code == 133) {
            if (!need(1))
                return false;
            out->push_back(file[k++]);
        } else if (code == 134) {
            if (!need(2))
                return false;
            out->push_back(file[k]);
            out->insert(out->end(), file[k + 1], 0);
            k += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool Explode(const Bytes& file, size_t at, size_t size, Bytes* out) {
    struct Io {
        const Bytes* in;
        size_t at, end;
        Bytes* out;
    } io{&file, at, std::min(file.size(), at + size), out};
    auto read = [](uint8_t* buffer, uint32_t n, void* param) -> int32_t {
        auto* p = static_cast<Io*>(param);
        const size_t k = std::min<size_t>(n, p->end - p->at);
        std::memcpy(buffer, p->in->data() + p->at, k);
        p->at += k;
        return static_cast<int32_t>(k);
    };
    auto write = [](const uint8_t* buffer, uint32_t n, void* param) -> int {
        auto* p = static_cast<Io*>(param);
        p->out->insert(p->out->end(), buffer, buffer + n);
        return 1;
    };
    auto work = dcl::Workspace::Create();
    return work && dcl::Explode(read, write, &io, *work, 1u << 24) == dcl::kOk;
}

std::string Text(const Bytes& b, size_t at, size_t n) {
    std::string s;
    for (size_t k = at; k < at + n && b[k]; ++k)
        s += b[k] >= 0x20 && b[k] < 0x7F ? static_cast<char>(b[k]) : '?';
    return s;
}

// The value at `at` of an image (an int6 or DecimalCell, or the text entry there) as the listing
// writes it, with its flag byte: false for a cell whose bytes are all zero, or an entry without
// text and flags.
bool CellValue(const Bytes& image, size_t at, int kind, std::string* value) {
    if (kind == engine::kKindText) {
        if (at + 3 > image.size() || at + image[at] + 3 > image.size() ||
            (!image[at + 2] && !image[at + 1]))
            return false;
        *value =
            "\"" + Text(image, at + 2, image[at]) + "\" flags " + std::to_string(image[at + 1]);
        return true;
    }
    const size_t width = kind == engine::kKindInt6 ? 6 : 7;
    if (at + width > image.size())
        return false;
    bool set = false;
    for (size_t j = 0; j < width; ++j)
        set = set || image[at + j];
    if (!set)
        return false;
    if (kind == engine::kKindInt6) {
        engine::int6 c{};
        std::memcpy(c.bytes, &image[at], 6);
        *value = std::to_string(engine::AmountValue(c));
    } else {
        engine::DecimalCell c{};
        std::memcpy(c.bytes, &image[at], 7);
        const int64_t v = engine::AmountValue(c);
        const int64_t magnitude = v < 0 ? -v : v;
        const std::string cents = std::to_string(magnitude % 100);
        *value = (v < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                 (cents.size() < 2 ? "0" : "") + cents;
    }
    *value += " flags " + std::to_string(image[at + width - 1]);
    return true;
}

// Cells of one storage image whose bytes are not all zero (texts: entries with a text).
void ListCells(const Bytes& image, int kind, uint32_t firstSlot, const Model* model,
               const char* section, std::string* out) {
    auto name = [&](uint32_t slot) {
        const uint32_t cell = model ? model->CellAt(kind, slot) : 0;
        return cell ? "cell " + std::to_string(cell)
                    : std::string(section) + " slot " + std::to_string(slot);
    };
    std::string value;
    if (kind == engine::kKindText) {
        for (size_t k = 0; k + 3 <= image.size() && k + image[k] + 3 <= image.size();
             k += image[k] + 3u) {
            if (CellValue(image, k, kind, &value))
                *out += name(firstSlot + static_cast<uint32_t>(k)) + " = " + value + "\n";
        }
        return;
    }
    const size_t width = kind == engine::kKindInt6 ? 6 : 7;
    for (size_t k = 0; k + width <= image.size(); k += width) {
        if (CellValue(image, k, kind, &value))
            *out += name(firstSlot + static_cast<uint32_t>(k / width)) + " = " + value + "\n";
    }
}

// A chunked section (the form data, a table's records) decoded whole: false when a chunk is
// cut or does not decode to its raw length.
bool UnpackChunks(const Bytes& file, size_t at, size_t length, Bytes* out) {
    const size_t end = at + length;
    if (end > file.size())
        return false;
    while (at < end) {
        if (at + 4 > end)
            return false;
        const size_t raw = Le16(file, at), packed = Le16(file, at + 2);
        at += 4;
        Bytes chunk;
        if (at + packed > end || !Unpack(file, at, packed, &chunk) || chunk.size() != raw)
            return false;
        out->insert(out->end(), chunk.begin(), chunk.end());
        at += packed;
    }
    return true;
}

// Every form with stored data: its place in the decoded form data and, when the model names
// the form, its cells that are set, numbered as the arena numbers them.
void ListForms(const Bytes& file, const Model* model, std::string* out) {
    const size_t at = Le32(file, 224), length = Le16(file, 228);
    if (length == 0 || at + length > file.size())
        return;
    Bytes holder;
    const uint32_t dataAt = Le32(file, 208), dataLength = Le16(file, 212);
    const bool data = dataLength && UnpackChunks(file, dataAt, dataLength, &holder);
    if (dataLength && !data)
        *out += "section form-data is no whole run of packed chunks\n";
    for (uint32_t k = 0; k + 4 <= length; k += 4) {
        const uint32_t position = Le32(file, at + k);
        if (position == 0)
            continue;
        const int number = static_cast<int>(k / 4 + 1);
        std::string name;
        FormLayout form;
        const bool known = model && model->FormOfNumber(number, &name, &form);
        *out += "form " +
                (known ? name + " (" + std::to_string(number) + ")" : std::to_string(number)) +
                " at " + std::to_string(position) + "\n";
        if (!known || !data)
            continue;
        if (position + form.ints * 6u + form.textBytes + form.decimals * 7u > holder.size()) {
            *out += "  (its data passes the end of the form data)\n";
            continue;
        }
        std::string value;
        for (size_t c = 0; c < form.cells.size(); ++c) {
            const CellPlace& place = form.cells[c];
            const size_t offset = place.kind == engine::kKindInt6 ? place.slot * 6u
                                  : place.kind == engine::kKindText
                                      ? form.ints * 6u + place.slot
                                      : form.ints * 6u + form.textBytes + place.slot * 7u;
            if (CellValue(holder, position + offset, place.kind, &value))
                *out += "  cell " + std::to_string(c + 1) + " = " + value + "\n";
        }
    }
}

// A table section's records: by the fields of the table's layout when the model holds it and
// its record length is the stored one, else as the record's characters.
void ListTable(const Bytes& file, size_t entry, const char* table, const Model* model,
               std::string* out) {
    const size_t at = Le32(file, entry), length = Le16(file, entry + 4);
    if (length == 0)
        return;
    Bytes records;
    if (at + 32 > file.size() || length < 32 ||
        !UnpackChunks(file, at + 32, length - 32, &records)) {
        *out += "table " + std::string(table) + " is no dBASE header and packed chunks\n";
        return;
    }
    const uint32_t count = Le32(file, at + 4), recordLength = Le16(file, at + 10);
    *out += "table " + std::string(table) + ": " + std::to_string(count) + " records of " +
            std::to_string(recordLength) + " bytes\n";
    Bytes resource;
    std::vector<TableField> fields;
    size_t layoutLength = 0;
    const bool byField = model && ReadTableLayout(table, &resource, &fields, &layoutLength) &&
                         layoutLength == recordLength;
    for (uint32_t r = 0; recordLength && r < count; ++r) {
        const size_t start = size_t{r} * recordLength;
        if (start + recordLength > records.size()) {
            *out += "  (the records end after " + std::to_string(r) + ")\n";
            break;
        }
        *out +=
            "  record " + std::to_string(r + 1) + (records[start] == '*' ? " deleted" : "") + ":";
        auto trimmed = [&](size_t from, size_t n) {
            std::string t = Text(records, from, n);
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            return t;
        };
        if (!byField) {
            *out += " \"" + trimmed(start + 1, recordLength - 1) + "\"\n";
            continue;
        }
        for (const TableField& f : fields) {
            const std::string value = trimmed(start + f.offset, f.length);
            if (!value.empty())
                *out += " " + f.name + " \"" + value + "\"";
        }
        *out += "\n";
    }
}

// The header map's positions, each with the form that the data version's "header" resource
// names for it (when the model holds that resource).
void ListHeaderMap(const Bytes& file, const Model* model, std::string* out) {
    const size_t at = Le32(file, 216), length = Le16(file, 220);
    if (length == 0 || at + length > file.size())
        return;
    Bytes names;
    const std::string type = std::to_string(Le16(file, 94)) + " ";
    if (!model || !ReadResource("header", type.c_str(), &names))
        names.clear();
    for (uint32_t k = 0; k + 4 <= length; k += 4) {
        const uint32_t position = Le32(file, at + k);
        if (position == 0)
            continue;
        const size_t record = 572 + size_t{k / 4} * 22;
        *out += "header-map entry " + std::to_string(k / 4) +
                (record + 22 <= names.size() ? " (TO" + Text(names, record, 4) + ")" : "") +
                " at " + std::to_string(position) + "\n";
    }
}

// The token words as stored, in the section's numbering.
void ListTokens(const Bytes& file, std::string* out) {
    const size_t at = Le32(file, 200), words = Le16(file, 204);
    if (words == 0)
        return;
    *out += "tokens numbering " + std::to_string(Le16(file, 206)) + ":";
    for (uint32_t k = 0; k < words; ++k) {
        if (at + 2 * k + 2 > file.size()) {
            *out += " (past the end)";
            break;
        }
        *out += " " + std::to_string(Le16(file, at + 2 * k));
    }
    *out += "\n";
}

}  // namespace

bool ListClientFile(const Bytes& input, const Model* model, std::string* out, std::string* error) {
    if (input.size() < 572)
        return *error = "shorter than the 572-byte header block", false;
    Bytes file = input;
    const uint32_t flags = Le16(file, 92);
    *out += "first \"" + Text(file, 0, 40) + "\"\nsecond \"" + Text(file, 40, 40) + "\"\n";
    *out += "field80 " + std::to_string(file[80]) + " \"" + Text(file, 81, 7) + "\"\n";
    *out += "word90 " + std::to_string(Le16(file, 90)) + "\nflags " + std::to_string(flags) +
            "\nflags2 " + std::to_string(Le16(file, 480)) + "\n";
    *out += "data-version " + std::to_string(Le16(file, 94)) + "\nfile-version " +
            std::to_string(Le16(file, 96)) + "\n";
    *out += "quebec-mark " + std::to_string(static_cast<int16_t>(Le16(file, 268))) + "\n";
    if (flags & 0x8000) {
        const uint32_t size = Le32(file, 304);
        Bytes body;
        if (Explode(input, 572, size, &body) && !body.empty()) {
            *out += "body imploded (" + std::to_string(size) + " bytes, " +
                    std::to_string(body.size()) + " expanded)\n";
            file.resize(572);
            file.insert(file.end(), body.begin(), body.end());
        } else {
            *out += "body marked imploded, read as it stands\n";
        }
    }
    for (const Named& s : kSections) {
        const size_t at = Le32(file, s.entry), length = Le16(file, s.entry + 4);
        if (length == 0)
            continue;
        *out += "section " + std::string(s.name) + " at " + std::to_string(at) + " length " +
                std::to_string(length) + " extra " + std::to_string(Le16(file, s.entry + 6)) +
                (at + length > file.size() && s.entry != 200 ? " (past the end)" : "") + "\n";
    }
    struct CellSection {
        size_t entry;
        int kind;
        uint32_t first;
        const char* name;
    };
    const CellSection cells[] = {
        {184, engine::kKindInt6, 56, "6-byte"},
        {192, engine::kKindText, 600, "text"},
        {168, engine::kKindDecimal, 35, "7-byte"},
        {248, engine::kKindInt6, 2034, "quebec-6-byte"},
        {256, engine::kKindText, 31388, "quebec-text"},
        {264, engine::kKindDecimal, 8790, "quebec-7-byte"},
        {176, engine::kKindDecimal, 9748, "7-byte-2"},
    };
    for (const CellSection& c : cells) {
        const uint32_t at = Le32(file, c.entry), length = Le16(file, c.entry + 4);
        if (length == 0 || (c.entry == 264 && static_cast<int16_t>(length) < 0))
            continue;
        Bytes image;
        if (!Unpack(file, at, length, &image)) {
            *out += "section " + std::string(c.name) + " is no whole packed run\n";
            continue;
        }
        ListCells(image, c.kind, c.first, model, c.name, out);
    }
    ListTokens(file, out);
    ListForms(file, model, out);
    ListHeaderMap(file, model, out);
    for (const auto& [entry, table] :
         {std::pair<size_t, const char*>{98, "asset"}, {106, "cca"}, {122, "tslips"}})
        ListTable(file, entry, table, model, out);
    return true;
}

}  // namespace oldclient
