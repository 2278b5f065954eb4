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

#include "gui_util/xfiledialogids.h"
#include "resources/dialogs/pickerids.h"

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

constexpr PickerTexts kEnglish{"Batch",   "Directory:", "Files:",     "Directories:",  "Add",
                               "Add All", "Remove",     "Remove All", "Chosen files:", "OK",
                               "Cancel",  "Name:",      "SIN:",       "Name 2:",       "Status:"};
constexpr PickerTexts kFrench{"Lot",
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
    items[n++] = Item(WinType::kStatic, PICKER_DIRECTORY_LABEL, 6, 6, 52, 9, t.directory);
    items[n++] = Item(WinType::kStatic, PICKER_DIRECTORY, 58, 6, 186, 9, "");
    items[n++] = Item(WinType::kStatic, PICKER_FILES_LABEL, 6, 18, 90, 9, t.files);
    items[n++] = Item(WinType::kListBox, PICKER_FILES, 6, 28, 90, 80, "");
    items[n++] = Item(WinType::kStatic, PICKER_DIRS_LABEL, 102, 18, 90, 9, t.directories);
    items[n++] = Item(WinType::kListBox, PICKER_DIRS, 102, 28, 90, 80, "");
    items[n++] = Item(WinType::kPushButton, PICKER_ADD, 198, 28, 50, 14, t.add);
    items[n++] = Item(WinType::kPushButton, PICKER_ADD_ALL, 198, 46, 50, 14, t.addAll);
    items[n++] = Item(WinType::kPushButton, PICKER_REMOVE, 198, 64, 50, 14, t.remove);
    items[n++] = Item(WinType::kPushButton, PICKER_REMOVE_ALL, 198, 82, 50, 14, t.removeAll);
    items[n++] = Item(WinType::kStatic, PICKER_CHOSEN_LABEL, 6, 114, 186, 9, t.chosen);
    items[n++] = Item(WinType::kListBox, PICKER_CHOSEN, 6, 124, 186, 50, "");
    items[n++] =
        Item(WinType::kPushButton, tk::kIdOk, width - 48, 6, 42, 14, t.ok, tk::kFlagDefault);
    items[n++] = Item(WinType::kPushButton, tk::kIdCancel, width - 48, 24, 42, 14, t.cancel);
    if (client) {
        const char* labels[] = {t.name, t.sin, t.name2, t.status};
        for (int32_t row = 0; row < 4; ++row) {
            const int32_t y = 124 + row * 12;
            items[n++] =
                Item(WinType::kStatic, PICKER_CLIENT_NAME - 1 + row * PICKER_CLIENT_ROW_STEP, 198,
                     y, 40, 9, labels[row]);
            items[n++] = Item(WinType::kStatic, PICKER_CLIENT_NAME + row * PICKER_CLIENT_ROW_STEP,
                              240, y, 94, 9, "");
        }
    }
    items[n] = Item(WinType::kNone, 0, 0, 0, 0, 0, nullptr);
    return items;
}

constexpr int16_t French(int16_t id) {
    return static_cast<int16_t>(id + DLG_FRENCH_OFFSET);
}

constexpr auto kSendEn = Picker(DLG_SEND_BATCH, kEnglish, true);
constexpr auto kFederalEn = Picker(DLG_FEDERAL_BATCH, kEnglish, true);
constexpr auto kTransmitEn = Picker(DLG_TRANSMIT_BATCH, kEnglish, false);
constexpr auto kEspEn = Picker(DLG_ESP_BATCH, kEnglish, false);
constexpr auto kSendFr = Picker(French(DLG_SEND_BATCH), kFrench, true);
constexpr auto kFederalFr = Picker(French(DLG_FEDERAL_BATCH), kFrench, true);
constexpr auto kTransmitFr = Picker(French(DLG_TRANSMIT_BATCH), kFrench, false);
constexpr auto kEspFr = Picker(French(DLG_ESP_BATCH), kFrench, false);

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
