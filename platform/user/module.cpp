// Modules: resource modules from .res containers, libraries from shared objects, and the
// resource calls (find, load, lock, size, bitmaps, strings).
#include "platform/user/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/charset/asciicase.h"
#include "platform/user/dib.h"
#include "platform/user/gdi.h"
#include "platform/user/handles.h"
#include "platform/user/internal.h"

namespace user {
namespace detail {
namespace {

struct Module {
    std::string name;
    std::vector<ResEntry> resources;
    void* library = nullptr;  // dlopen handle of a library
    std::string path;         // the library's file
    int loads = 0;            // LoadLibrary calls not yet matched by FreeLibrary
};

struct ModuleState {
    HandleTable<Module> table;
    std::string lastError;
};

ModuleState& M() {
    static ModuleState s;
    return s;
}

Module* GetModule(HINSTANCE h) {
    Module* m = M().table.Get(static_cast<uint16_t>(h));
    if (m == nullptr && h != kNoInstance)
        NoteStale(static_cast<uint16_t>(h));
    return m;
}

bool NameMatches(const ResName& n, const ResId& id) {
    if (id.name == nullptr)
        return n.text.empty() && n.ordinal == id.ordinal;
    if (n.text.empty())
        return false;
    size_t len = std::strlen(id.name);
    if (len != n.text.size())
        return false;
    for (size_t i = 0; i < len; ++i) {
        const char16_t c = n.text[i];
        if (c > 0x7F ||
            charset::UpperAscii(static_cast<char>(c)) != charset::UpperAscii(id.name[i]))
            return false;
    }
    return true;
}

const ResEntry* Entry(HINSTANCE inst, HRSRC res) {
    uint32_t v = static_cast<uint32_t>(res);
    if (static_cast<uint16_t>(v >> 16) != static_cast<uint16_t>(inst))
        return nullptr;
    Module* m = GetModule(inst);
    uint32_t index = v & 0xFFFF;
    if (m == nullptr || index == 0 || index > m->resources.size())
        return nullptr;
    return &m->resources[index - 1];
}

std::string ProgramDirectory() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

using LibMainFn = int16_t (*)(HINSTANCE, uint16_t, uint16_t, const char*);
using WepFn = int16_t (*)(int16_t);

}  // namespace

void ResetModules() {
    // Libraries stay mapped: code of theirs may still be registered as window procedures.
    M() = ModuleState();
}

}  // namespace detail

using detail::Module;

HINSTANCE CreateResourceModule(const char* name, std::vector<ResEntry> resources) {
    Module m;
    m.name = name != nullptr ? name : "";
    if (resources.size() >= 0xFFFF)
        return kNoInstance;
    m.resources = std::move(resources);
    return static_cast<HINSTANCE>(detail::M().table.Add(std::move(m)));
}

HINSTANCE LoadResourceModule(const char* path, std::string* error) {
    if (path == nullptr)
        return kNoInstance;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr)
            *error = std::string("cannot open ") + path;
        return kNoInstance;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    std::vector<ResEntry> entries;
    std::string why;
    if (!ParseResFile(bytes.data(), bytes.size(), &entries, &why)) {
        if (error != nullptr)
            *error = std::string(path) + ": " + why;
        return kNoInstance;
    }
    return CreateResourceModule(path, std::move(entries));
}

BOOL FreeResourceModule(HINSTANCE inst) {
    Module* m = detail::GetModule(inst);
    if (m == nullptr || m->library != nullptr)
        return FALSE;
    detail::M().table.Remove(static_cast<uint16_t>(inst));
    return TRUE;
}

HINSTANCE LoadLibrary(const char* path) {
    detail::ModuleState& s = detail::M();
    if (path == nullptr || path[0] == '\0') {
        s.lastError = "no library name";
        return kNoInstance;
    }
    std::string file = path;
    if (file.find('/') == std::string::npos)
        file = detail::ProgramDirectory() + "/" + file;
    HINSTANCE found{};
    s.table.ForEach([&](uint16_t h, Module& m) {
        if (m.library != nullptr && m.path == file)
            found = static_cast<HINSTANCE>(h);
    });
    if (found != kNoInstance) {
        ++detail::GetModule(found)->loads;
        return found;
    }
    void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = dlerror();
        s.lastError = why != nullptr ? why : "cannot load " + file;
        return kNoInstance;
    }
    Module m;
    m.name = file;
    m.path = file;
    m.library = lib;
    m.loads = 1;
    HINSTANCE inst = static_cast<HINSTANCE>(s.table.Add(std::move(m)));
    if (inst == kNoInstance) {
        dlclose(lib);
        s.lastError = "too many modules";
        return kNoInstance;
    }
    auto libMain = reinterpret_cast<detail::LibMainFn>(dlsym(lib, "LIBMAIN"));
    if (libMain != nullptr && libMain(inst, 0, 0, "") == 0) {
        s.table.Remove(static_cast<uint16_t>(inst));
        dlclose(lib);
        s.lastError = file + ": LIBMAIN refused to start";
        return kNoInstance;
    }
    return inst;
}

BOOL FreeLibrary(HINSTANCE inst) {
    Module* m = detail::GetModule(inst);
    if (m == nullptr || m->library == nullptr)
        return FALSE;
    if (--m->loads > 0)
        return TRUE;
    void* lib = m->library;
    if (auto wep = reinterpret_cast<detail::WepFn>(dlsym(lib, "WEP")))
        wep(0);
    detail::M().table.Remove(static_cast<uint16_t>(inst));
    dlclose(lib);
    return TRUE;
}

void* GetProcAddress(HINSTANCE inst, const char* name) {
    Module* m = detail::GetModule(inst);
    if (m == nullptr || m->library == nullptr || name == nullptr)
        return nullptr;
    return dlsym(m->library, name);
}

const char* LastLibraryError() {
    return detail::M().lastError.c_str();
}

HRSRC FindResource(HINSTANCE inst, ResId name, ResId type) {
    Module* m = detail::GetModule(inst);
    if (m == nullptr)
        return HRSRC{};
    for (size_t i = 0; i < m->resources.size(); ++i) {
        const ResEntry& e = m->resources[i];
        if (detail::NameMatches(e.type, type) && detail::NameMatches(e.name, name)) {
            return static_cast<HRSRC>((static_cast<uint32_t>(inst) << 16) |
                                      static_cast<uint32_t>(i + 1));
        }
    }
    return HRSRC{};
}

HGLOBAL LoadResource(HINSTANCE inst, HRSRC res) {
    return detail::Entry(inst, res) != nullptr ? static_cast<HGLOBAL>(static_cast<uint32_t>(res))
                                               : HGLOBAL{};
}

const void* LockResource(HGLOBAL mem) {
    uint32_t v = static_cast<uint32_t>(mem);
    const ResEntry* e = detail::Entry(static_cast<HINSTANCE>(v >> 16), static_cast<HRSRC>(v));
    if (e == nullptr)
        return nullptr;
    // An empty resource still gives a pointer that can be read for zero bytes.
    static const uint8_t kEmpty = 0;
    return e->data.empty() ? &kEmpty : e->data.data();
}

DWORD SizeofResource(HINSTANCE inst, HRSRC res) {
    const ResEntry* e = detail::Entry(inst, res);
    return e != nullptr ? static_cast<DWORD>(e->data.size()) : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

HBITMAP LoadBitmap(HINSTANCE inst, ResId name) {
    HRSRC res = FindResource(inst, name, MAKEINTRESOURCE(RT_BITMAP));
    const ResEntry* e = detail::Entry(inst, res);
    if (e == nullptr)
        return kNoObject;
    DibImage img;
    std::string error;
    if (!DecodeDib(e->data.data(), e->data.size(), &img, &error))
        return kNoObject;
    HBITMAP bmp = CreateBitmap(img.width, img.height, 1, img.monochrome ? 1 : 24, nullptr);
    detail::GdiObject* o = detail::GetObj(bmp, detail::ObjKind::kBitmap);
    if (o == nullptr)
        return kNoObject;
    for (int32_t y = 0; y < img.height; ++y) {
        for (int32_t x = 0; x < img.width; ++x) {
            o->bitmap.px.SetPixel(x, y, img.pixels[static_cast<size_t>(y) * img.width + x]);
        }
    }
    return bmp;
}

int LoadString(HINSTANCE inst, UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    HRSRC res = FindResource(inst, MAKEINTRESOURCE(static_cast<uint16_t>(id / 16 + 1)),
                             MAKEINTRESOURCE(RT_STRING));
    const ResEntry* e = detail::Entry(inst, res);
    if (e == nullptr)
        return 0;
    // Walk the block's 16 counted strings to number id % 16, checking each count.
    size_t pos = 0;
    const std::vector<uint8_t>& d = e->data;
    for (UINT i = 0; i <= id % 16; ++i) {
        if (pos + 2 > d.size())
            return 0;
        size_t count = static_cast<size_t>(d[pos] | (d[pos + 1] << 8));
        pos += 2;
        if (count * 2 > d.size() - pos)
            return 0;
        if (i == id % 16) {
            std::u16string text;
            for (size_t k = 0; k < count; ++k) {
                text.push_back(static_cast<char16_t>(d[pos + 2 * k] | (d[pos + 2 * k + 1] << 8)));
            }
            std::string ansi = Utf16ToAnsi(text);
            size_t n = std::min(ansi.size(), static_cast<size_t>(size - 1));
            std::memcpy(buffer, ansi.data(), n);
            buffer[n] = '\0';
            return static_cast<int>(n);
        }
        pos += count * 2;
    }
    return 0;
}

int lstrlen(const char* text) {
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

void UnlockSegment(uint16_t) {}

}  // namespace user
