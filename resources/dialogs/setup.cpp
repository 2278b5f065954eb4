// The transmission set-up dialogs, in dialog units:
//   30011 / 31011  the transmission set-up, English and French (separate definitions)
//   30012          a destination's stored fields: five rows of label 100-104 and edit 200-204,
//                  all hidden until the dialog shows the destination's fields
//   30013          a modem's command strings: edits 111-121, each with its label (id + 100)
// The French texts of 30012 and 30013 are their text records (1200, id) in resources/setup,
// which follow the item order of these tables.
#include <array>

#include "resources/dialogs/dialogs.h"
#include "resources/dialogs/setupids.h"

namespace resources {
namespace {

using tk::ItemSpec;
using tk::WinType;

constexpr uint32_t kDialogFlags = tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagModalFrame;

constexpr ItemSpec Item(WinType type, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                        const char* text, uint32_t flags = 0) {
    return {type, id, x, y, w, h, text, flags, 0, 0};
}

struct SetupTexts {
    const char* caption;
    const char* destination;
    const char* esp;
    const char* federal;
    const char* quebec;
    const char* deflt;
    const char* zerbin;
    const char* modem;
    const char* port;
    const char* baud;
    const char* line;
    const char* pulse;
    const char* tone;
    const char* protocol;
    const char* type;
    const char* production;
    const char* test;
    const char* ok;
    const char* cancel;
};

constexpr SetupTexts kEnglish{"EFile Transmit Setup",
                              "Destination",
                              "ESP",
                              "Federal",
                              "Quebec",
                              "Default",
                              "Zerbin",
                              "Modem:",
                              "Port",
                              "BaudRate",
                              "Line",
                              "Pulse",
                              "Tone",
                              "Protocol",
                              "Transmision Type",
                              "Production",
                              "Test",
                              "OK",
                              "Cancel"};
constexpr SetupTexts kFrench{"Configuration de la transmission",
                             "Destination",
                             "EPS",
                             "F\xE9"
                             "d\xE9ral",
                             "Qu\xE9"
                             "bec",
                             "D\xE9"
                             "faut",
                             "Zerbin",
                             "Modem :",
                             "Port",
                             "Vitesse",
                             "Ligne",
                             "Impulsions",
                             "Tonalit\xE9",
                             "Protocole",
                             "Type de transmission",
                             "Production",
                             "Essai",
                             "OK",
                             "Annuler"};

constexpr size_t kSetupItems = 40;

constexpr std::array<ItemSpec, kSetupItems> Setup(int32_t id, const SetupTexts& t) {
    std::array<ItemSpec, kSetupItems> items{};
    size_t n = 0;
    items[n++] = Item(WinType::kDialog, id, 0, 0, 282, 184, t.caption, kDialogFlags);
    items[n++] = Item(WinType::kGroupBox, SETUP_DEST_GROUP, 6, 4, 270, 58, t.destination);
    items[n++] = Item(WinType::kRadioButton, SETUP_RADIO_ESP, 14, 16, 50, 10, t.esp);
    items[n++] = Item(WinType::kRadioButton, SETUP_RADIO_FEDERAL, 68, 16, 60, 10, t.federal);
    items[n++] =
        Item(WinType::kRadioButton, SETUP_RADIO_QUEBEC, 132, 16, 60, 10, t.quebec, tk::kFlagHidden);
    items[n++] = Item(WinType::kComboList, SETUP_DEST_COMBO, 14, 29, 254, 60, "");
    items[n++] = Item(WinType::kPushButton, SETUP_DEST_DEFAULT, 218, 45, 50, 14, t.deflt);
    items[n++] = Item(WinType::kCheckBox, SETUP_ZERBIN, 14, 47, 80, 10, t.zerbin);
    items[n++] = Item(WinType::kStatic, SETUP_MODEM_LABEL, 6, 70, 40, 9, t.modem);
    items[n++] = Item(WinType::kComboList, SETUP_MODEM_COMBO, 48, 68, 154, 60, "");
    items[n++] =
        Item(WinType::kPushButton, SETUP_MODEM_DEFAULT, 206, 67, 50, 14, t.deflt, tk::kFlagHidden);
    items[n++] = Item(WinType::kGroupBox, SETUP_PORT_GROUP, 6, 86, 50, 62, t.port);
    const char* ports[] = {"1", "2", "3", "4"};
    for (int32_t i = 0; i < 4; ++i)
        items[n++] =
            Item(WinType::kRadioButton, SETUP_PORT_FIRST + i, 12, 97 + i * 12, 38, 10, ports[i]);
    items[n++] = Item(WinType::kGroupBox, SETUP_BAUD_GROUP, 60, 86, 56, 62, t.baud);
    const char* bauds[] = {"2400", "4800", "9600"};
    for (int32_t i = 0; i < 3; ++i)
        items[n++] =
            Item(WinType::kRadioButton, SETUP_BAUD_FIRST + i, 66, 97 + i * 12, 44, 10, bauds[i]);
    items[n++] = Item(WinType::kGroupBox, SETUP_LINE_GROUP, 120, 86, 60, 62, t.line);
    items[n++] = Item(WinType::kRadioButton, SETUP_LINE_PULSE, 126, 97, 52, 10, t.pulse);
    items[n++] = Item(WinType::kRadioButton, SETUP_LINE_TONE, 126, 109, 52, 10, t.tone);
    items[n++] = Item(WinType::kGroupBox, SETUP_PROTOCOL_GROUP, 184, 86, 76, 62, t.protocol);
    const char* protocols[] = {"XModem", "XModem-1K", "ZModem", "Kermit"};
    for (int32_t i = 0; i < 4; ++i)
        items[n++] = Item(WinType::kRadioButton, SETUP_PROTOCOL_FIRST + i, 190, 97 + i * 12, 66, 10,
                          protocols[i]);
    items[n++] = Item(WinType::kGroupBox, SETUP_TYPE_GROUP, 6, 152, 160, 26, t.type);
    items[n++] = Item(WinType::kRadioButton, SETUP_TYPE_PRODUCTION, 12, 163, 70, 10, t.production);
    items[n++] = Item(WinType::kRadioButton, SETUP_TYPE_TEST, 86, 163, 70, 10, t.test);
    items[n++] = Item(WinType::kPushButton, tk::kIdOk, 192, 160, 40, 14, t.ok, tk::kFlagDefault);
    items[n++] = Item(WinType::kPushButton, tk::kIdCancel, 236, 160, 40, 14, t.cancel);
    items[n] = Item(WinType::kNone, 0, 0, 0, 0, 0, nullptr);
    return items;
}

constexpr auto kSetupEn = Setup(DLG_TRANSMIT_SETUP, kEnglish);
constexpr auto kSetupFr = Setup(DLG_TRANSMIT_SETUP_FRENCH, kFrench);

// 30012: five rows; the labels hold the longest field label of either language, the edits
// are 110 units wide and grow by 8 pixels for a field of 20 characters.
constexpr size_t kDestItems = 1 + DEST_ROWS * 2 + 2 + 1;
constexpr std::array<ItemSpec, kDestItems> DestDefault() {
    std::array<ItemSpec, kDestItems> items{};
    size_t n = 0;
    items[n++] = Item(WinType::kDialog, DLG_DESTINATION_DEFAULT, 0, 0, 248, 108,
                      "Destination Default", kDialogFlags);
    for (int32_t row = 0; row < DEST_ROWS; ++row) {
        items[n++] = Item(WinType::kStatic, DEST_LABEL_FIRST + row, 6, 8 + row * 16, 114, 9, "",
                          tk::kFlagHidden);
        items[n++] = Item(WinType::kEdit, DEST_EDIT_FIRST + row, 124, 6 + row * 16, 110, 12, "",
                          tk::kFlagHidden);
    }
    items[n++] = Item(WinType::kPushButton, tk::kIdOk, 75, 88, 44, 14, "OK", tk::kFlagDefault);
    items[n++] = Item(WinType::kPushButton, tk::kIdCancel, 129, 88, 44, 14, "Cancel");
    items[n] = Item(WinType::kNone, 0, 0, 0, 0, 0, nullptr);
    return items;
}

// 30013: eleven rows of label and edit (40 characters each).
constexpr size_t kModemItems = 1 + MODEM_ROWS * 2 + 2 + 1;
constexpr std::array<ItemSpec, kModemItems> ModemDefault() {
    std::array<ItemSpec, kModemItems> items{};
    const char* labels[] = {"Init:",     "HangUp:", "Signal:",    "Ok:",     "Connect:", "Busy:",
                            "NoAnswer:", "Voice:",  "NoCarrier:", "NoDial:", "Error:"};
    size_t n = 0;
    items[n++] =
        Item(WinType::kDialog, DLG_MODEM_DEFAULT, 0, 0, 250, 200, "Modem Default", kDialogFlags);
    for (int32_t row = 0; row < MODEM_ROWS; ++row) {
        items[n++] =
            Item(WinType::kStatic, MODEM_LABEL_FIRST + row, 6, 8 + row * 15, 50, 9, labels[row]);
        items[n++] = Item(WinType::kEdit, MODEM_EDIT_FIRST + row, 60, 6 + row * 15, 184, 12, "");
    }
    items[n++] = Item(WinType::kPushButton, tk::kIdOk, 76, 180, 44, 14, "OK", tk::kFlagDefault);
    items[n++] = Item(WinType::kPushButton, tk::kIdCancel, 130, 180, 44, 14, "Cancel");
    items[n] = Item(WinType::kNone, 0, 0, 0, 0, 0, nullptr);
    return items;
}

constexpr auto kDest = DestDefault();
constexpr auto kModem = ModemDefault();

}  // namespace

const tk::ResourceSpec kTransmitSetup{tk::ResourceKind::kDialog, DLG_TRANSMIT_SETUP,
                                      tk::Units::kDialogUnits, kSetupEn.data()};
const tk::ResourceSpec kTransmitSetupFrench{tk::ResourceKind::kDialog, DLG_TRANSMIT_SETUP_FRENCH,
                                            tk::Units::kDialogUnits, kSetupFr.data()};
const tk::ResourceSpec kDestinationDefault{tk::ResourceKind::kDialog, DLG_DESTINATION_DEFAULT,
                                           tk::Units::kDialogUnits, kDest.data()};
const tk::ResourceSpec kModemDefault{tk::ResourceKind::kDialog, DLG_MODEM_DEFAULT,
                                     tk::Units::kDialogUnits, kModem.data()};

}  // namespace resources
