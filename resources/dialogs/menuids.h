// The ids of the task window's menu bars, of their popups and of the menu commands, written
// once for the menu tables (menus.cpp), the command table (efile/app/commands.h), the windows
// that grey or enable menu items, and the tests. The commands are the same in both bars.
#pragma once

#include <cstdint>

constexpr int32_t MENU_BAR_ENGLISH = 1000;
constexpr int32_t MENU_BAR_FRENCH = 2000;

// File
constexpr int32_t CMD_RECEIVE = 1110;
constexpr int32_t CMD_TRANSMIT = 1120;
constexpr int32_t MENU_CREATE_BATCH = 1130;  // the submenu
constexpr int32_t CMD_BATCH_FEDERAL = 1131;
constexpr int32_t CMD_BATCH_SEND = 1132;
constexpr int32_t CMD_BATCH_ESP = 1134;
constexpr int32_t CMD_EXIT = 1140;
// View
constexpr int32_t CMD_BATCH_LIST = 1210;
constexpr int32_t CMD_ACK_LIST = 1220;
constexpr int32_t CMD_TRANSMISSION_LIST = 1230;
constexpr int32_t CMD_NEWS = 1240;
constexpr int32_t MENU_REPORTS = 1250;  // the Pellor Reports submenu
constexpr int32_t CMD_TAX_LETTER = 1251;
constexpr int32_t CMD_TAX_TIPS = 1252;
constexpr int32_t CMD_TROUBLE_SHOOTING = 1253;
constexpr int32_t CMD_BUDGET = 1254;
constexpr int32_t CMD_NEWS_INFORMATION = 1255;
constexpr int32_t CMD_SCHEDULE = 1256;
constexpr int32_t CMD_STATISTICS = 1260;
// Setup
constexpr int32_t CMD_CLIENT_PATH = 1310;
constexpr int32_t CMD_TRANSMIT_SETUP = 1320;
// Help
constexpr int32_t CMD_HELP_INDEX = 1410;
constexpr int32_t CMD_DATAPAC = 1420;

// The popups of the English bar; the French bar's are these + MENU_FRENCH_OFFSET.
constexpr int32_t MENU_FILE = 1100;
constexpr int32_t MENU_VIEW = 1200;
constexpr int32_t MENU_SETUP = 1300;
constexpr int32_t MENU_HELP = 1400;
constexpr int32_t MENU_FRENCH_OFFSET = 1000;
