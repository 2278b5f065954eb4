// The resource records the window utilities read, through the kernel's resource module.
#pragma once

#include <cstdint>
#include <string>

// The whole record (type, id) as stored; false when no resource file holds it or it
// cannot be read whole.
bool GuiReadRecord(uint16_t type, uint16_t id, std::string* bytes);
// The text of a string resource in the Windows character set (LoadResString).
std::string GuiLoadString(uint16_t type, uint16_t id);
