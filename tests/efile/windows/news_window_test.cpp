// The news windows over received.dbf and the stored messages of the test's own: plain and
// compressed messages, the English and French blocks, Previous and Next at both ends, Delete,
// and a row that names a file outside the Received folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "efile/core/compress.h"
#include "efile/core/efilemsg.h"
#include "efile/core/filekind.h"
#include "efile/windows/news.h"
#include "kernel/ktempfile.h"
#include "tests/efile/windows/reportwin_test_util.h"

namespace {

// The 104 bytes before a message: "0104", the plain mark at 6 ("00" plain, else compressed)
// and the kind's word at 52.
std::string MessageHeader(const char* mark, const char* word) {
    // Each replacement puts in as many characters as it takes out, so the header stays 104 bytes
    // long. This needs a mark of two characters and a word of at most 52; an empty word leaves
    // blanks.
    std::string h(104, ' ');
    h.replace(0, 4, "0104");
    h.replace(6, 2, mark);
    h.replace(52, std::string(word).size(), word);
    return h;
}

// Holds an English block after !A and a French one after !F. The lines outside the blocks must
// appear in neither language, and the second end mark has more text after it to show that it is
// still recognized.
const char kBlocks[] =
    "Heading of both\r\n!A\r\nFirst English line\r\nSecond English line\r\n!END\r\n"
    "!F\r\nPremi\xE8re ligne\r\n!END of the French block\r\nafter the blocks\r\n";

class efile_NewsWindows : public reportwintest::ReportWindowTest {
protected:
    void SetUp() override {
        reportwintest::ReportWindowTest::SetUp();
        std::filesystem::create_directory(Path("temp"));
        // A folder of its own lets TempEmpty tell whether reading a message left a temporary file
        // behind.
        SetTempDir(Path("temp"));
        // The buffer has to exist before Compressed packs a message; TearDown releases it.
        ASSERT_EQ(AllocCompressBuffer(), 1);
    }
    void TearDown() override {
        FreeCompressBuffer();
        // The temporary files are deleted while their folder is still set and before the base
        // class takes down its part.
        DeleteAllTempFiles();
        SetTempDir("");
        reportwintest::ReportWindowTest::TearDown();
    }

    // The message compressed after its header.
    std::string Compressed(const std::string& header, const std::string& text) {
        // Both file names are reused by each call, which works because the packed bytes are
        // returned in memory. The header is put in front uncompressed.
        Write("plain.txt", text);
        EXPECT_EQ(ImplodeFile(Path("plain.txt").c_str(), Path("packed.bin").c_str()), kCompressOk);
        return header + Read("packed.bin");
    }
    // Stores messages in the Received folder and books them in received.dbf, in order.
    void Store(const std::vector<std::pair<std::string, std::string>>& messages,
               const std::string& deleted = {}) {
        std::string rows;
        for (const auto& [name, bytes] : messages) {
            Write("received/" + name, bytes);
            // Builds one line of row text for each message, where a trailing star marks the row as
            // deleted. The file is stored for a deleted row as well.
            rows += "received BATCH_NAME=" + name + (name == deleted ? " *" : "") + "\n";
        }
        // The rows are added in one go in the order given, so the last message is the newest.
        AddRows(receivetest::ParseRows(rows));
    }
    NewsWindow* Open(uint16_t kind) {
        if (OpenNews(kind) != 1)
            return nullptr;
        // The resource id depends on the language, so gbUseFrench must not change between opening
        // the window and this search.
        return Find<NewsWindow>(gbUseFrench ? WIN_NEWS_FRENCH : WIN_NEWS);
    }
    // The lines shown, without the empty ones the list ends with.
    static std::vector<std::string> Shown(XLister* list) {
        std::vector<std::string> out = Lines(list);
        // Trims from the end alone, so an empty line within a message still counts in a
        // comparison.
        while (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    }
    // The text arguments of the messages shown.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // Joins the number and the first argument, because different texts are shown under the
        // same message number 36.
        for (const auto& e : reporter_.entries())
            out.push_back(std::to_string(e.id) + ": " + (e.args.empty() ? "" : e.args[0].AsText()));
        return out;
    }
    bool TempEmpty() { return std::filesystem::is_empty(Path("temp")); }

    void ThreeNews() {
        // Three of these are live news: 1, 3 and 6. Number 2 is a tax letter, 4 is deleted and 5
        // has another extension. Number 1 has no kind word and still counts as news, and number 6
        // has no French block.
        Store({{"R0000001.NEW", MessageHeader("00", "") + "Plain news\r\nsecond line\r\n"},
               {"R0000002.NEW", Compressed(MessageHeader("01", "TXLETTER"), kBlocks)},
               {"R0000003.NEW", Compressed(MessageHeader("01", "NEWSNEWS"), kBlocks)},
               {"R0000004.NEW", MessageHeader("00", "") + "deleted row\r\n"},
               {"R0000005.ACK", "not a message"},
               {"R0000006.NEW",
                Compressed(MessageHeader("02", "NEWSNEWS"), "!A\r\nOnly English\r\n!END\r\n")}},
              "R0000004.NEW");
    }
};

TEST_F(efile_NewsWindows, NewestOfTheKindFirstThenOlderAndNewerToBothEnds) {
    ThreeNews();
    NewsWindow* w = Open(FILE_RC_NEWS);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->Current()->szName, "R0000006.NEW");
    EXPECT_EQ(Shown(w->List()), (std::vector<std::string>{"Only English"}));
    // Next at the newest: message 36 with the no-later text, nothing moves.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_NEXT));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"36: There is no later message."}));
    EXPECT_STREQ(w->Current()->szName, "R0000006.NEW");
    // Older: the compressed message's English block, up to its end mark.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    EXPECT_EQ(Shown(w->List()),
              (std::vector<std::string>{"First English line", "Second English line"}));
    // Older: a plain message, shown whole from offset 104.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    EXPECT_EQ(Shown(w->List()), (std::vector<std::string>{"Plain news", "second line"}));
    // Cleared so that the next comparison does not see the message from the newest end again.
    reporter_.Clear();
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"36: There is no earlier message."}));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_NEXT));
    // From number 1 the next news is 3: the tax letter in between belongs to another kind.
    EXPECT_STREQ(w->Current()->szName, "R0000003.NEW");
    EXPECT_TRUE(TempEmpty());

    // Printing writes the list without a title.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PRINT));
    // The list ends with an empty line, which Shown trims but the printer writes, hence the extra
    // line break.
    EXPECT_EQ(Read("printed.txt"), "First English line\r\nSecond English line\r\n\r\n");

    // Another kind has its own messages: the tax letter.
    NewsWindow* letter = Open(FILE_TAX_LETTER);
    ASSERT_NE(letter, nullptr);
    EXPECT_STREQ(letter->Current()->szName, "R0000002.NEW");
    // The letter is the only one of its kind, so its chain has no neighbour on either side
    // although the table holds other messages.
    EXPECT_EQ(letter->Current()->Prev(), nullptr);
    EXPECT_EQ(letter->Current()->Next(), nullptr);
    ASSERT_TRUE(tk::headless::Key(letter->mWin, tk::K_ESC));
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

TEST_F(efile_NewsWindows, TheFrenchBlockAndAMessageWithoutOne) {
    ThreeNews();
    gbUseFrench = true;
    UseProductResources(true);
    NewsWindow* w = Open(FILE_RC_NEWS);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tk::GetTitle(w->mWin), "Nouvelles");
    // No "!F" block: an empty list.
    EXPECT_TRUE(Shown(w->List()).empty());
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    EXPECT_EQ(Shown(w->List()), (std::vector<std::string>{"Premi\xE8re ligne"}));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_NEXT));
    // The first Next returns to the newest message without a word, and this second one has nowhere
    // to go, so a single message is expected.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_NEXT));
    // The literal is split because the c and e after \xE9 would be read as part of the hex escape.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"36: Il n'y a pas de message plus r\xE9"
                                                 "cent."}));
    tk::Destroy(w->mWin);
}

TEST_F(efile_NewsWindows, AKindWithoutMessagesAndADamagedOne) {
    // The mark 01 declares a compressed message, but the bytes after the header are not compressed
    // data.
    Store({{"R0000001.NEW", MessageHeader("01", "SCHEDULE") + "not imploded data"}});
    NewsWindow* w = Open(FILE_BUDGET);
    ASSERT_NE(w, nullptr);
    // The window opens even without a message, so code that uses Current has to allow for null.
    EXPECT_EQ(w->Current(), nullptr);
    EXPECT_EQ(Shown(w->List()),
              (std::vector<std::string>{"No message of this kind has been received."}));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_NEXT));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    // Three buttons were pressed but two messages appear: Delete does nothing when there is no
    // current message.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"36: There is no earlier message.",
                                                 "36: There is no later message."}));
    tk::Destroy(w->mWin);

    reporter_.Clear();
    w = Open(FILE_SCHEDULE);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Shown(w->List()), std::vector<std::string>{});
    EXPECT_EQ(Texts(), (std::vector<std::string>{"36: The message cannot be decompressed."}));
    // The number is the same 36 as for the notices at either end, so the kind is what sets this
    // failure apart.
    EXPECT_EQ(reporter_.entries()[0].kind, KMessageKind::Error);
    // A failed decompression must also clean up its temporary file.
    EXPECT_TRUE(TempEmpty());
    tk::Destroy(w->mWin);

    // Without received.dbf there is no window.
    reporter_.Clear();
    std::filesystem::remove(Path(TABLE_RECEIVED));
    EXPECT_EQ(OpenNews(FILE_SCHEDULE), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_TABLE_OPEN}));
}

TEST_F(efile_NewsWindows, DeleteRemovesRowAndFileAndMovesToAnotherMessage) {
    ThreeNews();
    NewsWindow* w = Open(FILE_RC_NEWS);
    ASSERT_NE(w, nullptr);
    // The newest of three: the next older becomes current.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    // The chain was 1, 3, 6 with 6 current; with no newer message to move to, the window goes back
    // to 3.
    EXPECT_STREQ(w->Current()->szName, "R0000003.NEW");
    EXPECT_FALSE(std::filesystem::exists(Path("received/R0000006.NEW")));
    // The oldest: the newer one after it becomes current.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_PREVIOUS));
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    EXPECT_STREQ(w->Current()->szName, "R0000003.NEW");
    // The last one: no message is left.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    EXPECT_EQ(w->Current(), nullptr);
    EXPECT_EQ(Shown(w->List()),
              (std::vector<std::string>{"No message of this kind has been received."}));
    // Number 4 keeps its file although its row is deleted, so Delete removes the file of the
    // current message and does not tidy up others.
    EXPECT_EQ(Folder("received"), "R0000002.NEW R0000004.NEW R0000005.ACK");
    EXPECT_TRUE(reporter_.MessageIds().empty());
    const std::string rows = Dump();
    // The rows stay in the table and carry the star of a deleted record.
    for (const char* gone : {"R0000001.NEW", "R0000003.NEW", "R0000006.NEW"})
        EXPECT_NE(rows.find(std::string("received * NOTRANSMIT=0 NORECEIVED=0 BATCH_NAME=") + gone),
                  std::string::npos)
            << gone;
    // No star here: the tax letter was not touched by deleting news.
    EXPECT_NE(rows.find("received NOTRANSMIT=0 NORECEIVED=0 BATCH_NAME=R0000002.NEW"),
              std::string::npos);

    // Tab goes list -> Previous -> Next -> Print -> Delete -> list.
    tk::SetFocus(w->List()->mWin);
    for (int32_t id : {NEWS_PREVIOUS, NEWS_NEXT, NEWS_PRINT, NEWS_DELETE}) {
        // No window is named, so the Tab continues from wherever the previous one left the focus.
        ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_TAB));
        EXPECT_EQ(tk::GetFocus(), w->GetCtl(id));
    }
    ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_TAB));
    EXPECT_EQ(tk::GetFocus(), w->List()->mWin);
    // Going back from the list wraps around to Delete, the last button.
    ASSERT_TRUE(tk::headless::Key(tk::kNullWindow, tk::K_BTAB));
    EXPECT_EQ(tk::GetFocus(), w->GetCtl(NEWS_DELETE));
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

TEST_F(efile_NewsWindows, ARowNamingAFileOutsideTheFolderIsLeftAlone) {
    // A received.dbf written by another program, with room for a path in BATCH_NAME.
    const TableField fields[] = {{FIELD_NOTRANSMIT, 'N', 10},
                                 {FIELD_NORECEIVED, 'N', 10},
                                 {FIELD_BATCH_NAME, 'C', 40},
                                 {FIELD_DATE, 'C', 8},
                                 {FIELD_TIME, 'N', 6}};
    // Created before Store, which adds to the existing table. The paths below have 15 and 16
    // characters and fit whole into the 40 of BATCH_NAME, so none is cut to a harmless name.
    ASSERT_EQ(CreateTable(TableSchema{TABLE_RECEIVED, fields}, Path(TABLE_RECEIVED)), 1);
    const std::string news = MessageHeader("00", "") + "outside\r\n";
    // The files outside really exist and hold valid news, so a row can be passed over for its name
    // alone and not for a missing file.
    Write("R0000009.NEW", news);
    std::filesystem::create_directory(Path("received/sub"));
    Write("received/sub/R0000008.NEW", news);
    Store({{"R0000007.NEW", news}});
    {
        DbfTable t;
        ASSERT_EQ(t.Open(Path(TABLE_RECEIVED).c_str()), 1);
        // These rows come after the valid one and would therefore be newer; if one were accepted,
        // it would be the current message when the window opens.
        for (const char* name : {"..\\R0000009.NEW", "sub/R0000008.NEW", "../R0000009.NEW"}) {
            ASSERT_EQ(t.AppendBlank(), 1);
            ASSERT_EQ(t.PutString(FIELD_BATCH_NAME, name), 1);
        }
        ASSERT_EQ(t.Close(), 1);
    }
    NewsWindow* w = Open(FILE_RC_NEWS);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->Current()->szName, "R0000007.NEW");
    // No older neighbour either: the three paths have not entered the chain at all.
    EXPECT_EQ(w->Current()->Prev(), nullptr);
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    // The first Delete used up the one valid message, and this one must not move on to a file
    // outside the folder.
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, NEWS_DELETE));
    EXPECT_EQ(Read("R0000009.NEW"), news);
    EXPECT_EQ(Read("received/sub/R0000008.NEW"), news);
    EXPECT_FALSE(std::filesystem::exists(Path("received/R0000007.NEW")));
    tk::Destroy(w->mWin);
}

}  // namespace
