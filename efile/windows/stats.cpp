/*
 * Reads five counts from the received statistics file and shows them as text lines with a Print
 * button. OpenStatistics reads the lines first and makes the window when that succeeds. The
 * constructor stores them in mLines before it creates the window, because OnCreate fills the list
 * from there.
 */
#include "efile/windows/stats.h"

#include <new>

#include "efile/core/efilemsg.h"
#include "efile/core/efilenames.h"
#include "efile/core/filekind.h"
#include "gui_util/guires.h"
#include "gui_util/xdialog.h"
#include "kernel/kfile.h"
#include "kernel/kreport.h"

namespace {

// The last count starts at 28 and has five characters, so 33 bytes cover them all.
constexpr int kStatisticsBytes = 33;
constexpr int kCountOffsets[5] = {4, 10, 16, 22, 28};

// Five characters read as a decimal number, as atol reads them.
int32_t Count(const char* p) {
    // Leading blanks use up part of the five characters: "  12 " gives 12, and five blanks give 0.
    // The largest value, 99999, fits easily.
    int32_t value = 0;
    int i = 0;
    while (i < 5 && p[i] == ' ')
        ++i;
    for (; i < 5 && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

}  // namespace

int ReadStatisticsLines(std::vector<std::string>& lines) {
    lines.clear();
    lines.push_back(GuiLoadString(TEXT_STATISTICS, 10));
    lines.emplace_back();
    KString path;
    if (!MakeReceivedFileName(FILE_STATISTICS, path, 0))
        return 0;
    KFile file;
    file.Open(static_cast<const char*>(path), KVios::in);
    if (!file.good()) {
        // A file that cannot be opened is not a failure: the result is 1 and the window opens with
        // this text in place of the counts.
        lines.push_back("    " + GuiLoadString(TEXT_STATISTICS, 0));
        lines.emplace_back();
        return 1;
    }
    char bytes[kStatisticsBytes];
    if (!file.Read(bytes, kStatisticsBytes)) {
        KReportError(MSG_READ_ERROR, {static_cast<const char*>(path)});
        lines.clear();
        return 0;
    }
    // k is the label's text number and k - 1 the index of its offset: k = 3 pairs label 3 with the
    // characters at 16 to 20.
    for (int k = 1; k <= 5; ++k)
        lines.push_back("    " + GuiLoadString(TEXT_STATISTICS, static_cast<uint16_t>(k)) + ": " +
                        std::to_string(Count(bytes + kCountOffsets[k - 1])));
    lines.emplace_back();
    return 1;
}

StatisticsWindow::StatisticsWindow(std::vector<std::string> lines)
    : ReportListWindow(STATISTICS_PRINT), mLines(std::move(lines)) {
    CreateWinRes(gbUseFrench ? WIN_STATISTICS_FRENCH : WIN_STATISTICS, tk::TaskWindow());
}

void StatisticsWindow::OnCreate() {
    tk::Rect rect = tk::GetOuterRect(GetCtl(STATISTICS_PLACE));
    auto* list = new (std::nothrow) StatisticsList;
    // ShowWithList takes an XSelLister, which StatisticsList is not, so the same steps are done
    // here and the lines are printed into the list one by one.
    if (list != nullptr && list->Attach(this, rect)) {
        mpList = list;
        for (const std::string& line : mLines)
            list->Printf("%s\n", line.c_str());
    } else {
        delete list;
    }
    EnableEfileMenus(false);
    CenterOnParent();
    Show(true);
}

void StatisticsWindow::OnControl(int32_t id, tk::ControlInfo) {
    if (id == STATISTICS_PRINT && mpList != nullptr)
        PrintList(*mpList, nullptr);
}

int OpenStatistics() {
    std::vector<std::string> lines;
    if (!ReadStatisticsLines(lines))
        return 0;
    // The pointer is not kept, since the object is deleted along with its window.
    return new (std::nothrow) StatisticsWindow(std::move(lines)) != nullptr ? 1 : 0;
}
