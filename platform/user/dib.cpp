#include "platform/user/dib.h"

#include <utility>

#include "platform/user/lebytes.h"

namespace user {
namespace {

using le::U16;
using le::U32;

bool Fail(std::string* error, const char* text) {
    if (error != nullptr)
        *error = text;
    return false;
}

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;

// Decodes the info header at `data` (size bytes from there). pixelOffset: where the rows
// start, counted from `data`; 0 means right after the colour table.
bool Decode(const uint8_t* data, size_t size, uint64_t pixelOffset, DibImage* out,
            std::string* error) {
    if (size < 4)
        return Fail(error, "the bitmap header is cut short");
    uint32_t headerSize = U32(data);
    if (headerSize == 12)
        return Fail(error, "OS/2 bitmap headers are not supported");
    if (headerSize < kInfoHeaderSize)
        return Fail(error, "the bitmap header size is wrong");
    if (headerSize > size)
        return Fail(error, "the bitmap header is cut short");
    int32_t width = static_cast<int32_t>(U32(data + 4));
    int32_t height = static_cast<int32_t>(U32(data + 8));
    uint16_t planes = U16(data + 12);
    uint16_t bits = U16(data + 14);
    uint32_t compression = U32(data + 16);
    uint32_t colorsUsed = U32(data + 32);
    if (planes != 1)
        return Fail(error, "the bitmap does not have one plane");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return Fail(error, "the bitmap's bits per pixel are not 1, 4, 8 or 24");
    }
    if (compression != 0)
        return Fail(error, "compressed bitmaps are not supported");
    bool topDown = height < 0;
    int64_t rows = topDown ? -static_cast<int64_t>(height) : height;
    if (width < 1 || width > kMaxDibSide || rows < 1 || rows > kMaxDibSide) {
        return Fail(error, "the bitmap's width or height is out of range");
    }
    uint64_t maxColors = bits <= 8 ? (1u << bits) : 0;
    uint64_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
    if (bits <= 8 && colors > maxColors)
        return Fail(error, "the colour table is too long");
    if (colors > 256)
        return Fail(error, "the colour table is too long");
    uint64_t tableEnd = static_cast<uint64_t>(headerSize) + colors * 4;
    if (tableEnd > size)
        return Fail(error, "the colour table is cut short");
    if (pixelOffset == 0)
        pixelOffset = tableEnd;
    if (pixelOffset < tableEnd)
        return Fail(error, "the rows start inside the colour table");
    uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (pixelOffset > size || stride * static_cast<uint64_t>(rows) > size - pixelOffset) {
        return Fail(error, "the bitmap's rows are cut short");
    }

    DibImage img;
    img.width = width;
    img.height = static_cast<int32_t>(rows);
    img.bitCount = bits;
    for (uint64_t i = 0; i < colors; ++i) {
        const uint8_t* q = data + headerSize + i * 4;
        img.palette.push_back(tk::MakeColor(q[2], q[1], q[0]));
    }
    img.monochrome = bits == 1 && img.palette.size() == 2 && img.palette[0] == tk::kBlack &&
                     img.palette[1] == tk::kWhite;
    img.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* row = data + pixelOffset + static_cast<uint64_t>(r) * stride;
        int64_t y = topDown ? r : rows - 1 - r;
        tk::Color* dst = img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x) {
            if (bits == 24) {
                const uint8_t* q = row + static_cast<size_t>(x) * 3;
                dst[x] = tk::MakeColor(q[2], q[1], q[0]);
                continue;
            }
            uint32_t index;
            if (bits == 8) {
                index = row[x];
            } else if (bits == 4) {
                uint8_t b = row[x / 2];
                index = (x % 2 == 0) ? (b >> 4) : (b & 15);
            } else {
                index = (row[x / 8] >> (7 - x % 8)) & 1;
            }
            if (index >= img.palette.size()) {
                return Fail(error, "a pixel's colour index is past the colour table");
            }
            dst[x] = img.palette[index];
        }
    }
    *out = std::move(img);
    return true;
}

}  // namespace

bool DecodeDib(const uint8_t* data, size_t size, DibImage* out, std::string* error) {
    if (data == nullptr)
        return Fail(error, "no bitmap data");
    return Decode(data, size, 0, out, error);
}

bool DecodeBmpFile(const uint8_t* data, size_t size, DibImage* out, std::string* error) {
    if (data == nullptr || size < kFileHeaderSize)
        return Fail(error, "the file header is cut short");
    if (data[0] != 'B' || data[1] != 'M')
        return Fail(error, "not a BMP file");
    uint32_t offBits = U32(data + 10);
    if (offBits < kFileHeaderSize + kInfoHeaderSize) {
        return Fail(error, "the rows start inside the headers");
    }
    return Decode(data + kFileHeaderSize, size - kFileHeaderSize, offBits - kFileHeaderSize, out,
                  error);
}

}  // namespace user
