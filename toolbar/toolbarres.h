// Reading the toolbar resource (type 500) against its size: toolbar.h gives the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace toolbar {

struct ToolbarItem {
    uint16_t commandId = 0;  // 0: a separator
    uint16_t style = 0;
    uint16_t balloonStringId = 0;
};

// The items ahead of the terminator (0xFFFF), at most `limit` of them; a list without a
// terminator ends at the last whole item. Null data gives no items.
std::vector<ToolbarItem> ReadToolbarItems(const uint8_t* data, size_t size, size_t limit);

}  // namespace toolbar
