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
// when there is one, then an empty line, then every line. 1 when the whole job was printed;
// otherwise 0 after a message that tells why (30260 the setting SENDORA_PRINTER is not
// understood, 30261 the print command cannot be started, 30262 the job could not be written
// whole, 30263 the print command ended with an error).
#pragma once

#include <cstdint>
#include <vector>

#include "gui_util/xlister.h"
#include "gui_util/xsellister.h"
#include "gui_util/xwindow.h"
#include "platform/toolkit/strlist.h"

// The light grey of the report windows' background (toolkit colour 0x0AC0C0C0).
inline constexpr tk::Color REPORT_BACK_COLOR = tk::kLightGray;
// The printer device the report windows print to.
inline constexpr char REPORT_PRINTER[] = "lpt1";

constexpr uint16_t MSG_PRINT_SETTING = 30260;      // the setting's value
constexpr uint16_t MSG_PRINT_NOT_STARTED = 30261;  // the print command's program
constexpr uint16_t MSG_PRINT_NOT_WRITTEN = 30262;  // the printer file or the print command
constexpr uint16_t MSG_PRINT_FAILED = 30263;       // the program, its exit status, what it said

int PrintList(XLister& list, const char* title);

// Paints the report windows' background: the rectangle in solid light grey, no outline, the
// drawing tools restored afterwards.
void PaintReportBackground(tk::Window win, const tk::Rect& rect);

// Tab and back-tab over a ring of windows: the focus moves from the window that has it to the
// next (back: the previous) of the ring; null windows are left out. When none of them has the
// focus it goes to the first.
void CycleFocus(const std::vector<tk::Window>& ring, bool back);

// The selection lists of the report windows: font "fixed", size 10, plain.
class ReportSelLister : public XSelLister {
public:
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
};

// The text lists of the report windows: font "fixed", size 10, plain; the margin is erased
// with the background; nothing is redrawn per character or line, so whoever writes into the
// list measures it and updates its layout once at the end.
class ReportTextLister : public XLister {
public:
    tk::FontFamily GetFontFamily() override { return tk::FontFamily::kFixed; }
    int32_t GetFontSize() override { return 10; }
    uint8_t GetFontStyle() override { return 0; }
    int GetUpdateEachChar() override { return 0; }
    int GetUpdateEachLine() override { return 0; }
    void PaintMargin(const tk::Rect& r) override { PaintBackground(r); }
};

// What every report window has: the light-grey background, Tab and back-tab (315, or Tab with
// Shift) over its focus ring, Esc closing it.
class ReportWindow : public XWindow {
public:
    void OnChar(int32_t ch, bool shift, bool control) override;
    void OnUpdate(tk::Rect rect) override;

protected:
    // The windows Tab visits, in order (null ones are passed over).
    virtual std::vector<tk::Window> FocusRing() = 0;
    // Esc: destroys the window, which deletes the object.
    virtual void OnEscape();
};

class ReportListWindow : public ReportWindow {
public:
    // printId: the id of the window's Print button.
    explicit ReportListWindow(int32_t printId) : mPrintId(printId) {}

    void OnClose() override;

    // Greys (enable false) or enables the task window's e-filing popups.
    static void EnableEfileMenus(bool enable);

protected:
    // The list, then the Print button.
    std::vector<tk::Window> FocusRing() override;
    // Enables the menus again, then closes.
    void OnEscape() override;

    // Makes `list` (new, or null) over the outer rectangle of control placeId with the lines,
    // then greys the menus, centres and shows the window: what the windows' OnCreate does.
    // A list whose window cannot be made is deleted and mpList stays null.
    void ShowWithList(XSelLister* list, int32_t placeId, const tk::StringList& lines);

    // The list over the outer rectangle of the placeholder control, or null.
    XLister* mpList = nullptr;
    int32_t mPrintId;
};
