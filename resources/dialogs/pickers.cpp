// The picker dialogs 30000-30003 and 31000-31003, in dialog units. One layout, written once:
// the client pickers are the file picker with a column showing the selected document.
//
//   Directory: c:\tax\clients                                   [ OK     ]
//   Files:            Directories:        [ Add        ]        [ Cancel ]
//   +-------------+   +-------------+     [ Add All    ]
//   | 1000        |   | 1010        |     [ Remove     ]
//   +-------------+   +-------------+     [ Remove All ]
//   Chosen files:                         Name:   2001
//   +-------------------------------+     SIN:    2011
//   | 1020                          |     Name 2: 2021
//   +-------------------------------+     Status: 2031
#include "resources/dialogs/pickers.h"

#include <array>

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

struct PickerTexts {
    const char* caption;
    const char* directory;
    const char* files;
    const char* directories;
    const char* add;
    const char* addAll;
    const char* remove;
    const char* removeAll;
    const char* chosen;
    const char* ok;
    const char* cancel;
    const char* name;
    const char* sin;
    const char* name2;
    const char* status;
};

const PickerTexts kEnglish{"Batch",   "Directory:", "Files:",     "Directories:",  "Add",
                           "Add All", "Remove",     "Remove All", "Chosen files:", "OK",
                           "Cancel",  "Name:",      "SIN:",       "Name 2:",       "Status:"};
const PickerTexts kFrench{"Lot",
                          "R\xE9pertoire :",
                          "Fichiers :",
                          "R\xE9pertoires :",
                          "Ajouter",
                          "Ajouter tout",
                          "Retirer",
                          "Retirer tout",
                          "Fichiers choisis :",
                          "OK",
                          "Annuler",
                          "Nom :",
                          "NAS :",
                          "Nom 2 :",
                          "\xC9tat :"};

constexpr int32_t kFileWidth = 300;    // the dialog without the client column
constexpr int32_t kClientWidth = 340;  // with it
constexpr int32_t kItems = 26;         // the client picker's items and the end item
constexpr uint32_t kDialogFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame;

constexpr ItemSpec Item(WinType type, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                        const char* text, uint32_t flags = 0) {
    return {type, id, x, y, w, h, text, flags, 0, 0};
}

constexpr std::array<ItemSpec, kItems> Picker(int32_t id, const PickerTexts& t, bool client) {
    std::array<ItemSpec, kItems> items{};
    size_t n = 0;
    const int32_t width = client ? kClientWidth : kFileWidth;
    items[n++] = Item(WinType::kDialog, id, 0, 0, width, 180, t.caption, kDialogFlags);
    items[n++] = Item(WinType::kStatic, 1011, 6, 6, 44, 9, t.directory);
    items[n++] = Item(WinType::kStatic, 1012, 50, 6, 190, 9, "");
    items[n++] = Item(WinType::kStatic, 1001, 6, 18, 90, 9, t.files);
    items[n++] = Item(WinType::kListBox, 1000, 6, 28, 90, 80, "");
    items[n++] = Item(WinType::kStatic, 1013, 102, 18, 90, 9, t.directories);
    items[n++] = Item(WinType::kListBox, 1010, 102, 28, 90, 80, "");
    items[n++] = Item(WinType::kPushButton, 1032, 198, 28, 50, 14, t.add);
    items[n++] = Item(WinType::kPushButton, 1030, 198, 46, 50, 14, t.addAll);
    items[n++] = Item(WinType::kPushButton, 1033, 198, 64, 50, 14, t.remove);
    items[n++] = Item(WinType::kPushButton, 1031, 198, 82, 50, 14, t.removeAll);
    items[n++] = Item(WinType::kStatic, 1021, 6, 114, 186, 9, t.chosen);
    items[n++] = Item(WinType::kListBox, 1020, 6, 124, 186, 50, "");
    items[n++] = Item(WinType::kPushButton, 1, width - 48, 6, 42, 14, t.ok, tk::kFlagDefault);
    items[n++] = Item(WinType::kPushButton, 2, width - 48, 24, 42, 14, t.cancel);
    if (client) {
        const char* labels[] = {t.name, t.sin, t.name2, t.status};
        for (int32_t row = 0; row < 4; ++row) {
            const int32_t y = 124 + row * 12;
            items[n++] = Item(WinType::kStatic, 2000 + row * 10, 198, y, 40, 9, labels[row]);
            items[n++] = Item(WinType::kStatic, 2001 + row * 10, 240, y, 94, 9, "");
        }
    }
    items[n] = Item(WinType::kNone, 0, 0, 0, 0, 0, nullptr);
    return items;
}

constexpr auto kSendEn = Picker(30000, kEnglish, true);
constexpr auto kFederalEn = Picker(30001, kEnglish, true);
constexpr auto kTransmitEn = Picker(30002, kEnglish, false);
constexpr auto kEspEn = Picker(30003, kEnglish, false);
constexpr auto kSendFr = Picker(31000, kFrench, true);
constexpr auto kFederalFr = Picker(31001, kFrench, true);
constexpr auto kTransmitFr = Picker(31002, kFrench, false);
constexpr auto kEspFr = Picker(31003, kFrench, false);

constexpr tk::ResourceSpec Spec(const std::array<ItemSpec, kItems>& items) {
    return {tk::ResourceKind::kDialog, items[0].id, tk::Units::kDialogUnits, items.data()};
}

const tk::ResourceSpec kSpecs[] = {Spec(kSendEn),     Spec(kFederalEn), Spec(kTransmitEn),
                                   Spec(kEspEn),      Spec(kSendFr),    Spec(kFederalFr),
                                   Spec(kTransmitFr), Spec(kEspFr)};

}  // namespace

void RegisterPickerDialogs() {
    static const bool done = [] {
        static const tk::ResourceSpec* const all[] = {&kSpecs[0], &kSpecs[1], &kSpecs[2],
                                                      &kSpecs[3], &kSpecs[4], &kSpecs[5],
                                                      &kSpecs[6], &kSpecs[7]};
        tk::RegisterResources(all, sizeof all / sizeof all[0]);
        return true;
    }();
    (void)done;
}

}  // namespace resources
