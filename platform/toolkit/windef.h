// Window, dialog and menu definitions: the toolkit's resources.
//
// A definition is a table of items. Item 0 describes the window or dialog itself (its
// text is the caption), the following items describe the controls in the order of the
// resource, and an item whose type is WinType::kNone ends the table. Item order is part of
// the contract: translations and the message box address items by index.
//
// Definitions are declared as constant tables (ResourceSpec) and registered with
// RegisterResources. LoadDialogDef and LoadWindowDef give each caller its own mutable copy
// in pixels (rectangles given in dialog units are converted with tk::metrics), which the
// caller may edit before creating the window from it and frees by letting it go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/tktypes.h"

namespace tk {

// The standard buttons of a dialog: Enter presses the default button, Esc presses kIdCancel
// (or closes the dialog when it has none); a modal dialog ends with the id of the button.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdNo = 4;

struct WinDefItem {
    WinType type = WinType::kNone;
    int32_t id = 0;      // control id; for item 0 the resource id
    Rect rect;           // pixels
    std::string text;    // caption or control text (CP1252)
    uint32_t flags = 0;  // WinFlags
    int32_t iconId = 0;  // icon controls: the icon shown
    int32_t menuId = 0;  // item 0 of a window definition: its menu bar, or 0
};

// The mutable copy of a definition, ended by an item of type kNone.
using WinDef = std::vector<WinDefItem>;

// Number of items before the end item (or the whole vector when it has none).
size_t DefItemCount(const WinDef& def);

// ---- declarative tables ----

enum class Units : uint8_t { kPixels, kDialogUnits };

struct ItemSpec {
    WinType type;
    int32_t id;
    int32_t x, y, w, h;
    const char* text;
    uint32_t flags;
    int32_t iconId;
    int32_t menuId;
};

enum class ResourceKind : uint8_t { kDialog, kWindow };

struct ResourceSpec {
    ResourceKind kind;
    int32_t id;
    Units units;
    const ItemSpec* items;  // ended by an item of type kNone
};

struct MenuItemSpec {
    int32_t tag;       // command id; 0 for a separator
    const char* text;  // "&File"; nullptr for a separator
    int32_t level;     // 0 top-level menu, 1 its items, 2 a submenu's items
    bool disabled;
};

struct MenuSpec {
    int32_t id;
    const MenuItemSpec* items;  // ended by an item with level < 0
};

// Registers tables (kept by pointer; they must live for the program). Registering the
// same table twice does nothing. A later table wins over an earlier one for the same id.
void RegisterResources(const ResourceSpec* const* specs, size_t count);
void RegisterMenus(const MenuSpec* const* specs, size_t count);

// Every registered table, in the order registered (the layout check walks them all).
std::vector<const ResourceSpec*> RegisteredResources();

// The copy of dialog or window `id`, or false (and *out untouched) when none is registered.
bool LoadDialogDef(int32_t id, WinDef* out);
bool LoadWindowDef(int32_t id, WinDef* out);

// A menu tree: top-level menus with their items and submenus.
struct MenuItem {
    int32_t tag = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    std::vector<MenuItem> items;
};
using MenuBar = std::vector<MenuItem>;

bool LoadMenuBar(int32_t id, MenuBar* out);

// Finds an item anywhere in the tree by tag (nullptr when none).
MenuItem* FindMenuItem(MenuBar& bar, int32_t tag);
const MenuItem* FindMenuItem(const MenuBar& bar, int32_t tag);

}  // namespace tk
