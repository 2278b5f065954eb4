// The root of every window and dialog object, the ordinary window, and the common event
// handler that binds toolkit windows to their objects.
//
// Each toolkit window made by the creation operations below has XWindowEventHandler as its
// handler and the object's address as its application data. The handler finds the object
// again and calls its virtual slot for the event type; a slot may destroy the window (an
// XWindow then deletes itself in OnDestroy), so the handler touches neither the object nor
// the event afterwards.
//
// Every object joins the global window list (gpWindowList, in order of construction) and
// leaves it when destroyed. When the head leaves, the next object becomes the head, so the
// list never points at a freed object.
//
// Until the toolkit window exists (mWin is null) the window and control operations do
// nothing. Programming errors (CheckRadio over more than 10 ids, or an id naming no control)
// end the program with the run time's assertion report (XRTL_CHECK).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kernel/xcollectnode.h"
#include "platform/toolkit/toolkit.h"

// The run time's assertion report of the window module: a box titled "ASSERTION FAILED"
// with "Expression %s, File %s, Line %d\n", then abort().
[[noreturn]] void XRtlAssertFailed(const char* expression, const char* file, int line);
#define XRTL_CHECK(cond) \
    (static_cast<bool>(cond) || (XRtlAssertFailed(#cond, "xwindow", __LINE__), false))

class XWindowBase : public XCollectNode {
public:
    XWindowBase();
    ~XWindowBase() override;
    XWindowBase(const XWindowBase&) = delete;
    XWindowBase& operator=(const XWindowBase&) = delete;

    // ---- event slots, in slot order ----
    virtual void OnChar(int32_t ch, bool shift, bool control);
    virtual void OnClose();  // destroys the own window
    virtual void OnCommand(int32_t tag, bool shift, bool control);
    virtual void OnControl(int32_t id, tk::ControlInfo info);
    virtual void OnCreate();
    virtual void OnDestroy();
    virtual void OnFocus(bool active);
    virtual void OnFont(const tk::FontDesc& font);
    virtual void OnHelp(tk::Window obj, int16_t tag, int32_t topic);
    virtual void OnHScroll(tk::ScrollAction action, int32_t pos);
    virtual void OnMouseDbl(tk::Point where, bool shift, bool control, int32_t button);
    virtual void OnMouseDown(tk::Point where, bool shift, bool control, int32_t button);
    virtual void OnMouseMove(tk::Point where, bool shift, bool control, int32_t button);
    virtual void OnMouseUp(tk::Point where, bool shift, bool control, int32_t button);
    virtual void OnQuit(bool query);
    virtual void OnSize(int16_t height, int16_t width);
    virtual void OnTimer(int32_t id);
    virtual void OnUpdate(tk::Rect rect);
    virtual void OnUser(int32_t id, void* ptr);
    virtual void OnVScroll(tk::ScrollAction action, int32_t pos);
    virtual void OnChildActivate();

    // ---- creation: 1 when the toolkit made a window, else 0 ----
    // Runs the modal dialog; returns after it has been destroyed.
    int CreateModalDialog(const tk::WinDef& def);
    int CreateDialogRes(bool modal, int32_t resId);
    int CreateWin(tk::WinType type, const tk::Rect& rect, const char* title, int32_t menuBarId,
                  tk::Window parent, uint32_t flags);
    int CreateWinDef(const tk::WinDef& def, tk::Window parent);
    int CreateWinRes(int32_t resId, tk::Window parent);
    // Binds an existing toolkit window to this object.
    void Attach(tk::Window win);

    // ---- window operations ----
    void Move(const tk::Rect& rect);
    void CenterOnParent();
    void Show(bool visible);  // then processes pending events so that the window paints
    void ShowCmd(int16_t cmd);
    void SetTitle(const char* text);
    void SetFocus();
    void SetFocusEx(int16_t, int16_t);

    // ---- control operations, by control id ----
    tk::Window GetCtl(int32_t id) const;
    void CheckRadio(int32_t firstId, int32_t lastId, int32_t checkId);
    int32_t GetCheckedRadio(int32_t firstId, int32_t lastId) const;
    void SetCheck(int32_t id, bool checked);
    bool IsChecked(int32_t id) const;
    void ToggleCheck(int32_t id);
    // The control's text cut to size - 1 bytes.
    void GetCtlText(int32_t id, char* buffer, size_t size) const;
    void SetCtlText(int32_t id, const char* text);
    int GetCtlInt(int32_t id) const;
    void SetCtlInt(int32_t id, int16_t value);
    void EnableCtl(int32_t id, bool enable);
    void FocusCtl(int32_t id);

    tk::Window mParentWin = tk::kNullWindow;
    tk::Window mWin = tk::kNullWindow;
    tk::EventHandler mpfnOldHandler = nullptr;
    tk::Event* mpEvent = nullptr;
};

class XWindow : public XWindowBase {
public:
    // Deletes the object: an XWindow is made with new unless a subclass overrides this.
    void OnDestroy() override;
    // Runs the base slot; on activation notifies the head of the window list.
    void OnFocus(bool active) override;
    bool HasFocus() const;
};

// The common event handler of every window and dialog; returns 0 for every event.
int32_t XWindowEventHandler(tk::Window win, tk::Event* ev);

// The first window object constructed (the task window's in the program), or null.
extern XWindowBase* gpWindowList;

void SetFocusTo(tk::Window win);

// The shared dialog font: "MS Sans Serif", 8 pixels, bold, variable pitch, Swiss family,
// which is the toolkit's dialog font here.
class XDialogFont {
public:
    XDialogFont();
    const tk::FontDesc& Font() const { return mFont; }

private:
    tk::FontDesc mFont;
};
extern XDialogFont gDialogFont;
void InitDialogFont();

// Gives a window and its direct children the shared dialog font.
void SetChildrenFont(tk::Window win);

// Enables or disables menu items of the task window's menu bar (a 0 in the list ends it),
// then redraws the bar once. The object is not used.
void EnableMenuItems(XWindowBase* object, bool enable, std::initializer_list<int32_t> ids);
