/*
 * Lets the user walk directories in a list and hands the chosen one over as the path text. Each
 * move goes through EnterEntry, which resolves the entry against mCurrentDir and has FillList
 * rebuild the list. mPath changes only when OK is accepted outside the list, just before the
 * virtual OnOk, where ClientPathDialog stores it.
 */
#include "efile/setup/dirdlg.h"

#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "gui_util/xfiledialog.h"
#include "kernel/kdirectory.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "platform/dos/dospath.h"

DirectoryDialog::DirectoryDialog() : XDialog(DLG_DIRECTORY) {
    KDirectory current;
    KGetCurrentDirectory(&current);
    mCurrentDir = filedialog::NormalizeDirectory(current.path);
    mPath = mCurrentDir;
}

DirectoryDialog::~DirectoryDialog() = default;

void DirectoryDialog::OnCreate() {
    XDialog::OnCreate();
    // An empty result means that mPath could not be resolved, and the walk then starts from the
    // program's directory.
    const std::string start = filedialog::ResolveDirectory(mCurrentDir, mPath);
    if (!start.empty())
        mCurrentDir = start;
    mList = GetCtl(DIR_LIST);
    mSubDirs.Clear();
    FillList();
}

void DirectoryDialog::FillList() {
    tk::ListSuspend(mList);
    tk::ListClear(mList);
    mSubDirs.Clear();
    const std::vector<std::string> drives = filedialog::DriveEntries();
    for (const std::string& d : drives)
        tk::ListAdd(mList, -1, d);
    mDriveCount = static_cast<int>(drives.size());
    // At a root, going up normalizes to the same directory, so no ".." is offered there.
    if (filedialog::NormalizeDirectory(filedialog::JoinPath(mCurrentDir, "..")) != mCurrentDir)
        mSubDirs.Add("..");
    for (const dos::DirEntry& e : dos::ListDirectory(mCurrentDir, "*")) {
        if (e.isDirectory)
            mSubDirs.Add(e.name);
    }
    // The drives are already in the list, so inserting from index 0 upwards puts the directories
    // before them: two directories take rows 0 and 1 and the first drive moves to row 2.
    int32_t at = 0;
    for (const tk::StringListEntry& e : mSubDirs)
        tk::ListAdd(mList, at++, e.text);
    tk::ListSetSel(mList, 0, true);
    tk::ListResume(mList);
    SetCtlText(DIR_TEXT, mCurrentDir.c_str());
}

int DirectoryDialog::EnterEntry(const std::string& entry) {
    std::string dir = entry;
    // "[-c-]" has five characters with the letter at index 2, and becomes "c:".
    if (dir.size() == 5 && dir[0] == '[' && dir[1] == '-' && dir[3] == '-' && dir[4] == ']') {
        dir = std::string(1, dir[2]) + ":";
    }
    const std::string next = filedialog::ResolveDirectory(mCurrentDir, dir);
    if (next.empty())
        return 0;
    mCurrentDir = next;
    FillList();
    return 1;
}

void DirectoryDialog::OnControl(int32_t id, tk::ControlInfo info) {
    switch (id) {
        case tk::kIdOk:
            if (tk::GetFocus() == mList) {
                const int32_t sel = tk::ListGetSelIndex(mList);
                if (sel >= 0)
                    EnterEntry(tk::ListGetText(mList, sel));
                return;
            }
            // This must come before OnOk, because ClientPathDialog::OnOk writes mPath to the ini
            // file.
            mPath = mCurrentDir;
            OnOk();
            return;
        case tk::kIdCancel:
            OnCancel();
            return;
        case DIR_LIST:
            if (info.dblClick) {
                const int32_t sel = tk::ListGetSelIndex(mList);
                if (sel >= 0)
                    EnterEntry(tk::ListGetText(mList, sel));
            }
            return;
        default:
            XDialog::OnControl(id, info);
    }
}

void DirectoryDialog::OnDestroy() {
    mSubDirs.Clear();
    // The list handle is dropped with the window, while mPath stays readable through PathText.
    mList = tk::kNullWindow;
    XDialog::OnDestroy();
}

ClientPathDialog::ClientPathDialog() {
    KString clients;
    // The base constructor has already set mPath to the current directory, which remains when the
    // key cannot be read.
    if (ReadIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, clients, EFILE_INI))
        mPath = static_cast<const char*>(clients);
}

ClientPathDialog::~ClientPathDialog() = default;

void ClientPathDialog::OnOk() {
    if (!WriteIniString(INI_SECTION_PATH, INI_KEY_CLIENTS, mPath.c_str(), EFILE_INI)) {
        KReportError(MSG_WRITE_ERROR, {EFILE_INI});
        return;
    }
    XDialog::OnOk();
}
