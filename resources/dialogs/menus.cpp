// Menu bars 1000 and 2000. Level 0 is a popup of the bar, level 1 its items, level 2 the
// items of a submenu; a null text is a separator. The texts are CP1252 bytes, written as
// octal escapes (\351 is e acute), which cannot run into the letters after them.
#include "resources/dialogs/menus.h"

namespace resources {
namespace {

using tk::MenuItemSpec;

const MenuItemSpec kEnglish[] = {
    {1100, "&File", 0, false},
    {1110, "&Receive...", 1, false},
    {1120, "&Transmit...", 1, false},
    {0, nullptr, 1, false},
    {1130, "&Create Batch", 1, false},
    {1131, "&Federal...", 2, false},
    {1132, "&Send...", 2, false},
    {1134, "&ESP...", 2, false},
    {0, nullptr, 1, false},
    {1140, "E&xit   Alt+F4", 1, false},
    {1200, "&View", 0, false},
    {1210, "&Batch List...", 1, false},
    {1220, "&Acknowledgment List...", 1, false},
    {1230, "&Transmission List...", 1, false},
    {1240, "&Revenue Canada News...", 1, false},
    {1250, "&Pellor Reports", 1, false},
    {1251, "Tax letter...", 2, false},
    {1252, "Tax tips...", 2, false},
    {1253, "Trouble shooting memo...", 2, false},
    {1254, "Budget information...", 2, false},
    {1255, "News information...", 2, false},
    {1256, "Schedule...", 2, false},
    {1260, "&Statistics...", 1, false},
    {1300, "&Setup", 0, false},
    {1310, "&Client File Path...", 1, false},
    {1320, "&Transmission...", 1, false},
    {1400, "&Help", 0, false},
    {1410, "&Efile Help...", 1, false},
    {1420, "Datapac Phone Numbers...", 1, false},
    {0, nullptr, -1, false},
};

const MenuItemSpec kFrench[] = {
    {2100, "&Fichier", 0, false},
    {1110, "&Recevoir...", 1, false},
    {1120, "&Transmettre...", 1, false},
    {0, nullptr, 1, false},
    {2130, "&Cr\351er un lot", 1, false},
    {1131, "&F\351d\351ral...", 2, false},
    {1132, "&Send...", 2, false},
    {1134, "&Tirvane...", 2, false},
    {0, nullptr, 1, false},
    {1140, "&Quitter        Alt+F4", 1, false},
    {2200, "&Voir", 0, false},
    {1210, "&Liste des lots...", 1, false},
    {1220, "Liste des accus\351s de r\351ception...", 1, false},
    {1230, "Liste des &transmissions...", 1, false},
    {1240, "&Nouvelles de Revenue Canada...", 1, false},
    {2250, "&Rapport du r\351seau \340 valeur ajout\351e", 1, false},
    {1251, "Tax letter...", 2, false},
    {1252, "Tax tips...", 2, false},
    {1253, "Trouble shooting memo...", 2, false},
    {1254, "Budget information...", 2, false},
    {1255, "News information...", 2, false},
    {1256, "Schedule...", 2, false},
    {1260, "&Statistiques...", 1, false},
    {2300, "&Configuration", 0, false},
    {1310, "&Chemin d'acc\350s...", 1, false},
    {1320, "&Transmission...", 1, false},
    {2400, "&Aide", 0, false},
    {1410, "&Aide TED...", 1, false},
    {1420, "Liste des num\351ros de t\351l\351phone de Datapac...", 1, false},
    {0, nullptr, -1, false},
};

}  // namespace

const tk::MenuSpec kTaskMenuEnglish{kMenuBarEnglish, kEnglish};
const tk::MenuSpec kTaskMenuFrench{kMenuBarFrench, kFrench};

void RegisterMenuBars() {
    static const tk::MenuSpec* const kAll[] = {&kTaskMenuEnglish, &kTaskMenuFrench};
    static const bool done = [] {
        tk::RegisterMenus(kAll, sizeof kAll / sizeof kAll[0]);
        return true;
    }();
    (void)done;
}

}  // namespace resources
