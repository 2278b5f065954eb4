// Decoding of device-independent bitmaps: the bitmap resources of a module (a DIB: the
// info header, the colour table, the rows) and .BMP files (the same after a 14-byte file
// header).
//
// Layout, little-endian:
//   file header (BMP files only): "BM", u32 file size (not trusted), u16 u16 reserved,
//     u32 offset of the rows from the start of the file;
//   info header: u32 size (40, or a later version's 52, 56, 108, 124 whose extra fields are
//     not read), i32 width, i32 height (> 0: rows bottom-up, < 0: top-down), u16 planes (1),
//     u16 bits per pixel (1, 4, 8 or 24), u32 compression (0: none), u32 image size (may be
//     0), i32 i32 pixels per metre, u32 colours used (0: all 2^bits for 8 bits or fewer),
//     u32 colours important;
//   colour table: colours-used entries of B, G, R, 0 right after the info header;
//   rows: each padded to a multiple of 4 bytes; at 1 and 4 bits the leftmost pixel is in
//     the most significant bits.
// Every size is checked before it is used: width and height 1..4096, the colour table and
// every row inside the data, the rows' offset past the colour table, every pixel's colour
// index inside the table. The 12-byte OS/2 header and the compressed forms are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/tktypes.h"

namespace user {

struct DibImage {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    // 1 bit per pixel with exactly black and white as its two colours.
    bool monochrome = false;
    std::vector<tk::Color> palette;  // 0x00RRGGBB
    std::vector<tk::Color> pixels;   // top row first, width * height
};

inline constexpr int32_t kMaxDibSide = 4096;

// A DIB as a bitmap resource holds it. Returns false with a message in *error.
bool DecodeDib(const uint8_t* data, size_t size, DibImage* out, std::string* error);
// A .BMP file.
bool DecodeBmpFile(const uint8_t* data, size_t size, DibImage* out, std::string* error);

// The writer of the test host's and the tests' bitmaps: a bottom-up DIB of the image's
// pixels at 4, 8 or 24 bits per pixel (the colour table holds the image's distinct colours
// in order of first appearance). Empty when the image is empty or, at 4 or 8 bits, has more
// colours than the table takes.
std::vector<uint8_t> EncodeDib(const DibImage& image, uint16_t bitCount);
// The same DIB after a BMP file header.
std::vector<uint8_t> EncodeBmpFile(const DibImage& image, uint16_t bitCount);

}  // namespace user
