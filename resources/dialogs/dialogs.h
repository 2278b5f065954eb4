// The program's toolkit resources: dialog and window definitions and menu bars.
//
// Each definition is a constant table in its own file of this folder (item 0 the dialog or
// window, then the controls in order, then the end item); this module lists them all.
// RegisterProgramResources hands them to the toolkit once, after which LoadDialogDef and
// LoadWindowDef find them by id; the program calls it at start-up (calling it again does
// nothing). The window utilities' own dialogs (message boxes, prompt, progress, choice list)
// are theirs, in resources/gui.
#pragma once

#include "platform/toolkit/windef.h"

namespace resources {

void RegisterProgramResources();

// The tables, one per definition (defined in the files of this folder).
extern const tk::ResourceSpec kTransmitSetup;             // 30011 (setup.cpp)
extern const tk::ResourceSpec kTransmitSetupFrench;       // 31011
extern const tk::ResourceSpec kDestinationDefault;        // 30012
extern const tk::ResourceSpec kModemDefault;              // 30013
extern const tk::ResourceSpec kDirectoryDialog;           // 5501 (dirdlg.cpp)
extern const tk::ResourceSpec kBatchListWindow;           // 30004
extern const tk::ResourceSpec kBatchListWindowFrench;     // 31004
extern const tk::ResourceSpec kBatchContentWindow;        // 30005
extern const tk::ResourceSpec kBatchContentWindowFrench;  // 31005
extern const tk::ResourceSpec kAckListWindow;             // 30010 (acklist.cpp)
extern const tk::ResourceSpec kAckListWindowFrench;       // 31010
extern const tk::ResourceSpec kXmitErrorWindow;           // 30014
extern const tk::ResourceSpec kXmitErrorWindowFrench;     // 31014
extern const tk::ResourceSpec kStatisticsWindow;          // 30008 (stats.cpp)
extern const tk::ResourceSpec kStatisticsWindowFrench;    // 31008
extern const tk::ResourceSpec kXmitListWindow;            // 30006 (xmitwin.cpp)
extern const tk::ResourceSpec kXmitListWindowFrench;      // 31006
extern const tk::ResourceSpec kXmitReportWindow;          // 30007
extern const tk::ResourceSpec kXmitReportWindowFrench;    // 31007
extern const tk::ResourceSpec kNewsWindow;                // 30009 (newswin.cpp)
extern const tk::ResourceSpec kNewsWindowFrench;          // 31009

}  // namespace resources
