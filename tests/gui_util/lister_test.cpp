// XLister: the list window as a stream, its files and printing, its painting and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui_test_util.h"
#include "gui_util/printer.h"
#include "gui_util/xlister.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/metrics.h"
#include "tests/support/filebytes.h"

namespace {

// Expected scroll offsets, paint rectangles and text widths below are built from these two
// metrics, so the tests follow the toolkit if its line height or character width changes. A few
// plain pixel numbers remain, such as the 16 of a sideways step and the 3 under a text.
constexpr int32_t kLine = tk::metrics::kLineHeight;
constexpr int32_t kChar = tk::metrics::kCharWidth;

// The owner window: on the stack, records the keys the list passes on.
class Owner : public XWindowBase {
public:
    // The window is created with the object and destroyed with it, so an Owner has to live inside
    // the life of the headless toolkit. OnChar stores the key with its control state and passes
    // nothing on, which lets a test tell a key the list handed over from one it used itself.
    Owner() { CreateWin(tk::WinType::kDocument, {0, 0, 400, 300}, "owner", 0, tk::kNullWindow, 0); }
    ~Owner() override { tk::Destroy(mWin); }
    void OnChar(int32_t ch, bool, bool control) override { keys.push_back({ch, control}); }
    std::vector<std::pair<int32_t, bool>> keys;
};

// A list whose answers to the list's own questions can be changed by a test. The eachChar field
// answers both the per-character and the per-line question, so the two update modes are switched
// together. With both fields at 1, page breaks are drawn as rules and writing updates the window
// at once.
class PlainLister : public XLister {
public:
    int pageBreaks = 1;
    int eachChar = 1;
    int ShowPageBreaks() override { return pageBreaks; }
    int GetUpdateEachChar() override { return eachChar; }
    int GetUpdateEachLine() override { return eachChar; }
};

// Collects the text of the lines from first to last. The current line's text has to come from
// szEdit, since that is where the line being written is held; reading its pszLine would miss what
// was just typed. Taking wLength characters, rather than stopping at a NUL, also checks the stored
// length. A null pszLine counts as empty, which relies on wLength being 0 there.
std::vector<std::string> Lines(XLister& l) {
    std::vector<std::string> out;
    for (XListerLine* p = l.pFirstLine; p != nullptr; p = p->Next()) {
        out.emplace_back(p == l.pCurrentLine ? l.szEdit : (p->pszLine != nullptr ? p->pszLine : ""),
                         p->wLength);
    }
    return out;
}

// Sends printing into a file of the test's folder for the whole life of the fixture, and gives the
// tests lists attached to one shared owner window.
class gui_util_Lister : public guitest::GuiTest {
protected:
    // The printer target outlives a single test, so it is set here and reset in the destructor.
    // Without the reset a later test would print into a temporary folder that is already gone.
    gui_util_Lister() { SetPrinterTarget(ParsePrinterSetting("file:" + dir_ + "/printer.out")); }
    ~gui_util_Lister() override { ResetPrinterTarget(); }
    // Attaches a new list to the owner, which is what makes unused keys arrive in owner.keys. The
    // tests do not delete the list; loops that make one per case destroy its window at the end of
    // the round. The default rectangle is 100 pixels high, too low for the lists of 20 lines and
    // more.
    PlainLister* Make(tk::Rect rect = {0, 0, 200, 100}) {
        auto* l = new PlainLister;
        EXPECT_EQ(l->Attach(&owner, rect), 1);
        return l;
    }
    // As a member of the derived fixture it is destroyed before the GuiTest destructor runs, so
    // its window goes while the toolkit still knows it and not after the toolkit's reset.
    Owner owner;
};

// A line end takes one position although it is not stored in the line's text: "abc" and "def" with
// their ends give 3 + 1 + 3 + 1 = 8. The second line end opens an empty third line, which becomes
// the current one and counts in nLines.
TEST_F(gui_util_Lister, TwoWordsGiveThreeLinesAndReadBackToTheEnd) {
    XLister* l = Make();
    ASSERT_TRUE(l->good());
    EXPECT_EQ(l->WriteLine("abc", '\n'), 1);
    EXPECT_EQ(l->WriteLine("def", '\n'), 1);
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"abc", "def", ""}));
    EXPECT_EQ(l->nLines, 3);
    EXPECT_EQ(l->Tell(), 8);
    l->Seek(0, 0);
    std::string read;
    // GetChar gives back a '\n' at the end of a line and -1 after the last character. The result
    // is kept in an int so that -1 stays distinct from the byte 0xFF.
    for (int c; (c = l->GetChar()) != -1;)
        read.push_back(static_cast<char>(c));
    EXPECT_EQ(read, "abc\ndef\n");
    EXPECT_TRUE(l->eof());
    EXPECT_EQ(l->GetChar(), -1);
    l->Seek(0, 2);  // a seek clears eof
    EXPECT_FALSE(l->eof());
    EXPECT_EQ(l->Tell(), 8);
}

// Tries the three origins of Seek (0 the start, 1 the current position, 2 the end) at each
// position, the end included. The texts cover empty lines in the middle, nothing but line ends, no
// line end at all, and a final line end.
TEST_F(gui_util_Lister, SeekAndTellAreInverseAtEveryPosition) {
    const char* texts[] = {"a\nbc\n\nxyz", "\n\n", "only", "tail\n"};
    for (const char* text : texts) {
        XLister* l = Make();
        for (const char* p = text; *p; ++p)
            l->PutChar(static_cast<unsigned char>(*p));
        int32_t size = static_cast<int32_t>(std::strlen(text));
        EXPECT_EQ(l->Tell(), size) << text;
        for (int32_t pos = 0; pos <= size; ++pos) {
            l->Seek(pos, 0);
            EXPECT_EQ(l->Tell(), pos) << text;
            // For "a\nbc\n\nxyz", 9 positions long, pos 3 reads 'c' and leaves the position at 4.
            // That is why the next step seeks to pos again: from 3, Seek(6, 1) reaches 9, and
            // Seek(-6, 2) comes back to 3.
            int c = l->GetChar();
            // The cast to unsigned char matches what GetChar returns, a value from 0 to 255. A
            // plain char could be negative for high bytes and be mistaken for the -1 expected at
            // the end.
            EXPECT_EQ(c, pos < size ? static_cast<unsigned char>(text[pos]) : -1)
                << text << " at " << pos;
            l->Seek(pos, 0);
            l->Seek(size - pos, 1);
            EXPECT_EQ(l->Tell(), size) << text;
            l->Seek(-(size - pos), 2);
            EXPECT_EQ(l->Tell(), pos) << text;
        }
        tk::Destroy(l->mWin);
    }
}

// A line holds at most 255 characters, and characters are values from 0 to 255. What does not fit
// is refused with a return value instead of being wrapped onto a new line.
TEST_F(gui_util_Lister, TheLineIsFullAt255AndOtherBytesReadWhole) {
    XLister* l = Make();
    std::string full(255, 'x');
    EXPECT_EQ(l->WriteLine(full.c_str(), '\n'), 1);
    // The first 255 characters of the refused text stay in the line; only the 'y' and the line end
    // after it are missing. The line is therefore still full and current, so the 'z' is refused as
    // well and wLength stays at 255.
    EXPECT_EQ(l->WriteLine((full + "y").c_str(), '\n'), 0);  // the 256th is refused
    EXPECT_EQ(l->PutChar('z'), -1);
    EXPECT_EQ(l->pCurrentLine->wLength, 255);
    EXPECT_EQ(l->PutChar('\n'), '\n');  // a line end is always taken
    // Values outside a byte are refused and not cut down: 0x1FF would otherwise become 0xFF, which
    // is a valid character.
    EXPECT_EQ(l->PutChar(-1), -1);
    EXPECT_EQ(l->PutChar(0x1FF), -1);

    // 0xFF is a character like any other; NUL, CR and LF end lines; CR LF ends two.
    XLister* m = Make();
    // The literal is split after \xFF because a hex escape takes as many hex digits as follow it,
    // and 'b' is one. The '\r' ends this line and the '\n' put next ends a second, empty one, so
    // the pair gives the "" between the two texts.
    m->WriteLine(
        "a\xFF"
        "b",
        '\r');
    m->PutChar('\n');
    m->PutChar('c');
    m->PutChar(0);
    EXPECT_EQ(Lines(*m), (std::vector<std::string>{"a\xFF"
                                                   "b",
                                                   "", "c", ""}));
    m->Seek(0, 0);
    char buf[16];
    // The result is the length without the line end. The line was closed with '\r' and is still
    // read with '\n' as its end, so the list does not remember which character ended a line.
    EXPECT_EQ(m->ReadLine(buf, sizeof buf, '\n'), 3);
    EXPECT_STREQ(buf,
                 "a\xFF"
                 "b");
    // The read position is just behind the first line here, yet the formatted text lands in the
    // last line: the position set by Seek does not steer writing.
    EXPECT_EQ(m->Printf("%d-%s", 42, "ok"), 6);
    EXPECT_EQ(Lines(*m).back(), "42-ok");
}

// The list is a text stream, so the binary reads and writes of the stream interface return 0. They
// neither change the lines nor put the stream into a failed state, so good() stays true and text
// can still be written.
TEST_F(gui_util_Lister, TypedOperationsAreRefusedWithoutTouchingTheList) {
    XLister* l = Make();
    l->WriteLine("abc", '\n');
    int32_t v = 7;
    char buf[4];
    EXPECT_EQ(l->WriteLong(&v), 0);
    EXPECT_EQ(l->WriteWord(&v), 0);
    EXPECT_EQ(l->Write("zz", 2), 0);
    EXPECT_EQ(l->ReadLong(&v), 0);
    EXPECT_EQ(l->Read(buf, 2), 0);
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"abc", ""}));
    EXPECT_TRUE(l->good());
}

// Loading followed by saving is not expected to give the same bytes back. The table fixes exactly
// which lines appear and which line ends are added.
TEST_F(gui_util_Lister, LoadAndSaveFiles) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
        std::string saved;
    };
    const std::string longLine(300, 'L');
    // Loading ends the last piece it reads with a line end too, even when that piece is empty, and
    // an empty current line follows. So "one\ntwo\n" gives four lines, "one\ntwo" three, and an
    // empty file two. Saving writes CR LF after each line, the current one included, hence two
    // extra line ends for the first and one for the second. The 300 characters are split 255 + 45,
    // and the split becomes a real line end when saved.
    const Case cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two", "", ""}, "one\r\ntwo\r\n\r\n\r\n"},
        {"lf", "one\ntwo\n", {"one", "two", "", ""}, "one\r\ntwo\r\n\r\n\r\n"},
        {"no final end", "one\ntwo", {"one", "two", ""}, "one\r\ntwo\r\n\r\n"},
        {"empty", "", {"", ""}, "\r\n\r\n"},
        {"300 characters",
         longLine + "\n",
         {std::string(255, 'L'), std::string(45, 'L'), "", ""},
         std::string(255, 'L') + "\r\n" + std::string(45, 'L') + "\r\n\r\n\r\n"},
        {"byte 0xFF and a form feed",
         "a\xFFz\n\f\n",
         {"a\xFFz", "\f", "", ""},
         "a\xFFz\r\n\f\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::string in = dir_ + "/in.txt", out = dir_ + "/out.txt";
        ASSERT_TRUE(testsupport::WriteFile(in, c.input));
        // A new list per case, since the expected lines describe a load into an empty list.
        XLister* l = Make();
        EXPECT_EQ(l->LoadFile(in.c_str()), 1) << c.name;
        EXPECT_EQ(Lines(*l), c.lines) << c.name;
        int32_t pos = l->Tell();
        EXPECT_EQ(l->SaveFile(out.c_str()), 1) << c.name;
        EXPECT_EQ(testsupport::ReadFile(out), c.saved) << c.name;
        EXPECT_EQ(l->Tell(), pos) << c.name;  // WriteTo keeps the position
        tk::Destroy(l->mWin);
    }
    XLister* l = Make();
    // A file that cannot be opened leaves the list without a single line, not with the two empty
    // ones that loading an empty file gives. The same list is therefore still empty when it is
    // saved below.
    EXPECT_EQ(l->LoadFile((dir_ + "/missing.txt").c_str()), 0);
    EXPECT_EQ(l->pFirstLine, nullptr);
    EXPECT_EQ(l->SaveFile((dir_ + "/no/such/dir.txt").c_str()), 0);
    std::string empty = dir_ + "/empty.txt";
    EXPECT_EQ(l->SaveFile(empty.c_str()), 1);  // an empty list writes nothing
    EXPECT_EQ(testsupport::ReadFile(empty), "");
}

// Covers the way from SaveFile with a printer name to the target: a file that jobs are appended
// to, a command fed by its standard input, and the reasons reported when either fails.
TEST_F(gui_util_Lister, PrintingGoesToThePrinterTargetNeverToAFileNamedLpt1AndFailuresSayWhy) {
    XLister* l = Make();
    l->WriteLine("Batch", '\n');
    l->WriteLine("\f", '\n');
    std::string printed = dir_ + "/printer.out";
    // The name is matched without regard to case and with or without the colon. The list is
    // "Batch", a form feed line and the empty current line, so one job is "Batch\r\n\f\r\n\r\n".
    EXPECT_EQ(l->SaveFile("lpt1"), 1);
    EXPECT_EQ(l->SaveFile("LPT1:"), 1);  // appended: a second job
    EXPECT_EQ(testsupport::ReadFile(printed), "Batch\r\n\f\r\n\r\nBatch\r\n\f\r\n\r\n");
    // A relative name would have been created in the current directory, so this shows that the
    // printer name was not opened as a plain file.
    EXPECT_FALSE(std::filesystem::exists("lpt1"));

    // A heading of the caller's own, then the list, as the list windows print.
    {
        // WriteTo sends the list into a stream that is already open, so the heading and the list
        // form one job. Close returns 0 when the job went through. Only the end of the file is
        // compared, because the two earlier jobs are still in front.
        XPrinter prn;
        ASSERT_EQ(prn.Open("lpt1", KVios::out), 1);
        prn.WriteLine("Batch List", '\n');
        prn.WriteLine("", '\n');
        l->WriteTo(prn);
        EXPECT_EQ(prn.Close(), 0);
    }
    EXPECT_TRUE(testsupport::ReadFile(printed).ends_with("Batch List\r\n\r\nBatch\r\n\f\r\n\r\n"));

    // A print command gets the job on its standard input, with an argument vector.
    std::string job = dir_ + "/job.out";
    // dd copies its standard input to the named file, and status=none keeps its statistics off the
    // error output. It replaces the file's contents, so the comparison is with exactly one job.
    SetPrinterTarget(ParsePrinterSetting("command:dd of=" + job + " status=none"));
    EXPECT_EQ(l->SaveFile("lpt1"), 1);
    EXPECT_EQ(testsupport::ReadFile(job), "Batch\r\n\f\r\n\r\n");

    // A print that fails says why: what the setting, the command or the file did.
    const std::string says = dir_ + "/says";
    // The script reads its whole input before it fails. If it ended early, writing the job could
    // fail on a closed pipe, and the test would depend on timing instead of on the exit status 3
    // and the message.
    ASSERT_TRUE(testsupport::WriteFile(
        says, "#!/bin/sh\ncat > /dev/null\necho 'no default destination' >&2\nexit 3\n"));
    // The file is written as plain data and has to be made executable; without this the case would
    // report a command that could not be started.
    std::filesystem::permissions(says, std::filesystem::perms::owner_all);
    struct Bad {
        std::string setting;
        PrinterFailure failure;
        std::string what;
        int status;
        std::string said;
    };
    // The field what names the culprit: the program without its arguments, the output file, or the
    // setting as written when it cannot be used. Only a command that ran and failed has a status
    // other than 0, and said holds its error output without the final line end, so "-d office"
    // appears in neither.
    const Bad bads[] = {
        {"command:/bin/false", PrinterFailure::kCommandFailed, "/bin/false", 1, ""},
        {"command:" + says + " -d office", PrinterFailure::kCommandFailed, says, 3,
         "no default destination"},
        {"command:/no/such/program", PrinterFailure::kNotStarted, "/no/such/program", 0, ""},
        {"file:" + dir_ + "/no/such/folder/out", PrinterFailure::kNotWritten,
         dir_ + "/no/such/folder/out", 0, ""},
        {"command:", PrinterFailure::kSetting, "command:", 0, ""},
        {"spool", PrinterFailure::kSetting, "spool", 0, ""},
        {"file:", PrinterFailure::kSetting, "file:", 0, ""},
    };
    for (const Bad& b : bads) {
        SetPrinterTarget(ParsePrinterSetting(b.setting));
        // SaveFile tells only that printing failed. The same job is therefore repeated with an
        // XPrinter, whose Error() keeps the reason.
        EXPECT_EQ(l->SaveFile("lpt1"), 0) << b.setting;
        XPrinter prn;
        prn.Open("lpt1", KVios::out);
        // Some settings already fail in Open, others only while the job is written or when the
        // command ends. The list is written only to a good stream, and Error() is read after
        // Close, when a command's exit status is known.
        if (prn.good())
            l->WriteTo(prn);
        prn.Close();
        EXPECT_EQ(prn.Error().failure, b.failure) << b.setting;
        EXPECT_EQ(prn.Error().what, b.what) << b.setting;
        EXPECT_EQ(prn.Error().status, b.status) << b.setting;
        EXPECT_EQ(prn.Error().said, b.said) << b.setting;
    }
    // An empty setting is not an error like "command:" or "file:" with nothing behind them; it
    // selects the default command. "lpt10" is no printer name although it begins with one, and a
    // null name is accepted and answered with false.
    EXPECT_EQ(ParsePrinterSetting("").argv, (std::vector<std::string>{"lp", "-o", "raw"}));
    EXPECT_FALSE(IsPrinterName("lpt10"));
    EXPECT_FALSE(IsPrinterName(nullptr));
}

// Checks painting through the toolkit's draw log and, for the background, through the pixels.
// Pending painting is done before the log is cleared, so the log holds just the repaint under
// test.
TEST_F(gui_util_Lister, PaintsOnlyTheVisibleLinesAndTheMarginBelowThem) {
    PlainLister* l = Make({0, 0, 200, 100});
    for (int i = 0; i < 20; ++i)
        l->Printf("line %02d\n", i);
    l->WriteLine("\f", '\n');
    tk::UpdateWindow(l->mWin);
    // 21 lines and the current empty one; the view is 100 - bar high.
    tk::headless::ClearDrawLog();
    tk::Rect update{0, kLine * 2 + 1, 50, kLine * 4};  // lines 2 and 3
    tk::InvalidateRect(l->mWin, &update);
    tk::UpdateWindow(l->mWin);
    std::vector<std::pair<std::string, int32_t>> texts;
    for (const auto& r : tk::headless::DrawLog()) {
        if (r.op == "text")
            texts.push_back({r.text, r.rect.top});
    }
    EXPECT_EQ(texts, (std::vector<std::pair<std::string, int32_t>>{{"line 02", 3 * kLine - 3},
                                                                   {"line 03", 4 * kLine - 3}}));

    // The form feed line is a rule at its middle, or text when page breaks are off.
    l->pScroller->ScrollBottom();
    tk::UpdateWindow(l->mWin);
    tk::Rect ff;
    // LineRect answers in document coordinates, counted from the top of the list. InvalidateRect
    // takes coordinates of the window, so the scroll offset has to be removed first.
    l->LineRect(&ff, 20);
    ff = l->pScroller->DocRectToView(ff);
    tk::headless::ClearDrawLog();
    tk::InvalidateRect(l->mWin, &ff);
    tk::UpdateWindow(l->mWin);
    bool rule = false;
    for (const auto& r : tk::headless::DrawLog()) {
        // Equal top and bottom make the logged line horizontal. The text check in the same loop
        // makes sure that the form feed is not drawn as a character as well.
        if (r.op == "line" && r.rect.top == ff.top + kLine / 2 &&
            r.rect.bottom == ff.top + kLine / 2)
            rule = true;
        EXPECT_NE(r.op == "text" ? r.text : "", "\f");
    }
    EXPECT_TRUE(rule);
    // The setting is asked for again when painting, so a new repaint of the same rectangle is
    // enough and the line need not be rewritten.
    l->pageBreaks = 0;
    tk::headless::ClearDrawLog();
    tk::InvalidateRect(l->mWin, &ff);
    tk::UpdateWindow(l->mWin);
    bool asText = false;
    for (const auto& r : tk::headless::DrawLog())
        asText = asText || (r.op == "text" && r.text == "\f");
    EXPECT_TRUE(asText);

    // A short list: the strip below the text is hatched, the text area light grey.
    PlainLister* s = Make({0, 0, 200, 100});
    // "ab" and the empty current line fill 2 * kLine pixels, so the row 10 pixels further down
    // lies in the strip below the text. A hatch has some black pixels among the 40 but not all of
    // them, which tells it from a blank or a solid fill.
    s->WriteLine("ab", '\n');
    tk::UpdateWindow(s->mWin);
    const tk::Surface* px = tk::GetSurface(s->mWin);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px->Pixel(1, 1), tk::kLightGray);
    int black = 0;
    for (int x = 0; x < 40; ++x)
        black += px->Pixel(x, 2 * kLine + 10) == tk::kBlack ? 1 : 0;
    EXPECT_GT(black, 0);  // hatch
    EXPECT_LT(black, 40);
}

// A key either moves the list or reaches the owner, not both. Each case starts with a new list, at
// its top or its bottom, so the expected offset does not depend on the case before.
TEST_F(gui_util_Lister, KeysScrollOrGoToTheOwner) {
    enum Want { kOwner, kTop, kOneLine, kPage, kBottom, kRight };
    struct Case {
        int32_t key;
        bool control;
        bool startAtBottom;
        Want want;
    };
    // The control state decides for some keys: K_DOWN, K_NEXT and K_RIGHT scroll alone but go to
    // the owner with control, while K_END and K_HOME scroll either way. K_PREV at the top stays
    // there and is still used up by the list.
    const Case cases[] = {
        {tk::K_DOWN, false, false, kOneLine}, {tk::K_UP, false, true, kBottom},
        {tk::K_NEXT, false, false, kPage},    {tk::K_PREV, false, false, kTop},
        {tk::K_END, false, false, kBottom},   {tk::K_END, true, false, kBottom},
        {tk::K_HOME, true, true, kTop},       {tk::K_HOME, false, true, kTop},
        {tk::K_RIGHT, false, false, kRight},  {tk::K_WRIGHT, true, false, kRight},
        {tk::K_DOWN, true, false, kOwner},    {tk::K_NEXT, true, false, kOwner},
        {tk::K_RIGHT, true, false, kOwner},   {'A', false, false, kOwner},
        {tk::K_ENTER, false, false, kOwner},
    };
    for (const Case& c : cases) {
        XLister* l = Make({0, 0, 200, 100});
        for (int i = 0; i < 40; ++i)
            l->Printf("%d %s\n", i, std::string(40, 'w').c_str());
        if (c.startAtBottom)
            l->pScroller->ScrollBottom();
        tk::Point start = l->pScroller->GetOrigin();
        int32_t viewH = l->pScroller->GetView().Height();
        // The lowest scroll offset is rounded down to whole lines. With a line of 16 pixels and
        // 570 pixels outside the view, 570 % 16 = 10 would give 560. The page step below is
        // rounded in the same way.
        int32_t bottom = l->pScroller->GetExtent().Height() - viewH;
        bottom -= bottom % kLine;
        // The owner is shared by all the cases, so keys recorded in an earlier round have to be
        // dropped first.
        owner.keys.clear();
        tk::headless::Key(l->mWin, c.key, false, c.control);
        tk::Point now = l->pScroller->GetOrigin();
        switch (c.want) {
            case kOwner:
                EXPECT_EQ(owner.keys, (std::vector<std::pair<int32_t, bool>>{{c.key, c.control}}))
                    << c.key;
                EXPECT_EQ(now, start) << c.key;
                break;
            case kTop:
                EXPECT_EQ(now.y, 0) << c.key;
                break;
            case kOneLine:
                EXPECT_EQ(now.y, kLine) << c.key;
                break;
            case kPage:
                EXPECT_EQ(now.y, viewH - viewH % kLine) << c.key;
                break;
            case kBottom:
                // kBottom covers two starts: K_END has to arrive at the bottom, while K_UP begins
                // there and has to end one line above it.
                EXPECT_EQ(now.y, c.key == tk::K_UP ? bottom - kLine : bottom) << c.key;
                break;
            case kRight:
                EXPECT_EQ(now.x, 16) << c.key;
                break;
        }
        if (c.want != kOwner) {
            EXPECT_TRUE(owner.keys.empty()) << c.key;
        }
        tk::Destroy(l->mWin);
    }
}

// Scroll bar events move by whole lines, and points given in window coordinates are turned into
// lines with the scroll offset taken into account.
TEST_F(gui_util_Lister, ScrollBarEventsAndPointsToLines) {
    XLister* l = Make({0, 0, 200, 100});
    for (int i = 0; i < 40; ++i)
        l->Printf("%d\n", i);
    ASSERT_NE(l->hVScroll, tk::kNullWindow);
    tk::headless::Scroll(l->hVScroll, tk::SC_LINE_DOWN, 0);
    tk::headless::Scroll(l->hVScroll, tk::SC_LINE_DOWN, 0);
    EXPECT_EQ(l->pScroller->GetOrigin().y, 2 * kLine);
    l->pScroller->ScrollTop();
    // Two numbers are packed into the result: the line's index in the low 16 bits and the distance
    // from that line's top in the high ones, here 2 and 5.
    uint32_t hit = l->LineIndexAtPoint({3, 2 * kLine + 5});
    EXPECT_EQ(hit & 0xFFFF, 2u);
    EXPECT_EQ(hit >> 16, 5u);
    EXPECT_EQ(l->LineAtPoint({3, 2 * kLine + 5}), l->GetLine(2));
    tk::headless::Scroll(l->hVScroll, tk::SC_LINE_DOWN, 0);
    EXPECT_EQ(l->LineIndexAtPoint({3, 0}) & 0xFFFF, 1u);
    EXPECT_EQ(l->GetLine(-1), nullptr);
    // The 40 printed lines and the empty current one have the indexes 0 to 40, which makes 41 the
    // first one outside.
    EXPECT_EQ(l->GetLine(41), nullptr);
}

// Removing lines has to repair what the list remembers about them: the widest line, the current
// line, the count and the stream position.
TEST_F(gui_util_Lister, RemovingLinesResetsTheCurrentLineAndTheWidth) {
    PlainLister* l = Make();
    l->WriteLine("short", '\n');
    l->WriteLine("the widest line", '\n');
    l->WriteLine("mid size", '\n');
    l->MeasureAll();
    // A width is the number of characters times kChar plus one pixel. "the widest line" has 15
    // characters; once it is gone "mid size" with 8 decides.
    EXPECT_EQ(l->nMaxWidth, 15 * kChar + 1);
    XListerLine* widest = l->GetLine(1);
    EXPECT_EQ(l->pWidestLine, widest);
    // Both ends of the range are removed, so giving the same line twice takes out just that one.
    // pWidestLine points to it, which is why the list has to measure the remaining lines again.
    l->RemoveLines(widest, widest);
    EXPECT_EQ(l->nMaxWidth, 8 * kChar + 1);  // re-measured, narrower
    EXPECT_EQ(l->nLines, 3);
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"short", "mid size", ""}));

    // Two null ends stand for the whole list. The current line goes too, so the stream has no line
    // to write to until the next write makes one; on an already empty list the call returns null.
    l->RemoveLines(nullptr, nullptr);
    EXPECT_EQ(l->pFirstLine, nullptr);
    EXPECT_EQ(l->pLastLine, nullptr);
    EXPECT_EQ(l->pCurrentLine, nullptr);
    EXPECT_EQ(l->nLines, 0);
    EXPECT_EQ(l->nMaxWidth, 0);
    EXPECT_EQ(l->RemoveLines(nullptr, nullptr), nullptr);
    l->UpdateLayout(nullptr);
    EXPECT_EQ(l->pScroller->GetExtent(), (tk::Rect{0, 0, 0, 0}));
    l->WriteLine("again", '\n');  // the stream starts over
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"again", ""}));
    // Five characters and one line end: the position counts from 0 again and keeps nothing of the
    // removed text.
    EXPECT_EQ(l->Tell(), 6);
}

// Lines can be put into the list without going through the stream. No line is current then, so the
// first character written has to take up the last line, "beta", instead of opening a new one.
TEST_F(gui_util_Lister, LinesAddedDirectlyAreCountedAndWritingContinuesTheLast) {
    XLister* l = Make();
    // With a null neighbour the line goes into the empty list. InsertAfter returns the inserted
    // line, which serves as the anchor for the two others: "first" before it and "beta" behind it.
    XListerLine* a = l->InsertAfter(nullptr, new XListerLine("alpha"));
    l->InsertBefore(a, new XListerLine("first"));
    l->InsertAfter(a, new XListerLine("beta"));
    EXPECT_EQ(l->nLines, 3);
    EXPECT_EQ(l->CountLines(), 3);
    EXPECT_EQ(l->IndexOfLine(a), 1);
    // The count includes the starting line: "alpha" and "beta".
    EXPECT_EQ(l->CountFrom(a), 2);
    l->PutChar('!');
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"first", "alpha", "beta!"}));
    l->Seek(0, 0);
    l->PutChar('?');  // writing always appends at the end
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"first", "alpha", "beta!?"}));
    l->RemoveLines(l->pFirstLine, a);
    EXPECT_EQ(l->nLines, 1);
    EXPECT_EQ(Lines(*l), (std::vector<std::string>{"beta!?"}));
}

// With both modes off the list leaves measuring and layout to its caller, so that many lines can
// be written without a repaint for each.
TEST_F(gui_util_Lister, WithTheUpdateModesOffWritingRepaintsNothingUntilTheLayout) {
    PlainLister* l = new PlainLister;
    // Set before Attach, so the modes are already off when the window is created. Make() attaches
    // at once and cannot be used here.
    l->eachChar = 0;
    ASSERT_EQ(l->Attach(&owner, {0, 0, 200, 100}), 1);
    tk::UpdateWindow(l->mWin);
    tk::headless::ClearDrawLog();
    for (int i = 0; i < 30; ++i)
        l->Printf("row %d\n", i);
    for (const auto& r : tk::headless::DrawLog())
        EXPECT_NE(r.op, "invalidate") << tk::headless::FormatDrawLog();
    // Measuring comes first because the layout needs the width. The widest lines, such as "row
    // 29", have 6 characters, and the 30 rows with the empty current line make 31 lines, too many
    // for the window, so the vertical bar appears.
    l->MeasureAll();
    l->UpdateLayout(nullptr);
    EXPECT_EQ(l->pScroller->GetExtent(), (tk::Rect{0, 0, 6 * kChar + 1, 31 * kLine}));
    EXPECT_TRUE(l->pScroller->IsVBarShown());
}

using gui_util_ListerDeathTest = gui_util_Lister;

// Wrong positions and lines that are not in the list end the program with exit code 1 instead of
// returning an error, so callers have to pass valid ones.
TEST_F(gui_util_ListerDeathTest, ASeekOutsideTheTextOrAForeignLineStopsTheProgram) {
    // In this style the test program is started again for each EXPECT_EXIT and runs this test up
    // to that statement. The child builds its own list, and the parent's list stays usable for the
    // next check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    XLister* l = Make();
    l->WriteLine("abc", '\n');
    // The text "abc\n" has the positions 0 to 4, the end included, so 10 and -1 lie on either side
    // of the range.
    EXPECT_EXIT(l->Seek(10, 0), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(l->Seek(-1, 0), testing::ExitedWithCode(1), "");
    // A valid line object that was not inserted anywhere: the search must reach the end of the
    // list without finding it.
    XListerLine stray("x");
    EXPECT_EXIT(l->IndexOfLine(&stray), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(l->InsertBefore(nullptr, nullptr), testing::ExitedWithCode(1), "");
}

}  // namespace
