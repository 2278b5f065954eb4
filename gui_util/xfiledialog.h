// The multi-file picker: a modal dialog in which the user walks the drives and directories,
// sees the files of the current directory that match a pattern and gathers any number of
// them, from several directories if need be, into a list of chosen files.
//
// Controls of a picker dialog: OK 1, Cancel 2, list 1000 (the files), list 1010 (drives and
// directories), list 1020 (the chosen files, full paths), static 1012 (the current
// directory), buttons 1030 (add all), 1031 (remove all), 1032 (add the selected file) and
// 1033 (remove the selected chosen file).
//
// Subclasses decide through five hooks:
//   CheckFile(path)       1 add it; 0 refuse it; -1 or -2 refuse it and stop an Add All; any
//                         other value: not added, but an Add All goes on (default 1)
//   AcceptFile(path)      non-zero when the file is listed in list 1000 (default 1)
//   ShowFileInfo(path)    the file selected in list 1000 by a single click (default nothing)
//   OnFileRemoved(path)   the chosen path about to leave list 1020 (default nothing)
//   AllowDuplicates(path) non-zero when it may be chosen although it is chosen already
//                         (default 1)
//
// The current directory is the picker's own: it starts as the program's current directory
// (KGetCurrentDirectory), subclasses move it with SetDirectory, the user with list 1010, and
// the program's current directory is never changed, whatever happens to the dialog. A host
// directory ("/srv/tax") takes the case of the names on disk, a DOS one ("C:\TAX") keeps its
// text (the DOS path layer matches it without case at every open); static 1012 shows it in
// lower case, and only shows it. Paths are built as the directory's text, a separator unless it
// ends in one (or in a drive colon), and the name: '/' when the directory is a host path
// ("/srv/tax"),
// '\' when it is a DOS one ("C:\TAX"). No path is cut to a fixed buffer.
//
// List 1010 holds ".." (except at a root), the subdirectories of the current directory
// (sorted without case), then the drives as "[-x-]": the letters that the DOS path layer
// maps to a directory of their own, or "[-c-]" alone when none is mapped.
//
// A file chosen already is a duplicate when both paths name the same file on disk, however
// each is spelled (case, separators, "..", links): duplicates are compared by canonical path.
//
// After DoModal (1 OK, 2 Cancel or the close box): Chosen() holds the chosen paths in list
// order, taken from list 1020 when the dialog ended by OK, Cancel or the close box (null
// before), and ChosenCount() their number. OK ends the dialog only when list 1020 has a
// selected entry; while a list has the focus, OK (Enter) acts on that list instead: list
// 1020 removes its selected entry, list 1010 enters the selected directory, list 1000 adds
// the selected file. The command that ran the picker takes the list over with TakeChosen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui_util/xdialog.h"
#include "platform/toolkit/strlist.h"

class XFileDialog : public XDialog {
public:
    XFileDialog(int16_t dialogId, const char* pattern);
    ~XFileDialog() override;

    void OnClose() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnDestroy() override;

    virtual int CheckFile(const char* path);
    virtual int AcceptFile(const char* path);
    virtual void ShowFileInfo(const char* path);
    virtual void OnFileRemoved(const char* path);
    virtual int AllowDuplicates(const char* path);

    // Chooses name in the current directory (null: the file selected in list 1000):
    // 0 refused, 1 handled, -1 stop an Add All.
    int AddFile(const char* name);
    // Removes the entry selected in list 1020 and selects the one now at its place, or the
    // one before when it was the last.
    void RemoveFile();
    void FillDirectories();
    void FillFiles();
    // The full path of name in the current directory; a null name takes the file selected in
    // list 1000 (only the directory part when none is).
    std::string MakePath(const char* name) const;

    // Makes dir (relative paths from the current directory) the picker's current directory:
    // 1, or 0 and nothing changed when it is not an existing directory.
    int SetDirectory(const char* dir);
    const std::string& CurrentDirectory() const { return mCurrentDir; }

    int16_t ChosenCount() const { return mnChosen; }
    const tk::StringList* Chosen() const { return mslChosen.get(); }
    // Hands the chosen list to the caller; the dialog holds none afterwards.
    std::unique_ptr<tk::StringList> TakeChosen() { return std::move(mslChosen); }

protected:
    // The directory entry of list 1010 double-clicked (or OK'd): a drive, "..", or a name.
    void EnterDirectory(const std::string& entry);
    void TakeChosenFromList();

    tk::Window mChosenList = tk::kNullWindow;
    tk::Window mDirList = tk::kNullWindow;
    tk::Window mFileList = tk::kNullWindow;
    const char* mpszPattern;
    int16_t mnChosen = 0;
    std::unique_ptr<tk::StringList> mslChosen;
    std::string mCurrentDir;
};

// Path helpers of the pickers.
namespace filedialog {
// dir + separator + name, as described above.
std::string JoinPath(std::string_view dir, std::string_view name);
// An absolute directory with "." and ".." resolved by its text ("C:\TAX\.." is "C:\").
std::string NormalizeDirectory(std::string_view dir);
// The path that names the file on disk: the host path with every link and "..", resolved;
// the host path as the DOS layer makes it when the file does not exist.
std::string CanonicalPath(std::string_view path);
// The drive entries of list 1010.
std::vector<std::string> DriveEntries();
// The directory `dir` (absolute, relative to `from`, or "X:" for the root of drive X) as the
// dialogs keep it, or an empty string when it is not an existing directory.
std::string ResolveDirectory(std::string_view from, std::string_view dir);
}  // namespace filedialog
