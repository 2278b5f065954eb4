// tessaro itself, run as a program in a working folder of its own laid out as the sample's
// (its INI files, code tables, the model's libraries, frms.db), with drives A, C and D mapped
// to folders of it. Every case checks the files on disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reslibwriter.h"
#include "engine/resourcelibrary.h"
#include "rollfixture.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using rolltest::ListDocument;
using rolltest::RunCommand;
using rolltest::WriteLastYear;

class rollforward_Tessaro : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.ok());
        for (const auto& entry : fs::directory_iterator(TAX_MODEL_DIR))
            if (entry.path().extension() == ".RES")
                fs::copy_file(entry.path(), dir_ / entry.path().filename().string());
        fs::copy_file(TAX_FRMS_DB, dir_ / "frms.db");
        fs::copy_file(TAX_RESOURCE_DIR "/TESSARO.RES", dir_ / "TESSARO.RES");
        fs::copy_file(TAX_SOURCE_DIR "/samples/tessaro/Q7K_SYS.ini", dir_ / "Q7K_SYS.ini");
        for (const char* drive : {"a", "c", "d"})
            fs::create_directory(dir_ / drive);
        setup_ = Listing();
    }

    // Last year's file on drive A (folder a/), from a description.
    std::string Old(const std::string& name, const std::string& description = "") {
        return WriteLastYear(dir_ / "a", name, "first \"" + name + "\"\n" + description);
    }
    void List(const std::string& text) { std::ofstream(dir_ / "tessaro.lst") << text; }

    // Runs tessaro in the working folder with the arguments (separated by blanks, each passed
    // as it stands); its standard output.
    std::string Run(const std::string& arguments, int* status = nullptr,
                    std::string* errors = nullptr) {
        std::string quoted;
        std::istringstream words(arguments);
        for (std::string word; words >> word;)
            quoted += " '" + word + "'";
        const std::string err = dir_ / "stderr.txt";
        const std::string out = RunCommand(
            "cd '" + dir_.path() + "' && DOS_DRIVES='A=" + (dir_ / "a") + ";C=" + (dir_ / "c") +
                ";D=" + (dir_ / "d") + "' " + TAX_TESSARO + quoted + " 2>'" + err + "'",
            status);
        std::string text = testsupport::ReadFile(err);
        fs::remove(err);
        if (errors)
            *errors = text;
        return out;
    }
    // The French resource files, named in the per-user INI file as a French office names them.
    void French() {
        fs::copy_file(TAX_RESOURCE_DIR "/TESSAROF.RES", dir_ / "TESSAROF.RES");
        std::ofstream(dir_ / "Q7K_USR.ini") << "[Resources]\r\n0=TESSAROF.RES\r\n";
        setup_.insert({"TESSAROF.RES", "Q7K_USR.ini"});
    }
    // The main library rewritten without its cell index ("cells"), every other resource kept:
    // it opens and holds the header, but no cell index can be made from it.
    void WithoutCellIndex() {
        const std::string path = dir_ / "QB1D.RES";
        int status = 0;
        const auto library = engine::LoadResourceLibrary(path.c_str(), &status);
        ASSERT_NE(library, nullptr) << status;
        const testsupport::Bytes bytes = testsupport::ReadBytes(path);
        engine::ResourceLibraryWriter writer;
        int left = 0;
        for (const engine::ResourceType& type : library->mTypes)
            for (const engine::ResourceEntry& r : type.names) {
                if (std::string(r.name) == "cells") {
                    ++left;
                    continue;
                }
                ASSERT_EQ(
                    writer.Add(r.name, type.type, {bytes.begin() + r.start, bytes.begin() + r.end}),
                    1);
            }
        ASSERT_EQ(left, 1);
        ASSERT_EQ(writer.WriteFile(path), 1);
    }
    std::string Path(const std::string& name) const { return dir_ / name; }
    bool Exists(const std::string& name) const { return fs::exists(dir_ / name); }
    // Every file below the working folder, by its path in it (the set-up's files left out).
    std::set<std::string> Listing() const {
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            if (entry.is_regular_file())
                files.insert(fs::relative(entry.path(), dir_.path()).string());
        for (const std::string& s : setup_)
            files.erase(s);
        return files;
    }

    testsupport::TempDir dir_;
    std::set<std::string> setup_;
};

using Files = std::set<std::string>;

TEST_F(rollforward_Tessaro, ProgressLineUnlessASixthArgument) {
    Old("CLIENT1.94");
    Old("CLIENT2.94");
    List("A:\\CLIENT1.94\r\nA:\\CLIENT2.94\r\n");
    fs::create_directory(dir_ / "c/OUT");
    int status = -1;
    EXPECT_EQ(Run("-dC:\\OUT -o0 -b0 -x0 -ltessaro.lst", &status),
              "A:\\CLIENT1.94 -> C:\\OUT\\CLIENT1.95\nA:\\CLIENT2.94 -> C:\\OUT\\CLIENT2.95\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Listing(),
              (Files{"a/CLIENT1.94", "a/CLIENT1.94.txt", "a/CLIENT2.94", "a/CLIENT2.94.txt",
                     "c/OUT/CLIENT1.95", "c/OUT/CLIENT2.95", "tessaro.lst"}));
    fs::remove_all(dir_ / "c/OUT");
    fs::create_directory(dir_ / "c/OUT");
    EXPECT_EQ(Run("-dC:\\OUT\\ -o0 -b0 -x0 -ltessaro.lst -quiet", &status), "");
    EXPECT_TRUE(Exists("c/OUT/CLIENT1.95"));
    EXPECT_TRUE(Exists("c/OUT/CLIENT2.95"));
}

TEST_F(rollforward_Tessaro, ArgumentCountsOtherThanFiveOrSixDoNothing) {
    Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    const Files before = Listing();
    for (const char* arguments :
         {"", "-dC:\\ -o0 -b0 -x0", "-dC:\\ -o0 -b0 -x0 -ltessaro.lst a b"}) {
        int status = -1;
        EXPECT_EQ(Run(arguments, &status), "");
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Listing(), before) << arguments;
    }
}

TEST_F(rollforward_Tessaro, DestinationEntriesAndTheBesideFlag) {
    Old("CLIENT1.94");
    Old("CLIENT2.94");
    fs::create_directory(dir_ / "d/NEW");
    List("<D:\\NEW>\nA:\\CLIENT1.94\nA:\\CLIENT2.94\n");
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst"),
              "A:\\CLIENT1.94 -> D:\\NEW\\CLIENT1.95\nA:\\CLIENT2.94 -> D:\\NEW\\CLIENT2.95\n");
    EXPECT_TRUE(Exists("d/NEW/CLIENT1.95"));
    EXPECT_TRUE(Exists("d/NEW/CLIENT2.95"));

    // Beside the old file, whatever destination is given or named.
    EXPECT_EQ(Run("-dC:\\ -o0 -b1 -x0 -ltessaro.lst"),
              "A:\\CLIENT1.94 -> A:\\CLIENT1.95\nA:\\CLIENT2.94 -> A:\\CLIENT2.95\n");
    EXPECT_TRUE(Exists("a/CLIENT1.95"));
    EXPECT_TRUE(Exists("a/CLIENT2.95"));
    EXPECT_FALSE(Exists("c/CLIENT1.95"));

    // A destination entry holds for the entries after it only; "<>" is the working folder.
    List("A:\\CLIENT1.94\n<>\nA:\\CLIENT2.94\n");
    fs::create_directory(dir_ / "c/OUT");
    EXPECT_EQ(Run("-dC:\\OUT -o1 -b0 -x0 -ltessaro.lst"),
              "A:\\CLIENT1.94 -> C:\\OUT\\CLIENT1.95\nA:\\CLIENT2.94 -> CLIENT2.95\n");
    EXPECT_TRUE(Exists("c/OUT/CLIENT1.95"));
    EXPECT_TRUE(Exists("CLIENT2.95"));
}

TEST_F(rollforward_Tessaro, AnEntryWithoutExtensionAndTrailingBlankLines) {
    Old("SMITH");
    List("   A:\\SMITH\r\n\r\n\r\n   \r\n");
    EXPECT_EQ(Run("-dA:\\ -o0 -b0 -x0 -ltessaro.lst"), "A:\\SMITH -> A:\\SMITH.95\n");
    EXPECT_TRUE(Exists("a/SMITH.95"));
    // A DOS end-of-file byte ends the list.
    Old("OTHER");
    List("A:\\SMITH\r\n\x1a\r\nA:\\OTHER\r\n");
    EXPECT_EQ(Run("-dA:\\ -o1 -b0 -x0 -ltessaro.lst"), "A:\\SMITH -> A:\\SMITH.95\n");
    EXPECT_FALSE(Exists("a/OTHER.95"));
    // A list of blanks only, or an empty one, rolls nothing.
    for (const char* text : {"", " \r\n\t\r\n"}) {
        List(text);
        int status = -1;
        EXPECT_EQ(Run("-dA:\\ -o1 -b0 -x0 -ltessaro.lst", &status), "");
        EXPECT_EQ(status, 0);
    }
}

TEST_F(rollforward_Tessaro, AnExistingOutputIsKeptWhenOverwritingIsOff) {
    const std::string old = Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    std::ofstream(dir_ / "c/CLIENT1.95") << "an earlier document";
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x1 -ltessaro.lst"), "") << "not loaded, no line";
    EXPECT_EQ(testsupport::ReadFile(dir_ / "c/CLIENT1.95"), "an earlier document");
    EXPECT_TRUE(fs::exists(old)) << "not deleted";
    // With overwriting the document is replaced, and then the old file goes.
    EXPECT_EQ(Run("-dC:\\ -o1 -b0 -x1 -ltessaro.lst"), "A:\\CLIENT1.94 -> C:\\CLIENT1.95\n");
    EXPECT_NE(ListDocument(Path("c/CLIENT1.95")), "");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(Listing(), (Files{"a/CLIENT1.94.txt", "c/CLIENT1.95", "tessaro.lst"}));
}

TEST_F(rollforward_Tessaro, OldCell3919SkipsAfterTheProgressLine) {
    const std::string skipped = Old("SKIPPED.94", "cell 3919 \"1\"\n");
    const std::string zero = Old("ZERO.94", "cell 3919 \"0\"\n");
    List("A:\\SKIPPED.94\nA:\\ZERO.94\n");
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x1 -ltessaro.lst"),
              "A:\\SKIPPED.94 -> C:\\SKIPPED.95\nA:\\ZERO.94 -> C:\\ZERO.95\n");
    EXPECT_FALSE(Exists("c/SKIPPED.95"));
    EXPECT_TRUE(fs::exists(skipped)) << "not deleted";
    EXPECT_TRUE(Exists("c/ZERO.95"));
    EXPECT_FALSE(fs::exists(zero));
}

TEST_F(rollforward_Tessaro, RefusedAndMissingFilesAreSkippedAndKept) {
    std::ofstream(dir_ / "a/NOTOLD.94") << "not a client file";
    Old("GOOD.94");
    List("A:\\MISSING.94 A:\\NOTOLD.94 A:\\GOOD.94");
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x1 -ltessaro.lst"), "A:\\GOOD.94 -> C:\\GOOD.95\n");
    EXPECT_EQ(Listing(), (Files{"a/GOOD.94.txt", "a/NOTOLD.94", "c/GOOD.95", "tessaro.lst"}));
}

TEST_F(rollforward_Tessaro, TheOldFileGoesOnlyAfterAGoodSave) {
    const std::string old = Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    const testsupport::Bytes bytes = testsupport::ReadBytes(old);
    // The destination folder does not exist: nothing can be written, so nothing is deleted.
    std::string errors;
    int status = -1;
    EXPECT_EQ(Run("-dC:\\NOWHERE -o0 -b0 -x1 -ltessaro.lst", &status, &errors),
              "A:\\CLIENT1.94 -> C:\\NOWHERE\\CLIENT1.95\n");
    EXPECT_EQ(status, 0);
    EXPECT_NE(errors.find("C:\\NOWHERE\\CLIENT1.95"), std::string::npos) << errors;
    EXPECT_EQ(testsupport::ReadBytes(old), bytes);
    EXPECT_EQ(Listing(), (Files{"a/CLIENT1.94", "a/CLIENT1.94.txt", "tessaro.lst"}))
        << "no temporary file left";
    // Without the delete flag the old file stays byte for byte.
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst"), "A:\\CLIENT1.94 -> C:\\CLIENT1.95\n");
    EXPECT_EQ(testsupport::ReadBytes(old), bytes);
}

TEST_F(rollforward_Tessaro, AFolderInTheOutputsPlaceIsNoDocument) {
    // A folder is no existing output (overwriting off or not), and nothing can replace it: the
    // document is not written, the fault is named, the old file stays.
    const std::string old = Old("CLIENT1.94");
    fs::create_directory(dir_ / "c/CLIENT1.95");
    List("A:\\CLIENT1.94\n");
    std::string errors;
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x1 -ltessaro.lst", nullptr, &errors),
              "A:\\CLIENT1.94 -> C:\\CLIENT1.95\n");
    EXPECT_NE(errors.find("C:\\CLIENT1.95"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_directory(dir_ / "c/CLIENT1.95"));
    EXPECT_TRUE(fs::exists(old));
}

TEST_F(rollforward_Tessaro, WithoutTheLibrariesEveryEntryIsSkipped) {
    const std::string old = Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    fs::remove(dir_ / "QB1D.RES");
    int status = -1;
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x1 -ltessaro.lst", &status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Listing(), (Files{"a/CLIENT1.94", "a/CLIENT1.94.txt", "tessaro.lst"}));
}

TEST_F(rollforward_Tessaro, AnOutputThatNamesItsInputIsSkipped) {
    // Last year's file named as this year's document: beside it, the output is the input.
    const std::string old = Old("CLIENT1.95");
    const testsupport::Bytes bytes = testsupport::ReadBytes(old);
    List("A:\\CLIENT1.95\n");
    EXPECT_EQ(Run("-dC:\\ -o1 -b1 -x1 -ltessaro.lst"), "");
    EXPECT_EQ(testsupport::ReadBytes(old), bytes);
    // The same through a destination that is the old file's folder, in another case.
    EXPECT_EQ(Run("-dA:\\ -o1 -b0 -x1 -ltessaro.lst"), "");
    EXPECT_EQ(Run("-da:\\ -o1 -b0 -x1 -ltessaro.lst"), "");
    EXPECT_EQ(testsupport::ReadBytes(old), bytes);
}

TEST_F(rollforward_Tessaro, NamesKeepTheirCaseOnlyTheLineIsUpperCase) {
    const std::string old = Old("client1.94");
    fs::create_directory(dir_ / "c/out");
    List("a:\\client1.94\n");
    EXPECT_EQ(Run("-dc:\\out -o0 -b0 -x1 -ltessaro.lst"),
              "A:\\CLIENT1.94 -> C:\\OUT\\CLIENT1.95\n");
    EXPECT_EQ(Listing(), (Files{"a/client1.94.txt", "c/out/client1.95", "tessaro.lst"}));
}

TEST_F(rollforward_Tessaro, NamesOver259CharactersAreSkipped) {
    Old("CLIENT1.94");
    const std::string deep(250, 'X');
    List("<C:\\" + deep + ">\nA:\\CLIENT1.94\n<C:\\>\nA:\\CLIENT1.94\n");
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst"), "A:\\CLIENT1.94 -> C:\\CLIENT1.95\n");
    EXPECT_TRUE(Exists("c/CLIENT1.95"));
}

TEST_F(rollforward_Tessaro, AListThatCannotBeReadIsNamed) {
    std::string errors;
    int status = -1;
    EXPECT_EQ(Run("-dC:\\ -o0 -b0 -x0 -lnosuch.lst", &status, &errors), "");
    EXPECT_EQ(status, 0);
    EXPECT_NE(errors.find("nosuch.lst"), std::string::npos) << errors;
    EXPECT_TRUE(Listing().empty());
}

TEST_F(rollforward_Tessaro, ArgumentsOfTwoCharactersOrFewerReadAsEmpty) {
    Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    std::string errors;
    // No destination: the working folder. No list: nothing to read.
    EXPECT_EQ(Run("-d -o -b -x -ltessaro.lst"), "A:\\CLIENT1.94 -> CLIENT1.95\n");
    EXPECT_TRUE(Exists("CLIENT1.95"));
    EXPECT_EQ(Run("-d -o -b -x -l", nullptr, &errors), "");
    EXPECT_NE(errors.find("list file"), std::string::npos);
}

// Each message on standard error, in the language of the resource files the INI files list;
// without its text the file is still named.
TEST_F(rollforward_Tessaro, MessagesInTheLanguageOfTheResourceFiles) {
    struct Language {
        const char* name;
        const char* list;
        const char* written;
        const char* cellIndex;
    };
    const Language languages[] = {
        {"English", "the list file cannot be read", "the new document could not be written",
         "the libraries' cell index cannot be made; the run ends here"},
        {"French", "le fichier liste ne peut pas être lu",
         "le nouveau document n'a pas pu être écrit",
         "l'index des cellules des bibliothèques ne peut pas être créé ; le traitement s'arrête "
         "ici"},
    };
    Old("CLIENT1.94");
    List("A:\\CLIENT1.94\n");
    const testsupport::Bytes library = testsupport::ReadBytes(Path("QB1D.RES"));
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        if (std::string(language.name) == "French")
            French();
        std::string errors;
        Run("-dC:\\ -o0 -b0 -x0 -lnosuch.lst", nullptr, &errors);
        EXPECT_EQ(errors, std::string("tessaro: nosuch.lst: ") + language.list + "\n");
        Run("-dC:\\NOWHERE -o0 -b0 -x0 -ltessaro.lst", nullptr, &errors);
        EXPECT_EQ(errors,
                  std::string("tessaro: C:\\NOWHERE\\CLIENT1.95: ") + language.written + "\n");
        WithoutCellIndex();
        Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst", nullptr, &errors);
        EXPECT_EQ(errors, std::string("tessaro: A:\\CLIENT1.94: ") + language.cellIndex + "\n");
        ASSERT_TRUE(testsupport::WriteBytes(Path("QB1D.RES"), library));
    }
    // Resource files that do not hold the text: the file is named all the same.
    std::ofstream(dir_ / "Q7K_USR.ini") << "[Resources]\r\n0=NOSUCH.RES\r\n";
    std::string errors;
    Run("-dC:\\ -o0 -b0 -x0 -lnosuch.lst", nullptr, &errors);
    EXPECT_EQ(errors.rfind("tessaro: nosuch.lst: ", 0), 0u) << errors;
}

// No cell index can be made from the libraries: nothing can be read, so the run ends at the
// first old file, with exit status 1; no entry is rolled, no file changes or is left behind.
TEST_F(rollforward_Tessaro, WithoutACellIndexTheRunEnds) {
    const std::string first = Old("CLIENT1.94"), second = Old("CLIENT2.94");
    const testsupport::Bytes bytes1 = testsupport::ReadBytes(first),
                             bytes2 = testsupport::ReadBytes(second);
    std::ofstream(dir_ / "c/CLIENT2.95") << "an earlier document";
    List("A:\\CLIENT1.94\nA:\\CLIENT2.94\n");
    WithoutCellIndex();
    const Files before = Listing();
    int status = -1;
    std::string errors;
    EXPECT_EQ(Run("-dC:\\ -o1 -b0 -x1 -ltessaro.lst", &status, &errors), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors,
              "tessaro: A:\\CLIENT1.94: the libraries' cell index cannot be made; the run ends "
              "here\n");
    EXPECT_EQ(Listing(), before) << "no output, no deletion, no temporary file";
    EXPECT_EQ(testsupport::ReadBytes(first), bytes1);
    EXPECT_EQ(testsupport::ReadBytes(second), bytes2);
    EXPECT_EQ(testsupport::ReadFile(Path("c/CLIENT2.95")), "an earlier document");
}

// These sample last-year files hold the cells that name the new document: its header has the
// taxpayer's name and SIN.
TEST_F(rollforward_Tessaro, TheSampleReturnsGiveNamedDocuments) {
    const std::string samples[] = {"BELANGP",  "BOUCHERP", "GAGNON", "GAGNONM",
                                   "LEBLANCR", "ROYA",     "SMITHJ", "TREMBL"};
    std::string list;
    for (const std::string& name : samples) {
        WriteLastYear(dir_ / "a", name + ".94",
                      testsupport::ReadFile(TAX_SOURCE_DIR "/samples/lastyear/" + name + ".txt"));
        list += "A:\\" + name + ".94\n";
    }
    List(list);
    Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst -q");
    for (const std::string& name : samples) {
        SCOPED_TRACE(name);
        const std::string listing = ListDocument(Path("c/" + name + ".95"));
        ASSERT_NE(listing, "");
        EXPECT_EQ(listing.find("\nname \"\"\n"), std::string::npos) << listing;
        EXPECT_EQ(listing.find("\nsin 0\n"), std::string::npos) << listing;
    }
}

// The saved document's header, as clientdoc's lister reads it.
TEST_F(rollforward_Tessaro, TheHeaderOfTheSavedDocument) {
    Old("CLIENT1.94", "second \"OTHER TEXT\"\n");
    List("A:\\CLIENT1.94\n");
    Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst -q");
    const std::string listing = ListDocument(Path("c/CLIENT1.95"));
    ASSERT_NE(listing, "");
    EXPECT_NE(listing.find("document: header length 364, version 105, year 1995"),
              std::string::npos);
    EXPECT_NE(listing.find("name2 \"CLIENT1.94\""), std::string::npos)
        << "the old header's first text\n"
        << listing;
    EXPECT_NE(listing.find("partner \"\""), std::string::npos);
    EXPECT_NE(listing.find("form towpip (267)"), std::string::npos);
    EXPECT_NE(listing.find("123 S \"X\""), std::string::npos);
    EXPECT_NE(listing.find("# 2 sections"), std::string::npos);
}

// The same old data gives the same document, whatever the old file's body and version.
TEST_F(rollforward_Tessaro, PlainImplodedAnd941CopiesGiveTheSameDocument) {
    const std::string data =
        "cell 500 \"JOHN\"\ncell 501 \"SMITH\"\ncell 1131 12000\ncell 1333 29.00\n"
        "form TOADBL 1 \"X\"\nform TOADBL 2 350.00\n";
    // One first text for all three: it becomes the documents' second name.
    WriteLastYear(dir_ / "a", "PLAIN.94", "first \"SAME\"\n" + data);
    WriteLastYear(dir_ / "a", "IMPLODED.94", "first \"SAME\"\nbody imploded\n" + data);
    WriteLastYear(dir_ / "a", "OLDER.94", "first \"SAME\"\nfile-version 941\n" + data);
    const testsupport::Bytes plainOld = testsupport::ReadBytes(dir_ / "a/PLAIN.94");
    ASSERT_NE(plainOld, testsupport::ReadBytes(dir_ / "a/IMPLODED.94"));
    List("A:\\PLAIN.94 A:\\IMPLODED.94 A:\\OLDER.94");
    Run("-dC:\\ -o0 -b0 -x0 -ltessaro.lst -q");
    const testsupport::Bytes plain = testsupport::ReadBytes(dir_ / "c/PLAIN.95");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(testsupport::ReadBytes(dir_ / "c/IMPLODED.95"), plain);
    EXPECT_EQ(testsupport::ReadBytes(dir_ / "c/OLDER.95"), plain);
    EXPECT_EQ(testsupport::ReadBytes(dir_ / "a/PLAIN.94"), plainOld);
    EXPECT_EQ(Listing(), (Files{"a/IMPLODED.94", "a/IMPLODED.94.txt", "a/OLDER.94",
                                "a/OLDER.94.txt", "a/PLAIN.94", "a/PLAIN.94.txt", "c/IMPLODED.95",
                                "c/OLDER.95", "c/PLAIN.95", "tessaro.lst"}))
        << "no temporary file left";
}

}  // namespace
