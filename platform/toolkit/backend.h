// The interface between the toolkit core and a backend.
//
// The core keeps the whole model (window tree, controls, menus, focus, timers, surfaces)
// and does all routing; a backend supplies metrics, time and waiting, and presents the
// model. The headless backend presents nothing; the on-screen backend mirrors the model
// into native widgets and feeds the user's input back through the core's input functions
// (core.h), so that routing is the same code in both.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/toolkit/surface.h"
#include "platform/toolkit/tktypes.h"

namespace tk {

// What changed in a window, for the presenter.
enum class Change : uint8_t {
    kGeometry,
    kVisible,
    kEnabled,
    kTitle,
    kControl,  // checked, list entries or selection, scroll bar, icon
    kMenu,     // the menu bar's tree or its enable states (after a menu update)
    kFont,
    kFocus,
    kPainted,  // the window's surface holds new pixels
    kZOrder,
};

enum class LoopKind : uint8_t { kMain, kModal };

// The frame of a top-level window around its client area, and the frame of a document
// window (a window inside the task window), which the toolkit draws itself.
struct FrameMetrics {
    int32_t captionHeight = 0;
    int32_t borderWidth = 0;
    int32_t menuBarHeight = 0;
    int32_t innerCaptionHeight = 0;
    int32_t innerBorderWidth = 0;
};

// The room a control leaves its text (its caption or, for a combo box, its shown entry)
// inside its rectangle, as the backend draws it.
struct TextRoom {
    int32_t width = 0;
    int32_t height = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    // True when the core should keep a record of drawing calls (tests).
    virtual bool RecordsDrawing() const { return false; }

    // Metrics.
    virtual Rect ScreenRect() = 0;
    virtual FontMetrics GetFontMetrics(const FontDesc& font) = 0;
    virtual int32_t TextWidth(const FontDesc& font, std::string_view text) = 0;
    virtual int32_t ScrollBarThickness() = 0;
    virtual int32_t StaticTextLineHeight() = 0;
    virtual FrameMetrics GetFrameMetrics() = 0;
    // The height of a combo box while its list is closed (a definition gives the height with
    // the list dropped). The default: the font's line height and an 8-pixel frame.
    virtual int32_t ComboHeight(const FontDesc& font);
    // The room for the text of a control of this kind, rectangle and font. The default:
    // the rectangle less 2 pixels on every side, less the box of a check box or radio
    // button (the font's line height and 4 pixels) and the arrow of a combo box (its height).
    virtual TextRoom GetTextRoom(WinType type, const Rect& rect, const FontDesc& font);

    // Time in milliseconds; only differences are used.
    virtual uint64_t NowMs() = 0;

    // Called when nothing is pending in a loop. Waits (at most timeoutMs, or without limit
    // when timeoutMs < 0) for input and delivers it through the core. Returns false when
    // nothing will ever arrive (a headless run with no script left): the loop then ends
    // itself (a modal dialog is closed, the application destroyed).
    // `modal` is the dialog whose loop is waiting (kNullWindow for the main loop).
    virtual bool WaitForInput(LoopKind kind, Window modal, int64_t timeoutMs) = 0;
    // Delivers input that has already arrived, without waiting.
    virtual void PollInput() {}

    // The model changed.
    virtual void WindowCreated(Window) {}
    virtual void WindowDestroyed(Window) {}  // the node still exists during this call
    virtual void WindowChanged(Window, Change) {}

    // Text pixels for custom-drawn windows; the default draws one box per character.
    virtual void RasteriseText(Surface& s, int32_t x, int32_t baseline, std::string_view text,
                               const FontDesc& font, Color color);

    virtual void SetBusyCursor(bool) {}
    virtual void Beep() {}
    // Shows a fatal message in a box with this title and returns once it is dismissed; the
    // caller then ends the process.
    virtual void ShowFatal(std::string_view title, std::string_view text) = 0;
};

}  // namespace tk
