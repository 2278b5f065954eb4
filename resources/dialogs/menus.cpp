// Menu bars 1000 and 2000. Level 0 is a popup of the bar, level 1 its items, level 2 the
// items of a submenu; a null text is a separator. The texts are CP1252 bytes, written as
// octal escapes (\351 is e acute), which cannot run into the letters after them.
#include "resources/dialogs/menus.h"

namespace resources {
namespace {

using tk::MenuItemSpec;

const MenuItemSpec kEnglish[] = {
    {MENU_FILE, "&File", 0, false},
    {CMD_RECEIVE, "&Receive...", 1, false},
    {CMD_TRANSMIT, "&Transmit...", 1, false},
    {0, nullptr, 1, false},
    {MENU_CREATE_BATCH, "&Create Batch", 1, false},
    {CMD_BATCH_FEDERAL, "&Federal...", 2, false},
    {CMD_BATCH_SEND, "&Send...", 2, false},
    {CMD_BATCH_ESP, "&ESP...", 2, false},
    {0, nullptr, 1, false},
    {CMD_EXIT, "E&xit   Alt+F4", 1, false},
    {MENU_VIEW, "&View", 0, false},
    {CMD_BATCH_LIST, "&Batch List...", 1, false},
    {CMD_ACK_LIST, "&Acknowledgment List...", 1, false},
    {CMD_TRANSMISSION_LIST, "&Transmission List...", 1, false},
    {CMD_NEWS, "&Revenue Canada News...", 1, false},
    {MENU_REPORTS, "&Pellor Reports", 1, false},
    {CMD_TAX_LETTER, "Tax letter...", 2, false},
    {CMD_TAX_TIPS, "Tax tips...", 2, false},
    {CMD_TROUBLE_SHOOTING, "Trouble shooting memo...", 2, false},
    {CMD_BUDGET, "Budget information...", 2, false},
    {CMD_NEWS_INFORMATION, "News information...", 2, false},
    {CMD_SCHEDULE, "Schedule...", 2, false},
    {CMD_STATISTICS, "&Statistics...", 1, false},
    {MENU_SETUP, "&Setup", 0, false},
    {CMD_CLIENT_PATH, "&Client File Path...", 1, false},
    {CMD_TRANSMIT_SETUP, "&Transmission...", 1, false},
    {MENU_HELP, "&Help", 0, false},
    {CMD_HELP_INDEX, "&Efile Help...", 1, false},
    {CMD_DATAPAC, "Datapac Phone Numbers...", 1, false},
    {0, nullptr, -1, false},
};

const MenuItemSpec kFrench[] = {
    {MENU_FILE + MENU_FRENCH_OFFSET, "&Fichier", 0, false},
    {CMD_RECEIVE, "&Recevoir...", 1, false},
    {CMD_TRANSMIT, "&Transmettre...", 1, false},
    {0, nullptr, 1, false},
    {MENU_CREATE_BATCH + MENU_FRENCH_OFFSET, "&Cr\351er un lot", 1, false},
    {CMD_BATCH_FEDERAL, "&F\351d\351ral...", 2, false},
    {CMD_BATCH_SEND, "&Send...", 2, false},
    {CMD_BATCH_ESP, "&Tirvane...", 2, false},
    {0, nullptr, 1, false},
    {CMD_EXIT, "&Quitter        Alt+F4", 1, false},
    {MENU_VIEW + MENU_FRENCH_OFFSET, "&Voir", 0, false},
    {CMD_BATCH_LIST, "&Liste des lots...", 1, false},
    {CMD_ACK_LIST, "Liste des accus\351s de r\351ception...", 1, false},
    {CMD_TRANSMISSION_LIST, "Liste des &transmissions...", 1, false},
    {CMD_NEWS, "&Nouvelles de Revenue Canada...", 1, false},
    {MENU_REPORTS + MENU_FRENCH_OFFSET, "&Rapport du r\351seau \340 valeur ajout\351e", 1, false},
    {CMD_TAX_LETTER, "Tax letter...", 2, false},
    {CMD_TAX_TIPS, "Tax tips...", 2, false},
    {CMD_TROUBLE_SHOOTING, "Trouble shooting memo...", 2, false},
    {CMD_BUDGET, "Budget information...", 2, false},
    {CMD_NEWS_INFORMATION, "News information...", 2, false},
    {CMD_SCHEDULE, "Schedule...", 2, false},
    {CMD_STATISTICS, "&Statistiques...", 1, false},
    {MENU_SETUP + MENU_FRENCH_OFFSET, "&Configuration", 0, false},
    {CMD_CLIENT_PATH, "&Chemin d'acc\350s...", 1, false},
    {CMD_TRANSMIT_SETUP, "&Transmission...", 1, false},
    {MENU_HELP + MENU_FRENCH_OFFSET, "&Aide", 0, false},
    {CMD_HELP_INDEX, "&Aide TED...", 1, false},
    {CMD_DATAPAC, "Liste des num\351ros de t\351l\351phone de Datapac...", 1, false},
    {0, nullptr, -1, false},
};

}  // namespace

const tk::MenuSpec kTaskMenuEnglish{MENU_BAR_ENGLISH, kEnglish};
const tk::MenuSpec kTaskMenuFrench{MENU_BAR_FRENCH, kFrench};

void RegisterMenuBars() {
    static const tk::MenuSpec* const kAll[] = {&kTaskMenuEnglish, &kTaskMenuFrench};
    static const bool done = [] {
        tk::RegisterMenus(kAll, sizeof kAll / sizeof kAll[0]);
        return true;
    }();
    (void)done;
}

}  // namespace resources
