// The directory chooser (dialog 5501, "Client File Path") and its client-path form.
//
// Controls: OK 1, Cancel 2, list 5502 (sub-directories, then drives), label 5503, static 5504
// (the current directory, shown in its real case: on a case-sensitive file system the
// lower-cased text would name another directory).
//
// DirectoryDialog walks directories with a current directory of its own: it starts as the
// program's current directory (KGetCurrentDirectory), moves to the path text when the dialog
// opens (a path text that names no directory leaves it where it is), and follows the user's
// double clicks. The program's current directory is never changed, so it is as it was when
// the dialog closes, by OK, Cancel or the close box.
//
// List 5502 holds ".." (except at a root) and the sub-directories of the current directory
// (sorted without case, as on disk), then the drives as "[-x-]" (the letters the DOS path
// layer maps; filedialog::DriveEntries). A double click on an entry, or OK (Enter) while the
// list has the focus, enters it: a drive entry "[-x-]" goes to the root of drive x:, any
// other entry into that directory; an entry that cannot be entered changes nothing. OK with
// the focus elsewhere takes the current directory, as 5504 shows it, as the path text and
// runs OnOk.
//
// ClientPathDialog starts from [Path] Clients of efile.ini (when the key is there) and its OK
// stores the path text there (WriteIniString); a failed write shows message 25 and the dialog
// stays open. Cancel writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "gui_util/xdialog.h"
#include "platform/toolkit/strlist.h"
#include "resources/dialogs/dirdlgids.h"

class DirectoryDialog : public XDialog {
public:
    DirectoryDialog();
    ~DirectoryDialog() override;

    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnDestroy() override;
    virtual void FillList();

    // The chosen path text (after OK: the directory the user chose).
    const std::string& PathText() const { return mPath; }
    // The dialog's current directory.
    const std::string& CurrentDirectory() const { return mCurrentDir; }

protected:
    // Enters a list entry as described above; 1 when the directory changed.
    int EnterEntry(const std::string& entry);

    std::string mPath;
    std::string mCurrentDir;
    tk::Window mList = tk::kNullWindow;
    tk::StringList mSubDirs;
    int mDriveCount = 0;
};

class ClientPathDialog : public DirectoryDialog {
public:
    ClientPathDialog();
    ~ClientPathDialog() override;

    void OnOk() override;
};
