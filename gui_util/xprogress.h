// The progress window: a message line, a percentage, a bar that fills from the left and a
// Cancel button, over window resource 121 (Cancel 1, message 2, bar frame 3, percentage 4,
// icon place 5).
//
// The object is made with new and deletes itself when its window is destroyed. The long
// loops that show it call, in this order:
//     XProgress* p = new XProgress;
//     p->SetText(message);
//     p->Create(range, canCancel, title);   // null title: "Progress"
//     for each step: p->SetPosition(done); if (p->IsCancelled()) ...
//     p->Close();                            // the object is gone afterwards
// While the window is up the task window is disabled, so no window of the program takes
// input but this one (its Cancel button). The user cannot close it.
//
// Redraw rule: SetPosition changes the screen only when position / 10 differs from the
// position of the last redraw / 10 (integer division, in position units): control 4 then
// shows "%d%%" of position x 100 / range and the bar is drawn. Events are processed after a
// redraw only while Cancel is allowed, so that a loop without Cancel never runs the event
// loop from inside itself. SetText always processes them once the window is shown.
//
// Caller errors, checked by the kernel's assertion (KCHECK): a position outside 0..range,
// a range of 0 or less.
#pragma once

#include <cstdint>

#include "gui_util/xwindow.h"
#include "kernel/kflagtype.h"

class XProgress : public XWindow {
public:
    XProgress();
    ~XProgress() override;

    void OnClose() override;
    void OnControl(int32_t id, tk::ControlInfo info) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnMouseDown(tk::Point where, bool shift, bool control, int32_t button) override;
    void OnUpdate(tk::Rect rect) override;

    void SetText(const char* text);
    // Makes the window; 1 when the toolkit made it.
    int Create(int32_t range, bool canCancel, const char* title);
    void SetPosition(int32_t Position);
    bool IsCancelled() const { return mbCancelled; }
    // Enables the task window and destroys the window, which deletes the object. An object
    // whose window was never made is deleted at once and leaves the task window alone.
    void Close();
    void SetRange(int32_t range);
    // Returns the old setting; when the window is shown, Cancel's visibility follows.
    bool EnableCancel(bool canCancel);
    void StartAnimation(int16_t firstIconId, int16_t count);
    // Draws the current icon of the cycle at the icon place and moves to the next.
    void StepAnimation();
    void Redraw();
    void DrawBar();

    int32_t GetRange() const { return m_Range; }
    int32_t GetPosition() const { return mlPosition; }
    int32_t GetShownPosition() const { return mlShownPosition; }
    const tk::Rect& GetBarRect() const { return mBarRect; }

private:
    int32_t m_Range = 100;
    int32_t mlPosition = 0;
    int32_t mlShownPosition = 0;
    bool mbCancelled = false;
    bool mbWindowShown = false;
    bool mbCanCancel = true;
    KString mTitle;
    KString mMessage;
    tk::Rect mBarRect;
    int16_t mnFirstIcon = 0;
    int16_t mnIconCount = 0;
    int16_t mnIconIndex = 0;
    tk::Rect mIconPlace;
};

// The progress window that is up, or null.
extern XProgress* gpCurrentProgress;
