// This year's return document: naming, saving (checked by clientdoc's lister), the profile
// defaults read once per run, and reading a saved pair of documents back into the two pages.
#include "main/returndocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "platform/dos/dospath.h"
#include "rollfixture.h"

namespace {

using rolltest::ListDocument;
using rolltest::RollFixture;
using rolltest::RunCommand;

// The tests use the bench for its private folder and its resets but never call Load, so there is
// no old file and no RollContext; each test makes its own ReturnDocument objects.
class rollforward_ReturnDocument : public testing::Test {
protected:
    // Drive C: becomes the bench's folder, so C:\OUT\CLIENT1 is saved as OUT/CLIENT1.95 inside it.
    // The map is set through free functions and outlives the test object, hence the reset in
    // TearDown.
    void SetUp() override { dos::SetDriveMap("C=" + env.Dir()); }
    void TearDown() override { dos::ResetDriveMap(); }

    // Has clientdoc turn a text description into Q7K.pro, the very path the bench's constructor
    // gave to SetReturnDocumentFiles. It has to run before the first New of a test that wants
    // these defaults.
    void WriteProfile(const std::string& elements) {
        const std::string text = env.Path("profile.txt");
        std::ofstream(text) << "profile\n" << elements;
        int status = 0;
        RunCommand(
            std::string(TAX_CLIENTDOC) + " write '" + text + "' '" + env.Path("Q7K.pro") + "'",
            &status);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(status, 0);
    }
    // The cast is unchecked: form and element must name an existing string element.
    static void SetText(KDatabase& forms, uint16_t form, uint16_t element, const char* text) {
        *static_cast<KString*>(forms.GetElement(form, element, 0)) = KString(text);
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so the mapped folder
    // exists for as long as the drive map does.
    RollFixture env;
};

TEST_F(rollforward_ReturnDocument, NewNamesAndSavesUnderTheGivenName) {
    ReturnDocument document;
    EXPECT_EQ(document.Database(0), nullptr);
    ASSERT_EQ(document.New(), 1);
    ASSERT_NE(document.Database(0), nullptr);
    EXPECT_EQ(document.Database(1), nullptr);
    EXPECT_EQ(document.DocumentFile(0).name, "Untitled1");
    EXPECT_EQ(document.FormatFileName(), "final.fmt");
    EXPECT_TRUE(document.IsUntitled());

    // The extension goes into DocumentFile's name only; PathText keeps the path as it was given.
    EXPECT_EQ(document.SetFileName(0, KString("C:\\OUT\\CLIENT1")), 0);
    EXPECT_EQ(document.DocumentFile(0).name, "C:\\OUT\\CLIENT1.95");
    EXPECT_STREQ(document.PathText(0), "C:\\OUT\\CLIENT1");
    // Through the drive map this is the C:\OUT of the name set above.
    std::filesystem::create_directory(env.Path("OUT"));
    // The saved header takes its name from this element and its number from 199.11. The first 40
    // characters end exactly after "CUT", which is what the listing must show.
    SetText(*document.Database(0), 199, 10, "A NAME LONGER THAN FORTY CHARACTERS, CUT AT FORTY");
    *static_cast<KLong*>(document.Database(0)->GetElement(199, 11, 0)) = 123456789;
    SetText(*document.Database(0), 2, 3, "X");
    // These two header fields have no element behind them here; they are written straight into the
    // header image and must come through the save unchanged.
    std::strcpy(document.HeaderImage(0).szName2, "SECOND");
    std::strcpy(document.HeaderImage(0).szPartnerFile, "PARTNER.95");
    // Set so that the zero read after Save shows that saving clears the mark.
    document.SetModified(1);

    // Save on an untitled document is SaveAs: titled, written once.
    EXPECT_EQ(document.Save(), 1);
    EXPECT_FALSE(document.IsUntitled());
    EXPECT_EQ(document.GetModified(), 0);
    const std::string path = env.Path("OUT/CLIENT1.95");
    ASSERT_TRUE(std::filesystem::exists(path));
    // ListDocument gives an empty text when clientdoc refuses the file, so a damaged document
    // fails all the searches below.
    const std::string listing = ListDocument(path);
    EXPECT_NE(listing.find("header length 364, version 105, year 1995"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("flags 1 0\n"), std::string::npos);
    EXPECT_NE(listing.find("name \"A NAME LONGER THAN FORTY CHARACTERS, CUT\"\n"),
              std::string::npos);
    EXPECT_NE(listing.find("name2 \"SECOND\""), std::string::npos);
    EXPECT_NE(listing.find("sin 123456789"), std::string::npos);
    EXPECT_NE(listing.find("partner \"PARTNER.95\""), std::string::npos);
    EXPECT_NE(listing.find("format \"final.fmt\""), std::string::npos);
    EXPECT_NE(listing.find("status 0 1 0 0"), std::string::npos) << "Federal 1: form 2 has X";
    EXPECT_NE(listing.find("# 2 sections"), std::string::npos);
    EXPECT_EQ(document.Close(), 1);
    // Closing a document that is already closed succeeds too.
    EXPECT_EQ(document.Close(), 1);
    // Nothing is left beside it.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(env.Path("OUT")))
        ++files;
    EXPECT_EQ(files, 1u);
}

// The second number follows the file mark and the kept federal status: a mark turns 0 or 5 into 1
// but leaves 4 alone, and without a mark 5 stays 5. The fourth number is 1 only in the row with
// the send mark. The 3 put into bQuebecStatus appears in no row.
TEST_F(rollforward_ReturnDocument, StatusBytesFollowTheMarks) {
    struct Case {
        uint8_t kept;
        bool fileMark, sendMark;
        const char* status;
    } cases[] = {
        {0, false, false, "status 0 0 0 0"}, {0, true, false, "status 0 1 0 0"},
        {5, true, true, "status 0 1 0 1"},   {4, true, false, "status 0 4 0 0"},
        {5, false, false, "status 0 5 0 0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ReturnDocument document;
        ASSERT_EQ(document.New(), 1);
        // Each case saves to a file of its own, S1 to S5, so a listing cannot come from an earlier
        // case.
        const std::string name = env.Path("S" + std::to_string(++n));
        document.SetFileName(0, KString(name.c_str()));
        document.HeaderImage(0).bFederalStatus = c.kept;
        document.HeaderImage(0).bQuebecStatus = 3;
        if (c.fileMark)
            SetText(*document.Database(0), 2, 3, "X");
        if (c.sendMark)
            SetText(*document.Database(0), 1, 1, "X");
        ASSERT_EQ(document.SaveAs(), 1);
        EXPECT_NE(ListDocument(name + ".95").find(c.status), std::string::npos) << c.status;
    }
}

TEST_F(rollforward_ReturnDocument, ProfileDefaultsAreReadOnceARun) {
    WriteProfile("  3 S \"FIRM ONE\"\n");
    ReturnDocument first;
    ASSERT_EQ(first.New(), 1);
    EXPECT_STREQ(*static_cast<KString*>(first.Database(0)->GetElement(217, 3, 0)), "FIRM ONE");
    // The file on disk now says FIRM TWO, yet the second document must still get FIRM ONE: the
    // defaults were kept from the first New.
    WriteProfile("  3 S \"FIRM TWO\"\n");
    ReturnDocument second;
    ASSERT_EQ(second.New(), 1);
    EXPECT_STREQ(*static_cast<KString*>(second.Database(0)->GetElement(217, 3, 0)), "FIRM ONE");
}

TEST_F(rollforward_ReturnDocument, NewFailsWithoutTheFormsDatabase) {
    SetReturnDocumentFiles(env.Path("missing.db").c_str(), nullptr);
    ReturnDocument document;
    EXPECT_EQ(document.New(), 0);
    EXPECT_EQ(document.Database(0), nullptr);
    // The paths are shared by all documents, so the build's database is put back before the test
    // ends.
    SetReturnDocumentFiles(TAX_FRMS_DB, nullptr);
}

// Both files are written first, each by a document that goes out of scope before the pair is
// opened, so Open can only get its data from disk.
TEST_F(rollforward_ReturnDocument, OpenReadsAPairIntoTheTwoPages) {
    // The taxpayer's document names the spouse's; the spouse's names the taxpayer's.
    const std::string taxpayer = env.Path("TAXPAYER"), spouse = env.Path("SPOUSE");
    {
        ReturnDocument document;
        ASSERT_EQ(document.New(), 1);
        document.SetFileName(0, KString(taxpayer.c_str()));
        SetText(*document.Database(0), 199, 10, "TAXPAYER NAME");
        // The header holds the partner's full file name, extension included, whereas SetFileName
        // takes the name without it. The spouse's file does not exist yet at this point, and
        // saving must succeed all the same.
        std::strcpy(document.HeaderImage(0).szPartnerFile, (spouse + ".95").c_str());
        ASSERT_EQ(document.SaveAs(), 1);
    }
    {
        ReturnDocument document;
        ASSERT_EQ(document.New(), 1);
        document.SetFileName(0, KString(spouse.c_str()));
        SetText(*document.Database(0), 199, 10, "SPOUSE NAME");
        SetText(*document.Database(0), 267, 123, "X");  // its reader puts it on page 1
        std::strcpy(document.HeaderImage(0).szPartnerFile, (taxpayer + ".95").c_str());
        std::strcpy(document.HeaderImage(0).szName2, "KEPT");
        ASSERT_EQ(document.SaveAs(), 1);
    }
    ReturnDocument pair;
    // Only the taxpayer's name is given; Open has to find the spouse's file through the partner
    // name in the header.
    pair.SetFileName(0, KString(taxpayer.c_str()));
    ASSERT_EQ(pair.Open(), 1);
    EXPECT_FALSE(pair.IsUntitled());
    ASSERT_NE(pair.Database(0), nullptr);
    ASSERT_NE(pair.Database(1), nullptr);
    EXPECT_STREQ(*static_cast<KString*>(pair.Database(0)->GetElement(199, 10, 0)), "TAXPAYER NAME");
    EXPECT_STREQ(*static_cast<KString*>(pair.Database(1)->GetElement(199, 10, 0)), "SPOUSE NAME");
    // Page 1 has a header image of its own, filled from the partner's file.
    EXPECT_STREQ(pair.HeaderImage(1).szName2, "KEPT");
    EXPECT_EQ(pair.GetCurrentPage(), 0);

    // A partner that does not name the first document back is refused.
    ReturnDocument odd;
    const std::string other = env.Path("OTHER");
    {
        ReturnDocument document;
        ASSERT_EQ(document.New(), 1);
        document.SetFileName(0, KString(other.c_str()));
        // OTHER names SPOUSE.95, but SPOUSE.95 names TAXPAYER.95, so the two do not form a pair.
        std::strcpy(document.HeaderImage(0).szPartnerFile, (spouse + ".95").c_str());
        ASSERT_EQ(document.SaveAs(), 1);
    }
    odd.SetFileName(0, KString(other.c_str()));
    EXPECT_EQ(odd.Open(), 0);
    // A refused Open leaves no half-read page behind, and the document counts as untitled although
    // a name was set.
    EXPECT_EQ(odd.Database(0), nullptr);
    EXPECT_TRUE(odd.IsUntitled());
}

TEST_F(rollforward_ReturnDocument, PagesServeTheLinkFunctions) {
    ReturnDocument document;
    ASSERT_EQ(document.New(), 1);
    DocPages& pages = document.Pages();
    EXPECT_EQ(pages.GetPersonDatabase(0), document.Database(0));
    EXPECT_EQ(pages.GetPersonDatabase(1), nullptr);
    // There are two persons, 0 and 1; a number beyond them gives null, as does a page that has no
    // database yet.
    EXPECT_EQ(pages.GetPersonDatabase(2), nullptr);
    EXPECT_FALSE(pages.IsOtherPage());
    // Toggling works while page 1 is still empty, and a second toggle returns to the first page.
    pages.Toggle();
    EXPECT_TRUE(pages.IsOtherPage());
    pages.Toggle();
    EXPECT_FALSE(pages.IsOtherPage());
    // Setting a path for page 1 is what creates its database; the name gets the same .95 extension
    // as page 0.
    KDatabase* spouse = pages.SetPath(1, KString("SPOUSE"));
    ASSERT_NE(spouse, nullptr);
    EXPECT_EQ(pages.GetPersonDatabase(1), spouse);
    EXPECT_EQ(document.DocumentFile(1).name, "SPOUSE.95");
    KJumpInfoEx made;
    ASSERT_EQ(LinkCopyEx(&made, &pages, KJumpInfoEx(199, 0, 5, 0), KJumpInfoEx(221, 0, 0, 0), 0),
              1);
    // The link made from form 199 must leave exactly one copy of form 221 in the first page's
    // database.
    EXPECT_EQ(document.Database(0)->CountCopies(221), 1);
}

}  // namespace
