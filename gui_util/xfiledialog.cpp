#include "gui_util/xfiledialog.h"

#include <limits.h>
#include <stdlib.h>

#include "gui_util/xfiledialogids.h"
#include "kernel/kdirectory.h"
#include "platform/charset/asciicase.h"
#include "platform/dos/dospath.h"

namespace {

// A host path begins with '/'; everything else is a DOS path.
char SeparatorOf(std::string_view dir) {
    return !dir.empty() && dir[0] == '/' ? '/' : '\\';
}

}  // namespace

namespace filedialog {

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (!out.empty() && !dos::IsSeparator(out.back()) && out.back() != ':')
        out += SeparatorOf(dir);
    out += name;
    return out;
}

std::string NormalizeDirectory(std::string_view dir) {
    const char sep = SeparatorOf(dir);
    std::string prefix;
    std::string_view rest = dir;
    if (dos::HasDrive(dir)) {
        prefix = std::string(dir.substr(0, 2)) + sep;
        rest = dir.substr(2);
    } else if (!dir.empty() && dos::IsSeparator(dir[0])) {
        prefix = std::string(1, sep);
    }
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !dos::IsSeparator(rest[end]))
            ++end;
        std::string_view part = rest.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out = prefix;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += sep;
        out += parts[i];
    }
    return out;
}

std::string CanonicalPath(std::string_view path) {
    const std::string host = dos::ToHostPath(path);
    char resolved[PATH_MAX];
    if (realpath(host.c_str(), resolved) != nullptr)
        return resolved;
    return host;
}

std::vector<std::string> DriveEntries() {
    std::vector<std::string> drives;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (dos::DriveRoot(letter) != "/")
            drives.push_back(std::string("[-") + letter + "-]");
    }
    if (drives.empty())
        drives.push_back("[-c-]");
    return drives;
}

std::string ResolveDirectory(std::string_view from, std::string_view dir) {
    if (dir.empty())
        return {};
    std::string text = dos::IsAbsolute(dir) ? std::string(dir) : JoinPath(from, dir);
    // "X:" alone is the root of drive X.
    if (text.size() == 2 && dos::HasDrive(text))
        text += '\\';
    text = NormalizeDirectory(text);
    if (!dos::IsDirectory(text))
        return {};
    // A host path takes the case of the names on disk; a DOS path keeps its text and is
    // matched without case whenever it is opened.
    if (text[0] == '/')
        text = NormalizeDirectory(dos::ToHostPath(text));
    return text;
}

}  // namespace filedialog

XFileDialog::XFileDialog(int16_t dialogId, const char* pattern)
    : XDialog(dialogId), mpszPattern(pattern) {
    KDirectory current;
    KGetCurrentDirectory(&current);
    mCurrentDir = filedialog::NormalizeDirectory(current.path);
}

XFileDialog::~XFileDialog() = default;

// ---- hooks ----

int XFileDialog::CheckFile(const char*) {
    return 1;
}
int XFileDialog::AcceptFile(const char*) {
    return 1;
}
void XFileDialog::ShowFileInfo(const char*) {}
void XFileDialog::OnFileRemoved(const char*) {}
int XFileDialog::AllowDuplicates(const char*) {
    return 1;
}

// ---- directory ----

int XFileDialog::SetDirectory(const char* dir) {
    if (dir == nullptr || *dir == '\0')
        return 0;
    std::string text = filedialog::ResolveDirectory(mCurrentDir, dir);
    if (text.empty())
        return 0;
    mCurrentDir = text;
    return 1;
}

void XFileDialog::EnterDirectory(const std::string& entry) {
    std::string dir = entry;
    // A drive is shown "[-x-]" and entered as "x:".
    if (!dir.empty() && dir[0] == '[') {
        if (dir.size() < 5)
            return;
        dir = std::string(1, dir[2]) + ":";
    }
    // A directory that cannot be entered leaves everything as it was.
    SetDirectory(dir.c_str());
    FillDirectories();
    FillFiles();
}

std::string XFileDialog::MakePath(const char* name) const {
    if (name != nullptr)
        return filedialog::JoinPath(mCurrentDir, name);
    const int32_t sel = tk::ListGetSelIndex(mFileList);
    return filedialog::JoinPath(mCurrentDir,
                                sel >= 0 ? tk::ListGetText(mFileList, sel) : std::string());
}

void XFileDialog::FillDirectories() {
    tk::ListSuspend(mDirList);
    tk::ListClear(mDirList);
    if (filedialog::NormalizeDirectory(mCurrentDir + SeparatorOf(mCurrentDir) + "..") !=
        mCurrentDir) {
        tk::ListAdd(mDirList, -1, "..");
    }
    for (const dos::DirEntry& e : dos::ListDirectory(mCurrentDir, "*")) {
        if (e.isDirectory)
            tk::ListAdd(mDirList, -1, e.name);
    }
    for (const std::string& drive : filedialog::DriveEntries())
        tk::ListAdd(mDirList, -1, drive);
    tk::ListSetSel(mDirList, 0, true);
    tk::ListResume(mDirList);
    SetCtlText(PICKER_DIRECTORY, charset::LowerCopy(mCurrentDir).c_str());
}

void XFileDialog::FillFiles() {
    tk::ListSuspend(mFileList);
    tk::ListClear(mFileList);
    for (const dos::DirEntry& e :
         dos::ListDirectory(mCurrentDir, mpszPattern != nullptr ? mpszPattern : "*")) {
        if (e.isDirectory)
            continue;
        if (AcceptFile(MakePath(e.name.c_str()).c_str()) != 0)
            tk::ListAdd(mFileList, -1, e.name);
    }
    tk::ListSetSel(mFileList, 0, true);
    tk::ListResume(mFileList);
}

// ---- choosing ----

int XFileDialog::AddFile(const char* name) {
    const std::string path = MakePath(name);
    if (AllowDuplicates(path.c_str()) == 0) {
        const std::string canonical = filedialog::CanonicalPath(path);
        const int32_t count = tk::ListCount(mChosenList);
        for (int32_t i = 0; i < count; ++i) {
            if (filedialog::CanonicalPath(tk::ListGetText(mChosenList, i)) == canonical)
                return 0;
        }
    }
    const int result = CheckFile(path.c_str());
    if (result == 0)
        return 0;
    if (result == -1 || result == -2)
        return -1;
    if (result != 1)
        return 1;
    tk::ListAdd(mChosenList, -1, path);
    tk::ListSetSel(mChosenList, tk::ListCount(mChosenList) - 1, true);
    ++mnChosen;
    return 1;
}

void XFileDialog::RemoveFile() {
    const int32_t sel = tk::ListGetSelIndex(mChosenList);
    if (sel < 0)
        return;
    OnFileRemoved(tk::ListGetText(mChosenList, sel).c_str());
    --mnChosen;
    tk::ListRemove(mChosenList, sel);
    const int32_t count = tk::ListCount(mChosenList);
    if (count == 0)
        return;
    tk::ListSetSel(mChosenList, sel < count ? sel : count - 1, true);
}

void XFileDialog::TakeChosenFromList() {
    mslChosen = std::make_unique<tk::StringList>(tk::ListGetAll(mChosenList));
}

// ---- events ----

void XFileDialog::OnCreate() {
    mChosenList = GetCtl(PICKER_CHOSEN);
    mDirList = GetCtl(PICKER_DIRS);
    mFileList = GetCtl(PICKER_FILES);
    tk::SetFocus(mFileList);
    tk::ListClear(mChosenList);
    FillDirectories();
    FillFiles();
    XDialog::OnCreate();
    Show(true);
}

void XFileDialog::OnControl(int32_t id, tk::ControlInfo info) {
    switch (id) {
        case tk::kIdOk: {
            const tk::Window focus = tk::GetFocus();
            if (focus == mChosenList) {
                RemoveFile();
            } else if (focus == mDirList) {
                const int32_t sel = tk::ListGetSelIndex(mDirList);
                if (sel >= 0)
                    EnterDirectory(tk::ListGetText(mDirList, sel));
            } else if (focus == mFileList) {
                if (tk::ListGetSelIndex(mFileList) >= 0)
                    AddFile(nullptr);
            } else if (tk::ListGetSelIndex(mChosenList) >= 0) {
                TakeChosenFromList();
                OnOk();
            }
            break;
        }
        case tk::kIdCancel:
            TakeChosenFromList();
            XDialog::OnCancel();
            break;
        case PICKER_FILES:
            if (tk::ListGetSelIndex(mFileList) < 0)
                break;
            if (info.dblClick)
                AddFile(nullptr);
            else
                ShowFileInfo(MakePath(nullptr).c_str());
            break;
        case PICKER_DIRS:
            if (info.dblClick && tk::ListGetSelIndex(mDirList) >= 0) {
                EnterDirectory(tk::ListGetText(mDirList, tk::ListGetSelIndex(mDirList)));
            }
            break;
        case PICKER_CHOSEN:
            if (info.dblClick && tk::ListGetSelIndex(mChosenList) >= 0)
                RemoveFile();
            break;
        case PICKER_ADD_ALL: {
            const int32_t count = tk::ListCount(mFileList);
            for (int32_t i = 0; i < count; ++i) {
                if (AddFile(tk::ListGetText(mFileList, i).c_str()) == -1)
                    break;
            }
            break;
        }
        case PICKER_REMOVE_ALL:
            tk::ListClear(mChosenList);
            mnChosen = 0;
            break;
        case PICKER_ADD:
            if (tk::ListGetSelIndex(mFileList) >= 0)
                AddFile(nullptr);
            break;
        case PICKER_REMOVE:
            if (tk::ListGetSelIndex(mChosenList) >= 0)
                RemoveFile();
            break;
        default:
            break;
    }
}

void XFileDialog::OnClose() {
    TakeChosenFromList();
    XDialog::OnClose();
}

void XFileDialog::OnDestroy() {
    // The picker never moved the program's current directory, so there is nothing to restore.
    XDialog::OnDestroy();
}
