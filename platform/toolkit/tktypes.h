// Basic types of the GUI toolkit layer: window handles, geometry, colours, fonts,
// window and control kinds, and the twenty event types with their fields.
//
// Coordinates are 32-bit pixels. A client rectangle has its origin at 0,0. The rectangle
// of a control or child window is in its parent's client coordinates; the rectangle of a
// top-level window (task window, dialog, popup) is its client area in screen coordinates.
//
// Texts crossing this layer are bytes in the Windows character set (CP1252); only the
// on-screen backend converts them.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

// A window handle. Handles are never reused, so a handle kept after its window was
// destroyed names no window and every operation on it does nothing.
using Window = uint32_t;
inline constexpr Window kNullWindow = 0;

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Point&) const = default;
};

// {left <= x < right, top <= y < bottom}.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

Rect UnionRect(const Rect& a, const Rect& b);      // an empty rectangle counts as nothing
Rect IntersectRect(const Rect& a, const Rect& b);  // empty (all zero) when they do not meet
Rect OffsetRect(const Rect& r, int32_t dx, int32_t dy);

// 0x00RRGGBB.
using Color = uint32_t;
constexpr Color MakeColor(int r, int g, int b) {
    return (static_cast<Color>(r & 255) << 16) | (static_cast<Color>(g & 255) << 8) |
           static_cast<Color>(b & 255);
}
inline constexpr Color kBlack = MakeColor(0, 0, 0);
inline constexpr Color kWhite = MakeColor(255, 255, 255);
inline constexpr Color kLightGray = MakeColor(192, 192, 192);
inline constexpr Color kGray = MakeColor(128, 128, 128);
inline constexpr Color kDarkGray = MakeColor(64, 64, 64);
inline constexpr Color kBlue = MakeColor(0, 0, 255);

enum class FontFamily : uint8_t { kSystem, kHelvetica, kFixed, kTimes };
enum FontStyle : uint8_t { kPlain = 0, kBold = 1, kItalic = 2, kUnderline = 4 };

struct FontDesc {
    FontFamily family = FontFamily::kSystem;
    int32_t size = 10;  // points
    uint8_t style = kPlain;
    bool operator==(const FontDesc&) const = default;
};

struct FontMetrics {
    int32_t leading = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t Height() const { return leading + ascent + descent; }
};

// Window and control kinds. kNone (0) ends a definition.
enum class WinType : uint8_t {
    kNone = 0,
    // windows
    kScreen,
    kTask,      // the application's main window with its menu bar
    kDocument,  // a window with title, close box and sizing border inside the task window
    kChild,     // a borderless child window that draws itself and can take the focus
    kPopup,     // a top-level window without decoration
    kDialog,    // a dialog (modal or not), made from a definition
    kTopLevel,  // a top-level window with a caption, made from a window definition
    // controls
    kPushButton,
    kRadioButton,
    kCheckBox,
    kHScrollBar,
    kVScrollBar,
    kEdit,       // one-line edit field
    kStatic,     // static text
    kListBox,    // single-selection list
    kComboList,  // drop-down list without edit
    kComboEdit,  // drop-down list with edit
    kGroupBox,
    kIcon,
    kFrame,  // a placeholder whose rectangle the program uses
};

bool IsControlType(WinType t);
bool IsTopLevelType(WinType t);

// Flags of definition items and created windows.
enum WinFlags : uint32_t {
    kFlagHidden = 1u << 0,  // created invisible
    kFlagDisabled = 1u << 1,
    kFlagDefault = 1u << 2,   // the default push button (Enter)
    kFlagPassword = 1u << 3,  // an edit that shows its text masked
    kFlagCaption = 1u << 4,   // top-level: has a title bar
    kFlagCloseBox = 1u << 5,  // top-level: has a close box (system menu)
    kFlagSizeable = 1u << 6,  // top-level: has a sizing border
    kFlagModalFrame = 1u << 7,
    kFlagBorder = 1u << 8,
    kFlagMaximized = 1u << 9,
    kFlagNoFocus = 1u << 10,  // a child window that never takes the focus
};

// Icons the icon control can show: the system icons of the message boxes.
enum IconId : int32_t {
    kIconHand = 32513,  // error
    kIconQuestion = 32514,
    kIconExclamation = 32515,  // warning
    kIconAsterisk = 32516,     // information
};

// Event types. The numbers are the order of the dispatch table.
enum EventType : int32_t {
    E_CREATE = 0,
    E_DESTROY = 1,
    E_FOCUS = 2,
    E_SIZE = 3,
    E_UPDATE = 4,
    E_CLOSE = 5,
    E_MOUSE_DOWN = 6,
    E_MOUSE_UP = 7,
    E_MOUSE_MOVE = 8,
    E_MOUSE_DBL = 9,
    E_CHAR = 10,
    E_VSCROLL = 11,
    E_HSCROLL = 12,
    E_COMMAND = 13,
    E_FONT = 14,
    E_CONTROL = 15,
    E_TIMER = 16,
    E_QUIT = 17,
    E_HELP = 18,
    E_USER = 19,
};

// Key codes that the program compares. Printable keys and 9, 13, 27, 127 are the
// characters themselves.
enum KeyCode : int32_t {
    K_TAB = 9,
    K_ENTER = 13,
    K_ESC = 27,
    K_DEL = 127,
    K_UP = 301,
    K_DOWN = 302,
    K_RIGHT = 303,
    K_LEFT = 304,
    K_PREV = 305,  // page up
    K_NEXT = 306,  // page down
    K_HOME = 309,
    K_END = 310,
    K_WLEFT = 313,   // Ctrl+Left: one step left
    K_WRIGHT = 314,  // Ctrl+Right: one step right
    K_BTAB = 315,    // Shift+Tab
};

// Scroll-bar actions as the program receives them.
enum ScrollAction : int32_t {
    SC_NONE = 0,
    SC_LINE_UP = 1,
    SC_LINE_DOWN = 2,
    SC_PAGE_UP = 3,
    SC_PAGE_DOWN = 4,
    SC_THUMB = 5,
    SC_THUMBTRACK = 6,
};

// What a control reports with E_CONTROL.
struct ControlInfo {
    WinType type = WinType::kNone;
    Window win = kNullWindow;       // the control
    bool dblClick = false;          // list boxes: a double click (after the selection is set)
    ScrollAction action = SC_NONE;  // scroll bars
    int32_t pos = 0;                // scroll bars: the thumb position in range units
    bool focusChange = false;       // edits: the focus left (true) rather than the text changed
};

struct Event {
    EventType type = E_CREATE;
    struct {
        bool active = false;
    } focus;
    struct {
        int16_t height = 0;
        int16_t width = 0;
    } size;
    struct {
        Rect rect;
    } update;
    struct {
        Point where;
        bool shift = false;
        bool control = false;
        int32_t button = 0;
    } mouse;
    struct {
        int32_t ch = 0;
        bool shift = false;
        bool control = false;
    } chr;
    struct {
        ScrollAction action = SC_NONE;
        int32_t pos = 0;
    } scroll;
    struct {
        int32_t tag = 0;
        bool shift = false;
        bool control = false;
    } cmd;
    struct {
        FontDesc font;
    } font;
    struct {
        int32_t id = 0;
        ControlInfo ci;
    } ctl;
    struct {
        int32_t id = 0;
    } timer;
    struct {
        bool query = false;
    } quit;
    struct {
        Window obj = kNullWindow;
        int16_t tag = 0;
        int32_t topic = 0;
    } help;
    struct {
        int32_t id = 0;
        void* ptr = nullptr;
    } user;
};

// The event handler of a window. The result is returned to whoever sent the event.
using EventHandler = int32_t (*)(Window win, Event* ev);

}  // namespace tk
