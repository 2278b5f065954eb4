// ReportListWindow: what the acknowledgment list, transmission error and statistics windows
// have in common.
//
// The window is a child of the task window made from a window resource. While it is open the
// task window's e-filing popups (1100-1400, 2100-2400 in the French bar) are greyed; Esc and
// the close box enable them again and destroy the window, which deletes the object. Tab and
// back-tab move the focus between the list and the Print button. The window's background is
// painted light grey without an outline.
//
// PrintList writes a list to the printer device "lpt1" (gui_util/printer.h): the title first
// when there is one, then every line. 1 when the whole job was written.
#pragma once

#include <cstdint>

#include "gui_util/xlister.h"
#include "gui_util/xsellister.h"
#include "gui_util/xwindow.h"
#include "platform/toolkit/strlist.h"

// The light grey of the report windows' background (toolkit colour 0x0AC0C0C0).
inline constexpr tk::Color REPORT_BACK_COLOR = tk::kLightGray;
// The printer device the report windows print to.
inline constexpr char REPORT_PRINTER[] = "lpt1";

int PrintList(XLister& list, const char* title);

// The selection lists of the report windows: font "fixed", size 10, plain.
class ReportSelLister : public XSelLister {
public:
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
};

class ReportListWindow : public XWindow {
public:
    // printId: the id of the window's Print button.
    explicit ReportListWindow(int32_t printId) : mPrintId(printId) {}

    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnClose() override;
    void OnUpdate(tk::Rect rect) override;

    // Greys (enable false) or enables the task window's e-filing popups.
    static void EnableEfileMenus(bool enable);

protected:
    // Makes `list` (new, or null) over the outer rectangle of control placeId with the lines,
    // then greys the menus, centres and shows the window: what the windows' OnCreate does.
    // A list whose window cannot be made is deleted and mpList stays null.
    void ShowWithList(XSelLister* list, int32_t placeId, const tk::StringList& lines);

    // The list over the outer rectangle of the placeholder control, or null.
    XLister* mpList = nullptr;
    int32_t mPrintId;
};
