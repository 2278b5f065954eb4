// Drawing on custom-drawn windows.
//
// Each window keeps its own drawing tools (font, colours, pen, brush) and clip; drawing
// goes into the window's surface (its client area) and, with the headless backend, into
// the draw log. Text is drawn at a baseline: the line height is leading + ascent + descent.
// Drawing is done in E_UPDATE, or at any time for immediate effects.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/toolkit/core.h"
#include "platform/toolkit/tktypes.h"

namespace tk {

void SetDrawFont(Window w, const FontDesc& font);
void SetFontFamily(Window w, FontFamily family);
void SetFontSize(Window w, int32_t size);
void SetFontStyle(Window w, uint8_t style);
FontMetrics GetWindowFontMetrics(Window w);
// Width in pixels of the first len bytes of text (all of it when len < 0) in w's font.
int32_t GetTextWidth(Window w, std::string_view text, int32_t len = -1);

void SetForeColor(Window w, Color c);
void SetBackColor(Window w, Color c);
void SetPen(Window w, const Pen& pen);
void SetBrush(Window w, const Brush& brush);
// Text drawn over a box of the background colour (true) or over what is there.
void SetOpaqueText(Window w, bool opaque);
DrawTools GetDrawTools(Window w);
void SetDrawTools(Window w, const DrawTools& tools);
void SaveDrawTools(Window w);
void RestoreDrawTools(Window w);  // the last saved tools; nothing when none are saved

// An empty rectangle (or nullptr) clips to the whole client area.
void SetClip(Window w, const Rect* r);

void DrawText(Window w, int32_t x, int32_t baseline, std::string_view text, int32_t len = -1);
// The rectangle filled with the brush and outlined with the pen.
void DrawRect(Window w, const Rect& r);
// A line with the pen, the end point not drawn.
void DrawLine(Window w, Point from, Point to);
void FillRect(Window w, const Rect& r, Color c);
// The whole client area in colour c.
void ClearWindow(Window w, Color c);
void DrawIcon(Window w, int32_t x, int32_t y, int32_t iconId);

// Adds r (the whole client area when nullptr) to the area to repaint with E_UPDATE.
void InvalidateRect(Window w, const Rect* r);
// Paints the pending area now.
void UpdateWindow(Window w);
// Moves the pixels of r by (dx, dy) and invalidates the strip uncovered.
void ScrollRect(Window w, const Rect& r, int32_t dx, int32_t dy);

// The window's pixels (nullptr for controls and unknown windows).
const Surface* GetSurface(Window w);

}  // namespace tk
