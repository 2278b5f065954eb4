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

// Cells of one storage image whose bytes are not all zero (texts: entries with a text).
void ListCells(const Bytes& image, int kind, uint32_t firstSlot, const Model* model,
               const char* section, std::string* out) {
    auto name = [&](uint32_t slot) {
        const uint32_t cell = model ? model->CellAt(kind, slot) : 0;
        return cell ? "cell " + std::to_string(cell)
                    : std::string(section) + " slot " + std::to_string(slot);
    };
    if (kind == engine::kKindText) {
        for (size_t k = 0; k + 3 <= image.size();) {
            const size_t capacity = image[k];
            if (k + capacity + 3 > image.size())
                break;
            if (image[k + 2] || image[k + 1])
                *out += name(firstSlot + static_cast<uint32_t>(k)) + " = \"" +
                        Text(image, k + 2, capacity) + "\" flags " + std::to_string(image[k + 1]) +
                        "\n";
            k += capacity + 3;
        }
        return;
    }
    const size_t width = kind == engine::kKindInt6 ? 6 : 7;
    for (size_t k = 0; k + width <= image.size(); k += width) {
        bool set = false;
        for (size_t j = 0; j < width; ++j)
            set = set || image[k + j];
        if (!set)
            continue;
        int64_t value = 0;
        if (kind == engine::kKindInt6) {
            engine::int6 c{};
            std::memcpy(c.bytes, &image[k], 6);
            value = engine::AmountValue(c);
            *out +=
                name(firstSlot + static_cast<uint32_t>(k / width)) + " = " + std::to_string(value);
        } else {
            engine::DecimalCell c{};
            std::memcpy(c.bytes, &image[k], 7);
            value = engine::AmountValue(c);
            const int64_t magnitude = value < 0 ? -value : value;
            std::string cents = std::to_string(magnitude % 100);
            *out += name(firstSlot + static_cast<uint32_t>(k / width)) + " = " +
                    (value < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                    (cents.size() < 2 ? "0" : "") + cents;
        }
        *out += " flags " + std::to_string(image[k + width - 1]) + "\n";
    }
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
        const uint32_t at = Le32(file, s.entry), length = Le16(file, s.entry + 4);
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
    return true;
}

}  // namespace oldclient
