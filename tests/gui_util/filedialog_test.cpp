// The multi-file picker: listing, the AddFile and RemoveFile tables, Add All, what OK does
// by focus, Cancel and the close box, paths (roots, separators, mixed case, drives), and the
// program's current directory left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "filedialog_test_util.h"
#include "gui_util/xfiledialog.h"
#include "gui_util/xfiledialogdriver.h"
#include "platform/dos/dospath.h"

namespace {

using pickertest::FileDialogTest;
using Strings = std::vector<std::string>;

constexpr int32_t kDialog = 30002;  // a picker without the client column

// A picker whose hooks answer from tables (by name part) and record their calls.
class ScriptedPicker : public XFileDialog {
public:
    explicit ScriptedPicker(const char* pattern = "*.95") : XFileDialog(kDialog, pattern) {}

    // The call is recorded before the answer is looked up, so a refused file shows in checked too.
    // A name missing from checks answers 1, which lets the file be added.
    int CheckFile(const char* path) override {
        checked.push_back(std::string(dos::FileNamePart(path)));
        auto it = checks.find(std::string(dos::FileNamePart(path)));
        return it != checks.end() ? it->second : 1;
    }
    // Only the presence of the name counts, not the number stored with it.
    int AcceptFile(const char* path) override {
        return hidden.count(std::string(dos::FileNamePart(path))) == 0;
    }
    // Here and in OnFileRemoved the whole path is kept, while CheckFile keeps the name part, so
    // expectations on shown and removed need the directory.
    void ShowFileInfo(const char* path) override { shown.push_back(path); }
    void OnFileRemoved(const char* path) override { removed.push_back(path); }
    int AllowDuplicates(const char*) override { return allowDuplicates; }

    // Answers for CheckFile: 1 adds the file, 0 refuses it, a negative one also stops an Add All,
    // and 5 holds the file back while AddFile still answers 1.
    std::map<std::string, int> checks;
    std::map<std::string, int> hidden;
    int allowDuplicates = 1;
    Strings checked, shown, removed;
};

// The cast to unsigned char matters because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Runs the picker with `script` as the user; the result of DoModal.
int32_t RunPicker(XFileDialog& picker, std::function<void(XFileDialogDriver&)> script) {
    // The script is copied into the handler, but the tests' scripts capture their locals by
    // reference. That works because DoModal runs the script before it returns, while those locals
    // still exist.
    tk::headless::OnModal({kDialog, "", "", nullptr}, [script](tk::Window d) {
        XFileDialogDriver drive(d);
        script(drive);
    });
    return picker.DoModal();
}

// An empty result can mean an empty list or no list at all: Chosen() is null before the dialog has
// run and after TakeChosen. Tests that care about the difference ask Chosen() directly.
Strings ChosenOf(const XFileDialog& picker) {
    Strings out;
    if (picker.Chosen() != nullptr) {
        for (const auto& e : *picker.Chosen())
            out.push_back(e.text);
    }
    return out;
}

using gui_util_FileDialog = FileDialogTest;

TEST_F(gui_util_FileDialog, ListsDirectoriesAndMatchingFilesOfItsCurrentDirectory) {
    const std::string work = MakeDir("Work");
    for (const char* f : {"B.95", "a.95", "c.95", "notes.txt", "D.95"})
        MakeFile(std::string("Work/") + f);
    MakeDir("Work/Zeta");
    MakeDir("Work/alpha");
    MakeDir("Work/dir.95");  // a directory is never a file, whatever its name
    ScriptedPicker picker;
    // c.95 matches the pattern, so only AcceptFile's answer of 0 keeps it out of the list.
    picker.hidden["c.95"] = 1;
    ASSERT_EQ(picker.SetDirectory(work.c_str()), 1);
    Strings files, dirs;
    std::string shown;
    tk::Window focus = tk::kNullWindow, fileList = tk::kNullWindow;
    RunPicker(picker, [&](XFileDialogDriver& d) {
        files = d.Files();
        dirs = d.Directories();
        shown = d.Directory();
        // Focus and control handles are read inside the script, while the dialog is still open,
        // and compared afterwards.
        focus = tk::GetFocus();
        fileList = tk::GetControl(d.Window(), PICKER_FILES);
        d.PressEscape();
    });
    // Sorted without regard to case: by byte values the capitals B and D would come before a.
    EXPECT_EQ(files, (Strings{"a.95", "B.95", "D.95"}));
    // The way up comes first, then the directories in the same caseless order, then the drives in
    // brackets. The pattern is not applied to directories, so Zeta and alpha appear without the
    // extension.
    EXPECT_EQ(dirs, (Strings{"..", "alpha", "dir.95", "Zeta", "[-c-]"}));
    EXPECT_EQ(shown, Lower(work));
    EXPECT_EQ(focus, fileList);
    // Only the display is lower case: the directory keeps the names as they are on disk.
    EXPECT_EQ(picker.CurrentDirectory(), work);
}

TEST_F(gui_util_FileDialog, AddFileDecidesByDuplicatesAndCheckFile) {
    MakeFile("a.95");
    struct Case {
        int allowDuplicates;
        bool chosenAlready;
        int check;      // CheckFile's answer
        int result;     // AddFile's
        size_t chosen;  // entries of list 1020 afterwards
        bool checkCalled;
    };
    // Three rows are easy to misread. A check of -2 comes back from AddFile as -1. A check of 5
    // gives a result of 1 although nothing enters the list. A duplicate that is not allowed gives
    // 0 before CheckFile is asked, so checkCalled is false there.
    const Case cases[] = {
        {1, false, 1, 1, 1, true},   {1, false, 0, 0, 0, true}, {1, false, -1, -1, 0, true},
        {1, false, -2, -1, 0, true}, {1, false, 5, 1, 0, true}, {1, true, 1, 1, 2, true},
        {0, true, 1, 0, 1, false},   {0, false, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("allow " + std::to_string(c.allowDuplicates) + " chosen " +
                     std::to_string(c.chosenAlready) + " check " + std::to_string(c.check));
        ScriptedPicker picker;
        int result = 99;
        Strings chosen;
        int16_t count = -1;
        RunPicker(picker, [&](XFileDialogDriver& d) {
            // The first copy goes in under the picker's defaults, duplicates allowed and a check
            // of 1. Setting the case's answers earlier could refuse this preparatory add.
            if (c.chosenAlready) {
                ASSERT_EQ(picker.AddFile("a.95"), 1);
            }
            picker.allowDuplicates = c.allowDuplicates;
            picker.checks["a.95"] = c.check;
            // Forgets the call made by the preparatory add, so that checked tells only about the
            // add under test.
            picker.checked.clear();
            result = picker.AddFile("a.95");
            chosen = d.Chosen();
            count = picker.ChosenCount();
            d.PressEscape();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(chosen.size(), c.chosen);
        EXPECT_EQ(static_cast<size_t>(count), c.chosen);
        EXPECT_EQ(!picker.checked.empty(), c.checkCalled);
        for (const std::string& path : chosen)
            EXPECT_EQ(path, dir_ + "/a.95");
    }
}

TEST_F(gui_util_FileDialog, AFileChosenUnderAnotherSpellingIsADuplicate) {
    const std::string work = MakeFile("Work/Smith.95");
    // The link gives the same directory a second real path, which comparing spellings without case
    // would not catch.
    std::filesystem::create_directory_symlink(dir_ + "/Work", dir_ + "/Link");
    // The same file by its own name, by other cases, through a link, and in DOS form.
    std::string upper = dir_ + "/WORK";
    ScriptedPicker picker;
    picker.allowDuplicates = 0;
    std::vector<int> results;
    Strings chosen;
    RunPicker(picker, [&](XFileDialogDriver& d) {
        ASSERT_EQ(picker.SetDirectory((dir_ + "/Work").c_str()), 1);
        results.push_back(picker.AddFile("Smith.95"));
        results.push_back(picker.AddFile("SMITH.95"));
        // No directory is called WORK on disk; SetDirectory has to find Work without regard to
        // case for this step to succeed.
        ASSERT_EQ(picker.SetDirectory(upper.c_str()), 1);
        results.push_back(picker.AddFile("smith.95"));
        ASSERT_EQ(picker.SetDirectory((dir_ + "/Link").c_str()), 1);
        results.push_back(picker.AddFile("Smith.95"));
        d.PressEscape();
    });
    // Only the first add succeeds. The other three name the same file through another case or the
    // link, and each is refused with 0.
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0, 0}));
    // The list keeps the path of the first add, with the spelling found on disk.
    EXPECT_EQ(ChosenOf(picker), (Strings{work}));
}

TEST_F(gui_util_FileDialog, RemoveFileSelectsTheEntryNowAtItsPlaceOrTheOneBefore) {
    for (const char* f : {"a.95", "b.95", "c.95"})
        MakeFile(f);
    struct Case {
        int32_t remove;
        Strings left;
        int32_t selected;
    };
    // Removing index 1 of a, b, c leaves a, c with c now at index 1, so 1 stays selected. Removing
    // index 2 leaves nothing at that place, so the selection falls back to 1.
    const Case cases[] = {
        {1, {"a.95", "c.95"}, 1},  // the middle: the next one moves up into its place
        {2, {"a.95", "b.95"}, 1},  // the last: the one before
        {0, {"b.95", "c.95"}, 0},
    };
    for (const Case& c : cases) {
        ScriptedPicker picker;
        Strings left, removed;
        // -2 is neither an index nor the -1 that means no selection, so a script that never got
        // this far cannot pass by accident.
        int32_t selected = -2;
        RunPicker(picker, [&](XFileDialogDriver& d) {
            // Add All fills the list in listing order, which makes index 0, 1 and 2 stand for
            // a.95, b.95 and c.95 in the cases.
            ASSERT_TRUE(d.Press(PICKER_ADD_ALL));
            ASSERT_TRUE(d.Remove(c.remove));
            for (const std::string& p : d.Chosen())
                left.push_back(std::string(dos::FileNamePart(p)));
            selected = tk::ListGetSelIndex(tk::GetControl(d.Window(), PICKER_CHOSEN));
            d.PressEscape();
        });
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(picker.ChosenCount(), 2);
        ASSERT_EQ(picker.removed.size(), 1u);
        // The hook receives the full path of the removed entry. The index picks the letter:
        // removing 2 gives "c", so the path ends in /c.95.
        EXPECT_EQ(picker.removed[0], dir_ + "/" + "abc"[c.remove] + ".95");
    }

    // The only entry: nothing is left selected. A double click removes too.
    ScriptedPicker one;
    int32_t selected = -2;
    size_t left = 9;
    RunPicker(one, [&](XFileDialogDriver& d) {
        ASSERT_TRUE(d.Choose("b.95"));
        // The second argument asks for a double click on the entry instead of the Remove button.
        ASSERT_TRUE(d.Remove(0, true));
        selected = tk::ListGetSelIndex(tk::GetControl(d.Window(), PICKER_CHOSEN));
        left = d.Chosen().size();
        d.PressEscape();
    });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(one.ChosenCount(), 0);
}

TEST_F(gui_util_FileDialog, RemoveAllEmptiesTheListWithoutTellingTheHook) {
    for (const char* f : {"a.95", "b.95"})
        MakeFile(f);
    ScriptedPicker picker;
    size_t left = 9;
    RunPicker(picker, [&](XFileDialogDriver& d) {
        d.Press(PICKER_ADD_ALL);
        d.Press(PICKER_REMOVE_ALL);
        left = d.Chosen().size();
        d.Press(PICKER_REMOVE);  // nothing selected: nothing happens
        d.PressEscape();
    });
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(picker.ChosenCount(), 0);
    // Two entries were dropped by Remove All and Remove was pressed on an empty list, yet
    // OnFileRemoved was not called for either.
    EXPECT_TRUE(picker.removed.empty());
}

TEST_F(gui_util_FileDialog, AddAllStopsWhereCheckFileSaysSo) {
    for (const char* f : {"a.95", "b.95", "c.95", "d.95", "e.95"})
        MakeFile(f);
    struct Case {
        std::map<std::string, int> checks;
        Strings chosen;
        Strings checked;
    };
    // The checked column shows where the run ended. With -1 for c.95, that file is asked about but
    // not added, and d.95 and e.95 are never asked about. With 0 or 5 the file is left out and all
    // five are still asked about.
    const Case cases[] = {
        {{}, {"a.95", "b.95", "c.95", "d.95", "e.95"}, {"a.95", "b.95", "c.95", "d.95", "e.95"}},
        {{{"c.95", -1}}, {"a.95", "b.95"}, {"a.95", "b.95", "c.95"}},
        {{{"b.95", -2}}, {"a.95"}, {"a.95", "b.95"}},
        // Refused or held back, and the Add All goes on.
        {{{"b.95", 0}, {"c.95", 5}},
         {"a.95", "d.95", "e.95"},
         {"a.95", "b.95", "c.95", "d.95", "e.95"}},
    };
    for (const Case& c : cases) {
        ScriptedPicker picker;
        picker.checks = c.checks;
        RunPicker(picker, [&](XFileDialogDriver& d) {
            d.Press(PICKER_ADD_ALL);
            d.PressEscape();
        });
        // Reduced to name parts to match the cases, which leave out the test's directory.
        Strings chosen;
        for (const std::string& p : ChosenOf(picker))
            chosen.push_back(std::string(dos::FileNamePart(p)));
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(picker.checked, c.checked);
        EXPECT_EQ(static_cast<size_t>(picker.ChosenCount()), c.chosen.size());
    }
}

TEST_F(gui_util_FileDialog, OkEndsTheDialogOnlyWithASelectedChosenFile) {
    for (const char* f : {"a.95", "b.95"})
        MakeFile(f);
    ScriptedPicker picker;
    bool stayedOpen = false;
    const int32_t result = RunPicker(picker, [&](XFileDialogDriver& d) {
        // The window is looked at right after this press, since a dialog that had ended would no
        // longer be visible.
        d.Press(tk::kIdOk);  // nothing chosen: the dialog stays
        stayedOpen = tk::IsVisible(d.Window());
        d.Choose("b.95");
        // Chosen by double click and after b.95, so the expected list also shows that entries keep
        // the order of choosing and are not sorted.
        d.Choose("a.95", true);
        d.Press(tk::kIdOk);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ChosenOf(picker), (Strings{dir_ + "/b.95", dir_ + "/a.95"}));
    EXPECT_EQ(picker.ChosenCount(), 2);
    // The command takes the list over.
    std::unique_ptr<tk::StringList> taken = picker.TakeChosen();
    // TakeChosen hands over ownership: the list now belongs to the caller, and the picker's own
    // pointer is null from then on.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Count(), 2u);
    EXPECT_EQ(picker.Chosen(), nullptr);
}

TEST_F(gui_util_FileDialog, CancelAndTheCloseBoxStillTakeTheChosenList) {
    MakeFile("a.95");
    for (bool closeBox : {false, true}) {
        ScriptedPicker picker;
        // No list exists until the dialog has run, so the one found below must come from this run.
        EXPECT_EQ(picker.Chosen(), nullptr);
        const int32_t result = RunPicker(picker, [&](XFileDialogDriver& d) {
            d.Choose("a.95");
            if (closeBox)
                tk::headless::Close(d.Window());
            else
                d.Press(tk::kIdCancel);
        });
        // The close box gives the same result as Cancel, so a caller cannot tell them apart. The
        // result alone, not an empty list, says that the user backed out.
        EXPECT_EQ(result, 2);
        EXPECT_EQ(ChosenOf(picker), (Strings{dir_ + "/a.95"}));
    }
}

TEST_F(gui_util_FileDialog, EnterActsOnTheListThatHasTheFocus) {
    for (const char* f : {"a.95", "Sub/b.95"})
        MakeFile(f);
    ScriptedPicker picker;
    // Each list is copied out as the script goes, because the next Enter changes it.
    Strings afterFileEnter, afterChosenEnter, filesInSub;
    std::string dirInSub;
    int32_t result = RunPicker(picker, [&](XFileDialogDriver& d) {
        // List 1000 has the focus: Enter adds the selected file.
        d.PressEnter();
        afterFileEnter = d.Chosen();
        // List 1020: Enter removes the selected chosen file.
        d.Focus(PICKER_CHOSEN);
        d.PressEnter();
        afterChosenEnter = d.Chosen();
        // List 1010: Enter goes into the selected directory.
        d.Focus(PICKER_DIRS);
        // Index 0 is "..", and entering that would leave the test's directory instead of going
        // down.
        tk::headless::SelectListItem(tk::GetControl(d.Window(), PICKER_DIRS),
                                     1);  // "Sub" after ".."
        d.PressEnter();
        filesInSub = d.Files();
        dirInSub = d.Directory();
        // Entering a directory refills the file list, so this Enter adds b.95 from Sub. The
        // earlier a.95 was already removed, which leaves b.95 as the only entry at the end.
        d.Focus(PICKER_FILES);
        d.PressEnter();
        // With the focus elsewhere Enter is OK: a chosen entry is selected, so it ends.
        d.Focus(tk::kIdCancel);
        d.PressEnter();
    });
    EXPECT_EQ(afterFileEnter, (Strings{dir_ + "/a.95"}));
    EXPECT_TRUE(afterChosenEnter.empty());
    EXPECT_EQ(filesInSub, (Strings{"b.95"}));
    // The directory text is shown in lower case, while the chosen path below keeps the capital S
    // of Sub.
    EXPECT_EQ(dirInSub, Lower(dir_ + "/sub"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ChosenOf(picker), (Strings{dir_ + "/Sub/b.95"}));
}

TEST_F(gui_util_FileDialog, ASingleClickShowsTheFileAndADoubleClickChoosesIt) {
    MakeFile("a.95");
    MakeFile("b.95");
    ScriptedPicker picker;
    RunPicker(picker, [&](XFileDialogDriver& d) {
        d.Select("b.95");
        d.Choose("a.95", true);
        d.PressEscape();
    });
    // The single click reports b.95 with its full path. The double click on a.95 adds the file and
    // leaves no ShowFileInfo call.
    EXPECT_EQ(picker.shown, (Strings{dir_ + "/b.95"}));
    EXPECT_EQ(ChosenOf(picker), (Strings{dir_ + "/a.95"}));
}

TEST_F(gui_util_FileDialog, PathsJoinWithOneSeparatorOfTheDirectorysKind) {
    // Used by both tables below; the normalizing cases leave name empty because only dir goes in.
    struct Case {
        const char* dir;
        const char* name;
        const char* path;
    };
    // A directory that already ends in its separator gets no second one. "C:" gets none either,
    // because "C:A.95" means the drive's current directory and "C:\A.95" its root. An empty
    // directory leaves the name alone, since a separator would turn it into a path from the root.
    const Case joins[] = {
        {"C:\\TAX", "A.95", "C:\\TAX\\A.95"},
        {"C:\\", "A.95", "C:\\A.95"},
        {"C:", "A.95", "C:A.95"},
        {"/srv/tax", "a.95", "/srv/tax/a.95"},
        {"/", "a.95", "/a.95"},
        {"/srv/tax/", "a.95", "/srv/tax/a.95"},
        {"\\TAX", "A.95", "\\TAX\\A.95"},
        {"", "A.95", "A.95"},
    };
    for (const Case& c : joins)
        EXPECT_EQ(filedialog::JoinPath(c.dir, c.name), c.path) << c.dir;

    // A ".." at the root stays there, so "C:\..\.." is still "C:\". Trailing and doubled
    // separators go, except the one that is the root itself. In the last case the leading slash
    // decides: the backslashes are read as separators and come out as slashes.
    const Case norms[] = {
        {"C:\\TAX\\..", "", "C:\\"},
        {"C:\\TAX\\.\\CLIENTS\\", "", "C:\\TAX\\CLIENTS"},
        {"C:\\..\\..", "", "C:\\"},
        {"/srv/tax/../x", "", "/srv/x"},
        {"/..", "", "/"},
        {"/srv//tax/", "", "/srv/tax"},
        {"/srv/tax\\..\\Clients", "", "/srv/Clients"},
    };
    for (const Case& c : norms)
        EXPECT_EQ(filedialog::NormalizeDirectory(c.dir), c.path) << c.dir;
}

TEST_F(gui_util_FileDialog, AMixedCaseTreeGivesChosenPathsThatOpen) {
    MakeFile("TaxData/Clients 1995/Smith.PSR", "smith");
    MakeFile("TaxData/Clients 1995/jones.psr", "jones");
    MakeFile("TaxData/Clients 1995/Other.txt");
    // The pattern is in capitals on purpose: it must find jones.psr as well as Smith.PSR.
    ScriptedPicker picker("*.PSR");
    Strings files;
    int32_t result = RunPicker(picker, [&](XFileDialogDriver& d) {
        ASSERT_TRUE(d.Enter("TaxData"));
        ASSERT_TRUE(d.Enter("Clients 1995"));
        files = d.Files();
        d.Press(PICKER_ADD_ALL);
        d.Press(tk::kIdOk);
    });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(files, (Strings{"jones.psr", "Smith.PSR"}));
    const Strings chosen = ChosenOf(picker);
    ASSERT_EQ(chosen.size(), 2u);
    // Index 1, because jones.psr sorts before Smith.PSR when case is ignored.
    EXPECT_EQ(chosen[1], dir_ + "/TaxData/Clients 1995/Smith.PSR");
    for (const std::string& path : chosen) {
        // Opened with plain fopen and not through the path layer, so on a case-sensitive file
        // system the spelling has to be exactly the one on disk.
        FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        if (f != nullptr)
            std::fclose(f);
    }
}

TEST_F(gui_util_FileDialog, DrivesAreTheLettersThePathLayerMaps) {
    MakeFile("DriveD/Tax/A.95");
    // The map has to be set before the dialog lists its drives. It makes D stand for a folder
    // inside the test's directory.
    dos::SetDriveMap("D=" + dir_ + "/DriveD");
    ScriptedPicker picker;
    Strings dirs, rootDirs, files;
    std::string shown;
    RunPicker(picker, [&](XFileDialogDriver& d) {
        dirs = d.Directories();
        ASSERT_TRUE(d.Enter("[-d-]"));
        // Read before going into Tax, while the dialog is still at the root of the drive.
        rootDirs = d.Directories();
        shown = d.Directory();
        ASSERT_TRUE(d.Enter("Tax"));
        files = d.Files();
        d.Choose("A.95");
        d.Press(tk::kIdOk);
    });
    // Reset before the expectations, because a failing ASSERT leaves the test at once and would
    // otherwise carry the map into later tests.
    dos::ResetDriveMap();
    EXPECT_EQ(dirs.back(), "[-d-]");
    // The root of a drive has no way up.
    EXPECT_EQ(rootDirs, (Strings{"Tax", "[-d-]"}));
    EXPECT_EQ(shown, "d:\\");
    EXPECT_EQ(files, (Strings{"A.95"}));
    const Strings chosen = ChosenOf(picker);
    // The name keeps the case it has on disk, the drive letter is the lower-case one of the list
    // entry, and the separators are backslashes because the directory is a DOS path.
    ASSERT_EQ(chosen, (Strings{"d:\\Tax\\A.95"}));
    // The DOS path opens through the path layer while the map holds.
    dos::SetDriveMap("D=" + dir_ + "/DriveD");
    // An EXPECT and not an ASSERT, so the reset below runs even when this fails.
    EXPECT_TRUE(dos::IsRegularFile(chosen[0]));
    dos::ResetDriveMap();
}

TEST_F(gui_util_FileDialog, ADirectoryThatCannotBeEnteredChangesNothing) {
    MakeFile("a.95");
    ScriptedPicker picker;
    // One case names nothing and the other names a file that exists. Both answer 0, and the picker
    // stays in the directory it started in.
    EXPECT_EQ(picker.SetDirectory("missing"), 0);
    EXPECT_EQ(picker.SetDirectory((dir_ + "/a.95").c_str()), 0);
    EXPECT_EQ(picker.CurrentDirectory(), dir_);
}

TEST_F(gui_util_FileDialog, TheProgramsCurrentDirectoryIsNeverMoved) {
    MakeFile("Sub/a.95");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // The kernel layer is asked for its current directory as well as the process, so a change in
    // either one is noticed.
    KDirectory kernelBefore;
    KGetCurrentDirectory(&kernelBefore);
    auto unchanged = [&] {
        char now[4096];
        ASSERT_NE(getcwd(now, sizeof now), nullptr);
        EXPECT_STREQ(now, before);
        KDirectory kernelNow;
        KGetCurrentDirectory(&kernelNow);
        EXPECT_EQ(kernelNow.path, kernelBefore.path);
    };
    for (int end : {1, 2, 3}) {  // OK, Cancel, the close box
        ScriptedPicker picker;
        picker.SetDirectory("Sub");
        // Checked before the dialog runs, so a move made by SetDirectory is told apart from one
        // made while running or closing.
        unchanged();
        RunPicker(picker, [&](XFileDialogDriver& d) {
            d.Choose("a.95");
            if (end == 1)
                d.Press(tk::kIdOk);
            else if (end == 2)
                d.Press(tk::kIdCancel);
            else
                tk::headless::Close(d.Window());
        });
        // The picker still exists here. What its destructor might do is caught by the next check,
        // in the following round or after the block below.
        unchanged();
    }
    {
        // Made and let go without ever running.
        ScriptedPicker picker;
        picker.SetDirectory("Sub");
    }
    // Placed after the block so that the destructor of the picker that never ran has already
    // finished.
    unchanged();
}

}  // namespace
