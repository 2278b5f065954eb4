#include "toolbar/toolbarres.h"

namespace toolbar {
namespace {

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr size_t kItemSize = 8;
constexpr uint16_t kEndOfList = 0xFFFF;

}  // namespace

std::vector<ToolbarItem> ReadToolbarItems(const uint8_t* data, size_t size, size_t limit) {
    std::vector<ToolbarItem> items;
    if (data == nullptr)
        return items;
    for (size_t pos = 0; items.size() < limit && pos + 2 <= size; pos += kItemSize) {
        uint16_t id = Word(data + pos);
        if (id == kEndOfList || pos + kItemSize > size)
            break;
        ToolbarItem item;
        item.commandId = id;
        if (id != 0) {
            item.style = Word(data + pos + 2);
            item.balloonStringId = Word(data + pos + 4);
        }
        items.push_back(item);
    }
    return items;
}

}  // namespace toolbar
