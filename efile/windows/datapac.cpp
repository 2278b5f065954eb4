/*
 * Shows a text file in a list that fills a window set in from the edges of the task window.
 * OnCreate loads the file before measuring and laying out the list, and OnSize keeps the list as
 * large as the client area. The list also remembers the last four characters typed and writes a
 * setting to the ini file when they match a code made from today's date.
 */
#include "efile/windows/datapac.h"

#include <cstdio>
#include <cstring>

#include "efile/core/efileini.h"
#include "efile/core/efiletime.h"
#include "kernel/kini.h"
#include "kernel/kresource.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/metrics.h"
#include "platform/toolkit/toolkit.h"

namespace {

constexpr int32_t kInset = 30;

}  // namespace

// Day comes before month and the year is unused: 7 March gives 0703. The remainders hold each part
// to two digits, matching the four characters compared in OnChar.
std::string AdvancedUserCode(int, int month, int day) {
    char code[16];
    std::snprintf(code, sizeof code, "%02d%02d", day % 100, month % 100);
    return code;
}

void DatapacList::OnChar(int32_t ch, bool shift, bool control) {
    // The buffer slides by one character per key, so the code is found wherever it ends: after 1,
    // 0, 7, 0, 3 it holds 0703. The key is still passed on to the list below.
    std::memmove(szTyped, szTyped + 1, 3);
    szTyped[3] = static_cast<char>(ch);
    szTyped[4] = '\0';
    int year = 0, month = 0, day = 0;
    GetToday(&year, &month, &day);
    // The switch is silent: when efile.ini cannot be written it simply stays off.
    if (AdvancedUserCode(year, month, day) == std::string(szTyped, 4))
        (void)WriteIniInt(INI_SECTION_EFILE, INI_KEY_ADVANCED_USER, 1, EFILE_INI);
    XLister::OnChar(ch, shift, control);
}

DatapacWindow::DatapacWindow() {
    const tk::Window task = tk::TaskWindow();
    tk::Rect r = tk::GetClientRect(task);
    // The top edge also leaves room for the caption, which the other three sides do not need.
    r.top += tk::metrics::kCaptionHeight + tk::metrics::kBorderWidth + kInset;
    r.bottom -= tk::metrics::kBorderWidth + kInset;
    r.left += tk::metrics::kBorderWidth + kInset;
    r.right -= tk::metrics::kBorderWidth + kInset;
    CreateWin(tk::WinType::kDocument, r,
              LoadResString(TEXT_DATAPAC_TITLE_TYPE, TEXT_DATAPAC_TITLE_ID), 0, task,
              tk::kFlagCaption | tk::kFlagCloseBox | tk::kFlagSizeable);
}

void DatapacWindow::OnCreate() {
    pList = new DatapacList;
    pList->Attach(this, tk::GetClientRect(mWin));
    pList->LoadFile(DATAPAC_FILE);
    pList->MeasureAll();
    pList->UpdateLayout(nullptr);
}

void DatapacWindow::OnSize(int16_t, int16_t) {
    // A size event can come before OnCreate has made the list.
    if (pList != nullptr)
        tk::Move(pList->mWin, tk::GetClientRect(mWin));
}

void DatapacWindow::OnChar(int32_t ch, bool, bool) {
    if (ch == tk::K_ESC)
        tk::Destroy(mWin);
}

void DatapacWindow::OnUpdate(tk::Rect rect) {
    tk::SaveDrawTools(mWin);
    tk::SetPen(mWin, tk::Pen{tk::kLightGray, 2, false});
    // With a hollow brush only the outline of the rectangle is drawn.
    tk::SetBrush(mWin, tk::Brush{tk::kLightGray, tk::BrushKind::kHollow});
    tk::DrawRect(mWin, rect);
    tk::RestoreDrawTools(mWin);
}
