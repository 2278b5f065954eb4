#include <algorithm>

#include "platform/user/dib.h"
#include "platform/user/lebytes.h"

namespace user {
using le::Put16;
using le::Put32;

std::vector<uint8_t> EncodeDib(const DibImage& image, uint16_t bitCount) {
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) ||
        (bitCount != 4 && bitCount != 8 && bitCount != 24)) {
        return {};
    }
    std::vector<tk::Color> palette;
    if (bitCount <= 8) {
        for (tk::Color c : image.pixels) {
            if (std::find(palette.begin(), palette.end(), c) == palette.end())
                palette.push_back(c);
        }
        if (palette.size() > (1u << bitCount))
            return {};
    }
    uint32_t stride = ((static_cast<uint32_t>(image.width) * bitCount + 31) / 32) * 4;
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, bitCount);
    Put32(out, 0);
    Put32(out, stride * static_cast<uint32_t>(image.height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(palette.size()));
    Put32(out, 0);
    for (tk::Color c : palette) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(0);
    }
    for (int32_t y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int32_t x = 0; x < image.width; ++x) {
            tk::Color c = image.pixels[static_cast<size_t>(y) * image.width + x];
            if (bitCount == 24) {
                row[x * 3] = static_cast<uint8_t>(c);
                row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
                continue;
            }
            auto index = static_cast<uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                              palette.begin());
            if (bitCount == 8) {
                row[x] = index;
            } else {
                row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeBmpFile(const DibImage& image, uint16_t bitCount) {
    std::vector<uint8_t> dib = EncodeDib(image, bitCount);
    if (dib.empty())
        return dib;
    uint32_t colors = static_cast<uint32_t>(dib[32] | (dib[33] << 8));
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, static_cast<uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, 14 + 40 + colors * 4);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace user
