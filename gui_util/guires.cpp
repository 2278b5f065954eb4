#include "gui_util/guires.h"

#include <cstdio>

#include "kernel/kresource.h"

bool GuiReadRecord(uint16_t type, uint16_t id, std::string* bytes) {
    uint32_t size = 0;
    FILE* f = OpenResource(type, id, &size, "rb");
    if (f == nullptr)
        return false;
    // Exactly the record: never a byte of the next one.
    std::string data(size, '\0');
    bool ok = size == 0 || std::fread(data.data(), 1, size, f) == size;
    std::fclose(f);
    if (ok)
        *bytes = std::move(data);
    return ok;
}

std::string GuiLoadString(uint16_t type, uint16_t id) {
    const char* text = LoadResString(type, id);
    return text != nullptr ? text : "";
}
