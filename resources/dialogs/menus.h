// The menu bars of the task window: 1000 (English) and 2000 (French).
//
// Both bars carry the same command ids; only their texts and the ids of their popups differ
// (1100 File, 1200 View, 1300 Setup, 1400 Help in English; 2100 to 2400 in French, so that a
// window can grey a whole popup of either bar). The submenus Create Batch and Pellor Reports
// are 1130 and 1250 (2130 and 2250 in French). Texts are CP1252.
//
// RegisterMenuBars hands both bars to the toolkit once, after which tk::LoadMenuBar and
// tk::MenuSetBar find them by id. Calling it again does nothing.
#pragma once

#include "platform/toolkit/windef.h"
#include "resources/dialogs/menuids.h"

namespace resources {

void RegisterMenuBars();

extern const tk::MenuSpec kTaskMenuEnglish;  // 1000
extern const tk::MenuSpec kTaskMenuFrench;   // 2000

}  // namespace resources
