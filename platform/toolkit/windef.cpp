#include "platform/toolkit/windef.h"

#include <algorithm>

#include "platform/toolkit/metrics.h"

namespace tk {

namespace {

std::vector<const ResourceSpec*>& ResourceTables() {
    static std::vector<const ResourceSpec*> tables;
    return tables;
}

std::vector<const MenuSpec*>& MenuTables() {
    static std::vector<const MenuSpec*> tables;
    return tables;
}

const ResourceSpec* FindSpec(ResourceKind kind, int32_t id) {
    const auto& tables = ResourceTables();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        if ((*it)->kind == kind && (*it)->id == id)
            return *it;
    }
    return nullptr;
}

bool CopySpec(const ResourceSpec* desc, WinDef* out) {
    if (desc == nullptr || desc->items == nullptr)
        return false;
    WinDef def;
    for (const ItemSpec* it = desc->items;; ++it) {
        WinDefItem item;
        item.type = it->type;
        if (it->type == WinType::kNone) {
            def.push_back(item);
            break;
        }
        item.id = it->id;
        if (desc->units == Units::kDialogUnits) {
            int32_t x = metrics::DluToPixelX(it->x), y = metrics::DluToPixelY(it->y);
            item.rect = {x, y, x + metrics::DluToPixelX(it->w), y + metrics::DluToPixelY(it->h)};
        } else {
            item.rect = {it->x, it->y, it->x + it->w, it->y + it->h};
        }
        item.text = it->text != nullptr ? it->text : "";
        item.flags = it->flags;
        item.iconId = it->iconId;
        item.menuId = it->menuId;
        def.push_back(std::move(item));
    }
    *out = std::move(def);
    return true;
}

template <typename T>
void AddTables(std::vector<const T*>& tables, const T* const* specs, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (specs[i] != nullptr &&
            std::find(tables.begin(), tables.end(), specs[i]) == tables.end()) {
            tables.push_back(specs[i]);
        }
    }
}

template <typename Item>
Item* FindIn(std::vector<Item>& items, int32_t tag) {
    for (auto& item : items) {
        if (!item.separator && item.tag == tag)
            return &item;
        if (Item* sub = FindIn(item.items, tag))
            return sub;
    }
    return nullptr;
}

}  // namespace

size_t DefItemCount(const WinDef& def) {
    for (size_t i = 0; i < def.size(); ++i) {
        if (def[i].type == WinType::kNone)
            return i;
    }
    return def.size();
}

void RegisterResources(const ResourceSpec* const* specs, size_t count) {
    AddTables(ResourceTables(), specs, count);
}

void RegisterMenus(const MenuSpec* const* specs, size_t count) {
    AddTables(MenuTables(), specs, count);
}

std::vector<const ResourceSpec*> RegisteredResources() {
    return ResourceTables();
}

bool LoadDialogDef(int32_t id, WinDef* out) {
    return CopySpec(FindSpec(ResourceKind::kDialog, id), out);
}

bool LoadWindowDef(int32_t id, WinDef* out) {
    return CopySpec(FindSpec(ResourceKind::kWindow, id), out);
}

bool LoadMenuBar(int32_t id, MenuBar* out) {
    const MenuSpec* desc = nullptr;
    const auto& tables = MenuTables();
    for (auto it = tables.rbegin(); it != tables.rend() && desc == nullptr; ++it) {
        if ((*it)->id == id)
            desc = *it;
    }
    if (desc == nullptr || desc->items == nullptr)
        return false;
    MenuBar bar;
    for (const MenuItemSpec* it = desc->items; it->level >= 0; ++it) {
        MenuItem item;
        item.tag = it->tag;
        item.separator = it->text == nullptr;
        item.text = it->text != nullptr ? it->text : "";
        item.enabled = !it->disabled;
        // Walk down to the list that holds items of this level; a level deeper than the
        // current tree allows is attached to the deepest list there is.
        std::vector<MenuItem>* list = &bar;
        for (int32_t level = 0; level < it->level && !list->empty(); ++level)
            list = &list->back().items;
        list->push_back(std::move(item));
    }
    *out = std::move(bar);
    return true;
}

MenuItem* FindMenuItem(MenuBar& bar, int32_t tag) {
    return FindIn(bar, tag);
}

const MenuItem* FindMenuItem(const MenuBar& bar, int32_t tag) {
    return FindMenuItem(const_cast<MenuBar&>(bar), tag);
}

}  // namespace tk
