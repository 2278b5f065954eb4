#include "kernel/kdirectory.h"

#include <unistd.h>

#include <optional>

#include "platform/dos/dospath.h"

namespace {

std::optional<std::string>& Current() {
    static std::optional<std::string> current;
    return current;
}

std::string ProcessDirectory() {
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

}  // namespace

void KGetCurrentDirectory(KDirectory* dir) {
    auto& current = Current();
    if (!current)
        current = ProcessDirectory();
    dir->path = *current;
}

void KSetCurrentDirectory(const KDirectory& dir) {
    Current() = dir.path;
}

int AppendDirectoryName(KDirectory* dir, const char* name) {
    if (!dir || !name)
        return 0;
    std::string text = dir->path + "\\" + name;
    if (!text.empty() && text.back() == '\\')
        text.pop_back();
    if (text.empty())
        return 0;
    dir->path = text;
    return 1;
}

int PathToDirectory(KDirectory* dir, const char* path) {
    if (!dir || !path || !*path)
        return 0;
    if (dos::IsAbsolute(path)) {
        dir->path = path;
        return 1;
    }
    KDirectory base;
    KGetCurrentDirectory(&base);
    if (!AppendDirectoryName(&base, path))
        return 0;
    *dir = base;
    return 1;
}

void FileSpecToPath(KString& out, const KFileSpec* fileSpec) {
    std::string text = fileSpec->dir.path;
    if (text.empty() || !dos::IsSeparator(text.back()))
        text += '\\';
    text += fileSpec->name;
    out.Assign(text.c_str());
}
