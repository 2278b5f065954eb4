#include "tools/toolbarhost/demo.h"

#include "platform/user/dib.h"
#include "platform/user/usertypes.h"

namespace host {
namespace {

// Four 16 x 15 images drawn from rows of characters.
const char* const kImages[15] = {
    // open         save            print           help
    "................................................................",
    "..........#.....##############..................................",
    ".........##.....#..........#.#.....########.........#####.......",
    "...####..###....#..........#.#.....#......#........##...##......",
    "..#....#.##.....#..........#.#.....#......#.......##.....##.....",
    ".#######........#..........###.....#......#.............##......",
    ".#yyyyy#######..#.............#..##########.......#....##.......",
    ".#yyyyyyyyyyyy#.#.............#.#..........#.........##.........",
    ".#yyyyyyyyyyyy#.#..#######....#.#..........#........##..........",
    ".#yyyyyyyyyyyy#.#..#.##..#....#.#........g.#........##..........",
    ".#yyyyyyyyyyyy#.#..#.##..#....#.############....................",
    ".#yyyyyyyyyyyy#.#..#.##..#....#..#........#.........##..........",
    ".##############.##############...##########.........##..........",
    "................................................................",
    "................................................................",
};

tk::Color ColourOf(char c) {
    switch (c) {
        case '#':
            return tk::kBlack;
        case 'y':
            return tk::MakeColor(255, 255, 0);
        case 'g':
            return tk::MakeColor(0, 160, 0);
        default:
            return tk::kLightGray;
    }
}

std::vector<uint8_t> Word(std::vector<uint16_t> words) {
    std::vector<uint8_t> out;
    for (uint16_t w : words) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}

}  // namespace

std::vector<user::ResEntry> DemoResources() {
    user::DibImage strip;
    strip.width = 64;
    strip.height = 15;
    for (const char* row : kImages) {
        for (int x = 0; x < strip.width; ++x)
            strip.pixels.push_back(ColourOf(row[x]));
    }
    std::vector<user::ResEntry> res;
    res.push_back(user::MakeResEntry(500, kToolbarId,
                                     Word({1001, 0x11, 5, 0, 1002, 0x11, 6, 0, 0,      0, 0, 0,
                                           1003, 0x11, 7, 0, 1004, 0x11, 8, 0, 0xFFFF, 0, 0, 0})));
    res.push_back(user::MakeResEntry(user::RT_BITMAP, kStripId, user::EncodeDib(strip, 4)));
    auto strings = user::MakeStringTable({{5, "Open"}, {6, "Save"}, {7, "Print"}, {8, "Help"}});
    res.insert(res.end(), strings.begin(), strings.end());
    return res;
}

}  // namespace host
