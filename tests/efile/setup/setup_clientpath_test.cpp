// The client-path dialog: where it opens, walking directories and drives, OK with the focus
// on the list, the directory shown and what OK stores in [Path] Clients (read back with
// crudini), both in the directory's real case,
// and that Cancel stores nothing and the program's current directory never moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "efile/setup/dirdlg.h"
#include "kernel/kdirectory.h"
#include "platform/dos/dospath.h"
#include "tests/efile/setup/setup_test_util.h"

namespace {

using Strings = std::vector<std::string>;
using setuptest::Ctl;
using setuptest::Entries;

// Plays a user against the client-path dialog in the headless toolkit and compares the list, the
// directory shown and efile.ini with what each walk should leave. A test writes efile.ini first,
// because the dialog takes its starting directory from there, then gives Run a script that acts
// while DoModal is running. Scripts copy what they see into locals, which are compared once the
// dialog has ended. The drive map is shared by the whole process, so the fixture empties it for
// each test and resets it afterwards.
class efile_ClientPath : public setuptest::SetupTest {
protected:
    // Clients has two children and a sibling, so a walk can go down, back through ".." and across.
    efile_ClientPath() {
        dos::SetDriveMap("");  // no drive of its own: "[-c-]" alone
        MakeDir("Clients/Ontario");
        MakeDir("Clients/Quebec");
        MakeDir("Other");
    }
    ~efile_ClientPath() override { dos::ResetDriveMap(); }

    // Runs ClientPathDialog with `script`; DoModal's result. The program's current directory
    // must be as it was afterwards.
    int32_t Run(std::function<void(tk::Window)> script) {
        KDirectory before;
        KGetCurrentDirectory(&before);
        // Registered before DoModal, which returns only when the script has closed the dialog.
        tk::headless::OnModal({DLG_DIRECTORY, "", "", nullptr}, script);
        int32_t result = 0;
        {
            // The inner scope destroys the dialog before the directory is read again, so a change
            // made by its destructor would be caught too.
            ClientPathDialog dialog;
            result = dialog.DoModal();
        }
        KDirectory after;
        KGetCurrentDirectory(&after);
        EXPECT_EQ(after.path, before.path);
        return result;
    }
    static std::string Shown(tk::Window d) { return tk::GetTitle(Ctl(d, DIR_TEXT)); }
    static void DoubleClick(tk::Window d, const std::string& entry) {
        tk::Window list = Ctl(d, DIR_LIST);
        // The text must match exactly, case included. A failed assertion here leaves only this
        // helper; the calling script carries on.
        for (int32_t i = 0; i < tk::ListCount(list); ++i) {
            if (tk::ListGetText(list, i) == entry) {
                ASSERT_TRUE(tk::headless::SelectListItem(list, i, true));
                return;
            }
        }
        ADD_FAILURE() << "no entry " << entry;
    }
};

TEST_F(efile_ClientPath, OpensInTheStoredPathAndOkStoresTheChosenDirectoryInItsRealCase) {
    // Clients is stored relative to the working directory. The other keys, with Batch's trailing
    // backslash, must come through OK unaltered.
    WriteEfileIni({"[Path]", "Clients=Clients", "Batch=Batch\\", "[EFile]", "Port=116"});
    Strings first, inside;
    std::string shownFirst, shownInside;
    EXPECT_EQ(Run([&](tk::Window d) {
                  first = Entries(d, DIR_LIST);
                  shownFirst = Shown(d);
                  DoubleClick(d, "Quebec");
                  inside = Entries(d, DIR_LIST);
                  shownInside = Shown(d);
                  ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
              }),
              tk::kIdOk);
    // Parent first, then the subdirectories, then the drive; Quebec has no children, so only the
    // first and last kinds remain there.
    EXPECT_EQ(first, (Strings{"..", "Ontario", "Quebec", "[-c-]"}));
    EXPECT_EQ(shownFirst, Path("Clients"));
    EXPECT_EQ(inside, (Strings{"..", "[-c-]"}));
    EXPECT_EQ(shownInside, Path("Clients/Quebec"));
    EXPECT_EQ(Crudini("Path", "Clients"), Path("Clients/Quebec"));
    EXPECT_EQ(Crudini("Path", "Batch"), "Batch\\");
    EXPECT_EQ(Crudini("EFile", "Port"), "116");
    // The stored path opens on a case-sensitive file system.
    EXPECT_TRUE(std::filesystem::is_directory(Crudini("Path", "Clients")));
}

TEST_F(efile_ClientPath, WalksUpAndStartsInTheCurrentDirectoryWithoutAUsableKey) {
    struct Case {
        std::vector<const char*> ini;
    };
    // In turn: no Clients key, a key naming a directory that does not exist, and no [Path] section
    // at all.
    const Case cases[] = {
        {{"[Path]", "Batch=Batch"}}, {{"[Path]", "Clients=Missing"}}, {{"[EFile]"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.back());
        std::string text;
        for (const char* l : c.ini)
            text += std::string(l) + "\r\n";
        // Written again for each case, so the "Other" stored by the previous round is not what the
        // next one opens on.
        Write("efile.ini", text);
        std::string shown;
        Run([&](tk::Window d) {
            shown = Shown(d);
            // "Other" is not inside Clients, so the last step finds its entry only if ".." really
            // went back up.
            DoubleClick(d, "Clients");
            DoubleClick(d, "..");
            DoubleClick(d, "Other");
            ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
        });
        EXPECT_EQ(shown, dir_.path());
        EXPECT_EQ(Crudini("Path", "Clients"), Path("Other"));
    }
}

TEST_F(efile_ClientPath, OkWithTheFocusOnTheListEntersTheSelectedDirectory) {
    WriteEfileIni({"[Path]", "Clients=Clients"});
    Run([this](tk::Window d) {
        tk::Window list = Ctl(d, DIR_LIST);
        // Index 0 is "..". The item is only selected, not double-clicked, so entering the
        // directory is left to the Enter key.
        ASSERT_TRUE(tk::headless::SelectListItem(list, 1));  // Ontario
        tk::SetFocus(list);
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_ENTER));
        // Still open, one level down.
        EXPECT_NE(tk::GetControl(d, DIR_LIST), tk::kNullWindow);
        EXPECT_EQ(Shown(d), dir_.path() + "/Clients/Ontario");
        // With the focus moved to OK, the same key now ends the dialog and stores the directory.
        tk::SetFocus(Ctl(d, tk::kIdOk));
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_ENTER));
    });
    EXPECT_EQ(Crudini("Path", "Clients"), Path("Clients/Ontario"));
}

TEST_F(efile_ClientPath, DriveEntryGoesToTheDrivesRoot) {
    MakeDir("DriveC/Tax");
    // Replaces the fixture's empty map before the dialog opens, so "[-c-]" leads to DriveC.
    dos::SetDriveMap("C=" + dir_.path() + "/DriveC");
    WriteEfileIni({"[Path]", "Clients=Clients"});
    Strings atRoot;
    std::string shown;
    Run([&](tk::Window d) {
        DoubleClick(d, "[-c-]");
        atRoot = Entries(d, DIR_LIST);
        shown = Shown(d);
        DoubleClick(d, "Tax");
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdOk));
    });
    // A drive's root has no ".." entry, and from here on paths are shown and stored in DOS form.
    EXPECT_EQ(atRoot, (Strings{"Tax", "[-c-]"}));
    EXPECT_EQ(shown, "c:\\");
    EXPECT_EQ(Crudini("Path", "Clients"), "c:\\Tax");
}

TEST_F(efile_ClientPath, CancelAndVanishedDirectoriesChangeNothing) {
    WriteEfileIni({"[Path]", "Clients=Clients", "; kept as it is"});
    const std::string before = Read("efile.ini");
    std::string shown;
    EXPECT_EQ(Run([&](tk::Window d) {
                  // Removed after the dialog has filled its list, so the entry is still there to
                  // double-click although its directory is gone.
                  std::filesystem::remove(Path("Clients/Ontario"));
                  DoubleClick(d, "Ontario");
                  shown = Shown(d);
                  // Moves to another directory after the failed one, so Cancel has a real change
                  // to discard.
                  DoubleClick(d, "Quebec");
                  ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
              }),
              tk::kIdCancel);
    EXPECT_EQ(shown, Path("Clients"));
    EXPECT_EQ(Read("efile.ini"), before);
    // Closing the window counts as Cancel.
    EXPECT_EQ(Run([](tk::Window d) { ASSERT_TRUE(tk::headless::Close(d)); }), tk::kIdCancel);
    EXPECT_EQ(Read("efile.ini"), before);
}

TEST_F(efile_ClientPath, FrenchTexts) {
    WriteEfileIni({"[Path]"});
    std::filesystem::copy_file(efiletest::BuiltResource("efile.rsf"), Path("efile.rsf"));
    SetResourceFiles(dir_.path() + "/", {"efile.rsf"}, "efile.ini");
    // Set before Run constructs the dialog, so that it is built with the French texts.
    gbUseFrench = true;
    Run([](tk::Window d) {
        EXPECT_EQ(tk::GetTitle(d), "Chemin des dossiers clients");
        EXPECT_EQ(tk::GetTitle(Ctl(d, tk::kIdCancel)), "Annuler");
        EXPECT_EQ(tk::GetTitle(Ctl(d, DIR_LABEL)), "&R\xE9pertoire :");
        ASSERT_TRUE(tk::headless::ClickControl(d, tk::kIdCancel));
    });
}

}  // namespace
