// The statistics window (menu command 1260): the five counts of the last statistics file,
// "R0000000.STA" in the Received directory.
//
// The text: the title (30018, 10) and an empty line; then, when the file cannot be opened,
// "    " and the text (30018, 0) and an empty line; otherwise five lines "    label: count"
// (labels (30018, 1-5), counts the five decimal digits at offsets 4, 10, 16, 22 and 28 of the
// file's first 33 bytes) and an empty line. A file shorter than 33 bytes: message 23 with its
// path and no window. The window (30008, 31008 in French; Print 10, placeholder 11) prints
// the list on "lpt1" without a title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "efile/windows/reportlistwindow.h"
#include "resources/dialogs/statsids.h"

inline constexpr uint16_t TEXT_STATISTICS = 30018;

// The lines of the text above into lines. 1, or 0 after message 23.
int ReadStatisticsLines(std::vector<std::string>& lines);

// The margin outside the text is erased with the background, not hatched.
class StatisticsList : public XLister {
public:
    void PaintMargin(const tk::Rect& r) override { PaintBackground(r); }
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
};

class StatisticsWindow : public ReportListWindow {
public:
    explicit StatisticsWindow(std::vector<std::string> lines);
    void OnCreate() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    XLister* List() { return mpList; }

private:
    std::vector<std::string> mLines;
};

// The menu command. 1 when a window was made.
int OpenStatistics();
