/*
 * Checks how DOS paths are turned into host paths, on a real folder tree with names in mixed case
 * and on plain strings. The tree tests share a fixture that maps C: to a temporary folder and D:
 * to its Tax folder; they resolve a path and then compare the host name or the file's content. The
 * drive map and the folder indexes act on later calls without being passed to them, so tests set
 * the map first and reset it at the end, and indexes live in blocks of their own where their end
 * matters. The tree holds names that differ only in case, so it needs a file system that tells
 * case apart.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dospath.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/workdir.h"

namespace fs = std::filesystem;

namespace {

class platform_DosTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.ok());
        root = dir_.path();
        fs::create_directories(root + "/Tax/Clients");
        fs::create_directories(root + "/Tax/batch");
        Write(root + "/Tax/Clients/Smith.T95", "smith");
        Write(root + "/Tax/Clients/jones.t95", "jones");
        Write(root + "/Tax/Clients/README", "no extension");
        Write(root + "/Tax/EFile.ini", "[Path]\r\n");
        // D: is given with a small letter and a trailing slash on purpose: the setting must take
        // both, and paths with D: or d: must find the folder.
        dos::SetDriveMap("C=" + root + ";d=" + root + "/Tax/");
    }
    // The map outlives the test object, so it would otherwise point later tests to this test's
    // folder.
    void TearDown() override { dos::ResetDriveMap(); }
    // A failed ASSERT returns from this helper only, not from the test.
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(testsupport::WriteFile(path, text)) << path;
    }
    static std::string Read(const std::string& host) { return testsupport::ReadFile(host); }
    testsupport::TempDir dir_;
    std::string root;
};

TEST_F(platform_DosTree, MixedCaseTreeOpensThroughBackslashPathsAndDrives) {
    struct Case {
        std::string path;
        std::string content;
    } cases[] = {
        {"C:\\TAX\\CLIENTS\\SMITH.T95", "smith"},
        {"c:\\tax\\clients\\smith.t95", "smith"},
        {"C:/Tax/Clients/JONES.T95", "jones"},
        {"D:\\CLIENTS\\Jones.T95", "jones"},
        {"d:efile.INI", "[Path]\r\n"},
        {root + "/Tax/Clients/Smith.T95", "smith"},              // host path as it stands
        {root + "\\TAX\\clients\\..\\EFILE.INI", "[Path]\r\n"},  // host root, DOS rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(dos::IsRegularFile(c.path));
        EXPECT_EQ(Read(dos::ToHostPath(c.path)), c.content);
    }
    // A trailing separator does not hide a folder, and BATCH finds the folder batch.
    EXPECT_TRUE(dos::IsDirectory("C:\\TAX\\BATCH\\"));
    EXPECT_FALSE(dos::Exists("C:\\TAX\\NOPE.T95"));
}

TEST_F(platform_DosTree, NewNamesKeepTheCaseTheyWereGiven) {
    EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\New.T95"), root + "/Tax/Clients/New.T95");
    // From the first missing component on, the names stay as given: TAX becomes Tax, but Missing,
    // Sub and A.B have nothing on disk to take their case from.
    EXPECT_EQ(dos::ToHostPath("C:\\TAX\\Missing\\Sub\\A.B"), root + "/Tax/Missing/Sub/A.B");
    ASSERT_TRUE(dos::MakeDirectory("C:\\TAX\\Received"));
    EXPECT_TRUE(fs::is_directory(root + "/Tax/Received"));
    // The trailing separator is kept, turned into a slash.
    EXPECT_EQ(dos::ToHostPath("c:\\tax\\received\\"), root + "/Tax/Received/");
}

TEST_F(platform_DosTree, NamesThatExistAsWrittenAreTakenAsTheyAre) {
    // The folder now has Smith.T95 and smith.t95. A name spelled exactly like one of them picks
    // that one; SMITH.T95 fits neither and gets Smith.T95, since 'S' (0x53) sorts before 's'
    // (0x73).
    Write(root + "/Tax/Clients/smith.t95", "lower");
    // The link's target does not exist, so a test for existence that follows links would take the
    // name for a missing one.
    fs::create_symlink(root + "/nowhere", root + "/Tax/Clients/Link.T95");
    struct Case {
        std::string path;
        std::string host;
    } cases[] = {
        {"C:\\Tax\\Clients\\smith.t95", root + "/Tax/Clients/smith.t95"},
        {"C:\\Tax\\Clients\\Smith.T95", root + "/Tax/Clients/Smith.T95"},
        // not as written: the first name without case in name order
        {"C:\\Tax\\Clients\\SMITH.T95", root + "/Tax/Clients/Smith.T95"},
        {"C:\\.\\Tax//Clients\\\\.\\jones.t95", root + "/Tax/Clients/jones.t95"},
        {"C:\\Tax\\Clients\\", root + "/Tax/Clients/"},
        {"C:\\Tax\\Clients\\Link.T95", root + "/Tax/Clients/Link.T95"},  // a dangling link
        {"C:\\Tax\\Clients\\..\\EFile.ini", root + "/Tax/Clients/../EFile.ini"},
        {"C:\\TAX\\Clients\\..\\EFile.ini", root + "/Tax/Clients/../EFile.ini"},
    };
    // Empty and "." components drop out, but ".." stays in the result and is not folded with the
    // name before it.
    for (const auto& c : cases)
        EXPECT_EQ(dos::ToHostPath(c.path), c.host) << c.path;
    EXPECT_EQ(Read(dos::ToHostPath("C:\\Tax\\Clients\\smith.t95")), "lower");
}

// While an index of a folder lives, its names are found without case in the listing it read
// and in what was noted since; a file made there behind its back under a new name is seen once
// the index is gone.
TEST_F(platform_DosTree, FolderIndexAnswersForItsFolder) {
    const std::string clients = root + "/Tax/Clients/";
    {
        dos::FolderIndex index("c:\\tax\\clients");
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\SMITH.T95"), clients + "Smith.T95");
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\New.T95"), clients + "New.T95");
        Write(clients + "Noted.T95", "n");
        // The index does not look at the folder again, so code that makes a file by a host path
        // has to tell it the new name.
        dos::NoteNewName(clients + "Noted.T95");
        Write(clients + "Hidden.T95", "h");  // made behind the index's back
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\NOTED.T95"), clients + "Noted.T95");
        // Hidden.T95 is on disk but not in the index, so the name counts as new and comes back in
        // capitals as given.
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\HIDDEN.T95"), clients + "HIDDEN.T95");
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\Hidden.T95"), clients + "Hidden.T95");
        // Rename and remove keep the index up to date themselves, with no call to NoteNewName: the
        // old name is unknown afterwards and the new one is found in any case.
        ASSERT_TRUE(dos::RenameFile("C:\\TAX\\CLIENTS\\JONES.T95", "C:\\TAX\\CLIENTS\\Moved.T95"));
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\JONES.T95"), clients + "JONES.T95");
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\moved.t95"), clients + "Moved.T95");
        ASSERT_TRUE(dos::RemoveFile("C:\\TAX\\CLIENTS\\smith.t95"));
        EXPECT_FALSE(dos::Exists("C:\\TAX\\CLIENTS\\SMITH.T95"));
        // Another folder is read as always.
        EXPECT_EQ(dos::ToHostPath("C:\\TAX\\efile.INI"), root + "/Tax/EFile.ini");
    }
    // The index went with the block above, so the folder itself is searched again and the file
    // made behind its back turns up.
    EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\HIDDEN.T95"), clients + "Hidden.T95");
    dos::FolderIndex none(root + "/Tax/EFile.ini");  // not a folder: answers for none
    EXPECT_EQ(dos::ToHostPath("C:\\TAX\\CLIENTS\\MOVED.T95"), clients + "Moved.T95");
}

// An index changes how a name is found, never which: every path gives what the walk over its
// components gives without one.
TEST_F(platform_DosTree, FolderIndexGivesTheWalksAnswers) {
    const std::string clients = root + "/Tax/Clients";
    // The paths reach the indexed folders in different ways: by exact and other case, through "."
    // and "..", by drive letter, with a trailing slash, and on to a folder below that does not
    // exist.
    const std::string paths[] = {
        clients + "/New.T95",
        clients + "/SMITH.T95",
        clients + "/smith.t95",
        clients + "/Jones.T95",
        clients + "/./NEW.t95",
        clients + "/../Clients/SMITH.T95",
        root + "/Tax/clients/SMITH.T95",
        root + "/Tax/clients/New.T95",
        clients + "/new/",
        clients + "/..",
        clients + "/Sub/x",
        "C:\\TAX\\CLIENTS\\SMITH.T95",
        root + "/Tax/BATCH/NEW",
        "C:\\Tax\\Clients\\JONES.T95",
    };
    // The expected values are taken before any index exists; gathered later, they would compare
    // the index with itself.
    std::vector<std::string> walked;
    for (const std::string& path : paths)
        walked.push_back(dos::ToHostPath(path));
    dos::FolderIndex index(clients);
    // Two indexes live at once, so BATCH/NEW is asked while the other folder has one too.
    dos::FolderIndex batch(root + "/Tax/batch");
    for (size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(dos::ToHostPath(paths[i]), walked[i]) << paths[i];
    {
        testsupport::CwdGuard cwd(clients);
        // The same comparison for bare names, which belong to the current folder: the answers are
        // taken before the index of "." is made, then asked again with it.
        const std::string here = dos::ToHostPath("SMITH.T95"), fresh = dos::ToHostPath("NEW.T95");
        dos::FolderIndex local(".");
        EXPECT_EQ(dos::ToHostPath("SMITH.T95"), here);
        EXPECT_EQ(dos::ToHostPath("NEW.T95"), fresh);
    }
}

TEST_F(platform_DosTree, RenameAndRemoveGoThroughTheMapping) {
    ASSERT_TRUE(dos::RenameFile("C:\\TAX\\CLIENTS\\SMITH.T95", "C:\\TAX\\BATCH\\S.T95"));
    EXPECT_EQ(Read(root + "/Tax/batch/S.T95"), "smith");
    EXPECT_TRUE(dos::RemoveFile("c:\\tax\\BATCH\\s.t95"));
    EXPECT_FALSE(fs::exists(root + "/Tax/batch/S.T95"));
    // The file is gone by now, so removing it again reports failure.
    EXPECT_FALSE(dos::RemoveFile("C:\\TAX\\BATCH\\S.T95"));
}

TEST_F(platform_DosTree, ListingMatchesWildcardsWithoutCaseAndSortsByName) {
    auto list = dos::ListDirectory("C:\\TAX\\CLIENTS", "*.T95");
    ASSERT_EQ(list.size(), 2u);
    // The order ignores case: by byte values Smith.T95 would come first, as 'S' (0x53) is below
    // 'j' (0x6A). README has no extension and is not matched.
    EXPECT_EQ(list[0].name, "jones.t95");
    EXPECT_EQ(list[1].name, "Smith.T95");
    EXPECT_EQ(list[1].size, 5u);

    auto all = dos::ListDirectory("c:\\tax", "*.*");
    // Folders are listed along with files, and the count of three shows that "." and ".." are left
    // out.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "batch");
    EXPECT_TRUE(all[0].isDirectory);
    EXPECT_EQ(all[1].name, "Clients");
    EXPECT_EQ(all[2].name, "EFile.ini");

    // A missing folder gives an empty list, the same as a folder without a match.
    EXPECT_TRUE(dos::ListDirectory("C:\\NOWHERE", "*").empty());
}

TEST(platform_DosWildcard, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*", "", true},
        {"*.T95", "smith.t95", true},
        {"*.T95", "smith.t96", false},
        {"S????.*", "SMITH.T95", true},
        {"S????.*", "SMIT.T95", false},
        {"F*.997", "F0000001.997", true},
        {"*.pro", "x.PRO", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"README.*", "readme", true},
        {"?", "", false},
        {"**x", "abx", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
    }
}

TEST(platform_DosNames, PartsJoinAndAbsoluteness) {
    EXPECT_EQ(dos::FileNamePart("C:\\TAX\\A.T95"), "A.T95");
    EXPECT_EQ(dos::FileNamePart("dir/sub/B.PRO"), "B.PRO");
    EXPECT_EQ(dos::FileNamePart("C:X.DBF"), "X.DBF");
    EXPECT_EQ(dos::FileNamePart("plain"), "plain");
    // The directory part keeps its separator, so directory and file name put together give the
    // path back.
    EXPECT_EQ(dos::DirectoryPart("C:\\TAX\\A.T95"), "C:\\TAX\\");
    EXPECT_EQ(dos::DirectoryPart("plain"), "");
    EXPECT_EQ(dos::Join("C:\\TAX", "A"), "C:\\TAX\\A");
    EXPECT_EQ(dos::Join("C:\\TAX\\", "A"), "C:\\TAX\\A");
    // After a bare drive no separator is added: "C:A" and "C:\A" are different paths in DOS.
    EXPECT_EQ(dos::Join("C:", "A"), "C:A");
    EXPECT_EQ(dos::Join("", "A"), "A");
    EXPECT_TRUE(dos::IsAbsolute("\\TAX"));
    // A drive letter alone makes a path absolute, even with no separator after the colon; a digit
    // before the colon is no drive.
    EXPECT_TRUE(dos::IsAbsolute("c:TAX"));
    EXPECT_TRUE(dos::IsAbsolute("/home/x"));
    EXPECT_FALSE(dos::IsAbsolute("..\\Q7K_USR.ini"));
    EXPECT_FALSE(dos::IsAbsolute("1:x"));
}

// The host path of a path as written, without a look at the disk: host paths come back as
// they stand; DOS separators, drives, empty and "." components are made over.
TEST(platform_DosNames, AsWrittenHostPaths) {
    // The folder need not exist, since these calls work on the text alone. That is also why the
    // case of a name is kept and not matched.
    dos::SetDriveMap("C=/srv/tax");
    const struct {
        const char* path;
        const char* host;
    } cases[] = {
        {"efile.ini", "efile.ini"},
        {"received/R0000001.UNK", "received/R0000001.UNK"},
        {"/srv/tax/a.ack", "/srv/tax/a.ack"},
        {"batch/", "batch/"},
        {"/", "/"},
        {"../Q7K_USR.ini", "../Q7K_USR.ini"},
        {"a/.b/..c", "a/.b/..c"},
        {"..\\Q7K_USR.ini", "../Q7K_USR.ini"},
        {"received\\r0000001.unk", "received/r0000001.unk"},
        {"C:\\TAX\\A.T95", "/srv/tax/TAX/A.T95"},
        {"c:a.t95", "/srv/tax/a.t95"},
        {"./efile.ini", "efile.ini"},
        {"a/./b", "a/b"},
        {"a/.", "a"},
        {".", "."},
        {"a//b", "a/b"},
        {"//srv/tax", "/srv/tax"},
        {"batch//", "batch/"},
        {"", ""},
    };
    // Dropping "." must not leave an empty path: "a/." becomes "a", but "." alone stays ".". One
    // trailing slash is kept, so "batch//" gives "batch/".
    for (const auto& c : cases)
        EXPECT_EQ(dos::AsWrittenHostPath(c.path), c.host) << c.path;
    dos::ResetDriveMap();
}

TEST(platform_DosDrives, MapFromSettingAndDefault) {
    dos::SetDriveMap("C=/srv/tax;D=/mnt/d/");
    EXPECT_EQ(dos::DriveRoot('c'), "/srv/tax");
    EXPECT_EQ(dos::DriveRoot('D'), "/mnt/d");
    // A drive without a setting stands for the root of the host, and joining a path to "/" must
    // not double the slash.
    EXPECT_EQ(dos::DriveRoot('E'), "/");
    EXPECT_EQ(dos::ToHostPath("E:\\NOPE_DIR_XYZ\\f"), "/NOPE_DIR_XYZ/f");
    setenv("DOS_DRIVES", "Q=/tmp", 1);
    // The reset drops the map set above and reads DOS_DRIVES again, so C: falls back to "/" while
    // Q: comes from the variable.
    dos::ResetDriveMap();
    EXPECT_EQ(dos::DriveRoot('q'), "/tmp");
    EXPECT_EQ(dos::DriveRoot('c'), "/");
    // The variable goes first; a reset before that would read Q: again and leave it to later
    // tests.
    unsetenv("DOS_DRIVES");
    dos::ResetDriveMap();
}

TEST(platform_DosRelative, RelativePathsStayRelative) {
    testsupport::TempDir tmp;
    const std::string dir = tmp.path();
    fs::create_directories(dir + "/Work/Sub");
    ASSERT_TRUE(testsupport::WriteFile(dir + "/Q7K_USR.ini", "x"));
    {
        testsupport::CwdGuard cwd(dir + "/Work/Sub");
        // The answer stays relative to the current folder: ".." is passed through and only the
        // file name takes the case found on disk.
        EXPECT_EQ(dos::ToHostPath("..\\..\\q7k_usr.INI"), "../../Q7K_USR.ini");
        EXPECT_TRUE(dos::IsRegularFile("..\\..\\Q7K_USR.INI"));
    }
    testsupport::CwdGuard cwd(dir);
    EXPECT_EQ(dos::ToHostPath("WORK\\sub"), "Work/Sub");
}

}  // namespace
