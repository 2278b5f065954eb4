// The host's own resources when no .res file is given: toolbar 100 with buttons 1001
// "Open", 1002 "Save", a separator, 1003 "Print" and 1004 "Help" (balloon strings 5-8), and
// the strip bitmap 200 with their four images.
#pragma once

#include <vector>

#include "platform/user/resfile.h"

namespace host {

inline constexpr uint16_t kToolbarId = 100;
inline constexpr uint16_t kStripId = 200;

std::vector<user::ResEntry> DemoResources();

}  // namespace host
