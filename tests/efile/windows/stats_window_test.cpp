// The statistics window: the five counts of R0000000.STA, the missing and the short file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "efile/core/efilemsg.h"
#include "efile/windows/stats.h"
#include "gui_util/printer.h"
#include "gui_util/xdialog.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/headless.h"
#include "tests/efile/efiling_test_util.h"

namespace {

// The toolkit, the language and the printer target are global state, so the constructor sets them
// before a test and the destructor resets the toolkit and the printer while the base class is
// still there. Path() can be used in the constructor because the base part is already built.
class efile_Statistics : public efiletest::WorkDirTest {
protected:
    efile_Statistics() {
        tk::headless::Reset();
        gbUseFrench = false;
        UseProductResources();
        PrinterTarget target;
        target.kind = PrinterTarget::Kind::kFile;
        target.path = Path("printed.txt");
        SetPrinterTarget(target);
    }
    ~efile_Statistics() override {
        tk::headless::Reset();
        ResetPrinterTarget();
    }
};

TEST_F(efile_Statistics, CountsOfTheFile) {
    // Counts at 4, 10, 16, 22 and 28; "00012" reads as 12.
    Write("R0000000.STA", "HDR 00012 00000 99999 00300 01234 tail");
    std::vector<std::string> lines;
    ASSERT_EQ(ReadStatisticsLines(lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Statistics", "", "    Returns received: 12", "    Returns accepted: 0",
                         "    Returns rejected: 99999", "    Acknowledgments sent: 300",
                         "    Acknowledgments pending: 1234", ""}));
    auto* w = new StatisticsWindow(lines);
    ASSERT_NE(w->List(), nullptr);
    // Below the eight lines the margin is the list's background, not a hatch.
    tk::Window list = w->List()->mWin;
    tk::UpdateWindow(list);
    const tk::Surface* px = tk::GetSurface(list);
    ASSERT_NE(px, nullptr);
    // A row two pixels above the strip of the horizontal scroll bar, so that the samples fall in
    // the margin and not on the bar.
    const int32_t below = tk::GetClientRect(list).bottom - tk::ScrollBarThickness() - 2;
    for (int32_t x = 0; x < 40; ++x)
        ASSERT_EQ(px->Pixel(x, below), w->List()->GetBackColor()) << x;
    ASSERT_TRUE(tk::headless::ClickControl(w->mWin, STATISTICS_PRINT));
    std::string expected;
    // Each of the eight lines is printed with CR LF. The eighth is empty, so with the extra line
    // end the file closes on three CR LF in a row after "1234".
    for (const std::string& l : lines)
        expected += l + "\r\n";
    expected += "\r\n";  // the empty line the last line end starts
    EXPECT_EQ(Read("printed.txt"), expected);
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

// A missing file is a normal state: the result is 1, with a text that says so and no message. A
// file that is there but too short gives 0 and a read error.
TEST_F(efile_Statistics, MissingAndShortFiles) {
    std::vector<std::string> lines;
    ASSERT_EQ(ReadStatisticsLines(lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Statistics", "",
                                               "    No statistics have been received.", ""}));
    EXPECT_TRUE(reporter_.MessageIds().empty());

    // The fifth count starts at 28 and takes five characters, so 33 bytes are the least; here its
    // last digit is cut off.
    Write("R0000000.STA", "HDR 00012 00000 99999 00300 0123");  // 32 bytes
    EXPECT_EQ(OpenStatistics(), 0);
    EXPECT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{MSG_READ_ERROR}));
}

TEST_F(efile_Statistics, FrenchTextsAndWindow) {
    gbUseFrench = true;
    UseProductResources(true);
    std::vector<std::string> lines;
    ASSERT_EQ(ReadStatisticsLines(lines), 1);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Statistiques", "",
                                        "    Aucune statistique n'a \xE9t\xE9 re\xE7ue.", ""}));
    Write("R0000000.STA", "HDR 00012 00000 99999 00300 01234 tail");
    ASSERT_EQ(ReadStatisticsLines(lines), 1);
    // The literal is split after \xE9 because a hex escape takes in all the hex digits that follow
    // it, and "c" is one.
    EXPECT_EQ(lines[2],
              "    D\xE9"
              "clarations re\xE7ues: 12");
    auto* w = new StatisticsWindow(lines);
    EXPECT_EQ(tk::GetResourceId(w->mWin), WIN_STATISTICS_FRENCH);
    EXPECT_EQ(tk::GetTitle(w->mWin), "Statistiques");
    EXPECT_EQ(tk::GetTitle(w->GetCtl(STATISTICS_PRINT)), "Imprime");
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
    gbUseFrench = false;
}

TEST_F(efile_Statistics, APrintThatFailsSaysWhy) {
    auto* w = new StatisticsWindow({"Statistics", ""});
    ASSERT_NE(w->List(), nullptr);
    struct Case {
        std::string setting;
        uint16_t message;
        std::string firstArg;
    };
    // Each case fails at another point: the setting is not understood, the program cannot be
    // started, it runs but ends with a failure status, the file's folder does not exist. The first
    // argument is the bare program or path: "/no/such/lp" without "-o raw".
    const Case cases[] = {
        {"lpt1", MSG_PRINT_SETTING, "lpt1"},
        {"command:/no/such/lp -o raw", MSG_PRINT_NOT_STARTED, "/no/such/lp"},
        {"command:/bin/false", MSG_PRINT_FAILED, "/bin/false"},
        {"file:" + Path("missing/printed.txt"), MSG_PRINT_NOT_WRITTEN, Path("missing/printed.txt")},
    };
    for (const Case& c : cases) {
        // The window stays open while the target changes, so a print has to use the target set at
        // the time of the click.
        SetPrinterTarget(ParsePrinterSetting(c.setting));
        reporter_.Clear();
        ASSERT_TRUE(tk::headless::ClickControl(w->mWin, STATISTICS_PRINT));
        ASSERT_EQ(reporter_.MessageIds(), (std::vector<uint16_t>{c.message})) << c.setting;
        ASSERT_FALSE(reporter_.entries()[0].args.empty());
        EXPECT_EQ(reporter_.entries()[0].args[0], KFormatArg(c.firstArg)) << c.setting;
    }
    ASSERT_TRUE(tk::headless::Key(w->mWin, tk::K_ESC));
}

}  // namespace
