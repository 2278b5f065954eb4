// The picker dialogs of the batch commands, English 30000 to 30003 and their French twins
// 31000 to 31003 (separate definitions, so no text record translates them):
//   30000 / 31000  client documents of a Send batch
//   30001 / 31001  client documents of a Federal (or form 11) batch
//   30002 / 31002  batch files to transmit
//   30003 / 31003  the file of an ESP batch
// Every one holds the controls of the multi-file picker (gui_util/xfiledialog.h): OK 1,
// Cancel 2, lists 1000, 1010 and 1020, static 1012, buttons 1030 to 1033, with their labels;
// the client pickers add the statics 2001, 2011, 2021 and 2031 with their labels. The
// caption is set at run time.
#pragma once

#include "platform/toolkit/windef.h"

namespace resources {

// Registers the eight definitions with the toolkit (once; later calls do nothing).
void RegisterPickerDialogs();

}  // namespace resources
