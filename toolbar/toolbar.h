// The toolbar library: toolbars of bitmap buttons with balloon help for a program's window.
//
// A program describes a toolbar in its module's resources: a record of type 500 listing
// the buttons and separators, and a bitmap holding the button images side by side (image k
// of the k-th button at x = 16k, 16 x 15 pixels). GUITCREATETOOLBAR makes the toolbar window
// along the top of the program's window with one button per entry; a click on a button
// reaches the program as WM_COMMAND(command id, 0), as a menu command does.
//
// The exports keep their names (GUITGETTOOLBARHEIGTH and _WEP are spelled so) and are the
// only names libtoolbar.so exports. Their ordinals in the original library are given as
// [n]. Handles and ids are 16-bit, BOOL a 16-bit flag; records go by pointer.
//
// Library state is per process: the string id offset and the balloon delay are shared by
// every toolbar and button of the process.
//
// The toolbar resource (type 500, numeric id): 8-byte items of little-endian words
//   u16 command id (0xFFFF ends the list, 0 makes a separator), u16 style, u16 balloon
//   string id (0: none), u16 reserved.
// Only the first word of the terminator is read. At most 50 items are taken; items past the
// 50th and a list that runs to the resource's end without a terminator end there.
//
// Geometry: buttons 24 x 22 (large: 36 x 34) from x = 2, y = 3, each advancing x by its
// width - 1 (neighbours share a pixel column), separators by width / 4; the toolbar is as
// wide as the parent's client area and button height + 7 high.
#pragma once

#include <cstdint>

#include "platform/user/usertypes.h"

extern "C" {

struct GuitRect {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
};

// A balloon: a light-yellow popup with a text from a module's string table.
struct GuitBalloon {
    user::HWND window;  // 0 once the window is destroyed (or when none was made)
    char* text;         // owned copy of the loaded text, or null
    uint16_t length;
    user::RECT textRect;  // where the text is drawn in the balloon's client area
};

// Button states.
inline constexpr int16_t kGuitPressed = 0x0001;
inline constexpr int16_t kGuitGrayed = 0x0004;
inline constexpr int16_t kGuitLatched = 0x0008;
// Button styles.
inline constexpr uint16_t kGuitCornerPixels = 0x0001;
inline constexpr uint16_t kGuitBevel = 0x0010;

struct GuitButton {
    user::HWND parent;    // receives the WM_COMMAND (the toolbar window for toolbar buttons)
    user::HWND window;    // class "KOV_ZibButton"; 0 once destroyed
    user::HBITMAP strip;  // not owned
    GuitRect place;       // in the parent's client area
    GuitRect image;       // in the strip
    uint16_t style;
    uint16_t commandId;  // also the child window id
    uint16_t balloonStringId;
    user::HINSTANCE instance;  // holds the balloon texts; the window's instance
    int16_t state;             // kGuitPressed | kGuitGrayed | kGuitLatched; other bits kept
    int16_t balloonEnabled;    // starts as the balloon string id
    int16_t tracking;          // the mouse is captured after a press
    int16_t balloonShown;
    uint16_t timerId;  // the balloon timer, 0 when none runs
    int16_t ticks;     // timer ticks since the timer was last started
    GuitBalloon* balloon;
};

struct GuitToolbar {
    user::HWND window;  // class "KOVAL_BalloonToolBar"; 0 once destroyed
    user::HWND parent;
    user::HBITMAP strip;  // owned: deleted with the toolbar
    GuitButton** slots;   // 50 entries: a button per item, null for separators
    int16_t itemCount;
    int16_t endX;
    int16_t separatorWidth;
};

// ---- the library ----

int16_t WEP(int16_t exitType);   // [1] the exit entry: calls _WEP
int16_t _WEP(int16_t exitType);  // [2] SHUTDOWNGUITOOLS unless it ran; 1
void TESTDLL();                  // [3] does nothing
// [5] Registers the three window classes and makes the balloon font on the first call;
// 1 when all three were registered, and 1 on every later call.
int16_t INITGUITOOLS();
// [6] Deletes the balloon font on the first call; the classes stay. 1. There is no way
// back: INITGUITOOLS does nothing afterwards.
int16_t SHUTDOWNGUITOOLS();
// [8] Keeps the instance and runs INITGUITOOLS; 1 whatever it answered.
int16_t LIBMAIN(user::HINSTANCE instance, uint16_t dataSegment, uint16_t heapSize,
                const char* cmdLine);

// ---- toolbars ----

// [20] The toolbar of resource `resourceId` with the strip of bitmap `bitmapId`, both from
// module `instance` (which also owns the windows and the balloon texts); null only when
// the record cannot be allocated. A missing resource gives an empty toolbar, a missing
// bitmap buttons without images.
GuitToolbar* GUITCREATETOOLBAR(user::HWND parent, user::HINSTANCE instance, uint16_t resourceId,
                               uint16_t bitmapId, int16_t large);
void GUITDESTROYTOOLBAR(GuitToolbar* toolbar);  // [21] null is ignored
// The functions below need a toolbar that GUITCREATETOOLBAR made and that is not destroyed.
int16_t GUITRESIZETOOLBAR(GuitToolbar* toolbar);  // [22] as wide as the parent; MoveWindow's result
// [23] Grays (state exactly kGuitGrayed) or ungrays (clears kGuitGrayed) the first button
// with the command id; repaints it only when its state changed.
void GUITGRAYTOOLBARCOMMAND(GuitToolbar* toolbar, uint16_t commandId, int16_t gray);
void GUITTURNTOOLBARBALLOONOFF(GuitToolbar* toolbar, int16_t off);  // [24]
int16_t GUITGETTOOLBARHEIGTH(GuitToolbar* toolbar);  // [25] the client height; 0 without a window

// ---- buttons ----

// [10] A visible button; null only when the record cannot be allocated.
GuitButton* GUITCREATEBUTTON(user::HWND parent, user::HBITMAP strip, uint16_t commandId,
                             GuitRect place, GuitRect image, user::HINSTANCE instance,
                             uint16_t balloonStringId, uint16_t style);
void GUITDESTROYBUTTON(GuitButton* button);  // [11] null is ignored
// [12] state -1 keeps the state; redraw repaints. Returns the state argument.
int16_t GUITSETBUTTONSTATE(GuitButton* button, int16_t state, int16_t redraw);

// ---- balloons ----

// [4] A balloon at the cursor with string `stringId` (+ the offset); null only when the
// record cannot be allocated. A missing string makes no window.
GuitBalloon* GUITCREATEBALLOON(user::HINSTANCE instance, uint16_t stringId);
void GUITDESTROYBALLOON(GuitBalloon* balloon);       // [13] null is ignored
int16_t GUITSETSTRINGTABLEIDOFFSET(int16_t offset);  // [7] returns the offset

// ---- window procedures ----

user::LRESULT BUTTONWNDPROC(user::HWND, user::UINT, user::WPARAM, user::LPARAM);   // [500]
user::LRESULT BALLOONWNDPROC(user::HWND, user::UINT, user::WPARAM, user::LPARAM);  // [510]
user::LRESULT BTBWNDPROC(user::HWND, user::UINT, user::WPARAM, user::LPARAM);      // [520]

}  // extern "C"
